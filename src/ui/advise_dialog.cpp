#include "ui/advise_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "check/run_checks.h"
#include "design/calibration.h"
#include "design/run_design.h"
#include "model/text_form.h"
#include "advise/example_prices.h"
#include "ui/kept_advise_settings.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/sheet_widgets.h"

namespace ei::ui {
namespace {
constexpr int kSortKey = Qt::UserRole;
constexpr int kCandidate = Qt::UserRole + 1;

// Where the prices left empty come from, metal by metal as the sheets now stand.
QString PriceNote(const Workbook& book) {
  QString note = QStringLiteral("未填的单价取自成本计算单：");
  for (int k = 0; k < advise::kMetalCount; ++k) {
    const auto metal = static_cast<advise::Metal>(k);
    note += QString::fromUtf8(advise::MetalWords(metal)) + QStringLiteral("线取 ") +
            QString::fromUtf8(Def(advise::PriceRowOf(book, metal)).row) + QStringLiteral(" 行单价，");
  }
  return note + QStringLiteral("各种铁心取铁心单价。");
}

// An example price as the table shows it: "示例 86.53～89.53（2025-07-08）".
QString ExampleText(const advise::ExamplePrice& e) {
  QString text = QStringLiteral("示例 ") + QString::fromUtf8(e.low);
  if (*e.high) text += QStringLiteral("～") + QString::fromUtf8(e.high);
  return text + QStringLiteral("（") + (*e.date ? QString::fromUtf8(e.date) : QStringLiteral("未注明日期")) +
         QStringLiteral("）");
}

// A cell that sorts by the number it shows; an empty cell sorts after every number.
class NumberItem : public QTableWidgetItem {
 public:
  NumberItem(const QString& text, double key) : QTableWidgetItem(text) {
    setData(kSortKey, key);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(kSortKey).toDouble() < other.data(kSortKey).toDouble();
  }
};

QTableWidgetItem* Number(double v) { return new NumberItem(Q(FormatDouble(v)), v); }

// A core's cell: "EI-41" as the sheet names it, sorted by size and then stack (as text,
// EI-105 would come before EI-28).
QTableWidgetItem* CoreCell(const advise::CoreStack& core) {
  auto* item = new NumberItem(QStringLiteral("EI-") + Q(core.ei), *ParseDouble(core.ei) * 1000 + *ParseDouble(core.stack));
  item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return item;
}

// A page of settings that scrolls where the screen leaves the window too little room for it.
QScrollArea* Scrolled(QWidget* page) {
  auto* scroll = new QScrollArea;
  scroll->setWidget(page);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  return scroll;
}

// What ruled out the cheapest candidate of an excluded core, in the engine's words: the
// message of a refused run, or the items of the design check (the layer build among them)
// that had to pass and did not (the rise too where the rise stopped the run), each with its
// value and limit.
QString Explanation(const advise::Result& r, const advise::Exclusion& e, const advise::Settings& settings) {
  if (e.reason != advise::Reason::Refused && e.reason != advise::Reason::Check &&
      e.reason != advise::Reason::Temperature)
    return {};
  DesignSheet sheet;
  DesignShared shared;
  const RunResult run = advise::RunAlone(r.space, e.cheapest, sheet, shared);
  if (run.outcome == Outcome::Refused) return Q(run.message);
  QStringList failed;
  std::vector<CheckItem> items;
  check::RunItems(run, settings.limits, settings.process, items);
  OnJudgedFigures(run.figures, settings.limits.calibration, [&](const DesignFigures& judged) {
    for (const CheckItem& item : items) {
      if (advise::Holds(item, judged, settings.limits)) continue;
      const bool rise = item.id == CheckId::T3 || item.id == CheckId::T3_max;
      if (!advise::MustPass(item.id, settings.hard) && !(rise && e.reason == advise::Reason::Temperature)) continue;
      // An item the check only shows fails here as a hard check, against the limit it was held to.
      const Verdict verdict = IsJudged(item.id) ? item.verdict : Verdict::Fail;
      failed << QStringLiteral("%1 %2（限值 %3，%4）")
                    .arg(Q(CheckCaption(item.id)), Q(item.value), Q(advise::HeldTo(item, judged, settings.limits)),
                         QString::fromUtf8(VerdictText(verdict)));
    }
  });
  return failed.join(QStringLiteral("；"));
}

// The price axis, logarithmic, from the 1-2-5 number at or below the cheapest of the `shown`
// candidates to the one at or above the dearest, with a little room so that the marks at the
// edges show whole.
void PriceAxis(QChart& chart, const advise::Result& r, const std::vector<std::uint32_t>& shown) {
  double low = std::numeric_limits<double>::infinity(), high = 0;
  for (std::uint32_t i : shown)
    if (r.Of(i).price > 0) {
      low = std::min(low, r.Of(i).price);
      high = std::max(high, r.Of(i).price);
    }
  if (!(high > 0)) low = high = 1;
  const auto nice = [](double v, bool up) {
    constexpr double kLeads[] = {1, 2, 5, 10};
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    double below = decade, above = 10 * decade;
    for (double lead : kLeads) {
      if (lead * decade <= v) below = lead * decade;
      if (lead * decade >= v) above = std::min(above, lead * decade);
    }
    return up ? above : below;
  };
  auto* axis = new QLogValueAxis;
  axis->setBase(10);
  axis->setLabelFormat(QStringLiteral("%g"));
  axis->setMinorTickCount(8);  // 2 to 9 between the decades
  axis->setTitleText(QStringLiteral("报价 (元，对数刻度)"));
  chart.addAxis(axis, Qt::AlignBottom);
  for (QAbstractSeries* s : chart.series()) s->attachAxis(axis);
  axis->setRange(nice(low / 1.04, false), nice(high * 1.04, true));  // once attached: attaching sets a range of its own
}

// The rise axis from 0 up (a rise below 0 keeps its own) on round ticks, with room round the points.
void RiseAxis(QChart& chart) {
  auto* axis = new QValueAxis;
  axis->setTitleText(QStringLiteral("温升 (K)"));
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (QAbstractSeries* s : chart.series())
    for (const QPointF& p : static_cast<QXYSeries*>(s)->points()) {
      low = std::min(low, p.y());
      high = std::max(high, p.y());
    }
  if (low > high) low = high = 0;
  const double span = std::max(high - low, 1e-9);
  chart.addAxis(axis, Qt::AlignLeft);
  for (QAbstractSeries* s : chart.series()) s->attachAxis(axis);
  axis->setRange(low >= 0 ? std::max(0.0, low - 0.04 * span) : low - 0.04 * span, high + 0.04 * span);
  axis->applyNiceNumbers();
}

// The tip beside a hard check's box: what it holds the design to, and where the limit comes
// from. The corner items and the no-load current are held to the design check's limits.
QString HardTip(bool advise::HardChecks::*on, const DesignLimits& l) {
  using H = advise::HardChecks;
  if (on == &H::build)
    return QStringLiteral("各层导线与层间、绕组间、外包胶带的叠厚不超过绕线深度，"
                          "胶带与边距取自“工具 → 绕线工艺设置…”");
  if (on == &H::regulation) return QStringLiteral("S1 的实际电压调整率不超过设计单所填的调整率%");
  if (on == &H::I0)
    return QStringLiteral("额定电网电压时的空载电流不超过满载初级电流的 %1%（设计校核的限值）")
        .arg(Q(FormatDouble(l.noLoadCurrentMax)));
  if (on == &H::B_max)
    return QStringLiteral("电网电压高 %1% 时的磁密不超过 %2 T（设计校核的限值）")
        .arg(Q(FormatDouble(l.mainsTolerance)), Q(FormatDouble(l.fluxMax)));
  if (on == &H::I0_max)
    return QStringLiteral("电网电压高 %1% 时的空载电流不超过满载初级电流的 %2%（设计校核的限值）")
        .arg(Q(FormatDouble(l.mainsTolerance)), Q(FormatDouble(l.noLoadCurrentMax)));
  if (on == &H::T3_max)
    return QStringLiteral("电网电压高 %1% 时满载的温升不超过所填的允许温升（设计校核的限值）")
        .arg(Q(FormatDouble(l.mainsTolerance)));
  return {};
}

}  // namespace

AdviseDialog::AdviseDialog(const Workbook& book, const advise::Settings& settings, QWidget* parent)
    : QDialog(parent), book_(book), initial_(settings) {
  setWindowTitle(QStringLiteral("设计优化"));
  setObjectName(QStringLiteral("adviseDialog"));
  auto* root = new QVBoxLayout(this);
  auto* splitter = splitter_ = new QSplitter(Qt::Vertical);
  auto* setup = setup_ = new QTabWidget;
  setup->setObjectName(QStringLiteral("adviseSetup"));
  setupPages_ = {BuildSpaceTab(), BuildPricesTab()};
  setup->addTab(Scrolled(setupPages_[0]), QStringLiteral("搜索范围与限值"));
  setup->addTab(Scrolled(setupPages_[1]), QStringLiteral("单价"));
  splitter->addWidget(setup);

  auto* results = results_ = new QTabWidget;
  table_ = new QTableWidget(0, kColumnCount);
  table_->setObjectName(QStringLiteral("adviseTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral("名次"), QStringLiteral("帕累托"), QStringLiteral("铁心"),
                                     QStringLiteral("迭厚(mm)"), QStringLiteral("材料H"), QStringLiteral("铁心状态"),
                                     QStringLiteral("初级导线"), QStringLiteral("次级导线"), QStringLiteral("胶心"),
                                     QStringLiteral("磁通密度(T)"), QStringLiteral("报价(元)"), QStringLiteral("温升(K)"),
                                     QStringLiteral("总损耗(W)"), QStringLiteral("重量(g)"), QStringLiteral("效率(%)"),
                                     QStringLiteral("K1"), QStringLiteral("K2")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSortingEnabled(true);
  table_->verticalHeader()->hide();
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Choose(row); });
  connect(table_, &QTableWidget::itemSelectionChanged, this, &AdviseDialog::MarkSelected);
  results->addTab(table_, QStringLiteral("推荐方案"));

  chart_ = new QChartView;
  chart_->setObjectName(QStringLiteral("adviseChart"));
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setRubberBand(QChartView::RectangleRubberBand);
  chart_->setMinimumHeight(90);  // low screens give the settings their room first
  results->addTab(chart_, QStringLiteral("报价—温升"));

  excluded_ = new QTableWidget(0, kExcludedColumnCount);
  excluded_->setObjectName(QStringLiteral("adviseExcluded"));
  excluded_->setHorizontalHeaderLabels({QStringLiteral("铁心"), QStringLiteral("迭厚(mm)"), QStringLiteral("原因"),
                                        QStringLiteral("最便宜方案报价(元)"), QStringLiteral("说明")});
  excluded_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  excluded_->setSelectionBehavior(QAbstractItemView::SelectRows);
  excluded_->setSortingEnabled(true);
  excluded_->horizontalHeader()->setStretchLastSection(true);
  excluded_->verticalHeader()->hide();
  results->addTab(excluded_, QStringLiteral("排除的铁心"));
  // Above the results, what the search said of prices no one entered and what they did to
  // the ranking.
  auto* shown = new QWidget;
  auto* shownLayout = new QVBoxLayout(shown);
  shownLayout->setContentsMargins(0, 0, 0, 0);
  warnings_ = new QLabel;
  warnings_->setObjectName(QStringLiteral("adviseWarnings"));
  warnings_->setWordWrap(true);
  warnings_->setStyleSheet(QStringLiteral("color: #a04000;"));
  warnings_->hide();
  shownLayout->addWidget(warnings_);
  shownLayout->addWidget(results, 1);
  splitter->addWidget(shown);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({250, 470});
  root->addWidget(splitter, 1);

  auto* bar = new QHBoxLayout;
  status_ = new QLabel(QStringLiteral("按「开始」在所有候选方案中寻找；双击一行把方案放进设计单并计算。"));
  status_->setObjectName(QStringLiteral("adviseStatus"));
  progressBar_ = new QProgressBar;
  progressBar_->setObjectName(QStringLiteral("adviseProgress"));
  progressBar_->setRange(0, 1000);
  progressBar_->setValue(0);
  start_ = new QPushButton(QStringLiteral("开始"));
  start_->setObjectName(QStringLiteral("adviseStart"));
  cancel_ = new QPushButton(QStringLiteral("取消"));
  cancel_->setObjectName(QStringLiteral("adviseCancel"));
  cancel_->setEnabled(false);
  auto* close = new QPushButton(QStringLiteral("关闭"));
  close->setObjectName(QStringLiteral("adviseClose"));
  bar->addWidget(status_, 1);
  bar->addWidget(progressBar_);
  bar->addWidget(start_);
  bar->addWidget(cancel_);
  bar->addWidget(close);
  root->addLayout(bar);
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(close, &QPushButton::clicked, this, &AdviseDialog::reject);
  poll_.setInterval(30);
  connect(&poll_, &QTimer::timeout, this, &AdviseDialog::Poll);
  // As large as the screen allows, up to the size the tables and the chart want.
  resize(QSize(1100, 760).boundedTo(MostWindowSize(*this)));
  KeepOnScreen(*this);
}

AdviseDialog::~AdviseDialog() {
  progress_.cancel = true;
  if (worker_.joinable()) worker_.join();
}

// Where each free variable's box stands: the core, its grade and finish in the first column
// with the flux density below them, the wire metals and the bobbin in the second.
constexpr int kFreeRow[] = {0, 1, 2, 0, 1, 2, 3};
constexpr int kFreeColumn[] = {0, 0, 0, 1, 1, 1, 0};
static_assert(std::size(kFreeRow) == advise::kVariableCount && std::size(kFreeColumn) == advise::kVariableCount);

QWidget* AdviseDialog::BuildSpaceTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* freeBox = new QGroupBox(QStringLiteral("可变的（其余照设计单）"));
  auto* freeLayout = new QGridLayout(freeBox);
  for (int v = 0; v < advise::kVariableCount; ++v) {
    free_[v] = new QCheckBox(QString::fromUtf8(advise::VariableWords(static_cast<advise::Variable>(v))));
    free_[v]->setObjectName(QStringLiteral("free_") + advise::VariableKey(static_cast<advise::Variable>(v)));
    free_[v]->setChecked(initial_.free[v]);
    freeLayout->addWidget(free_[v], kFreeRow[v], kFreeColumn[v]);
  }
  grid->addWidget(freeBox, 0, 0, 2, 1);

  auto* fluxBox = new QGroupBox(QStringLiteral("磁通密度（T）：按尺寸的默认值，另加"));
  auto* flux = new QFormLayout(fluxBox);
  from_ = NumberBox(initial_.grid.from, {.least = 0.1, .most = 2.5, .decimals = 3, .step = 0.05});
  to_ = NumberBox(initial_.grid.to, {.least = 0.1, .most = 2.5, .decimals = 3, .step = 0.05});
  step_ = NumberBox(initial_.grid.step, {.least = 0.005, .most = 1, .decimals = 3, .step = 0.01});
  flux->addRow(QStringLiteral("从"), from_);
  flux->addRow(QStringLiteral("到"), to_);
  flux->addRow(QStringLiteral("步长"), step_);
  grid->addWidget(fluxBox, 0, 1);

  auto* hardBox = new QGroupBox(QStringLiteral("必须通过的校核项"));
  auto* hard = new QFormLayout(hardBox);
  rise_ = NumberBox(initial_.limits.allowedRise,
                    {.least = 1, .most = 200, .decimals = 1, .step = 1, .suffix = " K", .name = "adviseRise"});
  jMin_ = NumberBox(initial_.limits.currentDensityMin,
                    {.least = 0.1, .most = 20, .decimals = 2, .step = 0.1, .name = "adviseDensityMin"});
  jMax_ = NumberBox(initial_.limits.currentDensityMax,
                    {.least = 0.1, .most = 20, .decimals = 2, .step = 0.1, .name = "adviseDensityMax"});
  auto* range = new QHBoxLayout;
  range->addWidget(jMin_);
  range->addWidget(new QLabel(QStringLiteral("—")));
  range->addWidget(jMax_);
  range->addWidget(new QLabel(QStringLiteral("A/mm²")));
  hard_.clear();
  for (const advise::HardDef& d : advise::HardDefs()) {
    auto* box = new QCheckBox(QString::fromUtf8(d.words));
    box->setObjectName(QStringLiteral("hard_") + d.key);
    box->setToolTip(HardTip(d.on, initial_.limits));
    box->setChecked(initial_.hard.*d.on);
    hard_.push_back(box);
    // The rise and the density range are set beside the checks that hold a design to them.
    if (d.on == &advise::HardChecks::T3) hard->addRow(box, rise_);
    else if (d.on == &advise::HardChecks::J) hard->addRow(box, range);
    else hard->addRow(box);
  }
  grid->addWidget(hardBox, 0, 2, 2, 1);

  auto* goalBox = new QGroupBox(QStringLiteral("目标"));
  auto* goal = new QFormLayout(goalBox);
  objective_ = new QComboBox;
  objective_->setObjectName(QStringLiteral("adviseObjective"));
  objective_->addItems({QStringLiteral("报价最低"), QStringLiteral("重量最轻"), QStringLiteral("总损耗最小"),
                        QStringLiteral("效率最高")});
  objective_->setCurrentIndex(static_cast<int>(initial_.objective));
  bestCount_ = CountBox(initial_.bestCount, 1, 1000);
  goal->addRow(QStringLiteral("排序"), objective_);
  goal->addRow(QStringLiteral("列出前"), bestCount_);
  grid->addWidget(goalBox, 1, 1);
  return page;
}

QWidget* AdviseDialog::BuildPricesTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // An empty field is the cost sheet's price, shown greyed inside it.
  auto edit = [](const std::string& text, const QString& name, const std::string& costSheet) {
    auto* e = new QLineEdit(Q(text));
    e->setObjectName(name);
    e->setPlaceholderText(Q(costSheet));
    e->setMinimumWidth(64);
    e->setMaximumWidth(90);
    return e;
  };
  const advise::Prices cost = advise::DefaultPrices(book_);
  // The wire metals and the steels, one row each: the price, the day it was set, and where one
  // was found an example price beside it, marked as such and used only once taken into the field.
  auto* unit = new QGroupBox(QStringLiteral("导线与铁心单价 元/Kg"));
  auto* u = new QGridLayout(unit);
  u->addWidget(new QLabel(QStringLiteral("单价")), 0, 1);
  u->addWidget(new QLabel(QStringLiteral("设定日期")), 0, 2);
  u->addWidget(new QLabel(QStringLiteral("示例价格（未填入，仅供参考）")), 0, 3, 1, 2);
  const PriceDates kept = KeptPriceDates(initial_.prices);
  auto row = [&](int r, const QString& words, QLineEdit* field, QLabel*& date, const QString& keptDate) {
    u->addWidget(new QLabel(words), r, 0);
    u->addWidget(field, r, 1);
    date = new QLabel;
    date->setObjectName(QStringLiteral("date_") + field->objectName().mid(6));
    date->setProperty("day", keptDate);
    u->addWidget(date, r, 2);
    connect(field, &QLineEdit::textEdited, this, [this, field, date] { PriceSetToday(field, date); });
    ShowDate(field, date);
  };
  for (int k = 0; k < advise::kMetalCount; ++k) {
    const auto metal = static_cast<advise::Metal>(k);
    metal_[k] = edit(initial_.prices.metal[k], QStringLiteral("price_") + advise::MetalKey(metal), cost.metal[k]);
    row(1 + k, QString::fromUtf8(advise::MetalWords(metal)) + QStringLiteral("线"), metal_[k], metalDate_[k],
        kept.metal[k]);
    const advise::ExamplePrice* example = advise::ExampleMetalPrice(metal);
    auto* shown = new QLabel(example ? ExampleText(*example) : QStringLiteral("无示例价格"));
    shown->setObjectName(QStringLiteral("example_") + advise::MetalKey(metal));
    shown->setEnabled(false);  // greyed: not a price of the search
    u->addWidget(shown, 1 + k, 3);
    if (!example) continue;
    shown->setToolTip(QString::fromUtf8(example->what));
    auto* take = new QPushButton(QStringLiteral("填入示例"));
    take->setObjectName(QStringLiteral("take_") + advise::MetalKey(metal));
    take->setAutoDefault(false);
    connect(take, &QPushButton::clicked, this, [this, k, example] {
      metal_[k]->setText(QString::fromUtf8(example->low));
      PriceSetToday(metal_[k], metalDate_[k]);
    });
    u->addWidget(take, 1 + k, 4);
  }
  const int firstSteel = 1 + advise::kMetalCount;
  for (int i = 0; i < advise::kSteelCount; ++i) {
    steel_[i] = edit(initial_.prices.steel[i], QStringLiteral("price_") + SteelPriceKey(i), cost.steel[i]);
    row(firstSteel + i, QString::fromUtf8(advise::SteelWords(i).c_str()), steel_[i], steelDate_[i], kept.steel[i]);
  }
  const advise::ExamplePrice& steelExample = advise::ExampleSteelPrice();
  auto* steelShown = new QLabel(ExampleText(steelExample) + QStringLiteral("\n不分牌号与白片、黑片"));
  steelShown->setObjectName(QStringLiteral("example_steel"));
  steelShown->setToolTip(QString::fromUtf8(steelExample.what));
  steelShown->setEnabled(false);
  steelShown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  u->addWidget(steelShown, firstSteel, 3, advise::kSteelCount, 2);
  grid->addWidget(unit, 0, 0, 2, 1);
  auto* parts = new QGroupBox(QStringLiteral("外购件与人工"));
  auto* p = new QFormLayout(parts);
  bobbin_ = edit(initial_.prices.bobbin, QStringLiteral("price_bobbin"), cost.bobbin);
  clamp_ = edit(initial_.prices.clamp, QStringLiteral("price_clamp"), cost.clamp);
  lead_ = edit(initial_.prices.lead, QStringLiteral("price_lead"), cost.lead);
  case_ = edit(initial_.prices.plasticCase, QStringLiteral("price_case"), cost.plasticCase);
  labour_ = edit(initial_.prices.labour, QStringLiteral("price_labour"), cost.labour);
  p->addRow(QStringLiteral("胶心价格\\元"), bobbin_);
  p->addRow(QStringLiteral("牛夹价格\\元"), clamp_);
  p->addRow(QStringLiteral("引出线价\\元"), lead_);
  p->addRow(QStringLiteral("塑壳价、元"), case_);
  p->addRow(QStringLiteral("人工系数"), labour_);
  grid->addWidget(parts, 0, 1);
  auto* note = new QLabel(PriceNote(book_));
  note->setObjectName(QStringLiteral("priceNote"));
  note->setWordWrap(true);
  grid->addWidget(note, 1, 1);
  grid->setRowStretch(1, 1);
  return page;
}

void AdviseDialog::PriceSetToday(QLineEdit* field, QLabel* date) {
  date->setProperty("day", field->text().trimmed().isEmpty() ? QString() : QDate::currentDate().toString(Qt::ISODate));
  ShowDate(field, date);
}

void AdviseDialog::ShowDate(QLineEdit* field, QLabel* date) {
  const QString day = date->property("day").toString();
  if (field->text().trimmed().isEmpty()) date->setText(QStringLiteral("未填，取成本计算单"));
  else date->setText(day.isEmpty() ? QStringLiteral("日期不详") : day);
}

PriceDates AdviseDialog::Dates() const {
  PriceDates d;
  for (int k = 0; k < advise::kMetalCount; ++k) d.metal[k] = metalDate_[k]->property("day").toString();
  for (int i = 0; i < advise::kSteelCount; ++i) d.steel[i] = steelDate_[i]->property("day").toString();
  return d;
}

advise::Settings AdviseDialog::Settings() const {
  advise::Settings s = initial_;
  for (int v = 0; v < advise::kVariableCount; ++v) s.free[v] = free_[v]->isChecked();
  s.grid = {from_->value(), to_->value(), step_->value()};
  const std::span<const advise::HardDef> hard = advise::HardDefs();
  for (std::size_t i = 0; i < hard.size(); ++i) s.hard.*hard[i].on = hard_[i]->isChecked();
  // The dialog sets the rise and the density range; the corners' limits and a calibration
  // switched on stay as they came.
  s.limits.allowedRise = rise_->value();
  s.limits.currentDensityMin = jMin_->value();
  s.limits.currentDensityMax = jMax_->value();
  s.objective = static_cast<advise::Objective>(objective_->currentIndex());
  s.bestCount = bestCount_->value();
  for (int k = 0; k < advise::kMetalCount; ++k) s.prices.metal[k] = metal_[k]->text().trimmed().toStdString();
  for (int i = 0; i < advise::kSteelCount; ++i) s.prices.steel[i] = steel_[i]->text().trimmed().toStdString();
  s.prices.bobbin = bobbin_->text().trimmed().toStdString();
  s.prices.clamp = clamp_->text().trimmed().toStdString();
  s.prices.lead = lead_->text().trimmed().toStdString();
  s.prices.plasticCase = case_->text().trimmed().toStdString();
  s.prices.labour = labour_->text().trimmed().toStdString();
  return s;
}

bool AdviseDialog::Start() {
  if (worker_.joinable()) return false;
  ran_ = Settings();
  if (std::optional<std::string> problem = LimitsProblem(ran_.limits)) {
    status_->setText(Q(*problem));
    return false;
  }
  // A price that is no number stops the search before it is kept, so that it never reaches a
  // saved design file.
  std::string why;
  if (!advise::ReadPrices(advise::WithCostSheetPrices(ran_.prices, book_), why)) {
    status_->setText(Q(why));
    return false;
  }
  KeepAdviseSettings(ran_);
  KeepPriceDates(ran_.prices, Dates());
  progress_.done = 0;
  progress_.total = 0;
  progress_.cancel = false;
  done_ = false;
  running_ = std::make_unique<advise::Result>();
  start_->setEnabled(false);
  cancel_->setEnabled(true);
  SetInputsEnabled(false);
  progressBar_->setValue(0);
  status_->setText(QStringLiteral("正在计算……"));
  // The search reads its own copy of the sheets; the window goes on while it runs.
  worker_ = std::thread([this, settings = ran_] {
    *running_ = advise::Advise(book_, settings, &progress_);
    done_ = true;
  });
  poll_.start();
  return true;
}

// The settings stay as the search was started with them until it ends: the pages can be
// looked at and scrolled, not changed.
void AdviseDialog::SetInputsEnabled(bool enabled) {
  for (QWidget* page : setupPages_) page->setEnabled(enabled);
}

void AdviseDialog::Cancel() {
  if (!worker_.joinable()) return;
  progress_.cancel = true;
  status_->setText(QStringLiteral("正在取消……"));
}

void AdviseDialog::Poll() {
  const std::uint32_t total = progress_.total;
  if (total > 0) progressBar_->setValue(static_cast<int>(1000.0 * progress_.done / total));
  if (!done_) return;
  poll_.stop();
  worker_.join();
  start_->setEnabled(true);
  cancel_->setEnabled(false);
  SetInputsEnabled(true);
  std::unique_ptr<advise::Result> r = std::move(running_);
  if (r->cancelled) {
    status_->setText(QStringLiteral("已取消，设计单没有改动。"));
    progressBar_->setValue(0);
  } else if (!r->why.empty()) {
    status_->setText(Q(r->why));
  } else {
    result_ = std::move(r);
    progressBar_->setValue(1000);
    ShowResult();
    // The keys go to the ranked table, so that Down and Return take a candidate (and Return
    // does not start the search again).
    results_->setCurrentWidget(table_);
    table_->setFocus(Qt::OtherFocusReason);
  }
  emit finished();
}

void AdviseDialog::ShowResult() {
  const advise::Result& r = *result_;
  status_->setText(QStringLiteral("共 %1 个候选方案，%2 个满足要求。").arg(r.space.count).arg(r.feasible));
  QStringList warnings;
  // A calibration switched on judged every candidate: said first.
  if (initial_.limits.calibration.on) warnings << Q(CalibrationLine(initial_.limits.calibration));
  for (const advise::Warning& w : r.warnings) warnings << Q(w.text);
  warnings_->setText(warnings.join(QLatin1Char('\n')));
  warnings_->setVisible(!warnings.isEmpty());
  FillTable();
  FillChart();
  FillExcluded();
}

void AdviseDialog::FillExcluded() {
  const advise::Result& r = *result_;
  excluded_->setSortingEnabled(false);
  excluded_->setRowCount(0);
  for (const advise::Exclusion& e : r.excluded) {
    const int row = excluded_->rowCount();
    excluded_->insertRow(row);
    const advise::CoreStack& core = r.space.cores[e.core];
    excluded_->setItem(row, kExCore, CoreCell(core));
    excluded_->setItem(row, kExStack, Number(*ParseDouble(core.stack)));
    excluded_->setItem(row, kExReason, new QTableWidgetItem(QString::fromUtf8(advise::ReasonWords(e.reason))));
    const advise::Candidate& c = r.Of(e.cheapest);
    excluded_->setItem(row, kExPrice, c.outcome == Outcome::Refused
                                          ? new NumberItem(QString(), std::numeric_limits<double>::infinity())
                                          : Number(c.price));
    excluded_->setItem(row, kExWhy, new QTableWidgetItem(Explanation(r, e, ran_)));
  }
  excluded_->setSortingEnabled(true);
  excluded_->sortByColumn(kExCore, Qt::AscendingOrder);
  excluded_->resizeColumnsToContents();
}

void AdviseDialog::FillTable() {
  const advise::Result& r = *result_;
  table_->setSortingEnabled(false);
  table_->setRowCount(0);
  std::vector<std::uint32_t> rows = r.best;
  const std::set<std::uint32_t> front(r.paretoRise.begin(), r.paretoRise.end());
  const std::set<std::uint32_t> ranked(r.best.begin(), r.best.end());
  for (std::uint32_t i : r.paretoRise)
    if (!ranked.count(i)) rows.push_back(i);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::uint32_t i = rows[k];
    const advise::Candidate& c = r.Of(i);
    const advise::Choice ch = advise::ChoiceOf(r.space, i);
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* rank = k < r.best.size() ? new NumberItem(QString::number(k + 1), static_cast<double>(k + 1))
                                   : new NumberItem(QString(), std::numeric_limits<double>::infinity());
    rank->setData(kCandidate, i);
    table_->setItem(row, kRank, rank);
    table_->setItem(row, kPareto, new QTableWidgetItem(front.count(i) ? QStringLiteral("是") : QString()));
    table_->setItem(row, kCore, CoreCell(r.space.cores[ch.core]));
    table_->setItem(row, kStack, Number(*ParseDouble(r.space.cores[ch.core].stack)));
    table_->setItem(row, kGrade, new QTableWidgetItem(Q(r.space.grades[ch.grade])));
    table_->setItem(row, kFinish, new QTableWidgetItem(Q(std::string(Def(r.space.finishes[ch.finish]).caption))));
    table_->setItem(row, kPrimary,
                    new QTableWidgetItem(Q(std::string(Def(r.space.primaryMetals[ch.primaryMetal]).caption))));
    table_->setItem(row, kSecondary,
                    new QTableWidgetItem(Q(std::string(Def(r.space.secondaryMetals[ch.secondaryMetal]).caption))));
    table_->setItem(row, kBobbin, new QTableWidgetItem(QString::fromUtf8(advise::BobbinWords(r.space.bobbins[ch.bobbin]))));
    const std::string& flux = r.space.fluxes[ch.flux];
    table_->setItem(row, kFlux, new NumberItem(flux == "0" ? QStringLiteral("默认") : Q(flux), *ParseDouble(flux)));
    table_->setItem(row, kPrice, Number(c.price));
    table_->setItem(row, kT3, Number(c.T3));
    table_->setItem(row, kLoss, Number(c.loss));
    table_->setItem(row, kWeight, Number(c.weight));
    table_->setItem(row, kEfficiency, Number(c.efficiency));
    table_->setItem(row, kK1, Number(c.K1));
    table_->setItem(row, kK2, Number(c.K2));
  }
  table_->setSortingEnabled(true);
  table_->sortByColumn(kRank, Qt::AscendingOrder);
  table_->resizeColumnsToContents();
  if (table_->rowCount() > 0) table_->selectRow(0);
}

void AdviseDialog::FillChart() {
  const advise::Result& r = *result_;
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("报价与温升"));
  // A thinned cloud of the other designs that meet the limits, for the shape of the trade-off.
  auto* cloud = new QScatterSeries;
  cloud->setName(QStringLiteral("满足要求的方案"));
  cloud->setMarkerSize(4);
  cloud->setColor(QColor(170, 190, 215));
  cloud->setBorderColor(Qt::transparent);
  for (std::uint32_t i : r.sample) cloud->append(r.Of(i).price, r.Of(i).T3);
  auto* front = new QLineSeries;
  front->setName(QStringLiteral("帕累托前沿"));
  auto* frontPoints = new QScatterSeries;
  frontPoints->setName(QStringLiteral("前沿上的方案"));
  frontPoints->setMarkerSize(8);
  for (std::uint32_t i : r.paretoRise) {
    front->append(r.Of(i).price, r.Of(i).T3);
    frontPoints->append(r.Of(i).price, r.Of(i).T3);
  }
  auto* ranked = new QScatterSeries;
  ranked->setName(QStringLiteral("推荐方案"));
  ranked->setMarkerSize(9);
  ranked->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  for (std::uint32_t i : r.best) ranked->append(r.Of(i).price, r.Of(i).T3);
  auto* best = new QScatterSeries;
  best->setName(QStringLiteral("最佳"));
  best->setMarkerSize(16);
  best->setMarkerShape(QScatterSeries::MarkerShapeStar);
  best->setColor(QColor(220, 40, 40));
  if (!r.best.empty()) best->append(r.Of(r.best.front()).price, r.Of(r.best.front()).T3);
  // A ring round the candidate selected in the table, beneath the points so that a click
  // still reaches them.
  auto* mark = new QScatterSeries;
  mark->setName(QStringLiteral("选中的方案"));
  mark->setMarkerSize(22);
  mark->setColor(Qt::transparent);
  mark->setBorderColor(QColor(255, 140, 0));
  mark->setPen(QPen(QColor(255, 140, 0), 2.5));
  for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{mark, cloud, front, frontPoints, ranked, best})
    chart->addSeries(s);
  // The price on a logarithmic axis: the cheap designs, where the front and the best lie,
  // spread out instead of pressing against the axis beside a few dear ones; the rise on a
  // linear axis from 0 on round ticks. Dragging a rectangle zooms in, a right click back out.
  std::vector<std::uint32_t> shown = r.sample;
  shown.insert(shown.end(), r.paretoRise.begin(), r.paretoRise.end());
  shown.insert(shown.end(), r.best.begin(), r.best.end());
  PriceAxis(*chart, r, shown);
  RiseAxis(*chart);
  // A click on a point of the table's candidates selects its row.
  auto pick = [this](const std::vector<std::uint32_t>& indices, QScatterSeries* series) {
    connect(series, &QScatterSeries::clicked, this, [this, indices, series](const QPointF& p) {
      const QList<QPointF> points = series->points();
      for (int k = 0; k < points.size(); ++k)
        if (points[k] == p && k < static_cast<int>(indices.size())) SelectCandidate(indices[k]);
    });
  };
  pick(r.paretoRise, frontPoints);
  pick(r.best, ranked);
  if (!r.best.empty()) pick({r.best.front()}, best);
  QChart* old = chart_->chart();
  chart_->setChart(chart);
  delete old;
  mark_ = mark;
  MarkSelected();
}

void AdviseDialog::MarkSelected() {
  if (!mark_ || !result_) return;
  QList<QPointF> at;
  if (const QModelIndexList rows = table_->selectionModel()->selectedRows(); !rows.isEmpty()) {
    const advise::Candidate& c = result_->Of(table_->item(rows.front().row(), kRank)->data(kCandidate).toUInt());
    at.append(QPointF(c.price, c.T3));
  }
  mark_->replace(at);
}

int AdviseDialog::RowOf(std::uint32_t index) const {
  for (int row = 0; row < table_->rowCount(); ++row)
    if (table_->item(row, kRank)->data(kCandidate).toUInt() == index) return row;
  return -1;
}

bool AdviseDialog::SelectCandidate(std::uint32_t index) {
  const int row = RowOf(index);
  if (row < 0) return false;
  table_->selectRow(row);
  table_->scrollToItem(table_->item(row, kRank));
  return true;
}

void AdviseDialog::Choose(int row) {
  if (row < 0 || !result_ || Running()) return;
  chosen_ = table_->item(row, kRank)->data(kCandidate).toUInt();
  accept();
}

void AdviseDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);  // within the screen by now (KeepOnScreen)
  if (!setupSized_) {
    setupSized_ = true;
    SizeSetup();
  }
}

void AdviseDialog::SizeSetup() {
  // The settings whole in view, every free variable and the objective among them, as far as
  // the window leaves the results their tabs, the table's heading and a few rows (on a screen
  // of 540 points, as 1080 lines at scale 2 are, the settings need all but that); the rest
  // scrolls.
  constexpr int kResultsAtLeast = 120;
  int page = 0;
  for (QWidget* p : setupPages_) page = std::max(page, p->sizeHint().height());
  const int chrome = setup_->height() - setup_->currentWidget()->height();
  const int total = splitter_->height() - splitter_->handleWidth();
  const int wanted = std::min(page + chrome, std::max(total - kResultsAtLeast, total / 3));
  splitter_->setSizes({wanted, total - wanted});
}

void AdviseDialog::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && table_->hasFocus()) {
    Choose(table_->currentRow());
    return;
  }
  QDialog::keyPressEvent(event);
}

void AdviseDialog::reject() {
  // Closing the window while the search runs stops the search first.
  if (worker_.joinable()) {
    progress_.cancel = true;
    worker_.join();
    poll_.stop();
    running_.reset();
  }
  QDialog::reject();
}

}  // namespace ei::ui
