// What the sheets send out without changing them: the data report and both sheets as PDF,
// the design sheet's fields as CSV, the winding process sheet as PDF and CSV, and printing.
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "loads/load_solve.h"
#include "model/sheet_model.h"
#include "process/winding_plan.h"
#include "ui/file_dialogs.h"

class QWidget;

namespace ei {
class ScriptedHost;
}

namespace ei::ui {

class SheetDocument;
class SheetWindows;

class SheetExports {
 public:
  // `document` names the files suggested: beside the design file, after its name.
  SheetExports(Workbook& book, SheetWindows& windows, const SheetDocument& document, FileDialogs& files);

  // The data report of the sheet as it stands, as a PDF file; the sheet is not changed.
  bool ReportPdf(QWidget* parent);
  // The images of both sheets, one a page.
  bool SheetsPdf(QWidget* parent);
  // The design sheet's fields as CSV, with a byte-order mark for spreadsheet programs.
  bool Csv(QWidget* parent);
  // The winding process sheet of the design on the sheet ("计算" on a copy): one A4 page as
  // PDF, the layers as CSV; a design that does not fit or is refused exports nothing and the
  // engineer is told why. Its settings are the workshop's (SheetTools::EditProcessSettings).
  bool ProcessSheetPdf(QWidget* parent);
  bool ProcessSheetCsv(QWidget* parent);
  // "打 印": the image of the design sheet or of the cost sheet on the printer.
  void PrintDesign();
  void PrintCost();

 private:
  // "计算" on the copy `sheet`, `shared`: the rectifier loads solved first, then the run, with
  // the window's prompts and date answered through `capture`, which keeps the report lines
  // as set; the sheets and what they hand on stay as they are.
  loads::LoadedPress PressCopy(QWidget* parent, DesignSheet& sheet, DesignShared& shared, ScriptedHost& capture);
  // The path an export goes to ("" when cancelled), with the suffix added when missing.
  QString AskExportPath(QWidget* parent, const QString& title, const QString& fileName, const QString& filter);
  // Writes `bytes` whole to `path` and keeps its folder for the next dialog; no bytes (the
  // content could not be made: `notMade`) or a failed write is said in a box titled `title`.
  bool WriteExport(QWidget* parent, const QString& title, const QString& path, const QByteArray& bytes,
                   const QString& notMade);
  bool WritePdf(QWidget* parent, const QString& path, const QByteArray& pdf);
  bool PlanProcessSheet(QWidget* parent, DesignSheet& sheet, DesignShared& shared, process::WindingPlan& plan);
  using ProcessFileMaker =
      std::function<QByteArray(const DesignSheet&, const DesignShared&, const process::WindingPlan&)>;
  bool ExportProcessSheet(QWidget* parent, const QString& title, const QString& suffix, const QString& filter,
                          const ProcessFileMaker& make);

  Workbook& book_;
  SheetWindows& windows_;
  const SheetDocument& document_;
  FileDialogs& files_;
};

}  // namespace ei::ui
