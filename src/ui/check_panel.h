// "设计校核": a tool window beside the design sheet that follows every "计算" and shows the
// engine's check of the design against the engineer's limits, the temperature rise first.
// The limits are set here and kept with the program's settings; the sheet is never touched.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "compare/core_compare.h"
#include "design/design_check.h"
#include "design/run_design.h"
#include "loads/load_solve.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ei::ui {

class CheckPanel : public QWidget {
  Q_OBJECT
 public:
  enum Column { kItem, kValue, kLimit, kVerdict, kColumnCount };

  // A tool window of `sheet` (the design sheet), with the limits kept in the settings.
  explicit CheckPanel(QWidget* sheet);

  // After a press of "计算": the check of a run carried out, or why there is none; with the
  // rectifier loads the press solved, whose items follow the run's.
  void ShowRun(const RunResult& result, const loads::Solution& solved = {});
  // Another design on the sheet (新建, a design file, the library): no check until its "计算",
  // so that no verdict of the design before stands beside it.
  void Forget();
  // Shows the window beside the sheet without taking the keyboard from it.
  void Present();

  const DesignLimits& Limits() const { return limits_; }
  // New limits (from a design file): shown, kept in the settings, the check judged again.
  void SetLimits(const DesignLimits& limits);
  // The items shown; empty when the last press was refused or none was made.
  const std::vector<CheckItem>& Items() const { return items_; }

  QTableWidget* Table() const { return table_; }
  // Shown when the automatic core choice gave a design that fails the check: says so, with
  // the button that starts 设计优化 under the panel's limits.
  QLabel* ChoiceLabel() const { return choice_; }
  QPushButton* AdviseButton() const { return advise_; }

 signals:
  // 设计优化 asked for from the panel.
  void adviseRequested();

 public:
  QLabel* RiseLabel() const { return rise_; }
  // "已按样品校准：…" while a calibration is on.
  QLabel* CalibratedLabel() const { return calibrated_; }
  QLabel* StateLabel() const { return state_; }

  // The limits kept in the program's settings (the defaults where none or unusable ones are).
  static DesignLimits StoredLimits();
  static void StoreLimits(const DesignLimits& limits);

 private:
  void ShowLimits(const DesignLimits& limits);
  void Judge();
  void ShowChoice();
  void LimitsEdited();

  DesignLimits limits_;
  std::optional<DesignFigures> figures_;
  std::optional<WoundDesign> wound_;  // a run that ended 能绕下: its layer build is judged too
  loads::Solution loads_;  // the loads the last press solved
  std::vector<CheckItem> items_;
  QLabel* state_ = nullptr;
  QLabel* rise_ = nullptr;
  QLabel* calibrated_ = nullptr;
  QLabel* limitsProblem_ = nullptr;
  QLabel* choice_ = nullptr;
  QPushButton* advise_ = nullptr;
  QTableWidget* table_ = nullptr;
  std::vector<QDoubleSpinBox*> limitBoxes_;  // one per LimitDefs() entry, in its order
  bool placed_ = false;
  bool showingLimits_ = false;
};

// The 校核 cell of a row of the core comparison: the worst verdict of the judged items, the
// items not passed as its tooltip; empty for a run that was not carried out.
QTableWidgetItem* NewCheckCell(const CoreOption& option, const DesignLimits& limits);
// Whether that row's design is one to build: it fits and no item fails.
bool CheckCellPasses(const QTableWidgetItem* cell);

// What the fits column of a table and the last run's line says of an outcome: 能绕下, 绕不下, 温升超限, 不能计算.
QString FitsText(Outcome outcome);

// Colour of a verdict's cell: green for 通过, amber for 注意, red for 不通过.
QColor VerdictColour(Verdict v);

}  // namespace ei::ui
