// A day's work in the desktop program, on the offscreen platform: the core comparison equal
// to ei-calc's and a row taken over whole, zoom, the keyboard, printing with real text, the
// surface lines, settings kept between sessions, rows S2–S7, prompts that wait for a
// number, and what the cost sheet says of the design it prices.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <map>
#include <nlohmann/json.hpp>

#include "../compare_cases.h"
#include "io/case_io.h"
#include "run/case_run.h"
#include "model/text_form.h"
#include "ui/app_settings.h"
#include "ui/app_setup.h"
#include "ui/compare_dialog.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "export/report_painter.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

namespace {

// 15 mm in PDF points.
constexpr double kMarginPt = 15 / 25.4 * 72;

QAction* Action(QWidget* window, const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }

// The focus-chain stops of the Tab key from `first`, until it comes back.
QStringList TabStops(QWidget* window, QWidget* first) {
  QStringList stops;
  first->setFocus();
  QApplication::processEvents();
  for (int i = 0; i < 400; ++i) {
    QWidget* w = QApplication::focusWidget();
    if (!w) break;
    QWidget* named = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
    if (i > 0 && named == first) break;
    stops << named->objectName();
    QTest::keyClick(w, Qt::Key_Tab);
    Q_UNUSED(window);
  }
  return stops;
}

// A proper beginning of an entry of the box's list that is no entry itself ("2" of "24"), or
// "" where the list has none (one-character colours).
QString PrefixOfAnEntry(const QComboBox& box) {
  for (int i = 0; i < box.count(); ++i) {
    const QString item = box.itemText(i);
    for (qsizetype n = 1; n < item.size(); ++n)
      if (box.findText(item.left(n), Qt::MatchExactly) < 0) return item.left(n);
  }
  return {};
}

// While it lives, every modal dialog that opens (a prompt, a refusal) is closed at once.
namespace {

// The columns of the comparison by caption, with the key of ei-calc --compare's row each shows.
const std::map<QString, std::string> kCompareKeyOf = {
    {QStringLiteral("K1"), "K1"},         {QStringLiteral("K2"), "K2"},         {QStringLiteral("B(T)"), "B"},
    {QStringLiteral("温升(K)"), "T3"},   {QStringLiteral("铜损(W)"), "Pm"},     {QStringLiteral("铁损(W)"), "Pc"},
    {QStringLiteral("铁心重(Kg)"), "Gc"}, {QStringLiteral("线重(g)"), "wire_weight"},
    {QStringLiteral("价格(元)"), "price"}};

int ColumnOf(QTableWidget* table, const QString& caption) {
  for (int c = 0; c < table->columnCount(); ++c)
    if (table->horizontalHeaderItem(c)->text() == caption) return c;
  return -1;
}

// Every row of the comparison's table is ei-calc --compare's row of the same core and stack:
// its outcome, and each number under the column its caption names. `compared` counts the
// numbers.
void CellsAsEiCalc(QTableWidget* table, const nlohmann::json& rows, int& compared) {
  std::map<std::pair<std::string, std::string>, nlohmann::json> expected;
  for (const auto& row : rows) expected[{row["core"].get<std::string>(), row["stack"].get<std::string>()}] = row;
  QVERIFY(expected.size() > 60);
  QCOMPARE(table->rowCount(), static_cast<int>(expected.size()));
  const std::map<std::string, QString> verdictOf = {{"fits", QStringLiteral("能绕下")},
                                                    {"does-not-fit", QStringLiteral("绕不下")},
                                                    {"temperature-stop", QStringLiteral("温升超限")},
                                                    {"refused", QStringLiteral("不能计算")}};
  for (const auto& [caption, key] : kCompareKeyOf) QVERIFY2(ColumnOf(table, caption) >= 0, qPrintable(caption));
  for (int r = 0; r < table->rowCount(); ++r) {
    const std::string core = table->item(r, CompareDialog::kCore)->text().toStdString();
    const std::string stack = table->item(r, CompareDialog::kStack)->text().toStdString();
    const auto it = expected.find({core, stack});
    QVERIFY2(it != expected.end(), core.c_str());
    const nlohmann::json& e = it->second;
    QCOMPARE(table->item(r, CompareDialog::kFits)->text(), verdictOf.at(e["outcome"].get<std::string>()));
    for (const auto& [caption, key] : kCompareKeyOf) {
      QCOMPARE(table->item(r, ColumnOf(table, caption))->text(), QString::fromStdString(e[key].get<std::string>()));
      ++compared;
    }
  }
}

}  // namespace

class ClosingModals {
 public:
  ClosingModals() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    timer_.start(10);
  }

 private:
  QTimer timer_;
};

}  // namespace

class DailyTest : public QObject, SheetsUnderTest {
  Q_OBJECT

 private:
  void Sync() {
    D().ReadInto(sheets_->Book().design);
    sheets_->Cost().ReadInto(sheets_->Book().cost);
  }
  // Keys pressed on the design sheet with the focus in `field`.
  void Press(QWidget* window, QWidget* field, QKeyCombination keys) {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    field->setFocus();
    QTest::keyClick(field, keys.key(), keys.keyboardModifiers());
  }
  void Fresh() {
    sheets_ = std::make_unique<Sheets>(NoPrinter(pdf_));
    sheets_->Start();
    QVERIFY(QTest::qWaitForWindowActive(&D()));
  }

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
  }
  void init() {
    FreshSettings();
    pdf_ = std::make_shared<PdfChoice>();
    Fresh();
  }
  void cleanup() { sheets_.reset(); }

  // Every cell of the comparison is the value ei-calc --compare gives for the same sheet,
  // under the column its caption names; Enter on a row designs that row on the sheet, which
  // then shows the row's numbers, whatever the previous design left in the inputs.
  void comparisonIsEiCalcsAndTakesTheWholeDesign() {
    Type(DField(DF::cboU2), QStringLiteral("15"));
    Type(DField(DF::cboI2), QStringLiteral("0.8"));
    Type(sheets_->Cost().Cell(CF::txtX1).widget, QStringLiteral("60"));
    Type(sheets_->Cost().Cell(CF::txtX2).widget, QStringLiteral("62"));
    // A design on another core first: its flux density, turns and wires stay in the inputs.
    Type(DField(DF::TxtEI), QStringLiteral("41"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    Sync();
    const nlohmann::json rows = nlohmann::json::parse(run::CompareJson(io::DesignFileJson(sheets_->Book())));
    int compared = 0;
    std::map<std::string, QString> row48;
    WhenModal<CompareDialog>([&](CompareDialog* dialog) {
      QTableWidget* table = dialog->Table();
      CellsAsEiCalc(table, rows, compared);
      int take = -1;
      for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, CompareDialog::kCore)->text() != QStringLiteral("EI-48") ||
            table->item(r, CompareDialog::kStack)->text() != QStringLiteral("26.5"))
          continue;
        take = r;
        for (const auto& [caption, key] : kCompareKeyOf) row48[key] = table->item(r, ColumnOf(table, caption))->text();
      }
      QVERIFY(take >= 0);
      table->setFocus();
      table->setCurrentCell(take, CompareDialog::kFits);
      QTest::keyClick(table, Qt::Key_Return);
    });
    Action(&D(), "actionCompare")->trigger();
    QVERIFY(compared > 500);
    QCOMPARE(row48.size(), kCompareKeyOf.size());
    // The sheet after the takeover: that core, calculated afresh, the row's numbers.
    QCOMPARE(DText(DF::TxtEI), QStringLiteral("48"));
    QCOMPARE(DText(DF::txtH), QStringLiteral("26.5"));
    QCOMPARE(DText(DF::TextK1), row48["K1"]);
    QCOMPARE(DText(DF::TextK2), row48["K2"]);
    QCOMPARE(DText(DF::txtB), row48["B"]);
    QCOMPARE(DText(DF::txtT3), row48["T3"]);
    QCOMPARE(DText(DF::txtPm), row48["Pm"]);
    QCOMPARE(DText(DF::txtPc), row48["Pc"]);
    QCOMPARE(DText(DF::txtG11), row48["Gc"]);
    QCOMPARE(D().Surface()->Lines().back(), QStringLiteral("能绕下"));
    sheets_->ShowCost();
    Click(&sheets_->Cost(), "cmdcaculate");
    QCOMPARE(sheets_->Cost().Cell(CF::txtQ5).Text(), row48["price"]);
  }

  // A sheet with a rectifier load takes seconds to compare on one thread; the comparison runs
  // off the window's thread. The dialog opens at once and says 计算中… with a wait cursor while
  // the window's own timers go on firing, then fills its table with ei-calc --compare's rows of
  // the same case. Closed while it works, it goes at once and the sheet is as it was.
  void comparisonOfALoadedSheetRunsOffTheWindowsThread() {
    const io::Case loaded = io::ParseCase(test::kTightRipple);
    Type(DField(DF::cboU2), QStringLiteral("15"));
    Type(DField(DF::cboI2), QStringLiteral("1.5"));
    D().SetLoads(loaded.loads);
    Sync();
    const nlohmann::json rows =
        nlohmann::json::parse(run::CompareJson(io::DesignFileJson(sheets_->Book(), {}, D().Loads())));

    int busyTicks = 0;
    QString busyText;
    Qt::CursorShape busyCursor = Qt::ArrowCursor;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, [&] {
      auto* d = qobject_cast<CompareDialog*>(QApplication::activeModalWidget());
      if (!d || !d->property("busy").toBool()) return;
      ++busyTicks;  // the event loop runs while the rows are worked out
      if (d->BusyLabel()->isVisible()) busyText = d->BusyLabel()->text();
      busyCursor = d->Table()->cursor().shape();
    });
    watch.start();
    int compared = 0;
    bool labelHidden = false, filterOn = false;
    WhenModal<CompareDialog>([&](CompareDialog* dialog) {
      CellsAsEiCalc(dialog->Table(), rows, compared);
      labelHidden = !dialog->BusyLabel()->isVisible();
      filterOn = dialog->OnlyPassing()->isEnabled();
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(!sheets_->Tools().CompareCores(&D()));
    watch.stop();
    QVERIFY2(busyTicks >= 3, qPrintable(QString::number(busyTicks)));
    QCOMPARE(busyText, QStringLiteral("计算中…"));
    QCOMPARE(busyCursor, Qt::WaitCursor);
    QVERIFY(labelHidden && filterOn);
    QVERIFY(compared > 500);

    // Closed while the comparison runs.
    const DesignSheet before = sheets_->Book().design;
    bool closedBusy = false;
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, [&] {
      auto* d = qobject_cast<CompareDialog*>(QApplication::activeModalWidget());
      if (!d || closedBusy) return;
      closedBusy = d->property("busy").toBool();
      QTest::mouseClick(d->findChild<QDialogButtonBox*>()->buttons().front(), Qt::LeftButton);
    });
    closer.start();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!sheets_->Tools().CompareCores(&D()));
    closer.stop();
    QVERIFY(closedBusy);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    Sync();
    QCOMPARE(sheets_->Book().design, before);
  }

  // A 王字 design is compared under one slot answer: the dialog says which, a row taken is
  // designed with it (no second question) and shows the row's numbers; the tap sections'
  // result boxes stay empty, as after 计算 of an untapped primary.
  void comparisonOfAWangziDesignSaysItsSlotAnswer() {
    QTest::mouseClick(D().Option(Opt::opt9), Qt::LeftButton);
    QVERIFY(D().Option(Opt::opt9)->isChecked());
    int questions = 0;
    QString note, k1;
    std::function<void(QInputDialog*)> answer = [&](QInputDialog* d) {
      ++questions;
      QCOMPARE(d->labelText(), QStringLiteral("初级大=0,次级大=1"));
      d->setTextValue(QStringLiteral("1"));
      d->accept();
    };
    // Every slot question is answered, and counted, while the comparison runs.
    QTimer questionsAsked;
    questionsAsked.setInterval(10);
    connect(&questionsAsked, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!d || d->property("answered").toBool()) return;
      d->setProperty("answered", true);
      answer(d);
    });
    questionsAsked.start();
    {
      WhenModal<CompareDialog>([&](CompareDialog* dialog) {
        note = dialog->findChild<QLabel*>(QStringLiteral("compareNote"))->text();
        QTableWidget* table = dialog->Table();
        for (int r = 0; r < table->rowCount(); ++r)
          if (table->item(r, CompareDialog::kCore)->text() == QStringLiteral("EI-48") &&
              table->item(r, CompareDialog::kStack)->text() == QStringLiteral("26.5")) {
            k1 = table->item(r, CompareDialog::kK1)->text();
            table->setFocus();
            table->setCurrentCell(r, CompareDialog::kFits);
          }
        QTest::keyClick(table, Qt::Key_Return);
      });
    }
    Action(&D(), "actionCompare")->trigger();
    questionsAsked.stop();
    QApplication::processEvents();
    QCOMPARE(questions, 1);
    QVERIFY2(note.contains(QStringLiteral("回答 1")), qPrintable(note));
    QCOMPARE(DText(DF::TxtEI), QStringLiteral("48"));
    QVERIFY(!k1.isEmpty());
    QCOMPARE(DText(DF::TextK1), k1);
    for (DF f : {DF::txtR12, DF::txtG12, DF::txtR23, DF::txtG23}) QCOMPARE(DText(f), QString());
  }

  // The sheet zooms as a whole: Ctrl+= and Ctrl+- step, Ctrl+wheel over a field zooms and
  // does not change the field, "适合窗口" fills the window; fields, fonts and gaps grow
  // together, so nothing overlaps at any zoom; the zoom is kept for the next session.
  void sheetZoomsAsAWhole() {
    const QSize base = D().Paper()->size();
    const double points = DField(DF::cboU1)->font().pointSizeF();
    const int cell = DField(DF::cboU1)->width();
    Press(&D(), DField(DF::Text15), Qt::CTRL | Qt::Key_Equal);
    QCOMPARE(D().Zoom(), 1.1);
    Press(&D(), DField(DF::Text15), Qt::CTRL | Qt::Key_Minus);
    Press(&D(), DField(DF::Text15), Qt::CTRL | Qt::Key_Minus);
    QCOMPARE(D().Zoom(), 0.9);
    // Ctrl+wheel over a drop-down zooms in, and its value stays.
    QWidget* combo = DField(DF::cboE5);
    const QString e5 = DText(DF::cboE5);
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    QCOMPARE(D().Zoom(), 1.0);
    QCOMPARE(DText(DF::cboE5), e5);

    D().SetZoom(2);
    QCOMPARE(D().Paper()->size(), base * 2);
    QCOMPARE(DField(DF::cboU1)->font().pointSizeF(), 2 * points);
    QCOMPARE(DField(DF::cboU1)->width(), 2 * cell);
    QApplication::processEvents();
    QWidget* paper = D().Paper();
    QVERIFY(paper->layout()->minimumSize().width() <= paper->width());
    QList<QWidget*> parts;
    for (QWidget* w : paper->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) parts << w;
    for (qsizetype i = 0; i < parts.size(); ++i)
      for (qsizetype j = i + 1; j < parts.size(); ++j)
        QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                 qPrintable(parts[i]->objectName() + QLatin1Char('/') + parts[j]->objectName()));
    // The window is resizable; "适合窗口" makes the sheet as large as the window allows.
    QVERIFY(D().minimumWidth() < D().maximumWidth());
    D().resize(700, 420);
    QApplication::processEvents();
    Action(&D(), "actionZoomFit")->trigger();
    QApplication::processEvents();
    auto* scroll = D().findChild<QScrollArea*>(QStringLiteral("sheetScroll"));
    const QSize room = scroll->viewport()->size();
    QVERIFY(paper->width() <= room.width() && paper->height() <= room.height());
    QVERIFY(paper->width() >= room.width() - 2 || paper->height() >= room.height() - 2);
    const double fitted = D().Zoom();
    QVERIFY(fitted < 1);

    sheets_->End();
    Fresh();
    QCOMPARE(D().Zoom(), fitted);
  }

  // Return presses the focused button, and in a field "计算", the default button; F5,
  // Ctrl+Return, Ctrl+Shift+Delete, Ctrl+P, Ctrl+Tab and F6 work from any field and are shown in the
  // menus; Tab passes the result cells by, which the mouse can still select.
  void keyboardReachesEverything() {
    Press(&D(), DField(DF::cboU2), Qt::Key_Return);
    QCOMPARE(DText(DF::txtP2), QStringLiteral("9"));
    QVERIFY(D().findChild<QPushButton*>(QStringLiteral("cmdcaculate"))->isDefault());
    auto* clear = D().findChild<QPushButton*>(QStringLiteral("cmdclear"));
    QVERIFY(DText(DF::txtd10) != QLatin1String("0"));
    Press(&D(), clear, Qt::Key_Return);
    QTRY_COMPARE(DText(DF::txtd10), QStringLiteral("0"));  // animated click
    Type(DField(DF::cboU2), QStringLiteral("12"));
    Press(&D(), DField(DF::cboU2), Qt::Key_F5);
    QCOMPARE(DText(DF::txtP2), QStringLiteral("12"));
    Type(DField(DF::cboU2), QStringLiteral("15"));
    Press(&D(), DField(DF::cboI2), Qt::CTRL | Qt::Key_Return);
    QCOMPARE(DText(DF::txtP2), QStringLiteral("15"));
    Press(&D(), DField(DF::txtd00), Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    QCOMPARE(DText(DF::txtB), QStringLiteral("0"));
    QVERIFY(D().Surface()->Lines().isEmpty());
    pdf_->answer = dir_.filePath(QStringLiteral("keys.pdf"));
    Press(&D(), DField(DF::txtd00), Qt::CTRL | Qt::Key_P);
    QVERIFY(QFile::exists(pdf_->answer));

    // The menus show the keys.
    auto shown = [&](QWidget* window, const char* action, QKeySequence keys) {
      QAction* a = Action(window, action);
      QVERIFY2(a && a->shortcuts().contains(keys), action);
      QVERIFY(!a->associatedObjects().isEmpty());  // it stands in a menu
    };
    shown(&D(), "actionCalculate", QKeySequence(Qt::Key_F5));
    shown(&D(), "actionClear", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    shown(&D(), "actionPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    shown(&D(), "actionSwitch", QKeySequence(Qt::CTRL | Qt::Key_Tab));
    QCOMPARE(Action(&D(), "actionSwitch")->text(), QStringLiteral("切换到成本计算单"));

    // To the cost sheet and back without the mouse.
    Press(&D(), DField(DF::cboU1), Qt::CTRL | Qt::Key_Tab);
    CostWindow& cost = sheets_->Cost();
    QVERIFY(cost.isVisible() && !D().isVisible());
    Type(cost.Cell(CF::txtX1).widget, QStringLiteral("60"));
    Press(&cost, cost.Cell(CF::txtX1).widget, Qt::Key_Return);
    QVERIFY(!cost.Cell(CF::txtRO).Text().isEmpty());  // its 计算 ran
    Press(&cost, cost.Cell(CF::txtX1).widget, Qt::Key_F6);
    QVERIFY(D().isVisible() && !cost.isVisible());

    // Tab: inputs, options and buttons; no result cell.
    const QStringList stops = TabStops(&D(), DField(DF::Text15));
    for (const FieldDef& def : DesignFields()) {
      const bool result = def.Is(kResult) && !def.Is(kInput);
      const bool locked = def.Is(kLocked);
      QVERIFY2(stops.contains(Q(def.name)) == (!result && !locked), def.name.data());
    }
    QVERIFY(stops.contains(QStringLiteral("cmdcaculate")));
    QVERIFY(stops.size() < 70);
    // Tab stops at one option of each frame, its checked one, also after another is clicked;
    // the arrow keys go on to the others.
    QTest::mouseClick(D().Option(Opt::opt9), Qt::LeftButton);
    const QStringList again = TabStops(&D(), DField(DF::Text15));
    for (std::size_t f = 0; f < kFrameCount; ++f) {
      QStringList reached;
      for (std::size_t o = 0; o < kOptionCount; ++o)
        if (static_cast<std::size_t>(Options()[o].frame) == f && again.contains(Q(Options()[o].name)))
          reached << Q(Options()[o].name);
      const Opt checked = D().FrameBox(static_cast<Frame>(f))->Selected();
      QCOMPARE(reached, QStringList{Q(Options()[static_cast<std::size_t>(checked)].name)});
    }
    D().Option(Opt::opt9)->setFocus();
    QTest::keyClick(D().Option(Opt::opt9), Qt::Key_Up);
    QVERIFY(!D().Option(Opt::opt9)->isChecked());
    QVERIFY(QApplication::focusWidget() != D().Option(Opt::opt9) && qobject_cast<QRadioButton*>(QApplication::focusWidget())->isChecked());
    QCOMPARE(DField(DF::txtR1)->focusPolicy(), Qt::ClickFocus);
    auto* r1 = D().Cell(DF::txtR1).edit;
    QTest::mouseClick(r1, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), r1);
  }

  // An editable drop-down keeps exactly the text typed; its list only offers. Typed key by key
  // into every drop-down of both sheets, the beginning of a list entry ("2" of "24", "1" of
  // "1.2") stays as typed through F5, Return and Tab, and F5 and Return design or price it.
  void dropDownsKeepTheTextTyped() {
    Action(&D(), "actionSecondaries")->setChecked(true);
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);  // a design for the cost sheet to price
    CostWindow& cost = sheets_->Cost();
    QStringList tried;
    for (SheetWindow* window : std::initializer_list<SheetWindow*>{&D(), &cost}) {
      if (window == &cost) sheets_->ShowCost();
      for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (!box->isEditable() || !box->isEnabled()) continue;
        const QString prefix = PrefixOfAnEntry(*box);
        if (prefix.isEmpty()) continue;
        const QString before = box->currentText();
        for (Qt::Key key : {Qt::Key_F5, Qt::Key_Return, Qt::Key_Tab}) {
          ClosingModals closing;  // a refused run's message
          window->activateWindow();  // back from that message
          QVERIFY(QTest::qWaitForWindowActive(window));
          box->setFocus();
          box->lineEdit()->selectAll();
          QTest::keyClicks(box->lineEdit(), prefix);
          QTest::keyClick(box->lineEdit(), key);
          const QString what = box->objectName() + QStringLiteral(" after ") + QKeySequence(key).toString();
          QVERIFY2(box->currentText() == prefix, qPrintable(what + QStringLiteral(": ") + box->currentText()));
          if (key == Qt::Key_Tab) continue;
          // The run itself read the text typed.
          const std::string name = box->objectName().toStdString();
          const std::string read = window == &D() ? sheets_->Book().design[*FindDesignField(name)]
                                                  : sheets_->Book().cost[*FindCostField(name)];
          QVERIFY2(read == prefix.toStdString(), qPrintable(what + QStringLiteral(" read ") + Q(read)));
        }
        tried << box->objectName();
        box->setEditText(before);
      }
    }
    // U1, S1–S7 voltages and currents, frequency, grade, regulation, wire grade, gauge; the
    // cost sheet's grade and labour factor.
    for (const char* name : {"cboU1", "cboU2", "cboI2", "cboU8", "cboI12", "cboF1", "cboH50", "cboE5", "Combo23",
                             "Combo25", "cboX9"})
      QVERIFY2(tried.contains(QLatin1String(name)), name);
    QCOMPARE(tried.size(), 2 * 7 + 8);
  }

  // "打 印" draws the sheet on the page, not an image of the screen: the PDF's text layer
  // holds every caption and field text, inside margins of 15 mm. The data report has a
  // heading per run (customer, core, date), a rule between runs, the same margins and a
  // monospaced CJK font.
  void printsWithRealTextInsideMargins() {
#ifndef EI_PDFTOTEXT
    QSKIP("pdftotext is not installed");
#endif
    Click(&D(), "cmdcaculate");
    pdf_->answer = dir_.filePath(QStringLiteral("sheet.pdf"));
    Click(&D(), "cmdPrint");
    const QString text = PdfText(pdf_->answer);
    for (const QString& shown : {Q(kDesignHeading), QStringLiteral("定货单位:"), QStringLiteral("能绕下"),
                                 QStringLiteral("次级槽满率"), DText(DF::txtPc), DText(DF::TextN1)})
      QVERIFY2(text.contains(shown), qPrintable(shown));
    const std::vector<PdfWord> words = PdfWords(pdf_->answer);
    QVERIFY(words.size() > 100);
    for (const PdfWord& w : words) {
      QVERIFY2(w.box.left() >= kMarginPt - 0.5 && w.box.top() >= kMarginPt - 0.5, qPrintable(w.text));
      QVERIFY2(w.box.right() <= w.page.width() - kMarginPt + 0.5 && w.box.bottom() <= w.page.height() - kMarginPt + 0.5,
               qPrintable(w.text));
    }

    // The report of two runs.
    const QString report = dir_.filePath(QStringLiteral("report.pdf"));
    pdf_->answer = report;
    D().Option(Opt::opt12)->setChecked(true);
    Type(DField(DF::Text15), QStringLiteral("华南电器厂"));
    Click(&D(), "cmdcaculate");
    Click(&D(), "cmdcaculate");
    sheets_->Report().End();
    const QString reportText = PdfText(report);
    for (const QString& heading : {QStringLiteral("定货单位：华南电器厂"), QStringLiteral("铁心：EI-41 × 26.5"),
                                   QStringLiteral("日期：") + DText(DF::txtRO)})
      QVERIFY2(reportText.count(heading) == 2, qPrintable(heading));
    const std::vector<PdfWord> reportWords = PdfWords(report);
    QVERIFY(!reportWords.empty());
    double left = 1e9, top = 1e9;
    for (const PdfWord& w : reportWords) {
      left = std::min(left, w.box.left());
      top = std::min(top, w.box.top());
    }
    QVERIFY2(left >= kMarginPt - 0.5 && left < kMarginPt + 3, qPrintable(QString::number(left)));
    QVERIFY2(top >= kMarginPt - 0.5 && top < kMarginPt + 6, qPrintable(QString::number(top)));
    // Between the runs a gap with the rule in it: more than two lines' room above the second
    // heading.
    std::vector<double> headings, tops;
    for (const PdfWord& w : reportWords) {
      if (w.text.startsWith(QStringLiteral("定货单位"))) headings.push_back(w.box.top());
      tops.push_back(w.box.top());
    }
    QCOMPARE(headings.size(), std::size_t{2});
    double above = 0, lineGap = 1e9;
    for (std::size_t i = 1; i < tops.size(); ++i)
      if (tops[i] > tops[i - 1] + 0.5) lineGap = std::min(lineGap, tops[i] - tops[i - 1]);
    for (double t : tops)
      if (t < headings[1] - 0.5) above = std::max(above, t);
    QVERIFY2(headings[1] - above > 2 * lineGap, qPrintable(QString::number(headings[1] - above)));
    // A monospaced font with Chinese glyphs, whatever the locale.
    const QFont font = exports::ReportFont();
    QVERIFY(QFontMetrics(font).inFont(QChar(0x78C1)));  // 磁
    QCOMPARE(QFontMetrics(font).horizontalAdvance(QStringLiteral("iiii")),
             QFontMetrics(font).horizontalAdvance(QStringLiteral("MMMM")));
  }

  // The surface never breaks a line: a line wider than the area brings a horizontal scroll
  // bar, more lines than fit a vertical one, and the newest line is in view.
  // Paper leaves out what is the screen's only: the command buttons and the switching hint of
  // both sheets; the cost sheet before a design is priced shows no "EI-0 × 0".
  void paperLeavesOutTheScreensOnlyParts() {
    for (SheetWindow* sheet : {static_cast<SheetWindow*>(&D()), static_cast<SheetWindow*>(&sheets_->Cost())}) {
      if (sheet != &D()) sheets_->ShowCost();
      QVERIFY(QTest::qWaitForWindowExposed(sheet));
      QImage page(sheet->Paper()->size(), QImage::Format_RGB32);
      page.fill(Qt::white);
      {
        QPainter painter(&page);
        sheet->PaintSheet(painter, QRectF(QPointF(0, 0), QSizeF(page.size())));
      }
      std::vector<QWidget*> screenOnly;
      for (QPushButton* b : sheet->Paper()->findChildren<QPushButton*>()) screenOnly.push_back(b);
      screenOnly.push_back(sheet->findChild<QLabel*>(QStringLiteral("switchHint")));
      QVERIFY(screenOnly.size() >= 3);
      for (QWidget* w : screenOnly) {
        QVERIFY(w && w->isVisible());
        const QRect at(w->mapTo(sheet->Paper(), QPoint(0, 0)), w->size());
        int inked = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
          for (int x = at.left(); x <= at.right(); ++x) inked += page.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY2(inked == 0, qPrintable(w->objectName() + QStringLiteral(" on ") + sheet->SheetCaption()));
      }
    }
#ifdef EI_PDFTOTEXT
    const QString path = dir_.filePath(QStringLiteral("sheets.pdf"));
    sheets_->Files().save = [path](QWidget*, const QString&, const QString&, const QString&) { return path; };
    const auto printed = [&] {
      return PdfText(path).remove(QRegularExpression(QStringLiteral("\\s")));
    };
    QVERIFY(sheets_->Exports().SheetsPdf(&D()));
    QVERIFY2(!printed().contains(QStringLiteral("EI-0×0")), qPrintable(printed()));
    QVERIFY(printed().contains(QStringLiteral("铁心尺寸：EI-×")));
    QVERIFY(!printed().contains(sheets_->Cost().findChild<QLabel*>(QStringLiteral("switchHint"))->text().remove(QRegularExpression(QStringLiteral("\\s")))));
    Click(&D(), "cmdcaculate");
    QVERIFY(sheets_->Cost().Calculate().done);
    QVERIFY(sheets_->Exports().SheetsPdf(&D()));
    QVERIFY2(printed().contains(QStringLiteral("EI-41×26.5")), qPrintable(printed()));
#endif
  }

  void surfaceLinesScrollInsteadOfWrapping() {
    DesignSheet sheet;
    for (int i = 0; i < 30; ++i) sheet.surface.push_back("胶芯绕线宽度(大)(mm)" + std::to_string(11 + i));
    sheet.surface.push_back(std::string(200, 'W'));
    sheet.surface.push_back("能绕下");
    D().Show(sheet);
    QApplication::processEvents();
    SheetSurface* surface = D().Surface();
    QWidget* lines = surface->widget();
    const QFontMetrics m(surface->LineFont());
    QVERIFY(lines->height() < 33 * m.lineSpacing());  // 32 lines, none broken in two
    QVERIFY(lines->width() >= m.horizontalAdvance(QString(200, QLatin1Char('W'))));
    QVERIFY(surface->horizontalScrollBar()->isVisible());
    QVERIFY(surface->verticalScrollBar()->isVisible());
    QCOMPARE(surface->verticalScrollBar()->value(), surface->verticalScrollBar()->maximum());
    // The newest line stands inside the visible part.
    const int newestTop = 31 * m.lineSpacing();
    const int shownFrom = surface->verticalScrollBar()->value();
    QVERIFY(newestTop >= shownFrom && newestTop + m.lineSpacing() <= shownFrom + surface->viewport()->height() + 8);
    // A click on the lines is still a click on the sheet's background.
    const QPoint at = surface->mapTo(&D(), QPoint(surface->width() / 2, 10));
    QVERIFY(D().IsBackground(at));
    QVERIFY(!D().IsBackground(surface->verticalScrollBar()->mapTo(&D(), QPoint(2, 2))));
  }

  // The banner, the last folder, the windows and rows S2–S7 are kept between sessions;
  // 文件 → 新建 asks before it drops changes, then puts the default sheet back; inputs
  // holding a value from the last run are tinted and say that "清  零" sizes them afresh.
  void settingsNewSheetAndCarriedOverInputs() {
    QCOMPARE(D().findChild<QLabel*>(QStringLiteral("banner"))->text(), Q(kBanner));
    WhenModal<QInputDialog>([](QInputDialog* d) {
      d->setTextValue(QStringLiteral("华南电器厂 技术部"));
      d->accept();
    });
    QVERIFY(Action(&D(), "actionBanner"));
    Action(&D(), "actionBanner")->trigger();
    QCOMPARE(D().findChild<QLabel*>(QStringLiteral("banner"))->text(), QStringLiteral("华南电器厂 技术部"));

    // Carried-over inputs.
    Click(&D(), "cmdcaculate");
    for (DF f : {DF::txtB, DF::txtW1, DF::txtd10, DF::txtd20}) {
      QVERIFY2(D().IsCarriedOver(f), Def(f).name.data());
      QVERIFY(DField(f)->toolTip().contains(QStringLiteral("“清  零”")));
      QCOMPARE(DField(f)->palette().color(QPalette::Base), QColor::fromRgb(paper::kCarried));
    }
    QVERIFY(!D().IsCarriedOver(DF::txtd30));  // "0": sized afresh anyway
    // The tint is for the screen: the printed sheet shows the cell white, the screen keeps it.
    QImage page(D().Paper()->size(), QImage::Format_RGB32);
    page.fill(Qt::black);
    {
      QPainter painter(&page);
      D().PaintSheet(painter, QRectF(QPointF(0, 0), QSizeF(page.size())));
    }
    const QPoint inB = DField(DF::txtB)->mapTo(D().Paper(), QPoint(6, DField(DF::txtB)->height() / 2));
    QCOMPARE(page.pixelColor(inB), QColor::fromRgb(paper::kInput));
    QCOMPARE(DField(DF::txtB)->palette().color(QPalette::Base), QColor::fromRgb(paper::kCarried));
    Type(DField(DF::txtB), QStringLiteral("1.4"));
    QVERIFY(!D().IsCarriedOver(DF::txtB));  // typed: the engineer's own value
    QVERIFY(DField(DF::txtB)->toolTip().isEmpty());
    Click(&D(), "cmdclear");
    for (DF f : DesignWindow::kCarriedOver) QVERIFY(!D().IsCarriedOver(f));

    // 新建: asked, refused, nothing changes; asked, agreed, the default sheet.
    Type(DField(DF::cboU2), QStringLiteral("24"));
    int asked = 0;
    bool agree = false;
    sheets_->Document().SetDiscardQuestion([&](QWidget*) {
      ++asked;
      return agree;
    });
    Press(&D(), DField(DF::cboU1), Qt::CTRL | Qt::Key_N);
    QCOMPARE(asked, 1);
    QCOMPARE(DText(DF::cboU2), QStringLiteral("24"));
    agree = true;
    Action(&D(), "actionNew")->trigger();
    QCOMPARE(asked, 2);
    DesignSheet shown;
    D().ReadInto(shown);
    QVERIFY(shown.texts == DesignSheet().texts);
    QVERIFY(D().Surface()->Lines().isEmpty());
    // Nothing of the last design is left to price or to carry into the next 计算.
    QVERIFY(sheets_->Book().shared == DesignShared{});
    Action(&D(), "actionNew")->trigger();
    QCOMPARE(asked, 2);  // nothing to lose: no question
    QCOMPARE(D().findChild<QMenu*>(QStringLiteral("menuFile"))->actions().front()->objectName(),
             QStringLiteral("actionNew"));

    // Kept: banner, window size, S2–S7, the folder of the last file.
    D().resize(700, 500);
    Action(&D(), "actionSecondaries")->setChecked(true);
    settings::RememberFileFolder(dir_.filePath(QStringLiteral("x.json")));
    sheets_->End();
    Fresh();
    QCOMPARE(D().findChild<QLabel*>(QStringLiteral("banner"))->text(), QStringLiteral("华南电器厂 技术部"));
    QCOMPARE(sheets_->Cost().findChild<QLabel*>(QStringLiteral("banner"))->text(), QStringLiteral("华南电器厂 技术部"));
    QCOMPARE(D().size(), QSize(700, 500));
    QVERIFY(D().SecondariesOpen());
    QVERIFY(Action(&D(), "actionSecondaries")->isChecked());
    QCOMPARE(settings::LastFolder(), dir_.path());
  }

  // 设计 → 启用次级 S2–S7: off on a first start (rows locked, as the sheet stands); on, the
  // rows take input and the design is the one ei-calc makes of the same sheet.
  void secondariesS2ToS7CanBeOpened() {
    QAction* open = Action(&D(), "actionSecondaries");
    QVERIFY(open && open->isCheckable() && !open->isChecked());
    QVERIFY(!DField(DF::cboU3)->isEnabled());
    QVERIFY(D().Cell(DF::txtd30).edit->isReadOnly());
    open->setChecked(true);
    QVERIFY(DField(DF::cboU3)->isEnabled());
    QVERIFY(!D().Cell(DF::txtd30).edit->isReadOnly());
    Type(DField(DF::cboU3), QStringLiteral("12"));
    Type(DField(DF::cboI3), QStringLiteral("0.5"));
    Type(DField(DF::cboU4), QStringLiteral("5"));
    Type(DField(DF::cboI4), QStringLiteral("0.3"));
    Sync();
    const std::string caseText = io::DesignFileJson(sheets_->Book());
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    const nlohmann::json expected = nlohmann::json::parse(run::RunCaseJson(caseText, DText(DF::txtRO).toStdString()));
    for (DF f : {DF::txtP2, DF::TexTN3, DF::TextN4, DF::txtd30, DF::txtd40, DF::txtU33, DF::txtU44, DF::TextR3,
                 DF::txtG4, DF::txtPm, DF::TextK2}) {
      const std::string name(Def(f).name);
      QCOMPARE(DText(f), QString::fromStdString(expected["design"][name].get<std::string>()));
    }
    QCOMPARE(DText(DF::txtP2), QStringLiteral("16.5"));
    open->setChecked(false);
    QVERIFY(!DField(DF::cboU3)->isEnabled());
    QCOMPARE(DText(DF::cboU3), QStringLiteral("12"));  // locking changes no text
  }

  // A prompt's "确定" waits for a number; cancel still cancels the run. The bobbin prompts
  // open with the catalogue value the surface shows.
  void promptsWaitForANumber() {
    Type(DField(DF::TxtEI), QStringLiteral("41"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    D().Option(Opt::opt10)->setChecked(true);
    QStringList offered;
    bool refusedText = false, tookNumber = false;
    std::function<void(QInputDialog*)> answer = [&](QInputDialog* d) {
      offered << d->textValue();
      QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      if (offered.size() == 1) {
        d->setTextValue(QStringLiteral("7,7x"));
        refusedText = !ok->isEnabled();
        QTest::keyClick(d->findChild<QLineEdit*>(), Qt::Key_Return);
        refusedText = refusedText && d->isVisible();
        d->setTextValue(QStringLiteral("7.7"));
        tookNumber = ok->isEnabled();
      }
      if (offered.size() < 2) WhenModal<QInputDialog>(answer);  // 套装: width, then depth
      ok->click();
    };
    WhenModal<QInputDialog>(answer);
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    QVERIFY(refusedText);
    QVERIFY(tookNumber);
    QCOMPARE(offered, (QStringList{QStringLiteral("7.7"), QStringLiteral("5.8")}));  // EI-41 套装
    // Cancel cancels.
    WhenModal<QInputDialog>([](QInputDialog* d) {
      WhenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
      d->reject();
    });
    QCOMPARE(D().Calculate().outcome, Outcome::Refused);
  }

  // The cost sheet says the frequency of the design it prices and warns when that design
  // did not fit; it keeps its place when the sheets are switched; "全部同价" copies one
  // copper price into every row with a winding.
  void costSheetSaysWhatItPrices() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    Type(DField(DF::cboF1), QStringLiteral("60"));
    Type(DField(DF::cboH50), QStringLiteral("23"));
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    CostWindow& cost = sheets_->Cost();
    sheets_->ShowCost();
    QCOMPARE(cost.FrequencyLabel()->text(), QStringLiteral("工作频率：50Hz"));  // nothing priced yet
    QCOMPARE(cost.Cell(CF::cboH50).Text(), QStringLiteral("23"));  // the steel the design is calculated with
    Click(&cost, "cmdcaculate");
    QCOMPARE(cost.FrequencyLabel()->text(), QStringLiteral("工作频率：60Hz"));
    QVERIFY(cost.OutcomeLine()->text().isEmpty());

    // 全部同价 from the row in use.
    Type(cost.Cell(CF::txtX2).widget, QStringLiteral("58.5"));
    cost.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&cost));
    cost.Cell(CF::txtX2).edit->setFocus();  // the row the engineer is in
    Click(&cost, "cmdSamePrice");
    QCOMPARE(cost.Cell(CF::txtX1).Text(), QStringLiteral("58.5"));
    QCOMPARE(cost.Cell(CF::txtX2).Text(), QStringLiteral("58.5"));
    QCOMPARE(cost.Cell(CF::txtX3).Text(), QStringLiteral("0"));  // no winding

    // Its place, across switches.
    cost.move(200, 150);
    const QPoint place = cost.pos();
    sheets_->ShowDesign();
    sheets_->ShowCost();
    QCOMPARE(cost.pos(), place);

    // A design that does not fit: priced, with a warning line. An automatic core: 50 Hz, as
    // the calculation uses, whatever the field says.
    sheets_->ShowDesign();
    Type(DField(DF::TxtEI), QStringLiteral("41"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    Type(DField(DF::cboU2), QStringLiteral("9"));
    Type(DField(DF::cboI2), QStringLiteral("2"));
    Type(DField(DF::cboF1), QStringLiteral("50"));
    Type(DField(DF::cboH50), QStringLiteral("11"));
    Click(&D(), "cmdclear");
    QCOMPARE(D().Calculate().outcome, Outcome::DoesNotFit);
    QCOMPARE(cost.Cell(CF::cboH50).Text(), QStringLiteral("11"));  // the sheet shown follows too
    QCOMPARE(cost.Cell(CF::txtX2).Text(), QStringLiteral("58.5"));  // and nothing else of it changes
    sheets_->ShowCost();
    Click(&cost, "cmdcaculate");
    QVERIFY(cost.OutcomeLine()->text().contains(QStringLiteral("绕不下")));
    sheets_->ShowDesign();
    Type(DField(DF::TxtEI), QStringLiteral("0"));
    Type(DField(DF::txtH), QStringLiteral("0"));
    Type(DField(DF::cboU2), QStringLiteral("9"));
    Type(DField(DF::cboI2), QStringLiteral("1"));
    Type(DField(DF::cboF1), QStringLiteral("60"));
    Click(&D(), "cmdclear");
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    sheets_->ShowCost();
    Click(&cost, "cmdcaculate");
    QCOMPARE(cost.FrequencyLabel()->text(), QStringLiteral("工作频率：50Hz"));
    QVERIFY(cost.OutcomeLine()->text().isEmpty());
  }
};

QTEST_MAIN(DailyTest)
#include "daily_test.moc"
