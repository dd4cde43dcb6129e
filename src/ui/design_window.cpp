/*
 * Lays out the design sheet and wires its controls. The builders run from top to bottom, create
 * fields from the design field table into cells_, indexed by DF, and append what can take the
 * focus to tabChain_, which the constructor finally links into the tab order. The winding table
 * and the option frames are driven by tables: a field finds its place by the row and caption texts
 * of its definition, an option by its frame number. The command buttons pass control to Calculate,
 * Clear and PrintImage, and the load buttons to EditLoad with their row.
 */
#include "ui/design_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/app_settings.h"
#include "ui/shortcuts.h"
#include "ui/qt_host.h"

namespace ei::ui {
namespace {

constexpr int kCell = 58;  // width of a winding-table cell

// The winding table: its rows and its columns, by the rows and captions of the fields.
constexpr std::array<std::string_view, 10> kRows = {"P1", "1-2", "2-3", "S1", "S2", "S3", "S4", "S5", "S6", "S7"};
// The captions serve as headings and as lookup keys for the field definitions, so the blanks
// inside "匝   数" are part of the key. Their positions also fix the grid columns used for the
// results heading and the voltage tags.
constexpr std::array<std::string_view, 10> kColumns = {"电压(V)",  "电流(A)",  "并联根数", "线径(mm)", "匝   数",
                                                       "阻值(Ω)", "导线重量(g)", "空载电压", "负载电压", "引线颜色"};

// Returns the position of an exact match or -1. The callers add grid offsets to it, so an unknown
// text must be ruled out first.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& list, std::string_view s) {
  for (std::size_t i = 0; i < N; ++i)
    if (list[i] == s) return static_cast<int>(i);
  return -1;
}

// Takes the string by value because QString::remove changes it in place; the caller's text stays
// as it is.
QString WithoutBlanks(QString s) { return s.remove(QLatin1Char(' ')); }

}  // namespace

// The workbook, host, report and print settings are held as references and must outlive the
// window. Tab order, focus and the Return keys depend on widgets the builders create, so they are
// set up after the last builder, and the book is shown when all the fields exist.
DesignWindow::DesignWindow(Workbook& book, QtHost& host, ReportDocument& report, const PrintSettings& print)
    : SheetWindow(QStringLiteral("Form1"), QSize(Twips(11880), Twips(8490))),
      book_(book), host_(host), report_(report), print_(print) {
  auto* root = new QVBoxLayout(Paper());
  root->setContentsMargins(10, 5, 10, 6);
  root->setSpacing(3);
  BuildHeader(root);
  root->addWidget(Rule(this));
  BuildOrderAndCore(root);
  root->addWidget(Rule(this));

  auto* tableRow = new QHBoxLayout;
  tableRow->setSpacing(10);
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(3);
  table->setVerticalSpacing(1);
  BuildWindingTable(table);
  tableRow->addLayout(table);
  surface_ = new SheetSurface(this);
  // The stretch factor gives the surface the width that the winding table leaves over.
  tableRow->addWidget(surface_, 1);
  root->addLayout(tableRow);

  root->addWidget(Rule(this));
  BuildFrames(root);
  BuildResultsAndCommands(root);

  for (std::size_t i = 1; i < tabChain_.size(); ++i) setTabOrder(tabChain_[i - 1], tabChain_[i]);
  // The front of the chain is the first contact field, Text15, since BuildHeader leaves the date
  // out of the chain.
  tabChain_.front()->setFocus();
  // textEdited is emitted for typing by the user and not for setText, so filling the sheet from
  // the program does not remove the mark of a carried-over value.
  for (DF f : kCarriedOver) {
    connect(Cell(f).edit, &QLineEdit::textEdited, this, [this, f] { MarkCarriedOver(f, false); });
  }
  // The button is found by the object name Command gave it; the spelling here and in
  // BuildResultsAndCommands must stay the same, or the lookup yields null.
  InstallReturnKeys(Paper(), findChild<QPushButton*>(QStringLiteral("cmdcaculate")));
  SetSecondariesOpen(settings::SecondariesOpen());
  Show(book_.design);
  FinishSheet();
}

// Creates the field in its slot of cells_ and returns the widget for the caller's layout. The
// order of the calls decides the tab order; a width of 0 leaves the widget's own width.
QWidget* DesignWindow::Field(DF f, int width) {
  FieldCell& cell = cells_[static_cast<std::size_t>(f)];
  cell = MakeField(Def(f), this);
  if (width > 0) cell.widget->setFixedWidth(width);
  tabChain_.push_back(cell.widget);  // locked and result cells stay in the chain; Tab passes them by
  return cell.widget;
}

QPushButton* DesignWindow::Command(const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setObjectName(QString::fromLatin1(name));
  button->setAccessibleName(WithoutBlanks(button->text()));
  button->setAccessibleDescription(button->objectName());
  button->setFixedSize(66, 26);
  // Without this, a push button inside a dialog could become the default one and react to Return
  // by itself.
  button->setAutoDefault(false);
  tabChain_.push_back(button);
  return button;
}

void DesignWindow::BuildHeader(QVBoxLayout* root) {
  // The date goes last in the tab order; it is created here because it sits in the header.
  FieldCell& date = cells_[static_cast<std::size_t>(DF::txtRO)];
  date = MakeField(Def(DF::txtRO), this);
  date.widget->setFixedWidth(kDateFieldWidth);
  root->addLayout(MakeHeader(kDesignHeading, 14, date.widget, 190, QStringLiteral("点击空白处切换到成本计算单")));
}

void DesignWindow::BuildOrderAndCore(QVBoxLayout* root) {
  // Contact line of the order.
  auto* contact = new QHBoxLayout;
  contact->setSpacing(4);
  // Caption, field and a gap for one entry; the calls below also set the tab order of the line.
  auto contactPair = [&](DF f, int width) {
    contact->addWidget(Caption(Def(f).caption, this));
    contact->addWidget(Field(f, width));
    contact->addSpacing(12);
  };
  contactPair(DF::Text15, 150);
  contactPair(DF::Text3, 64);
  contactPair(DF::Text4, 112);
  contactPair(DF::Text22, 112);
  contact->addStretch(1);
  root->addLayout(contact);

  // Dates, quantity and price of the order; then the core, the steel and the design choices,
  // as label / field / unit triples in five aligned columns.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(2);
  // One logical column takes three grid columns: label at 3 * col, field at 3 * col + 1, and the
  // unit's space at 3 * col + 2.
  auto label = [&](int row, int col, std::string_view text) {
    auto* l = Caption(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, row, 3 * col);
  };
  // The unit (or note) stands right after its field, however wide the field's column is.
  auto pair = [&](int row, int col, DF f, int width, QLabel* unit = nullptr, int span = 2) {
    label(row, col, Def(f).caption);
    auto* cell = new QHBoxLayout;
    cell->setSpacing(3);
    cell->addWidget(Field(f, width));
    if (unit) cell->addWidget(unit);
    cell->addStretch(1);
    // The field and its unit share one cell layout that spans two grid columns by default. For col
    // = 2 the label is in column 6 and the cell covers columns 7 and 8.
    grid->addLayout(cell, row, 3 * col + 1, 1, span);
  };
  auto unit = [&](const char* text) { return Caption(QString::fromUtf8(text), this); };
  pair(0, 0, DF::Text29, 64);
  pair(0, 1, DF::Text23, 64);
  pair(0, 2, DF::Text21, 64, unit("只"));
  pair(0, 3, DF::txtQ5, 64, unit("元"));

  // The core size consists of two fields with the second caption between them, which the pair
  // helper cannot build, so this cell is put together by hand.
  label(1, 0, Def(DF::TxtEI).caption);
  auto* size = new QHBoxLayout;
  size->setSpacing(2);
  size->addWidget(Field(DF::TxtEI, 40));
  size->addWidget(Caption(Def(DF::txtH).caption, this));
  size->addWidget(Field(DF::txtH, 40));
  size->addStretch(1);
  grid->addLayout(size, 1, 1);
  pair(1, 1, DF::cboF1, 64, unit("Hz"));
  pair(1, 2, DF::cboH50, 64);
  pair(1, 3, DF::cboE5, 64);

  pair(2, 0, DF::txtB, 64, unit("T"));
  pair(2, 1, DF::txtW1, 64);
  pair(2, 2, DF::txtd00, 64);
  pair(2, 3, DF::txtG11, 64);

  pair(3, 0, DF::Combo25, 64);
  pair(3, 1, DF::Combo23, 64);
  // The remark is long, so its cell spans 5 columns, 7 to 11, up to the end of the grid; nothing
  // else can stand to its right in this row.
  pair(3, 2, DF::txtP2, 64, Caption(QStringLiteral("适用于输出功率小于500瓦"), this, true), 5);
  // The label columns 0, 3, 6 and 9 take the spare width. As the labels are right-aligned, the
  // extra space falls before them and they stay next to their fields.
  for (int col = 0; col < 4; ++col) {
    grid->setColumnStretch(3 * col, 1);
    grid->setColumnMinimumWidth(3 * col + 2, 20);
  }
  root->addLayout(grid);
}

// Grid row 0 holds the results heading, row 1 the captions, and the windings start at row 2.
// Column 0 holds the winding names, columns 1 to 10 the fields and column 11 the load buttons.
void DesignWindow::BuildWindingTable(QGridLayout* grid) {
  QFont captionFont = Sized(font(), 9, true);
  // Column captions; "计 算 结 果" heads the two voltage columns that only the calculation fills.
  auto* results = Caption(QStringLiteral("计 算 结 果"), this, true);
  results->setAlignment(Qt::AlignCenter);
  results->setFont(Sized(font(), 8));
  // "空载电压" has index 7, so the heading starts in grid column 8 and spans 8 and 9; the two voltage
  // columns must stay side by side in kColumns.
  grid->addWidget(results, 0, 1 + IndexOf(kColumns, "空载电压"), 1, 2);
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    auto* l = Caption(kColumns[c], this);
    l->setFont(captionFont);
    l->setAlignment(Qt::AlignCenter);
    grid->addWidget(l, 1, static_cast<int>(c) + 1);
    grid->setColumnMinimumWidth(static_cast<int>(c) + 1, kCell);
  }
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    auto* l = Caption(kRows[r], this);
    l->setFont(captionFont);
    l->setMinimumWidth(34);
    if (kRows[r] == "P1") l->setToolTip(QStringLiteral("初    级"));
    grid->addWidget(l, static_cast<int>(r) + 2, 0);
  }
  // The primary's voltages are marked with the section they span.
  auto tag = [&](std::string_view row, const char* text) {
    auto* l = Caption(QString::fromUtf8(text), this, true);
    l->setAlignment(Qt::AlignCenter);
    // The tag stands in the current column, directly right of the voltage it explains: "P1" gives
    // grid row 2 and "2-3" gives row 4, both in column 2.
    grid->addWidget(l, IndexOf(kRows, row) + 2, 1 + IndexOf(kColumns, "电流(A)"));
  };
  tag("P1", "(U12)");
  tag("2-3", "(U23)");
  // Every field with a table row, in the order of the sheet: row by row, left to right.
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
    const FieldDef& def = DesignFields()[i];
    if (def.row.empty()) continue;
    const int r = IndexOf(kRows, def.row), c = IndexOf(kColumns, def.caption);
    // Skips a row or caption this table does not know, since -1 plus the offsets would fall on the
    // headings. A match such as "S1" with "线径(mm)" has r = 3 and c = 3 and goes to grid row 5,
    // column 4.
    if (r < 0 || c < 0) continue;
    grid->addWidget(Field(static_cast<DF>(i), kCell), r + 2, c + 1);
  }
  // Beside each secondary's row, its rectifier load.
  const int loadColumn = static_cast<int>(kColumns.size()) + 1;
  auto* heading = Caption(QStringLiteral("负载"), this);
  heading->setFont(captionFont);
  heading->setAlignment(Qt::AlignCenter);
  grid->addWidget(heading, 1, loadColumn);
  // The rows count from 1 like the names S1, S2 and so on, while loadButtons_ counts from 0.
  // kLoadRows must not exceed the secondaries in kRows, because an unknown name would put its
  // button in the caption row.
  for (int row = 1; row <= loads::kLoadRows; ++row) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("load_S%1").arg(row));
    button->setAccessibleName(QStringLiteral("S%1 的整流负载").arg(row));
    button->setFixedHeight(20);
    button->setMinimumWidth(40);
    // The row is captured by value, as the loop variable is gone by the time the button is
    // clicked.
    connect(button, &QToolButton::clicked, this, [this, row] { EditLoad(row); });
    loadButtons_[static_cast<std::size_t>(row - 1)] = button;
    grid->addWidget(button, IndexOf(kRows, "S" + std::to_string(row)) + 2, loadColumn);
    tabChain_.push_back(button);
  }
  // The loop gives the buttons no text, so this call comes after loadButtons_ has been filled.
  ShowLoads();
}

void DesignWindow::BuildFrames(QVBoxLayout* root) {
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  for (std::size_t f = 0; f < kFrameCount; ++f) {
    auto* frame = new OptionFrame(Frames()[f], this);
    frame->setFont(Sized(font(), 8));  // the frame captions; the options keep the sheet's size
    frames_[f] = frame;
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(6, 0, 4, 2);
    box->setSpacing(0);
    // Goes through the whole option table for each frame and takes the options that name it. Their
    // order in the table is therefore their order from top to bottom and in the tab chain.
    for (std::size_t o = 0; o < kOptionCount; ++o) {
      const OptionDef& opt = Options()[o];
      if (static_cast<std::size_t>(opt.frame) != f) continue;
      auto* button = new QRadioButton(Q(opt.caption), frame);
      // A child widget inherits its parent's font, so without this line the options would shrink
      // to the size of the frame caption.
      button->setFont(font());
      button->setFixedHeight(17);
      button->setObjectName(Q(opt.name));
      // The caption of the frame is put in front, because an option's caption alone does not say
      // which choice it belongs to.
      button->setAccessibleName(Q(Frames()[f].caption) + QLatin1Char(' ') + Q(opt.caption));
      button->setAccessibleDescription(Q(opt.name));
      // The table index is also the Opt value, so options_ and the frame refer to the same option
      // by the same number.
      options_[o] = button;
      frame->AddOption(button, static_cast<Opt>(o));
      box->addWidget(button);
      tabChain_.push_back(button);
    }
    box->addStretch(1);
    row->addWidget(frame, 1);
  }
  root->addLayout(row);
}

void DesignWindow::BuildResultsAndCommands(QVBoxLayout* root) {
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(3);
  auto label = [&](int r, int col, std::string_view text) {
    auto* l = Caption(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, r, 3 * col);
  };
  auto note = [&](int r, int col, const char* text, int span = 1) {
    grid->addWidget(Caption(QString::fromUtf8(text), this, span > 1), r, 3 * col + 2, 1, span);
  };
  auto pair = [&](int r, int col, DF f, const char* u = nullptr, int span = 1) {
    label(r, col, Def(f).caption);
    grid->addWidget(Field(f, 52), r, 3 * col + 1);
    if (u) note(r, col, u, span);
  };
  pair(0, 0, DF::txtPc, "W");
  pair(0, 1, DF::txtPm, "W");
  pair(0, 2, DF::txtI7, "mA");
  pair(0, 3, DF::txtI1, "A");
  pair(1, 0, DF::txtT3, "℃");
  pair(1, 1, DF::txtU21);
  // The remark starts in the unit column 2 and spans columns 2 and 3. The next entry of this row
  // therefore uses logical column 2, whose label is in grid column 6, and its own remark covers
  // columns 8 to 11.
  pair(2, 0, DF::TextK1, "(要求小于0.9)", 2);
  pair(2, 2, DF::TextK2, "(要求小于0.85)", 4);
  grid->setColumnMinimumWidth(2, 20);  // a gap between "℃" and "实际电压调整率"
  grid->setColumnMinimumWidth(8, 24);  // and between "mA" and "负载电流"
  // The temperature rise is kept on the sheet but not shown: its text has the cell's colour.
  FieldCell& t3 = cells_[static_cast<std::size_t>(DF::txtT3)];
  // Changes the Text role in a copy of the cell's palette and sets it back, so the value remains
  // in the field for the program to read.
  QPalette pal = t3.widget->palette();
  pal.setColor(QPalette::Text, pal.color(QPalette::Base));
  t3.widget->setPalette(pal);
  row->addLayout(grid);
  row->addStretch(1);

  auto* commands = new QGridLayout;
  commands->setSpacing(6);
  // Command appends to the tab chain, so Tab visits the buttons in this order, which matches the
  // grid row by row.
  QPushButton* calculate = Command("cmdcaculate", "计算");
  QPushButton* clear = Command("cmdclear", "清  零");
  QPushButton* printButton = Command("cmdPrint", "打 印");
  QPushButton* exit = Command("cmdexit", "退  出");
  commands->addWidget(calculate, 0, 0);
  commands->addWidget(clear, 0, 1);
  commands->addWidget(printButton, 1, 0);
  commands->addWidget(exit, 1, 1);
  row->addLayout(commands);
  root->addLayout(row);
  // The date closes the chain. BuildHeader must have created its widget before this point.
  tabChain_.push_back(cells_[static_cast<std::size_t>(DF::txtRO)].widget);

  connect(calculate, &QPushButton::clicked, this, [this] { Calculate(); });
  connect(clear, &QPushButton::clicked, this, [this] { Clear(); });
  connect(printButton, &QPushButton::clicked, this, [this] { PrintImage(); });
  connect(exit, &QPushButton::clicked, this, &DesignWindow::exitRequested);
}

}  // namespace ei::ui
