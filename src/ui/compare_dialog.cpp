#include "ui/compare_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <limits>

#include "model/text_form.h"
#include "ui/screen_fit.h"
#include "ui/check_panel.h"
#include "ui/sheet_widgets.h"

namespace ei::ui {
namespace {

// The key the table sorts a row on in a column; the texts are shown exactly as the sheet shows them.
constexpr int kSortKey = Qt::UserRole;
constexpr int kCoreText = Qt::UserRole + 1;
constexpr int kStackText = Qt::UserRole + 2;

// A cell holding a number as the sheet writes it, sorted by its value; cells without a number
// (the run did not get that far) sort before every number.
class NumberItem : public QTableWidgetItem {
 public:
  explicit NumberItem(const std::string& text) : QTableWidgetItem(Q(text)) {
    setData(kSortKey, ParseDouble(text).value_or(-std::numeric_limits<double>::infinity()));
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(kSortKey).toDouble() < other.data(kSortKey).toDouble();
  }
};

// The fits column sorts by outcome, the best first.
class OutcomeItem : public QTableWidgetItem {
 public:
  explicit OutcomeItem(const CoreOption& o) : QTableWidgetItem(FitsText(o.outcome)) {
    setData(kSortKey, static_cast<int>(o.outcome));
    if (!o.message.empty()) setToolTip(Q(o.message));
  }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(kSortKey).toInt() < other.data(kSortKey).toInt();
  }
};

// The width a table needs to show every column whole beside its vertical scroll bar.
int WidthForColumns(QTableWidget& table) {
  QHeaderView* head = table.horizontalHeader();
  head->resizeSections(QHeaderView::ResizeToContents);
  int width = 2 * table.frameWidth() + table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table) + 4;
  for (int c = 0; c + 1 < head->count(); ++c) width += head->sectionSize(c);
  // The last column stretches over the room left, and never below the header's default size.
  return width + std::max(head->sectionSize(head->count() - 1), head->defaultSectionSize());
}

}  // namespace

QString CompareDialog::ColumnCaption(Column c) {
  switch (c) {
    case kCore: return QStringLiteral("铁心");
    case kStack: return QStringLiteral("迭厚(mm)");
    case kFits: return QStringLiteral("结果");
    case kK1: return QStringLiteral("K1");
    case kK2: return QStringLiteral("K2");
    case kB: return QStringLiteral("B(T)");
    case kT3: return QStringLiteral("温升(K)");
    case kPc: return QStringLiteral("铁损(W)");
    case kPm: return QStringLiteral("铜损(W)");
    case kGc: return QStringLiteral("铁心重(Kg)");
    case kWire: return QStringLiteral("线重(g)");
    case kPrice: return QStringLiteral("价格(元)");
    case kCheck: return QStringLiteral("校核");
    case kColumnCount: break;
  }
  return {};
}

CompareDialog::CompareDialog(const std::vector<CoreOption>& options, QWidget* parent, const DesignLimits& limits,
                             const QString& note)
    : CompareDialog(parent, limits, note) {
  Fill(options);
}

CompareDialog::CompareDialog(Inputs inputs, QWidget* parent, const DesignLimits& limits, const QString& note)
    : CompareDialog(parent, limits, note) {
  busy_->setText(QStringLiteral("计算中…"));
  busy_->show();
  table_->setCursor(Qt::WaitCursor);
  onlyPassing_->setEnabled(false);
  setProperty("busy", true);
  // The worker reads its own copy of the sheets. Its rows come back as a queued call, run on
  // the window's thread; a dialog closed first stops the worker and waits for it (one core's
  // run at most) before it goes, and the call still queued goes with the dialog.
  worker_ = std::thread([this, in = std::move(inputs)] {
    auto rows = std::make_shared<std::vector<CoreOption>>();
    QString failure;
    try {
      *rows = ei::CompareCores(in.book, in.slot, in.loads, 0, &cancel_);
    } catch (const std::exception& e) {
      failure = Q(e.what());
    } catch (...) {
      failure = QStringLiteral("未知错误");
    }
    QMetaObject::invokeMethod(this, [this, rows, failure] { Arrived(std::move(*rows), failure); },
                              Qt::QueuedConnection);
  });
}

CompareDialog::CompareDialog(QWidget* parent, const DesignLimits& limits, const QString& note)
    : QDialog(parent), limits_(limits) {
  setObjectName(QStringLiteral("coreCompare"));
  setWindowTitle(QStringLiteral("铁心比较"));
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("本设计在每种铁心和库存迭厚上的结果（单价取成本计算单）。"
                                            "点击列标题排序；双击一行（或按回车）把该设计取到设计单上并计算。"),
                             this));
  if (!note.isEmpty()) {
    auto* said = new QLabel(note, this);
    said->setObjectName(QStringLiteral("compareNote"));
    said->setWordWrap(true);
    root->addWidget(said);
  }
  busy_ = new QLabel(this);
  busy_->setObjectName(QStringLiteral("compareBusy"));
  busy_->setWordWrap(true);
  busy_->hide();
  root->addWidget(busy_);
  table_ = new QTableWidget(0, kColumnCount, this);
  table_->setObjectName(QStringLiteral("compareTable"));
  for (int c = 0; c < kColumnCount; ++c)
    table_->setHorizontalHeaderItem(c, new QTableWidgetItem(ColumnCaption(static_cast<Column>(c))));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(20);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->horizontalHeader()->setSectionResizeMode(kCheck, QHeaderView::Stretch);  // the room left, never more
  onlyPassing_ = new QCheckBox(QStringLiteral("只看校核通过"), this);
  onlyPassing_->setObjectName(QStringLiteral("onlyPassing"));
  connect(onlyPassing_, &QCheckBox::toggled, this, &CompareDialog::ShowOnlyPassing);
  root->addWidget(onlyPassing_);
  root->addWidget(table_, 1);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Choose(row); });
  // Enter on a row takes it as a double click does (and does not press 关闭).
  connect(table_, &QTableWidget::activated, this, [this](const QModelIndex& index) { Choose(index.row()); });

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
  close->setAutoDefault(false);
  close->setDefault(false);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
  resize(std::max(860, WidthForColumns(*table_) + root->contentsMargins().left() + root->contentsMargins().right()), 560);
  KeepOnScreen(*this);  // no wider than the screen: there the table scrolls
}

CompareDialog::~CompareDialog() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void CompareDialog::Fill(const std::vector<CoreOption>& options) {
  table_->setSortingEnabled(false);  // rows stay where they are put while they are filled
  table_->setRowCount(static_cast<int>(options.size()));
  for (int r = 0; r < static_cast<int>(options.size()); ++r) {
    const CoreOption& o = options[static_cast<std::size_t>(r)];
    auto* core = new NumberItem(o.core);
    core->setText(QStringLiteral("EI-") + Q(o.core));
    core->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    core->setData(kCoreText, Q(o.core));
    core->setData(kStackText, Q(o.stack));
    table_->setItem(r, kCore, core);
    table_->setItem(r, kStack, new NumberItem(o.stack));
    table_->setItem(r, kFits, new OutcomeItem(o));
    const std::pair<Column, const std::string*> numbers[] = {
        {kK1, &o.K1}, {kK2, &o.K2}, {kB, &o.B},   {kT3, &o.T3},           {kPc, &o.Pc},
        {kPm, &o.Pm}, {kGc, &o.Gc}, {kWire, &o.wireWeight}, {kPrice, &o.price}};
    for (const auto& [column, text] : numbers) table_->setItem(r, column, new NumberItem(*text));
    table_->setItem(r, kCheck, NewCheckCell(o, limits_));
  }
  // Smallest core first, each core's stacks in stock order (the sort keeps the order of equals).
  table_->horizontalHeader()->setSortIndicator(kCore, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  table_->horizontalHeader()->setSortIndicatorShown(true);
  // Wide enough for the numbers now in the columns; never narrower than it is.
  const QMargins m = layout()->contentsMargins();
  resize(std::max(width(), WidthForColumns(*table_) + m.left() + m.right()), height());
  KeepOnScreen(*this);
  ShowOnlyPassing(onlyPassing_->isChecked());
}

void CompareDialog::Arrived(std::vector<CoreOption> options, const QString& failure) {
  worker_.join();  // it has nothing left to do but return
  table_->unsetCursor();
  onlyPassing_->setEnabled(true);
  setProperty("busy", false);
  if (!failure.isEmpty()) {
    busy_->setText(QStringLiteral("铁心比较没有完成：") + failure);
    return;
  }
  busy_->hide();
  Fill(options);
}

void CompareDialog::ShowOnlyPassing(bool only) {
  for (int r = 0; r < table_->rowCount(); ++r)
    table_->setRowHidden(r, only && !CheckCellPasses(table_->item(r, kCheck)));
}

void CompareDialog::Choose(int row) {
  const QTableWidgetItem* core = table_->item(row, kCore);
  if (!core) return;
  core_ = core->data(kCoreText).toString().toStdString();
  stack_ = core->data(kStackText).toString().toStdString();
  accept();
}

}  // namespace ei::ui
