// The two sheets driven through their real widgets on the offscreen platform: layout and
// accessibility, 计算 with and without prompts, refusals, 清零, switching, drops on the option
// frames, the data report, the printed sheet image and the end of the application.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>

#include "io/long_date.h"
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "loads/load_solve.h"
#include "process/layer_csv.h"
#include "process/winding_plan.h"
#include "run/case_run.h"
#include "ui/app_setup.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

// The long date both programs show, from their one source (what ei-calc writes too).
static QString LongDateNow() { return QString::fromStdString(ei::io::SystemLongDate()); }

namespace {

// The one widget of `window` whose accessible description is `name`.
QWidget* Described(QWidget* window, const QString& name) {
  QWidget* found = nullptr;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->accessibleDescription() != name) continue;
    if (found) return nullptr;  // not unique
    found = w;
  }
  return found;
}

QString TextOf(QWidget* field) {
  if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
  return {};
}

// A point of the sheet's own background, in its left margin.
QPoint Background(QWidget* window) { return QPoint(4, window->height() / 2); }

}  // namespace

class SheetsTest : public QObject, SheetsUnderTest {
  Q_OBJECT

 private:

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
  }

  void init() {
    StartSheets();
    QVERIFY(QTest::qWaitForWindowExposed(&D()));
  }

  void cleanup() { sheets_.reset(); }

  // Titles, sizes, placement, flags, headings and captions; and no control covering another,
  // clipped or reaching out of its window at 96 dpi.
  void sheetsAreLaidOutAsDataSheets() {
    CostWindow& cost = sheets_->Cost();
    sheets_->ShowCost();
    QVERIFY(QTest::qWaitForWindowExposed(&cost));
    QCOMPARE(cost.pos(), QPoint(4, 63));
    struct Expect { SheetWindow* w; const char* title; QSize size; std::string_view heading; };
    for (const Expect& e : {Expect{&D(), "Form1", QSize(792, 566), kDesignHeading},
                            Expect{&cost, "Form2", QSize(592, 466), kCostHeading}}) {
      if (e.w == &cost) sheets_->ShowCost();
      else sheets_->ShowDesign();
      QVERIFY(QTest::qWaitForWindowExposed(e.w));
      QCOMPARE(e.w->windowTitle(), QString::fromLatin1(e.title));
      // The menu bar stands above the sheet, which keeps its size.
      QCOMPARE(e.w->SheetArea().size(), e.size);
      QVERIFY(e.w->MenuBar() && e.w->MenuBar()->isVisible());
      QCOMPARE(e.w->MenuBar()->geometry(), QRect(0, 0, e.size.width(), e.w->SheetArea().top()));
      QCOMPARE(e.w->size(), e.size + QSize(0, e.w->MenuBar()->height()));
      QCOMPARE(e.w->SheetImage().deviceIndependentSize().toSize(), e.size);
      QVERIFY(!(e.w->windowFlags() & Qt::WindowMinimizeButtonHint));
      QCOMPARE(e.w->palette().color(QPalette::Window), QColor(Qt::white));
      QWidget* paper = e.w->Paper();
      QCOMPARE(paper->size(), e.size);
      const QSize needed = paper->layout()->minimumSize();
      QVERIFY2(needed.width() <= e.w->width() && needed.height() <= e.w->height(),
               qPrintable(QStringLiteral("the sheet needs %1 x %2").arg(needed.width()).arg(needed.height())));
      QStringList captions;
      for (QLabel* l : e.w->findChildren<QLabel*>()) captions << l->text();
      QVERIFY(captions.contains(Q(e.heading)));
      QVERIFY(captions.contains(Q(kBanner)));
      // Every control of the sheet whole, inside the window, and apart from every other.
      QList<QWidget*> parts;
      for (QWidget* w : paper->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) parts << w;
      QVERIFY(parts.size() > 40);
      for (qsizetype i = 0; i < parts.size(); ++i) {
        QWidget* a = parts[i];
        QVERIFY2(paper->rect().contains(a->geometry()), qPrintable(a->objectName() + TextOf(a)));
        if (auto* l = qobject_cast<QLabel*>(a))
          QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(QStringLiteral("clipped: ") + l->text()));
        for (qsizetype j = i + 1; j < parts.size(); ++j)
          QVERIFY2(!a->geometry().intersects(parts[j]->geometry()),
                   qPrintable(a->objectName() + QLatin1Char('/') + parts[j]->objectName()));
      }
    }
    QStringList captions;
    for (QLabel* l : D().findChildren<QLabel*>()) captions << l->text();
    for (const char* c : {"P1", "1-2", "2-3", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "(要求小于0.9)",
                          "(要求小于0.85)", "适用于输出功率小于500瓦", "电压(V)", "引线颜色", "负载电压"})
      QVERIFY2(captions.contains(QString::fromUtf8(c)), c);
    // Results stand out from inputs; the temperature rise is there but cannot be seen.
    auto base = [&](DF f) { return DField(f)->palette().color(QPalette::Base); };
    QVERIFY(base(DF::TextN1) != base(DF::cboU1));
    QCOMPARE(base(DF::txtd10), base(DF::cboU1));
    const QPalette t3 = DField(DF::txtT3)->palette();
    QCOMPARE(t3.color(QPalette::Text), t3.color(QPalette::Base));
    QVERIFY(D().Cell(DF::txtR1).edit->alignment() & Qt::AlignRight);
    QVERIFY(D().Cell(DF::cboU2).edit->alignment() & Qt::AlignRight);
    QVERIFY(D().Cell(DF::Text15).edit->alignment() & Qt::AlignLeft);
    // The surface has its own area, apart from every field.
    for (const FieldCell& c : {D().Cell(DF::txtG8), D().Cell(DF::Combo21), D().Cell(DF::txtU22)})
      QVERIFY(!c.widget->geometry().intersects(D().Surface()->geometry()));
  }

  // Every field, option, frame and command is found through its accessible description, and
  // carries its name, words, kind and lock; Tab goes through the fields row by row.
  void everyControlIsFoundByItsAccessibleDescription() {
    CostWindow& cost = sheets_->Cost();
    sheets_->ShowCost();
    QVERIFY(QTest::qWaitForWindowExposed(&cost));
    auto check = [](QWidget* window, std::span<const FieldDef> defs) {
      for (const FieldDef& def : defs) {
        QWidget* w = Described(window, Q(def.name));
        QVERIFY2(w, def.name.data());
        QCOMPARE(w->objectName(), Q(def.name));
        QCOMPARE(w->accessibleName(), QString::fromStdString(FieldWords(def)));
        QCOMPARE(qobject_cast<QComboBox*>(w) != nullptr, def.IsDropDown());
        QCOMPARE(TextOf(w), Q(def.text));
        const bool userCanEdit = w->isEnabled() && !(qobject_cast<QLineEdit*>(w) && qobject_cast<QLineEdit*>(w)->isReadOnly());
        QVERIFY2(userCanEdit != def.Is(kLocked), def.name.data());
      }
    };
    check(&D(), DesignFields());
    check(&cost, CostFields());
    for (const OptionDef& o : Options()) {
      auto* b = qobject_cast<QRadioButton*>(Described(&D(), Q(o.name)));
      QVERIFY2(b, o.name.data());
      QCOMPARE(b->accessibleName(), Q(Def(o.frame).caption) + QLatin1Char(' ') + Q(o.caption));
      auto* frame = qobject_cast<QGroupBox*>(Described(&D(), Q(Def(o.frame).name)));
      QVERIFY(frame && b->parentWidget() == frame);
      QCOMPARE(frame->title(), Q(Def(o.frame).caption));
      QCOMPARE(b->isChecked(), Def(o.frame).defaultOption == FindOption(o.name));
    }
    for (auto [name, words] : {std::pair{"cmdcaculate", "计算"}, {"cmdclear", "清零"}, {"cmdPrint", "打印"}, {"cmdexit", "退出"}}) {
      QWidget* b = Described(&D(), QString::fromLatin1(name));
      QVERIFY(qobject_cast<QPushButton*>(b));
      QCOMPARE(b->accessibleName(), QString::fromUtf8(words));
    }
    QCOMPARE(qobject_cast<QPushButton*>(Described(&D(), QStringLiteral("cmdclear")))->text(), QStringLiteral("清  零"));
    QVERIFY(qobject_cast<QPushButton*>(Described(&cost, QStringLiteral("cmdexit"))));
    // Tab order: the fields of each sheet top to bottom, left to right within a row; the date last.
    for (QWidget* window : {static_cast<QWidget*>(&D()), static_cast<QWidget*>(&cost)}) {
      QWidget* first = window == &D() ? DField(DF::Text15) : cost.Cell(CF::TxtEI).widget;
      QPoint last(-1, -1);
      int fields = 0;
      for (QWidget* w = first; w && w->accessibleDescription() != QLatin1String("txtRO"); w = w->nextInFocusChain()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
        if (qobject_cast<QComboBox*>(w->parentWidget())) continue;  // a drop-down's own edit
        const QPoint at = w->mapTo(window, QPoint(0, w->height() / 2));
        QVERIFY2(at.y() > last.y() + 4 || (std::abs(at.y() - last.y()) <= 4 && at.x() > last.x()),
                 qPrintable(w->objectName()));
        last = at;
        ++fields;
      }
      QVERIFY(fields > 30);
    }
  }

  // The date field of either sheet shows the longest long dates whole in both languages:
  // a narrower field cuts them on screen, and the cut glyphs print past the page's margin.
  void dateFieldsHoldTheLongestDates() {
    using namespace std::chrono;
    const std::vector<QString> longest = {
        QString::fromStdString(io::LongDate(year(2026) / September / 30, io::DateLanguage::English)),
        QString::fromStdString(io::LongDate(year(2026) / December / 30, io::DateLanguage::Chinese))};
    QVERIFY(longest[0] == QStringLiteral("Wednesday, September 30, 2026"));
    for (QWidget* sheet : {static_cast<QWidget*>(&D()), static_cast<QWidget*>(&sheets_->Cost())}) {
      QLineEdit* field = nullptr;
      for (QLineEdit* e : sheet->findChildren<QLineEdit*>())
        if (e->accessibleDescription() == QLatin1String("txtRO")) field = e;
      QVERIFY(field != nullptr);
      const QFontMetrics metrics(field->font());
      // A line edit's text keeps 2 pixels from each side of its frame.
      const int room = field->contentsRect().width() - field->textMargins().left() - field->textMargins().right() - 4;
      for (const QString& date : longest)
        QVERIFY2(metrics.horizontalAdvance(date) <= room, qPrintable(date + QStringLiteral(" %1 %2 %3").arg(metrics.horizontalAdvance(date)).arg(room).arg(field->width())));
    }
  }

  // 计算 on the default sheet fills the results; 清零 then resets exactly the diameters,
  // tap sections, flux density and turns and erases the surface.
  void calculateThenClear() {
    QTest::mouseClick(D().findChild<QPushButton*>(QStringLiteral("cmdcaculate")), Qt::LeftButton);
    QCOMPARE(DText(DF::TxtEI), QStringLiteral("41"));
    QCOMPARE(DText(DF::txtH), QStringLiteral("26.5"));
    QCOMPARE(DText(DF::txtG11), QStringLiteral("0.211"));
    QCOMPARE(DText(DF::txtP2), QStringLiteral("9"));
    QCOMPARE(DText(DF::txtRO), LongDateNow());
    QVERIFY(D().Surface()->Lines().contains(QStringLiteral("能绕下")));
    for (DF f : {DF::TextN1, DF::TextN2, DF::txtd10, DF::txtd20, DF::txtR1, DF::txtPc, DF::TextK1, DF::txtT3})
      QVERIFY(!DText(f).isEmpty() && DText(f) != QLatin1String("0"));
    // The widgets show exactly what the model holds.
    DesignSheet shown;
    D().ReadInto(shown);
    shown.surface = sheets_->Book().design.surface;
    shown.surfaceFontPoints = sheets_->Book().design.surfaceFontPoints;
    QVERIFY(shown == sheets_->Book().design);
    QCOMPARE(D().Surface()->FontPoints(), 9);

    const QString n2 = DText(DF::TextN2), r1 = DText(DF::txtR1);
    Click(&D(), "cmdclear");
    for (DF f : {DF::txtd10, DF::txtd20, DF::txtd12, DF::txtd30, DF::txtd90, DF::txtd23, DF::txtR23, DF::txtR12,
                 DF::txtG23, DF::txtG12, DF::txtB, DF::txtW1})
      QCOMPARE(DText(f), QStringLiteral("0"));
    QCOMPARE(DText(DF::TxtEI), QStringLiteral("41"));
    QCOMPARE(DText(DF::txtH), QStringLiteral("26.5"));
    QCOMPARE(DText(DF::TextN2), n2);
    QCOMPARE(DText(DF::txtR1), r1);
    QVERIFY(D().Surface()->Lines().isEmpty());
  }

  // Prompts are modal one-line dialogs with the exact question and an empty answer; while
  // the bobbin questions are open the sheet already shows the bobbin values the run printed;
  // a cancelled prompt refuses the run.
  void promptsAreModalOneLineDialogs() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("0"));
    QString asked, offered;
    bool modal = false;
    WhenModal<QInputDialog>([&](QInputDialog* d) {
      asked = d->labelText();
      offered = d->textValue();
      modal = d->isModal() && d->inputMode() == QInputDialog::TextInput;
      d->setTextValue(QStringLiteral("26.5"));
      d->accept();
    });
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    QCOMPARE(asked, QStringLiteral("输入铁芯迭厚 H=(16,21,23.5,26.5,30.5,34,40)"));
    QVERIFY(offered.isEmpty());
    QVERIFY(modal);
    QCOMPARE(DText(DF::txtH), QStringLiteral("26.5"));
    QCOMPARE(DText(DF::TxtEI), QStringLiteral("48"));

    // 要否改变胶芯尺寸 "要": two questions in turn, each answered with the value shown.
    Click(&D(), "cmdclear");
    D().Option(Opt::opt10)->setChecked(true);
    QStringList questions, shownWhileAsked;
    std::function<void(QInputDialog*)> answer = [&](QInputDialog* d) {
      questions << d->labelText();
      shownWhileAsked = D().Surface()->Lines();
      QString value;
      for (const QString& line : shownWhileAsked)
        if (line.startsWith(d->labelText())) value = line.mid(d->labelText().size());
      d->setTextValue(value);
      if (questions.size() < 2) WhenModal<QInputDialog>(answer);
      d->accept();
    };
    WhenModal<QInputDialog>(answer);
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    QCOMPARE(questions, (QStringList{QStringLiteral("胶芯绕线宽度(mm)"), QStringLiteral("胶芯绕线深度(mm)")}));
    QCOMPARE(shownWhileAsked.size(), 2);
    QVERIFY(shownWhileAsked[0].startsWith(QStringLiteral("胶芯绕线宽度(mm)")));
    QVERIFY(shownWhileAsked[1].startsWith(QStringLiteral("胶芯绕线深度(mm)")));
    QCOMPARE(D().Surface()->Lines().size(), 3);
    QCOMPARE(D().Surface()->Lines().back(), QStringLiteral("能绕下"));
    D().Option(Opt::opt11)->setChecked(true);

    // Cancel: one message box, and the sheet as it was before the press.
    Type(DField(DF::txtH), QStringLiteral("0"));
    DesignSheet before;
    D().ReadInto(before);
    const DesignShared shared = sheets_->Book().shared;
    QString message;
    WhenModal<QInputDialog>([&](QInputDialog* d) {
      d->reject();
      WhenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
      });
    });
    QCOMPARE(D().Calculate().outcome, Outcome::Refused);
    QVERIFY(message.contains(QStringLiteral("输入铁芯迭厚")));
    DesignSheet after;
    D().ReadInto(after);
    QVERIFY(after.texts == before.texts);
    QVERIFY(sheets_->Book().shared == shared);
  }

  // A run the engine refuses changes nothing on the sheet and says why in one message box.
  void refusedRunKeepsTheSheet() {
    QTest::mouseClick(D().findChild<QPushButton*>(QStringLiteral("cmdcaculate")), Qt::LeftButton);
    Type(DField(DF::cboU1), QStringLiteral("abc"));
    DesignSheet before;
    D().ReadInto(before);
    const QStringList surface = D().Surface()->Lines();
    int boxes = 0;
    QString message;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      ++boxes;
      message = box->text();
      box->accept();
    });
    Click(&D(), "cmdcaculate");
    QTRY_COMPARE(boxes, 1);
    QVERIFY(!message.isEmpty());
    DesignSheet after;
    D().ReadInto(after);
    QVERIFY(after == before);
    QCOMPARE(D().Surface()->Lines(), surface);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // A background click shows the other sheet; clicks on fields, labels and frames do not;
  // texts typed on both sheets survive any number of switches.
  void switchingKeepsEveryText() {
    Type(DField(DF::Text3), QStringLiteral("王工"));
    QTest::mouseClick(D().findChild<QLabel*>(QStringLiteral("heading")), Qt::LeftButton);
    QTest::mouseClick(DField(DF::txtd00), Qt::LeftButton);
    QTest::mouseClick(D().FrameBox(Frame::FrameQ2), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(D().isVisible());
    QVERIFY(sheets_->CostIfMade() == nullptr);  // made only when first shown

    QTest::mouseClick(&D(), Qt::LeftButton, {}, Background(&D()));
    CostWindow* cost = sheets_->CostIfMade();
    QVERIFY(cost && cost->isVisible() && !D().isVisible());
    QCOMPARE(cost->Cell(CF::txtX12).Text(), QStringLiteral("1"));
    Type(cost->Cell(CF::txtX1).widget, QStringLiteral("60"));
    QTest::mouseClick(cost->findChild<QLabel*>(QStringLiteral("banner")), Qt::LeftButton);
    QVERIFY(cost->isVisible());

    QTest::mouseClick(cost, Qt::LeftButton, {}, Background(cost));
    QVERIFY(D().isVisible() && !cost->isVisible());
    QCOMPARE(DText(DF::Text3), QStringLiteral("王工"));
    // The hint is part of the background.
    QTest::mouseClick(D().findChild<QLabel*>(QStringLiteral("switchHint")), Qt::LeftButton);
    QVERIFY(cost->isVisible() && sheets_->CostIfMade() == cost);
    QCOMPARE(cost->Cell(CF::txtX1).Text(), QStringLiteral("60"));
    QCOMPARE(DText(DF::Text3), QStringLiteral("王工"));
  }

  // The cost sheet's 计算 prices from the shared design values; a price that is no number is
  // refused with the sheet kept.
  void costSheetPricesTheLastDesign() {
    CostWindow& cost = sheets_->Cost();
    sheets_->ShowCost();
    Click(&cost, "cmdcaculate");
    QCOMPARE(cost.Cell(CF::txtQ5).Text(), QStringLiteral("1.575"));  // no design yet
    QVERIFY(cost.Cell(CF::txtJ1).Text().isEmpty());

    sheets_->ShowDesign();
    Click(&D(), "cmdcaculate");
    sheets_->ShowCost();
    Type(cost.Cell(CF::txtX1).widget, QStringLiteral("60"));
    Click(&cost, "cmdcaculate");
    QCOMPARE(cost.Cell(CF::TxtEI).Text(), QStringLiteral("41"));
    QCOMPARE(cost.Cell(CF::txtH).Text(), QStringLiteral("26.5"));
    QCOMPARE(cost.Cell(CF::txtG11).Text(), QStringLiteral("0.211"));
    QCOMPARE(cost.Cell(CF::txtd10).Text(), DText(DF::txtd10));
    QCOMPARE(cost.Cell(CF::txtG1).Text(), DText(DF::txtG1));
    QVERIFY(!cost.Cell(CF::txtJ1).Text().isEmpty());
    QCOMPARE(cost.Cell(CF::txtRO).Text(), LongDateNow());

    Type(cost.Cell(CF::cboX9).widget, QStringLiteral("x"));
    CostSheet before;
    cost.ReadInto(before);
    QString message;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      message = box->text();
      box->accept();
    });
    QVERIFY(!cost.Calculate().done);
    QVERIFY(!message.isEmpty());
    CostSheet after;
    cost.ReadInto(after);
    QVERIFY(after == before);
  }

  // The end of a drag-and-drop over an option frame selects its default option again, except
  // on the secondary wire frame, which keeps its choice.
  void dropOnFrameSelectsItsDefault() {
    for (Opt o : {Opt::opt15, Opt::opt18, Opt::opt4, Opt::Opt6, Opt::Opt22, Opt::opt9, Opt::opt10, Opt::opt12})
      D().Option(o)->setChecked(true);
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    for (std::size_t i = 0; i < kFrameCount; ++i) {
      const Frame f = static_cast<Frame>(i);
      OptionFrame* frame = D().FrameBox(f);
      const Opt before = frame->Selected();
      const QPoint at = frame->rect().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
      QApplication::sendEvent(frame, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
      QApplication::sendEvent(frame, &drop);
      QCOMPARE(frame->Selected(), Def(f).resetOnDrop ? Def(f).defaultOption : before);
    }
    QVERIFY(D().Option(Opt::opt14)->isChecked() && D().Option(Opt::opt18)->isChecked());
    // The next run reads the frames as they now stand.
    Click(&D(), "cmdcaculate");
    QVERIFY(sheets_->Book().design.On(Opt::opt13) && sheets_->Book().design.On(Opt::opt18));
  }

  // With 数据要否打印 "要" every run appends its report to one document (the file is asked
  // for once), the surface font becomes 10 points, and the document is complete at the end.
  void reportIsAppendedToOneDocument() {
    const QString path = dir_.filePath(QStringLiteral("report.pdf"));
    pdf_->answer = path;
    QTest::mouseClick(D().Option(Opt::opt12), Qt::LeftButton, {}, QPoint(8, D().Option(Opt::opt12)->height() / 2));
    QVERIFY(D().Option(Opt::opt12)->isChecked());
    Click(&D(), "cmdcaculate");
    Click(&D(), "cmdcaculate");
    QCOMPARE(pdf_->suggested.size(), 1);
    QVERIFY(pdf_->suggested.front().endsWith(QLatin1String("EI-report.pdf")));
    const QStringList& lines = sheets_->Report().Lines();
    const QString date = LongDateNow();
    QVERIFY(lines.size() >= 30 && lines.size() % 2 == 0);
    QCOMPARE(lines.front(), date);
    QCOMPARE(lines.count(QStringLiteral("  输  出  功  率 P2= 9 w")), 2);
    QCOMPARE(lines.count(date), 2);
    QCOMPARE(lines[lines.size() / 2], date);  // the second report follows the first
    QCOMPARE(D().Surface()->FontPoints(), 10);
    QVERIFY(sheets_->Report().IsOpen());
    // Three reports more: the document goes on to a new page when one is full.
    const int perReport = static_cast<int>(lines.size()) / 2;
    for (int i = 0; i < 3; ++i) Click(&D(), "cmdcaculate");
    QCOMPARE(lines.size(), 5 * perReport);
    QVERIFY(sheets_->Report().Pages() >= 2);

    QSignalSpy ended(sheets_.get(), &Sheets::ended);
    int asked = 0;
    AnswerUnsaved("discard", &asked);  // the runs changed the sheet
    Click(&D(), "cmdexit");
    QCOMPARE(asked, 1);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!sheets_->Report().IsOpen());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    const QString text = PdfText(path);
#ifdef EI_PDFTOTEXT
    QVERIFY(!text.isEmpty());
#endif
    if (!text.isEmpty()) {
      QCOMPARE(text.count(QStringLiteral("P2=")), 5);
      QCOMPARE(text.count(QStringLiteral("Pm=")), 5);
      QVERIFY(text.contains(QStringLiteral("负载磁通密度")));
    }
  }

  // "打 印" puts the image of its sheet on a page: without a printer into the PDF file the
  // engineer picks (nothing when the dialog is cancelled).
  void printImageOfEitherSheet() {
    pdf_->answer = dir_.filePath(QStringLiteral("design.pdf"));
    Click(&D(), "cmdPrint");
    QCOMPARE(pdf_->suggested.size(), 1);
    QVERIFY(pdf_->suggested.back().endsWith(QLatin1String("EI-design.pdf")));
    QFile design(pdf_->answer);
    QVERIFY(design.open(QIODevice::ReadOnly));
    QVERIFY(design.read(5) == "%PDF-");
    QVERIFY(design.size() > 10000);  // a page with the sheet's image on it

    CostWindow& cost = sheets_->Cost();
    sheets_->ShowCost();
    pdf_->answer = dir_.filePath(QStringLiteral("cost"));  // typed without ".pdf"
    Click(&cost, "cmdPrint");
    QVERIFY(pdf_->suggested.back().endsWith(QLatin1String("EI-cost.pdf")));
    QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("cost.pdf"))));

    pdf_->answer.clear();
    QVERIFY(cost.PrintImage().isEmpty());
    QVERIFY(cost.isVisible());
  }

  // 退  出 on the cost sheet, or a window's close button, ends the whole application.
  void exitAndCloseEndTheApplication() {
    sheets_->ShowCost();
    QSignalSpy ended(sheets_.get(), &Sheets::ended);
    Click(&sheets_->Cost(), "cmdexit");
    QCOMPARE(ended.count(), 1);
    QVERIFY(!D().isVisible() && !sheets_->Cost().isVisible());

    sheets_ = std::make_unique<Sheets>(NoPrinter(pdf_));
    sheets_->Start();
    QSignalSpy ended2(sheets_.get(), &Sheets::ended);
    D().close();
    QCOMPARE(ended2.count(), 1);
    QVERIFY(sheets_->Ended());
  }

  // The winding process sheet is planned from the press "计算" makes, rectifier loads solved
  // first: a load set and not yet calculated gives the layers ei-calc plans for the same
  // sheet and load.
  void processSheetIsPlannedWithTheLoads() {
    Type(DField(DF::TxtEI), QStringLiteral("57"));
    Type(DField(DF::txtH), QStringLiteral("30"));
    loads::Loads l;
    l[0] = loads::Load{loads::Rectifier::Bridge, loads::Filter::Capacitor, 12, 1, 2200, 0, 0.8, 1.0};
    D().SetLoads(l);
    const run::CaseRun engine = run::RunCase(
        R"({"design": {"TxtEI": "57", "txtH": "30"}, "loads": {"S1": {"rectifier": "bridge", "filter": "capacitor",
            "Vdc": 12, "Idc": 1, "C_uF": 2200, "L_mH": 0, "diode_V": 0.8, "ripple_max_V": 1.0}}})",
        "d");
    QVERIFY(engine.result.wound);
    const process::WindingPlan plan =
        process::PlanWindings(engine.book.design, *engine.result.wound, engine.process, engine.limits.calibration);
    const QString path = dir_.filePath(QStringLiteral("layers.csv"));
    sheets_->Files().save = [path](QWidget*, const QString&, const QString&, const QString&) { return path; };
    if (process::BuildWarning(plan)) WhenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    D().findChild<QAction*>(QStringLiteral("actionProcessCsv"))->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray::fromStdString(process::LayerCsv(plan)));
  }
};

QTEST_MAIN(SheetsTest)
#include "sheets_test.moc"
