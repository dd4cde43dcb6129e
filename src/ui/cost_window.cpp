/*
 * Builds the cost sheet and moves its texts between the fields on screen and book_.cost. The
 * builders create the fields from their definitions into cells_, indexed by CF, and append fields
 * and commands to tabChain_, so the order in which they run is also the tab order. A calculation
 * reads the fields into the book, lets cost::RunCost work on it with the shared design values, and
 * shows the book again. The design's frequency and outcome wait in next_ until a pricing succeeds,
 * and needsDesign_ blocks pricing while it is set.
 */
#include "ui/cost_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/print_service.h"
#include "ui/qt_host.h"
#include "ui/qt_text.h"
#include "ui/shortcuts.h"

namespace ei::ui {
namespace {

// These texts are both the headings on screen and the keys that BuildWireTable compares with the
// row and caption of a field definition. The match is exact, brackets and blanks included, so a
// heading changed here alone leaves its fields out of the table.
constexpr std::array<std::string_view, 8> kRows = {"P1", "S1", "S2", "S3", "S4", "S5", "S6", "S7"};
constexpr std::array<std::string_view, 4> kColumns = {"线径(mm)", "导线重量(g)", "铜线单价 元/Kg", "铜线价(元）"};

// The unit-price column, winding 1 to 8.
constexpr CF kPrices[] = {CF::txtX1, CF::txtX2, CF::txtX3, CF::txtX4, CF::txtX5, CF::txtX6, CF::txtX7, CF::txtX8};

// Gives the position of the first exact match, or -1 when the text is not in the list; callers
// must test for -1 before they add a grid offset.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& list, std::string_view s) {
  for (std::size_t i = 0; i < N; ++i)
    if (list[i] == s) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The workbook, host and print settings are kept as references and must outlive the window. All
// builders have to run before the tab order is set and before Show, which writes to the whole of
// cells_.
CostWindow::CostWindow(Workbook& book, QtHost& host, const PrintSettings& print)
    : SheetWindow(QStringLiteral("Form2"), QSize(Twips(8880), Twips(6990))),
      book_(book), host_(host), print_(print) {
  auto* root = new QVBoxLayout(Paper());
  root->setContentsMargins(14, 8, 14, 10);
  root->setSpacing(7);
  QWidget* date = BuildHeader(root);
  root->addWidget(Rule(this));
  BuildCore(root);
  BuildOutcomeLine(root);
  root->addWidget(Rule(this));
  BuildWireTable(root);
  root->addWidget(Rule(this));
  BuildParts(root);
  root->addStretch(1);
  QPushButton* calculate = BuildCommands(root);

  // The date last in the tab order; the first unit price takes the focus.
  tabChain_.push_back(date);
  // Qt sets the tab order pair by pair, so the chain is linked from each widget to its successor.
  for (std::size_t i = 1; i < tabChain_.size(); ++i) setTabOrder(tabChain_[i - 1], tabChain_[i]);
  cells_[static_cast<std::size_t>(CF::txtX1)].widget->setFocus();
  // The price field last in use is the one "全部同价" copies.
  for (CF f : kPrices) cells_[static_cast<std::size_t>(f)].edit->installEventFilter(this);
  InstallReturnKeys(Paper(), calculate);
  Show(book_.cost);
  FinishSheet();
}

// The date is made here directly and not through Field, which would put it first in tabChain_; the
// constructor appends the returned widget at the end instead.
QWidget* CostWindow::BuildHeader(QVBoxLayout* root) {
  // Heading, banner and date.
  FieldCell& date = cells_[static_cast<std::size_t>(CF::txtRO)];
  date = MakeField(Def(CF::txtRO), this);
  date.widget->setFixedWidth(kDateFieldWidth);
  auto* header = MakeHeader(kCostHeading, 15, date.widget, kDateFieldWidth, QStringLiteral("点击空白处切换到设计数据单"));
  root->addLayout(header);
  return date.widget;
}

void CostWindow::BuildCore(QVBoxLayout* root) {
  // The core of the last design.
  auto* core = new QHBoxLayout;
  core->setSpacing(3);
  core->addWidget(Caption(Def(CF::TxtEI).caption, this));
  core->addWidget(Field(CF::TxtEI, 44));
  core->addWidget(Caption(Def(CF::txtH).caption, this));
  core->addWidget(Field(CF::txtH, 44));
  core->addSpacing(24);
  // The starting text agrees with the default frequency of PricedDesign; Calculate and
  // ForgetDesign rewrite the whole text, prefix and unit included.
  frequency_ = Caption(QStringLiteral("工作频率：50Hz"), this);
  frequency_->setObjectName(QStringLiteral("frequency"));
  core->addWidget(frequency_);
  core->addSpacing(24);
  core->addWidget(Caption(Def(CF::cboH50).caption, this));
  core->addWidget(Field(CF::cboH50, 64));
  core->addStretch(1);
  root->addLayout(core);
}

// The line starts empty and hidden. Calculate gives it a text for the outcomes DoesNotFit and
// TemperatureStop and hides it again for the others.
void CostWindow::BuildOutcomeLine(QVBoxLayout* root) {
  // A design that did not fit or stopped early is still priced, as the sheet prices it;
  // this line says so.
  outcome_ = Caption(QString(), this);
  outcome_->setObjectName(QStringLiteral("designOutcome"));
  QPalette warn = outcome_->palette();
  warn.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
  outcome_->setPalette(warn);
  outcome_->setFont(Sized(font(), 9, true));
  outcome_->hide();
  root->addWidget(outcome_);
}

// Grid row 0 holds the column captions and grid column 0 the winding names, so the cells start at
// row 1, column 1.
void CostWindow::BuildWireTable(QVBoxLayout* root) {
  // The wire of every winding and its price.
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(6);
  table->setVerticalSpacing(3);
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    auto* l = Caption(kColumns[c], this);
    l->setFont(Sized(font(), 9, true));
    l->setAlignment(Qt::AlignCenter);
    table->addWidget(l, 0, static_cast<int>(c) + 1);
  }
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    auto* l = Caption(kRows[r], this);
    l->setFont(Sized(font(), 9, true));
    l->setMinimumWidth(34);
    table->addWidget(l, static_cast<int>(r) + 1, 0);
  }
  // The index i doubles as the CF value. For example, row "S2" with caption "导线重量(g)" gives r = 2
  // and c = 1, so the field lands in grid row 3, column 2.
  for (std::size_t i = 0; i < kCostFieldCount; ++i) {
    const FieldDef& def = CostFields()[i];
    const int r = IndexOf(kRows, def.row), c = IndexOf(kColumns, def.caption);
    // Fields that belong to other parts of the sheet are passed over here. Without the test a -1
    // would become 0 after the offset and put a field among the headings.
    if (def.row.empty() || r < 0 || c < 0) continue;
    table->addWidget(Field(static_cast<CF>(i), 104), r + 1, c + 1);
  }
  // Equal stretches left and right centre the table together with its button; the stretch inside
  // the side column pushes the button down to the last rows.
  auto* tableRow = new QHBoxLayout;
  tableRow->addStretch(1);
  tableRow->addLayout(table);
  auto* side = new QVBoxLayout;
  side->addStretch(1);
  side->addWidget(SamePriceButton());
  tableRow->addSpacing(4);
  tableRow->addLayout(side);
  tableRow->addStretch(1);
  root->addLayout(tableRow);
}

QPushButton* CostWindow::SamePriceButton() {
  auto* same = new QPushButton(QStringLiteral("全部同价"), this);
  same->setObjectName(QStringLiteral("cmdSamePrice"));
  same->setAccessibleName(same->text());
  same->setAccessibleDescription(same->objectName());
  same->setToolTip(QStringLiteral("把当前行（或 P1）的铜线单价填入每个有绕组的行"));
  same->setFixedSize(70, 26);
  same->setAutoDefault(false);
  // The button can be clicked but is not reached with Tab, and it is not in tabChain_. A click
  // takes the focus from the price field, which is why the row is remembered in lastPrice_ and not
  // looked up from the focus.
  same->setFocusPolicy(Qt::ClickFocus);
  connect(same, &QPushButton::clicked, this, &CostWindow::SamePrice);
  return same;
}

void CostWindow::BuildParts(QVBoxLayout* root) {
  // Bought parts, core and the quote, three label / field pairs a row.
  auto* parts = new QGridLayout;
  parts->setHorizontalSpacing(4);
  parts->setVerticalSpacing(6);
  // Pair c uses grid columns 2c for the label and 2c + 1 for the field, so c = 2 fills columns 4
  // and 5. Column 6 is the first free one and takes up the spare width.
  auto pair = [&](int r, int c, CF f) {
    auto* l = Caption(Def(f).caption, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    parts->addWidget(l, r, 2 * c);
    parts->addWidget(Field(f, 72), r, 2 * c + 1);
    parts->setColumnMinimumWidth(2 * c, 96);
  };
  pair(0, 0, CF::txtY4);
  pair(0, 1, CF::txtV3);
  pair(0, 2, CF::txtG11);
  pair(1, 0, CF::txtX12);
  pair(1, 1, CF::txtG12);
  pair(1, 2, CF::txtX13);
  pair(2, 0, CF::txtG13);
  pair(2, 1, CF::cboX9);
  pair(2, 2, CF::txtQ5);
  parts->setColumnStretch(6, 1);
  root->addLayout(parts);
}

QPushButton* CostWindow::BuildCommands(QVBoxLayout* root) {
  auto* commands = new QHBoxLayout;
  commands->setSpacing(8);
  commands->addStretch(1);
  QPushButton* calculate = Command("cmdcaculate", "计算");
  QPushButton* printButton = Command("cmdPrint", "打 印");
  QPushButton* exit = Command("cmdexit", "退  出");
  commands->addWidget(calculate);
  commands->addWidget(printButton);
  commands->addWidget(exit);
  root->addLayout(commands);
  connect(calculate, &QPushButton::clicked, this, [this] { Calculate(); });
  connect(printButton, &QPushButton::clicked, this, [this] { PrintImage(); });
  // The window does not close itself; it passes the click on as a signal.
  connect(exit, &QPushButton::clicked, this, &CostWindow::exitRequested);
  return calculate;
}

// Only notes which price field got the focus. The event is not consumed, so the field still
// handles it as usual.
bool CostWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (CF f : kPrices)
      if (watched == cells_[static_cast<std::size_t>(f)].edit) lastPrice_ = f;
  }
  return SheetWindow::eventFilter(watched, event);
}

void CostWindow::SamePrice() {
  // Prices typed since the last calculation exist only in the fields. They are read first,
  // otherwise the Show at the end would overwrite them with the older texts of the book.
  ReadInto(book_.cost);
  const std::string price = book_.cost[lastPrice_];
  bool any = false;
  for (std::size_t k = 0; k < std::size(kPrices); ++k) {
    // D and kPrices run in parallel, winding by winding; a zero in D means no wire, and that row
    // keeps its price. With D = {0.5, 0.8, 0, ...} and zeros after that, just txtX1 and txtX2 are
    // filled.
    if (book_.shared.D[k] == 0) continue;
    book_.cost[kPrices[k]] = price;
    any = true;
  }
  // Before any design the sheet has the primary and the first secondary.
  if (!any) book_.cost[CF::txtX1] = book_.cost[CF::txtX2] = price;
  Show(book_.cost);
}

QWidget* CostWindow::Field(CF f, int width) {
  FieldCell& cell = cells_[static_cast<std::size_t>(f)];
  cell = MakeField(Def(f), this);
  if (width > 0) cell.widget->setFixedWidth(width);
  tabChain_.push_back(cell.widget);
  return cell.widget;
}

QPushButton* CostWindow::Command(const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setObjectName(QString::fromLatin1(name));
  // The accessible name drops the blanks that space out the caption, so "打 印" is announced as
  // "打印".
  button->setAccessibleName(button->text().remove(QLatin1Char(' ')));
  button->setAccessibleDescription(button->objectName());
  button->setFixedSize(76, 26);
  button->setAutoDefault(false);
  tabChain_.push_back(button);
  return button;
}

std::vector<QWidget*> CostWindow::LeftOffPaper() const {
  std::vector<QWidget*> off;
  // The two fields are tested separately, and by text: exactly "0" is left off, while "0.0" would
  // be printed.
  for (CF f : {CF::TxtEI, CF::txtH})
    if (Cell(f).StdText() == "0") off.push_back(Cell(f).widget);
  return off;
}

void CostWindow::ReadInto(CostSheet& sheet) const {
  for (std::size_t i = 0; i < kCostFieldCount; ++i) sheet.texts[i] = cells_[i].StdText();
}

void CostWindow::Show(const CostSheet& sheet) {
  for (std::size_t i = 0; i < kCostFieldCount; ++i) cells_[i].SetText(sheet.texts[i]);
}

void CostWindow::ForgetDesign() {
  next_ = PricedDesign{};
  frequency_->setText(QStringLiteral("工作频率：") + next_.frequency + QStringLiteral("Hz"));
  outcome_->clear();
  needsDesign_ = true;
}

// Refuses before touching the book when a design is needed. Otherwise the order is read, price,
// show; Show also runs after a refusal by RunCost, so fields and book agree either way. The result
// is returned as well as reported in the message box.
cost::CostResult CostWindow::Calculate() {
  if (needsDesign_) {
    cost::CostResult refused;
    refused.message = "请先在设计单上计算";
    QMessageBox::warning(this, windowTitle(), Q(refused.message));
    return refused;
  }
  ReadInto(book_.cost);
  cost::CostResult result = cost::RunCost(book_.cost, book_.shared, host_.LongDate());
  Show(book_.cost);
  // next_ may describe a design run since the last pricing, so the two lines take it over only
  // once the prices on the sheet belong to it.
  if (result.done) {
    frequency_->setText(QStringLiteral("工作频率：") + next_.frequency + QStringLiteral("Hz"));
    switch (next_.outcome) {
      case Outcome::DoesNotFit:
        outcome_->setText(QStringLiteral("注意：所计价的设计绕不下（槽满率超限），计算未完成。"));
        break;
      case Outcome::TemperatureStop:
        outcome_->setText(QStringLiteral("注意：所计价的设计温升超过150度，计算已停止。"));
        break;
      default: outcome_->clear(); break;
    }
    outcome_->setVisible(!outcome_->text().isEmpty());
  }
  if (!result.done) QMessageBox::warning(this, windowTitle(), Q(result.message));
  return result;
}

QString CostWindow::PrintImage() {
  return PrintSheet(this, print_, QStringLiteral("EI-cost.pdf"));
}

}  // namespace ei::ui
