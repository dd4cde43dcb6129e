// "设计优化": the design adviser in the desktop program. The engineer sets which variables are
// free, the flux-density grid, the hard checks and their limits, the objective and the unit
// prices (each wire metal's and steel's with the day it was set, and the example prices found
// beside them, greyed, used only once taken into a field); above the results stand the
// search's warnings of prices no one entered. The search runs in a worker thread with a
// progress bar and a cancel button while the window stays responsive; the ranked candidates
// and the Pareto front come back in a table that sorts on any column and in a scatter of
// price against temperature rise, where a click on a point selects its row and a ring marks
// the row selected; the excluded cores with why each is out, the message of a refused run or
// the check items that failed. A double click on a row (or Enter) takes that candidate.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "advise/advise.h"

class QCheckBox;
class QComboBox;
class QSplitter;
class QTabWidget;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QChartView;
class QScatterSeries;

namespace ei::ui {

struct PriceDates;

class AdviseDialog : public QDialog {
  Q_OBJECT
 public:
  enum Column { kRank, kPareto, kCore, kStack, kGrade, kFinish, kPrimary, kSecondary, kBobbin, kFlux,
                kPrice, kT3, kLoss, kWeight, kEfficiency, kK1, kK2, kColumnCount };
  // The excluded cores' table: the core, its cheapest candidate's price, why it is out.
  enum ExcludedColumn { kExCore, kExStack, kExReason, kExPrice, kExWhy, kExcludedColumnCount };

  AdviseDialog(const Workbook& book, const advise::Settings& settings, QWidget* parent);
  ~AdviseDialog() override;

  // The settings as the dialog shows them.
  advise::Settings Settings() const;
  // Starts the search in a worker thread; false when one is running already.
  bool Start();
  // Asks a running search to stop; the sheet is not touched either way.
  void Cancel();
  bool Running() const { return worker_.joinable(); }

  // The result of the last search that ran to its end (nullptr before one has).
  const advise::Result* LastResult() const { return result_.get(); }
  // The settings the last result was found with.
  const advise::Settings& RanSettings() const { return ran_; }
  // The candidate double-clicked (valid after the dialog was accepted).
  std::uint32_t Chosen() const { return chosen_; }

  QTableWidget* Table() const { return table_; }
  QTableWidget* Excluded() const { return excluded_; }
  QProgressBar* ProgressBar() const { return progressBar_; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* CancelButton() const { return cancel_; }
  QChartView* Chart() const { return chart_; }
  // Selects the row of a candidate shown in the table; false when it has none.
  bool SelectCandidate(std::uint32_t index);
  // The row a candidate has in the table as sorted now, -1 when it has none.
  int RowOf(std::uint32_t index) const;

 signals:
  void finished();  // a search ended: ran to its end or was cancelled

 public slots:
  // Closing the window while the search runs stops the search first.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildSpaceTab();
  QWidget* BuildPricesTab();
  // A price typed (or an example taken) today; the date beside a price as it now stands.
  void PriceSetToday(QLineEdit* field, QLabel* date);
  static void ShowDate(QLineEdit* field, QLabel* date);
  PriceDates Dates() const;
  void Poll();
  void SetInputsEnabled(bool enabled);
  void ShowResult();
  void FillTable();
  void FillExcluded();
  void FillChart();
  // Moves the chart's ring to the candidate selected in the table.
  void MarkSelected();
  void Choose(int row);
  // Shares the height between the settings and the results once the window is laid out.
  void SizeSetup();

  const Workbook book_;
  advise::Settings initial_;
  std::array<QCheckBox*, advise::kVariableCount> free_{};
  QDoubleSpinBox *from_ = nullptr, *to_ = nullptr, *step_ = nullptr;
  std::vector<QCheckBox*> hard_;  // one box for each of advise::HardDefs(), in its order
  QDoubleSpinBox *rise_ = nullptr, *jMin_ = nullptr, *jMax_ = nullptr;
  QComboBox* objective_ = nullptr;
  QSpinBox* bestCount_ = nullptr;
  std::array<QLineEdit*, advise::kMetalCount> metal_{};
  std::array<QLineEdit*, advise::kSteelCount> steel_{};
  std::array<QLabel*, advise::kMetalCount> metalDate_{};  // each holds its day as property "day"
  std::array<QLabel*, advise::kSteelCount> steelDate_{};
  QLineEdit *bobbin_ = nullptr, *clamp_ = nullptr, *lead_ = nullptr, *case_ = nullptr, *labour_ = nullptr;

  std::array<QWidget*, 2> setupPages_{};  // the search space and limits, the prices
  QTabWidget* setup_ = nullptr;
  QTabWidget* results_ = nullptr;
  QSplitter* splitter_ = nullptr;
  bool setupSized_ = false;
  QPushButton *start_ = nullptr, *cancel_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* warnings_ = nullptr;  // the last result's warnings of prices no one entered
  QTableWidget* table_ = nullptr;
  QTableWidget* excluded_ = nullptr;
  QChartView* chart_ = nullptr;
  QPointer<QScatterSeries> mark_;  // the ring round the selected candidate, in the chart shown

  std::thread worker_;
  advise::Progress progress_;
  std::unique_ptr<advise::Result> running_;  // filled by the worker
  std::atomic<bool> done_{false};
  std::unique_ptr<advise::Result> result_;
  advise::Settings ran_;  // the settings of result_
  QTimer poll_;
  std::uint32_t chosen_ = 0;
};

}  // namespace ei::ui
