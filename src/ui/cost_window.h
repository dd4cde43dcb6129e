// The cost sheet Form2: prices the transformer of the last design.
#pragma once

#include <array>
#include <vector>

#include "model/sheet_model.h"
#include "cost/cost_sheet.h"
#include "ui/sheet_widgets.h"
#include "ui/sheet_window.h"

class QPushButton;

namespace ei::ui {

class QtHost;
struct PrintSettings;

class CostWindow : public SheetWindow {
  Q_OBJECT
 public:
  CostWindow(Workbook& book, QtHost& host, const PrintSettings& print);

  const FieldCell& Cell(CF f) const { return cells_[static_cast<std::size_t>(f)]; }
  const std::vector<QWidget*>& TabChain() const { return tabChain_; }

  void ReadInto(CostSheet& sheet) const;
  void Show(const CostSheet& sheet);

  // "计算": prices the last design from the shared design values; a refusal keeps the sheet
  // and says why in a message box.
  cost::CostResult Calculate();
  QString PrintImage();

 signals:
  void exitRequested();

 private:
  QWidget* Field(CF f, int width = 0);
  QPushButton* Command(const char* name, const char* caption);

  Workbook& book_;
  QtHost& host_;
  const PrintSettings& print_;
  std::array<FieldCell, kCostFieldCount> cells_{};
  std::vector<QWidget*> tabChain_;
};

}  // namespace ei::ui
