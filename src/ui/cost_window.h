// The cost sheet Form2: prices the transformer of the last design.
#pragma once

#include <array>
#include <vector>

#include "model/sheet_model.h"
#include "cost/cost_sheet.h"
#include "design/run_context.h"
#include "ui/sheet_widgets.h"
#include "ui/sheet_window.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ei::ui {

class QtHost;
struct PrintSettings;

// What the cost sheet says of the design it prices: the frequency the run designed for and
// how the run ended.
struct PricedDesign {
  QString frequency = QStringLiteral("50");
  Outcome outcome = Outcome::Fits;
};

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
  // The last design run; the sheet shows it with its next "计算".
  void SetDesign(const PricedDesign& design) { next_ = design; }
  // The design the sheet priced is gone (a design file was opened): its frequency and outcome
  // lines go, and until SetNeedsDesign(false) "计算" prices nothing and says that the design
  // sheet must be calculated first.
  void ForgetDesign();
  void SetNeedsDesign(bool needs) { needsDesign_ = needs; }
  // "全部同价": the unit price of the row with the focus (P1 when the focus is in no price
  // field) into every row whose winding has wire in the last design.
  void SamePrice();
  QLabel* FrequencyLabel() const { return frequency_; }
  QLabel* OutcomeLine() const { return outcome_; }

 signals:
  void exitRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Before a design is priced the core fields hold 0: paper shows them empty, not "EI-0 × 0".
  std::vector<QWidget*> LeftOffPaper() const override;

 private:
  // The sheet from the top: heading and date (returned), the core line, the outcome line, the
  // wire table with "全部同价", the bought parts and the commands ("计算" returned).
  QWidget* BuildHeader(QVBoxLayout* root);
  void BuildCore(QVBoxLayout* root);
  void BuildOutcomeLine(QVBoxLayout* root);
  void BuildWireTable(QVBoxLayout* root);
  QPushButton* SamePriceButton();
  void BuildParts(QVBoxLayout* root);
  QPushButton* BuildCommands(QVBoxLayout* root);
  QWidget* Field(CF f, int width = 0);
  QPushButton* Command(const char* name, const char* caption);

  Workbook& book_;
  QtHost& host_;
  const PrintSettings& print_;
  std::array<FieldCell, kCostFieldCount> cells_{};
  std::vector<QWidget*> tabChain_;
  QLabel* frequency_ = nullptr;
  QLabel* outcome_ = nullptr;
  PricedDesign next_;
  CF lastPrice_ = CF::txtX1;
  bool needsDesign_ = false;
};

}  // namespace ei::ui
