// The 工具 that work on the design on the sheets: the core comparison and the adviser with a
// chosen row taken into the sheets, the design check, the winding process settings, the
// design library and the measured samples with their calibration.
#pragma once

#include <cstdint>
#include <string>

#include "advise/advise.h"
#include "model/sheet_model.h"

class QWidget;

namespace ei::ui {

class SheetDocument;
class SheetWindows;
struct FileDialogs;

class SheetTools {
 public:
  SheetTools(Workbook& book, SheetWindows& windows, SheetDocument& document, FileDialogs& files);

  // "铁心比较": the design on every core and stack; a double click (or Enter) on a row takes
  // that design into the sheet and calculates it, so the sheet shows the row's numbers.
  bool CompareCores(QWidget* parent);
  void TakeComparedDesign(const std::string& core, const std::string& stack, const std::string& slot);
  // "设计优化": the adviser over the sheet's design space; a double click on a candidate takes
  // it into the sheets and calculates it.
  bool AdviseDesign(QWidget* parent);
  void TakeAdvisedDesign(const advise::Result& result, const advise::Settings& settings, std::uint32_t index);
  // "设计校核": the check of the last press of "计算", beside the design sheet.
  bool ShowCheck(QWidget* parent);
  // "绕线工艺设置…": the workshop's winding settings, kept; the check judges the build again.
  bool EditProcessSettings(QWidget* parent);
  // "样品实测与校准": the samples of the library design on the sheet and the calibration of its
  // family; a calibration switched on there judges the check, the process sheet and the adviser.
  bool MeasureSamples(QWidget* parent);

 private:
  Workbook& book_;
  SheetWindows& windows_;
  SheetDocument& document_;
  FileDialogs& files_;
};

}  // namespace ei::ui
