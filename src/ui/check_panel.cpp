/*
 * Judges the last run's figures against editable limits and shows the outcome as a table, a large
 * temperature-rise line and, for a failing automatic core, an offer of the adviser. ShowRun and
 * Forget replace the kept figures, while SetLimits and LimitsEdited replace the limits; these
 * paths all end in Judge, which rebuilds the items from what is kept, so new limits need no new
 * run. Limits and calibration persist through QSettings. The same engine check also fills the
 * verdict cells used by the core comparison's table.
 */
#include "ui/check_panel.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include "check/run_checks.h"
#include "process/winding_plan.h"
#include "ui/process_settings_dialog.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/sheet_widgets.h"

namespace ei::ui {
namespace {

// How each limit of the engine's LimitDefs() is entered, in the same order.
struct LimitField {
  const char* name;     // object name of its box
  const char* caption;  // what the engineer reads beside it
  double most, step;
  int decimals;
};
constexpr LimitField kLimitFields[] = {
    {"allowedRise", "允许温升 (K)", 1e4, 5, 2},
    {"densityMin", "电流密度下限 (A/mm²)", 1e3, 0.1, 2},
    {"densityMax", "电流密度上限 (A/mm²)", 1e3, 0.1, 2},
    {"mainsTolerance", "电网电压波动 ± (%，0 不校核)", 49.9, 1, 1},
    {"otherFrequency", "另一电网频率 (Hz，0 为无)", 1000, 10, 1},
    {"fluxMax", "最高电网电压时磁密上限 (T)", 5, 0.05, 2},
    {"noLoadCurrentMax", "空载电流上限 (满载初级电流的 %)", 1000, 5, 1},
};

// The limits are kept with the program's other settings, under their case keys.
QString SettingsKey(const LimitDef& d) { return QStringLiteral("designCheck/") + QLatin1String(d.key); }

QDoubleSpinBox* LimitBox(QWidget* parent, const LimitField& f) {
  auto* box = NumberBox(0, {.most = f.most, .decimals = f.decimals, .step = f.step, .name = f.name}, parent);
  box->setKeyboardTracking(false);  // judge once the number is typed, not at every digit
  return box;
}

}  // namespace

namespace {

// Both roles travel with the cell, so sorting and filtering do not depend on the Chinese text
// shown.
constexpr int kSortKey = Qt::UserRole;
constexpr int kPassesKey = Qt::UserRole + 1;

// Sorts by verdict, the passed designs first and rows without a check last.
class CheckCell : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  // The base class would compare the displayed verdict texts; this compares the numbers that
  // NewCheckCell stores under kSortKey.
  bool operator<(const QTableWidgetItem& other) const override {
    return data(kSortKey).toInt() < other.data(kSortKey).toInt();
  }
};

}  // namespace

QString FitsText(Outcome outcome) { return QString::fromUtf8(OutcomeWords(outcome)); }

// Returns a new cell without a table; the table it is set into takes ownership. The process
// settings are read from the store on each call, so the verdict follows those in force when the
// row is filled.
QTableWidgetItem* NewCheckCell(const CoreOption& o, const DesignLimits& limits) {
  auto* cell = new CheckCell;
  // These are the values of a refused run: no text, never passing, and a key of 3, which has to
  // stay above every Verdict value for such rows to sort last.
  cell->setData(kSortKey, 3);
  cell->setData(kPassesKey, false);
  if (o.outcome == Outcome::Refused) return cell;
  std::vector<CheckItem> items;
  // A run without a winding passes null here, so the figures are still judged but there is no
  // winding to hand over.
  check::LoadedItems(o.figures, o.wound ? &*o.wound : nullptr, o.loads, limits, StoredProcessSettings(), items);
  const Verdict worst = check::Overall(items);
  cell->setText(QString::fromUtf8(VerdictText(worst)));
  cell->setBackground(VerdictColour(worst));
  cell->setData(kSortKey, static_cast<int>(worst));
  // A design with notes still passes; only a failed item or an outcome other than Fits bars it.
  // CompareDialog hides rows by this flag, not by the cell's text.
  cell->setData(kPassesKey, o.outcome == Outcome::Fits && worst != Verdict::Fail);
  QStringList flagged;
  for (const CheckItem& i : items) {
    // The tooltip lists only judged items that did not pass, one per line with value and limit, so
    // a row where all passed gets none.
    if (i.verdict == Verdict::Pass || !IsJudged(i.id)) continue;
    flagged << QStringLiteral("%1 = %2（限值 %3）%4")
                   .arg(Q(CheckCaption(i.id)), Q(i.value), Q(i.limit),
                        QString::fromUtf8(VerdictText(i.verdict)));
  }
  if (!flagged.isEmpty()) cell->setToolTip(flagged.join(QLatin1Char('\n')));
  return cell;
}

// A missing cell counts as not passing, so callers may hand over the result of
// QTableWidget::item() unchecked.
bool CheckCellPasses(const QTableWidgetItem* cell) { return cell && cell->data(kPassesKey).toBool(); }

QColor VerdictColour(Verdict v) {
  switch (v) {
    case Verdict::Pass: return QColor(0xd8, 0xf0, 0xd8);
    case Verdict::Note: return QColor(0xfa, 0xea, 0xc0);
    case Verdict::Fail: return QColor(0xf6, 0xc8, 0xc8);
  }
  // Reached only by a value outside the enumerators above; the colour returned is then an invalid
  // QColor.
  return {};
}

// Starts from the default limits and overlays what is stored, so a key never written keeps its
// default.
DesignLimits CheckPanel::StoredLimits() {
  QSettings s;
  DesignLimits l;
  for (const LimitDef& d : LimitDefs()) l.*d.member = s.value(SettingsKey(d), l.*d.member).toDouble();
  // The limits are accepted or dropped as a set: one unusable combination returns all the
  // defaults, and the stored calibration is then not read either.
  if (LimitsProblem(l)) return {};
  // A calibration switched on stays on from session to session, until switched off.
  Calibration& k = l.calibration;
  k.on = s.value(QStringLiteral("calibration/on"), false).toBool();
  for (const CalibrationFactor& f : CalibrationFactors())
    k.*f.member = s.value(QStringLiteral("calibration/") + QLatin1String(f.key), 1.0).toDouble();
  k.name = s.value(QStringLiteral("calibration/name")).toString().toStdString();
  // An unusable calibration is dropped whole, factors and name included, while the limits read
  // above are kept.
  if (CalibrationProblem(k)) k = {};
  return l;
}

// Writes without checking, so callers pass limits already found usable. The keys must stay the
// same as those StoredLimits reads.
void CheckPanel::StoreLimits(const DesignLimits& l) {
  QSettings s;
  for (const LimitDef& d : LimitDefs()) s.setValue(SettingsKey(d), l.*d.member);
  const Calibration& k = l.calibration;
  s.setValue(QStringLiteral("calibration/on"), k.on);
  for (const CalibrationFactor& f : CalibrationFactors())
    s.setValue(QStringLiteral("calibration/") + QLatin1String(f.key), k.*f.member);
  s.setValue(QStringLiteral("calibration/name"), Q(k.name));
}

CheckPanel::CheckPanel(QWidget* sheet) : QWidget(sheet, Qt::Tool), limits_(StoredLimits()) {
  setObjectName(QStringLiteral("designCheck"));
  setWindowTitle(QStringLiteral("设计校核"));
  // Lets Present() show the panel after a press while the sheet keeps the keyboard focus.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* root = new QVBoxLayout(this);
  state_ = new QLabel(this);
  state_->setObjectName(QStringLiteral("checkState"));
  state_->setWordWrap(true);
  root->addWidget(state_);
  rise_ = new QLabel(this);
  rise_->setObjectName(QStringLiteral("checkRise"));
  QFont big = rise_->font();
  // At the application's 9 pt font this gives 13.5 pt.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  rise_->setFont(big);
  rise_->setMargin(6);
  // Judge colours this label through its palette's Window role, which a plain label paints only
  // when it fills its own background.
  rise_->setAutoFillBackground(true);
  rise_->hide();
  root->addWidget(rise_);
  calibrated_ = new QLabel(this);
  calibrated_->setObjectName(QStringLiteral("checkCalibrated"));
  calibrated_->setWordWrap(true);
  calibrated_->setStyleSheet(QStringLiteral("color: #0050a0"));
  root->addWidget(calibrated_);

  table_ = new QTableWidget(0, kColumnCount, this);
  table_->setObjectName(QStringLiteral("checkTable"));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("项目"), QStringLiteral("数值"), QStringLiteral("限值"), QStringLiteral("结论")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(20);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(table_, 1);

  // The automatic core choice keeps its result on the sheet; when that design fails the
  // check, the panel says so and offers the adviser under the same limits.
  choice_ = new QLabel(this);
  choice_->setObjectName(QStringLiteral("checkChoice"));
  choice_->setWordWrap(true);
  choice_->setStyleSheet(QStringLiteral("color: #b00000"));
  choice_->hide();
  root->addWidget(choice_);
  advise_ = new QPushButton(QStringLiteral("设计优化…"), this);
  advise_->setObjectName(QStringLiteral("checkAdvise"));
  advise_->setToolTip(QStringLiteral("按本面板的校核限值搜索能通过校核的设计"));
  advise_->hide();
  // The panel only passes the click on as its own signal; whoever is connected to it opens the
  // adviser.
  connect(advise_, &QPushButton::clicked, this, &CheckPanel::adviseRequested);
  root->addWidget(advise_, 0, Qt::AlignLeft);

  auto* limits = new QGroupBox(QStringLiteral("校核限值"), this);
  auto* form = new QFormLayout(limits);
  // Boxes and LimitDefs() entries are paired by index alone, so a limit added to the engine needs
  // its row in kLimitFields at the same position. The assertion compares the counts, not the
  // order, and only in debug builds.
  Q_ASSERT(std::size(kLimitFields) == LimitDefs().size());
  for (const LimitField& f : kLimitFields) {
    limitBoxes_.push_back(LimitBox(limits, f));
    form->addRow(QString::fromUtf8(f.caption), limitBoxes_.back());
  }
  limitsProblem_ = new QLabel(limits);
  limitsProblem_->setObjectName(QStringLiteral("limitsProblem"));
  limitsProblem_->setStyleSheet(QStringLiteral("color: #b00000"));
  form->addRow(limitsProblem_);
  root->addWidget(limits);
  // Must follow the creation of every widget above: this call and Forget() both run Judge, which
  // writes to the table, the labels and the adviser button.
  ShowLimits(limits_);
  Forget();
  // Connected last, so filling the boxes at start-up does not count as an edit.
  for (QDoubleSpinBox* box : limitBoxes_)
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { LimitsEdited(); });
  resize(460, 640);
}

void CheckPanel::SetLimits(const DesignLimits& limits) {
  ShowLimits(limits);
  StoreLimits(limits_);
}

// Takes limits_ from the argument rather than reading it back from the boxes, which round to their
// decimals. It does not store anything; SetLimits does that afterwards.
void CheckPanel::ShowLimits(const DesignLimits& limits) {
  limits_ = limits;
  // setValue emits valueChanged for each box that changes. Without this flag LimitsEdited would
  // run while later boxes still hold old values, then overwrite limits_ and store the mixture.
  showingLimits_ = true;
  const auto defs = LimitDefs();
  for (std::size_t i = 0; i < defs.size(); ++i) limitBoxes_[i]->setValue(limits.*defs[i].member);
  showingLimits_ = false;
  limitsProblem_->clear();
  Judge();
}

void CheckPanel::LimitsEdited() {
  if (showingLimits_) return;
  DesignLimits edited = limits_;  // a calibration switched on stays on
  const auto defs = LimitDefs();
  // Every box is read again, not just the one edited, so when two limits conflict, correcting
  // either of them clears the problem.
  for (std::size_t i = 0; i < defs.size(); ++i) edited.*defs[i].member = limitBoxes_[i]->value();
  if (std::optional<std::string> problem = LimitsProblem(edited)) {
    limitsProblem_->setText(Q(*problem));  // the check keeps the last usable limits
    return;
  }
  limitsProblem_->clear();
  limits_ = edited;
  StoreLimits(limits_);
  Judge();
}

// Keeps copies of the run's results, because Judge needs them again whenever the limits change
// later.
void CheckPanel::ShowRun(const RunResult& result, const loads::Solution& solved) {
  loads_ = solved;
  if (result.outcome == Outcome::Refused) {
    // Dropping the previous run's figures empties the table and hides the rise line, so a refused
    // press never stands beside an older verdict. The loads kept above go unused until figures
    // exist again.
    figures_.reset();
    wound_.reset();
    state_->setText(QStringLiteral("计算未进行：") + Q(result.message));
  } else {
    figures_ = result.figures;
    wound_ = result.wound;
    state_->setText(QStringLiteral("最后一次计算：") + FitsText(result.outcome));
  }
  Judge();
}

void CheckPanel::Forget() {
  loads_ = {};
  figures_.reset();
  wound_.reset();
  state_->setText(QStringLiteral("尚未计算。按“计算”后这里显示本设计的校核。"));
  Judge();
}

// Rebuilds everything shown from figures_, wound_, loads_ and limits_. Without figures the item
// list stays empty, which leaves the table with no rows and the rise line hidden.
void CheckPanel::Judge() {
  calibrated_->setVisible(limits_.calibration.on);
  calibrated_->setText(limits_.calibration.on ? Q(CalibrationLine(limits_.calibration)) : QString());
  items_.clear();
  if (figures_) {
    check::LoadedItems(*figures_, wound_ ? &*wound_ : nullptr, loads_, limits_, StoredProcessSettings(), items_);
  }
  table_->setRowCount(static_cast<int>(items_.size()));
  rise_->setVisible(figures_.has_value());
  for (int r = 0; r < static_cast<int>(items_.size()); ++r) {
    const CheckItem& i = items_[static_cast<std::size_t>(r)];
    const QString cells[kColumnCount] = {Q(CheckCaption(i.id)), Q(i.value), Q(i.limit),
                                         QString::fromUtf8(VerdictText(i.verdict))};
    for (int c = 0; c < kColumnCount; ++c) {
      auto* cell = new QTableWidgetItem(cells[c]);
      if (c == kValue || c == kLimit) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c == kVerdict) cell->setBackground(VerdictColour(i.verdict));
      cell->setData(Qt::UserRole, QString::fromUtf8(CheckName(i.id)));
      // The table owns its cells and deletes the one it replaces, so judging again does not pile
      // up old items.
      table_->setItem(r, c, cell);
    }
    if (i.id == CheckId::T3) {
      // The sheet itself paints its rise in the background colour; here it is in plain sight.
      rise_->setText(QStringLiteral("温升 T3 = %1 K　（允许 %2 K）　%3")
                         .arg(Q(i.value), Q(i.limit), QString::fromUtf8(VerdictText(i.verdict))));
      QPalette p = rise_->palette();
      p.setColor(QPalette::Window, VerdictColour(i.verdict));
      rise_->setPalette(p);
    }
  }
  // Comes last because it reads the items just rebuilt.
  ShowChoice();
}

void CheckPanel::ShowChoice() {
  // A core the engineer picked by hand gets no offer even when it fails, and notes alone do not
  // bring it up.
  const bool failed = figures_ && figures_->automaticCore && check::Overall(items_) == Verdict::Fail;
  choice_->setVisible(failed);
  advise_->setVisible(failed);
  if (!failed) return;
  QStringList over;
  for (const CheckItem& i : items_)
    if (i.verdict == Verdict::Fail) over << Q(CheckCaption(i.id));
  choice_->setText(QStringLiteral("自动选择的铁心 EI-%1 × %2 mm 设计校核不通过（%3）。可用“设计优化”按本面板的限值另选铁心与导线。")
                       .arg(QString::number(figures_->design.EI), QString::number(figures_->design.H),
                            over.join(QStringLiteral("、"))));
}

void CheckPanel::Present() {
  // Placed only on the first showing; later calls leave the window where the engineer has moved
  // it.
  if (!placed_ && parentWidget()) {
    // Beside the sheet, not over it, so that it covers none of the sheet's buttons and results.
    PlaceBeside(*this, *parentWidget());
    KeepOnScreen(*this);
    placed_ = true;
  }
  show();
  raise();
}

}  // namespace ei::ui
