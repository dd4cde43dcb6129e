// Design files, exports and the core comparison of the desktop program, driven through the
// menu actions and their shortcuts on the offscreen platform. The file dialogs are answered
// by hooks.
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "model/text_form.h"
#include "io/case_io.h"
#include "run/case_run.h"
#include "ui/app_setup.h"
#include "ui/compare_dialog.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

namespace {

// What the file dialogs were asked, and the answer the engineer gives to the next one.
struct FileChoice {
  int asked = 0;
  QString lastSuggested, lastFilter;
  QString answer;  // "" = cancel
};

FileDialogs Answering(std::shared_ptr<FileChoice> choice) {
  auto ask = [choice](QWidget*, const QString&, const QString& suggested, const QString& filter) {
    ++choice->asked;
    choice->lastSuggested = suggested;
    choice->lastFilter = filter;
    return choice->answer;
  };
  return FileDialogs{ask, ask};
}

// Every text and option of the design sheet and every text of the cost sheet, as shown.
struct Shown {
  DesignSheet design;
  CostSheet cost;
  bool operator==(const Shown& o) const {
    return design.texts == o.design.texts && design.selected == o.design.selected && cost == o.cost;
  }
};

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A field that claims a key for itself, as a line edit on X11 desktops claims Ctrl+K (delete
// to the end of the line); the offscreen platform has no such binding of its own.
class ClaimsKey : public QObject {
 public:
  ClaimsKey(QObject* field, QKeyCombination keys) : QObject(field), keys_(keys) { field->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->keyCombination() == keys_) e->accept();
    return false;
  }

 private:
  QKeyCombination keys_;
};

std::optional<double> Number(const QTableWidgetItem* item) {
  return item ? ParseDouble(item->text().toStdString()) : std::nullopt;
}

}  // namespace

class FilesTest : public QObject, SheetsUnderTest {
  Q_OBJECT

 private:
  std::shared_ptr<FileChoice> files_;
  QString Path(const char* name) { return dir_.filePath(QString::fromUtf8(name)); }

  Shown Now() {
    Shown s;
    D().ReadInto(s.design);
    sheets_->Cost().ReadInto(s.cost);
    return s;
  }

  // Presses keys on the design sheet with the focus in `field`, as the engineer types them.
  void Press(DF field, QKeyCombination keys) {
    D().activateWindow();  // back from a dialog: the window shortcuts need the window active
    QVERIFY(QTest::qWaitForWindowActive(&D()));
    DField(field)->setFocus();
    QTest::keyClick(DField(field), keys.key(), keys.keyboardModifiers());
  }

  void Trigger(QWidget* window, const char* action) {
    auto* a = window->findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a, action);
    a->trigger();
  }

  // Opens `path` through Ctrl+O, expecting a refusal; returns the message box's text. An
  // unsaved-changes question before it is answered "不保存".
  QString RefusedOpen(const QString& path) {
    files_->answer = path;
    QString message;
    std::function<void(QMessageBox*)> refusal = [&](QMessageBox* box) {
      if (box->objectName() == QLatin1String("unsavedChanges")) {
        WhenModal<QMessageBox>(refusal);
        box->findChild<QPushButton*>(QStringLiteral("discard"))->click();
        return;
      }
      message = box->text();
      box->accept();
    };
    WhenModal<QMessageBox>(refusal);
    Press(DF::cboU1, Qt::CTRL | Qt::Key_O);
    return message;
  }

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
  }

  void init() {
    files_ = std::make_shared<FileChoice>();
    StartSheets(Answering(files_));
    QVERIFY(QTest::qWaitForWindowActive(&D()));
  }

  void cleanup() { sheets_.reset(); }

  // Without HOME the settings and the library once went under the file system's root. The
  // account's own folder is taken where it may be written; else a private folder of the
  // session's, and the engineer is told; HOME set is kept as it is.
  void withoutHomeTheProgramKeepsItsFilesInAWritableFolder() {
    const QByteArray home = qgetenv("HOME");
    const auto restore = qScopeGuard([home] { qputenv("HOME", home); });
    QTemporaryDir account;
    QVERIFY(account.isValid());
    const QByteArray accountHome = QFile::encodeName(account.path());

    qunsetenv("HOME");
    QCOMPARE(SettleHomeFolder(accountHome), QString());
    QCOMPARE(qgetenv("HOME"), accountHome);
    QVERIFY(QDir::homePath() != QDir::rootPath());

    qputenv("HOME", "");
    const QString said = SettleHomeFolder("/no/such/home");
    QVERIFY2(said.contains(QStringLiteral("临时文件夹")), qPrintable(said));
    const QString session = QFile::decodeName(qgetenv("HOME"));
    QVERIFY2(session.startsWith(QDir::tempPath()) && said.contains(session), qPrintable(session));
    const QFileInfo made(session);
    QVERIFY(made.isDir() && made.isWritable());
    QCOMPARE(made.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
             QFile::Permissions());
    QDir(session).removeRecursively();

    qputenv("HOME", accountHome);
    QCOMPARE(SettleHomeFolder("/elsewhere"), QString());
    QCOMPARE(qgetenv("HOME"), accountHome);
  }

  // Ctrl+Shift+S writes every text and option of the design sheet and the entered prices;
  // Ctrl+O brings them back over a changed sheet (after the unsaved-changes question) and
  // clears what the previous design handed to the cost sheet, whose 计算 then waits for a
  // 计算 of the design shown; Ctrl+S then writes to the same file without asking.
  void savedFileReopensTheSameSheets() {
    Type(DField(DF::Text15), QStringLiteral("华东电器厂"));
    Type(DField(DF::cboU1), QStringLiteral("230"));
    Type(DField(DF::cboU2), QStringLiteral("15"));
    Type(DField(DF::cboI2), QStringLiteral("0.8"));
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("21"));
    for (Opt o : {Opt::opt15, Opt::opt19, Opt::opt4, Opt::Opt6, Opt::Opt22, Opt::opt8, Opt::opt10, Opt::opt12})
      D().Option(o)->setChecked(true);
    CostWindow& cost = sheets_->Cost();
    Type(cost.Cell(CF::txtX1).widget, QStringLiteral("60"));
    Type(cost.Cell(CF::txtY4).widget, QStringLiteral("0.35"));
    Type(cost.Cell(CF::cboX9).widget, QStringLiteral("1.8"));
    const Shown saved = Now();

    files_->answer = Path("变压器 A");  // no suffix: ".json" is added
    Press(DF::cboU1, Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QCOMPARE(files_->asked, 1);
    QVERIFY(files_->lastFilter.contains(QLatin1String("*.json")));
    const QString path = Path("变压器 A.json");
    QVERIFY(QFile::exists(path));
    QCOMPARE(sheets_->Document().FilePath(), path);
    QCOMPARE(D().windowTitle(), QStringLiteral("Form1 - 变压器 A.json"));
    QCOMPARE(cost.windowTitle(), QStringLiteral("Form2 - 变压器 A.json"));

    // A different sheet: other texts and defaults, a run that leaves values for the cost sheet.
    D().Option(Opt::opt12)->setChecked(false);
    for (std::size_t f = 0; f < kFrameCount; ++f)
      D().FrameBox(static_cast<Frame>(f))->Select(Frames()[f].defaultOption);
    Type(DField(DF::TxtEI), QStringLiteral("0"));
    Type(DField(DF::txtH), QStringLiteral("0"));
    Type(DField(DF::Text15), QStringLiteral("x"));
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    Type(cost.Cell(CF::txtX1).widget, QStringLiteral("75"));
    Type(cost.Cell(CF::cboX9).widget, QStringLiteral("1.5"));
    QVERIFY(cost.Calculate().done);
    const DesignShared shared = sheets_->Book().shared;
    const QString copperPrice = cost.Cell(CF::txtJ1).Text();
    QVERIFY(!copperPrice.isEmpty());
    const Shown changed = Now();
    QVERIFY(!(changed == saved));

    QVERIFY(sheets_->Document().Modified());
    QTRY_COMPARE(D().windowTitle(), QStringLiteral("Form1 - 变压器 A.json *"));
    files_->answer = path;
    int asked = 0;
    AnswerUnsaved("discard", &asked);
    Press(DF::cboU1, Qt::CTRL | Qt::Key_O);
    QCOMPARE(asked, 1);
    const Shown reopened = Now();
    QVERIFY(reopened.design.texts == saved.design.texts);
    QVERIFY(reopened.design.selected == saved.design.selected);
    QVERIFY(D().Option(Opt::opt19)->isChecked() && D().Option(Opt::opt8)->isChecked());
    QCOMPARE(cost.Cell(CF::txtX1).Text(), QStringLiteral("60"));
    QCOMPARE(cost.Cell(CF::cboX9).Text(), QStringLiteral("1.8"));
    const CostSheet fresh;
    for (std::size_t i = 0; i < kCostFieldCount; ++i)  // entered prices from the file, the rest cleared
      QCOMPARE(reopened.cost.texts[i], (CostFields()[i].Is(kInput) ? saved.cost : fresh).texts[i]);
    QVERIFY(cost.Cell(CF::txtJ1).Text() != copperPrice);
    QVERIFY(sheets_->Book().shared == DesignShared{});
    QVERIFY(!sheets_->Document().Modified());
    QCOMPARE(D().windowTitle(), QStringLiteral("Form1 - 变压器 A.json"));
    QString message;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      message = box->text();
      box->accept();
    });
    QVERIFY(!cost.Calculate().done);
    QCOMPARE(message, QStringLiteral("请先在设计单上计算"));
    QVERIFY(Now() == reopened);
    // A 计算 of the design shown hands its values on: the cost sheet prices this design.
    D().Option(Opt::opt11)->setChecked(true);  // no bobbin prompts, no report
    D().Option(Opt::opt13)->setChecked(true);
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    QVERIFY(!(sheets_->Book().shared == DesignShared{}) && !(sheets_->Book().shared == shared));
    QVERIFY(cost.Calculate().done);
    QCOMPARE(cost.Cell(CF::TxtEI).Text(), QStringLiteral("48"));

    // Ctrl+S: the same file, no dialog; the file is a case that ei-calc reads.
    Type(DField(DF::cboU2), QStringLiteral("24"));
    Press(DF::cboU2, Qt::CTRL | Qt::Key_S);
    QCOMPARE(files_->asked, 2);  // only the open dialog since
    const io::Case onDisk = io::ParseCase(Contents(path).toStdString());
    QCOMPARE(QString::fromStdString(onDisk.book.design[DF::cboU2]), QStringLiteral("24"));
    QCOMPARE(QString::fromStdString(onDisk.book.design[DF::Text15]), QStringLiteral("华东电器厂"));
    QVERIFY(onDisk.hasCost && onDisk.book.cost[CF::txtY4] == "0.35");
  }

  // A damaged, foreign or unreadable file is refused with one message box naming the reason;
  // the sheets, the file name and the title stay as they were.
  void damagedOrForeignFileChangesNothing() {
    files_->answer = Path("good.json");
    Trigger(&D(), "actionSaveAs");
    const QByteArray good = Contents(files_->answer);
    QVERIFY(good.size() > 1000);
    Type(DField(DF::TxtEI), QStringLiteral("57"));  // typed after the save, not yet in the model
    D().Option(Opt::opt9)->setChecked(true);
    Type(sheets_->Cost().Cell(CF::txtX2).widget, QStringLiteral("66"));
    const Shown before = Now();
    const Workbook book = sheets_->Book();

    struct Bad { const char* name; QByteArray bytes; };
    QByteArray renamed = good;
    renamed.replace("\"TxtEI\"", "\"TxtE1\"");
    QByteArray badOption = good;
    badOption.replace("\"opt14\"", "\"opt99\"");
    const Bad bad[] = {{"cut.json", good.left(good.size() / 2)},
                       {"foreign.json", R"({"title": "发货单", "items": [1, 2]})"},
                       {"renamed.json", renamed},
                       {"option.json", badOption},
                       {"list.json", "[1, 2, 3]"},
                       {"binary.json", QByteArray("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12)},
                       {"empty.json", ""}};
    for (const Bad& b : bad) {
      QFile f(Path(b.name));
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(b.bytes) == b.bytes.size());
      f.close();
      const QString message = RefusedOpen(f.fileName());
      QVERIFY2(message.startsWith(QStringLiteral("无法打开设计文件：")) && message.size() > 10, b.name);
      QVERIFY2(Now() == before, b.name);
      QVERIFY(sheets_->Book().design.texts == book.design.texts);
      QVERIFY(sheets_->Book().cost == book.cost);
      QCOMPARE(sheets_->Document().FilePath(), Path("good.json"));
      QCOMPARE(D().windowTitle(), QStringLiteral("Form1 - good.json *"));  // the typing is unsaved still
    }
    QVERIFY(RefusedOpen(Path("missing.json")).startsWith(QStringLiteral("无法打开设计文件：")));
    QVERIFY(Now() == before);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // Ctrl+K with the focus in a field: for a 王字 bobbin the slot question once, then every
  // core and stock stack in a table that sorts numbers as numbers; a double click on a row
  // takes its core and stack into the sheet.
  void comparisonTableTakesACoreIntoTheSheet() {
    D().Option(Opt::opt9)->setChecked(true);
    Type(sheets_->Cost().Cell(CF::txtX1).widget, QStringLiteral("60"));
    Type(sheets_->Cost().Cell(CF::txtX2).widget, QStringLiteral("60"));
    const QString typedCore = DText(DF::TxtEI);
    QStringList asked;
    bool tableSeen = false;
    QString chosenCore, chosenStack, coreWhileOpen;
    WhenModal<QInputDialog>([&](QInputDialog* d) {
      asked << d->labelText();
      d->setTextValue(QStringLiteral("0"));
      WhenModal<CompareDialog>([&](CompareDialog* dialog) {
        const auto close = qScopeGuard([dialog] {
          if (dialog->isVisible()) dialog->reject();  // a failed check must not leave it open
        });
        tableSeen = true;
        coreWhileOpen = DText(DF::TxtEI);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("铁心比较"));
        QTableWidget* table = dialog->Table();
        QCOMPARE(table->rowCount(), 66);
        QCOMPARE(table->columnCount(), static_cast<int>(CompareDialog::kColumnCount));
        const QSet<QString> verdicts = {QStringLiteral("能绕下"), QStringLiteral("绕不下"), QStringLiteral("温升超限"),
                                        QStringLiteral("不能计算")};
        int fits = 0, priced = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
          const QTableWidgetItem* verdict = table->item(r, CompareDialog::kFits);
          QVERIFY(verdicts.contains(verdict->text()));
          if (verdict->text() == QStringLiteral("不能计算")) QVERIFY(!verdict->toolTip().isEmpty());
          if (verdict->text() == QStringLiteral("能绕下")) ++fits;
          if (Number(table->item(r, CompareDialog::kPrice))) ++priced;
          QVERIFY(table->item(r, CompareDialog::kCore)->text().startsWith(QLatin1String("EI-")));
        }
        QVERIFY(fits > 0 && fits < 66);
        QVERIFY(priced >= fits);
        // Every number column in ascending order of value (texts would put "120" before "95").
        for (int c = CompareDialog::kStack; c < CompareDialog::kColumnCount; ++c) {
          if (c == CompareDialog::kFits) continue;
          table->sortByColumn(c, Qt::AscendingOrder);
          double last = -std::numeric_limits<double>::infinity();
          for (int r = 0; r < table->rowCount(); ++r) {
            const std::optional<double> v = Number(table->item(r, c));
            if (!v) {
              QVERIFY2(std::isinf(last), qPrintable(table->horizontalHeaderItem(c)->text()));  // blanks first
              continue;
            }
            QVERIFY2(*v >= last, qPrintable(table->horizontalHeaderItem(c)->text()));
            last = *v;
          }
        }
        // The dearest core that fits.
        table->sortByColumn(CompareDialog::kPrice, Qt::DescendingOrder);
        int row = 0;
        while (table->item(row, CompareDialog::kFits)->text() != QStringLiteral("能绕下")) ++row;
        chosenCore = table->item(row, CompareDialog::kCore)->text().mid(3);
        chosenStack = table->item(row, CompareDialog::kStack)->text();
        QTableWidgetItem* cell = table->item(row, CompareDialog::kPrice);
        table->scrollToItem(cell);
        QApplication::processEvents();  // the scroll is laid out
        const QPoint at = table->visualItemRect(cell).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);  // a double click's first press
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
      });
      d->accept();
    });
    new ClaimsKey(D().Cell(DF::TxtEI).edit, Qt::CTRL | Qt::Key_K);
    Press(DF::TxtEI, Qt::CTRL | Qt::Key_K);
    QVERIFY(tableSeen);
    QCOMPARE(asked, QStringList{QStringLiteral("初级大=0,次级大=1")});
    QCOMPARE(coreWhileOpen, typedCore);  // the key went to the menu, not to the field
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(DText(DF::TxtEI), chosenCore);
    QCOMPARE(DText(DF::txtH), chosenStack);
    QCOMPARE(QString::fromStdString(sheets_->Book().design[DF::TxtEI]), chosenCore);
    QVERIFY(D().Option(Opt::opt9)->isChecked());
  }

  // Enter on a row of the comparison takes that row, as a double click does.
  void comparisonTakesARowOnEnter() {
    CompareDialog dialog(ei::CompareCores(sheets_->Book(), "0"), &D());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget* table = dialog.Table();
    table->setFocus();
    table->setCurrentCell(5, CompareDialog::kStack);
    const QString core = table->item(5, CompareDialog::kCore)->text().mid(3);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dialog.ChosenCore()), core);
  }

  // A 王字 design keeps the answers of its last 计算: the saved file designs in ei-calc as the
  // window did, slot answer included; reopened on a new sheet, the next 计算 asks only what
  // the sheet leaves open (the slot; the stack now stands in txtH) and offers the kept answer.
  void wangziDesignKeepsItsAnswers() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("0"));
    D().Option(Opt::opt9)->setChecked(true);
    QStringList asked;
    std::function<void(QInputDialog*)> answer = [&](QInputDialog* d) {
      asked << d->labelText();
      d->setTextValue(asked.size() == 1 ? QStringLiteral("26.5") : QStringLiteral("1"));
      d->accept();
      if (asked.size() < 2) WhenModal<QInputDialog>(answer);
    };
    WhenModal<QInputDialog>(answer);
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1], QStringLiteral("初级大=0,次级大=1"));
    const Shown designed = Now();
    files_->answer = Path("wangzi.json");
    Trigger(&D(), "actionSaveAs");
    const std::string file = Contents(files_->answer).toStdString();
    const nlohmann::json ran = nlohmann::json::parse(run::RunCaseJson(file, DText(DF::txtRO).toStdString()));
    QCOMPARE(ran["outcome"].get<std::string>(), std::string("fits"));
    for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
      const std::string name(DesignFields()[i].name);
      QVERIFY2(ran["design"][name].get<std::string>() == designed.design.texts[i], name.c_str());
    }

    Trigger(&D(), "actionNew");
    QCOMPARE(DText(DF::TxtEI), QStringLiteral("0"));
    files_->answer = Path("wangzi.json");
    Trigger(&D(), "actionOpen");
    QCOMPARE(DText(DF::txtH), QStringLiteral("26.5"));
    QStringList offered;
    WhenModal<QInputDialog>([&](QInputDialog* d) {
      offered << d->labelText() << d->textValue();
      d->accept();
    });
    QCOMPARE(D().Calculate().outcome, Outcome::Fits);
    QCOMPARE(offered, (QStringList{QStringLiteral("初级大=0,次级大=1"), QStringLiteral("1")}));
    QVERIFY(Now().design.texts == designed.design.texts);
    QVERIFY(!sheets_->Document().Modified());  // the same design, the same answers
  }

  // CSV: a byte-order mark, the Chinese heading, then one line for every field (order data
  // too) with its unit and the text the sheet shows, and one line for every option frame.
  // Both sheets: one PDF page each, drawn with real text.
  void csvAndSheetImagesExport() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::cboU2), QStringLiteral("12.6"));
    Type(DField(DF::Text15), QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"));
    Type(DField(DF::txtQ5), QStringLiteral("-5"));
    D().Option(Opt::Opt6)->setChecked(true);
    files_->answer = Path("design.csv");
    Trigger(&D(), "actionCsv");
    QVERIFY(files_->lastFilter.contains(QLatin1String("*.csv")));
    const QByteArray csv = Contents(files_->answer);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF" "控件,名称,行,单位,内容\r\n"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + static_cast<int>(kDesignFieldCount + kFrameCount));
    // A text a spreadsheet would evaluate (the customer's) is shown as text; numbers stay numbers.
    for (const char* expected : {"TxtEI,铁心尺寸 EI,,,48",
                                 "cboU2,电压(V) S1,S1,V,12.6",
                                 "txtG11,铁心重量（g),,kg,",
                                 "txtd10,线径(mm) P1,P1,mm,0",
                                 "Text15,定货单位,,,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
                                 "txtQ5,报价,,元,-5",
                                 "Text21,数量,,只,10000",
                                 "Combo3,引线颜色 S1,S1,,红",
                                 "Opt6,测试方法,,,冷态",
                                 "opt7,胶心形状,,,套装"})
      QVERIFY2(lines.contains(QString::fromUtf8(expected)), expected);

    files_->answer = Path("sheets");
    Trigger(&D(), "actionSheetsPdf");
    QVERIFY(files_->lastSuggested.endsWith(QLatin1String("EI-design-sheets.pdf")));
    const QByteArray pdf = Contents(Path("sheets.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(sheets_->CostIfMade() && !sheets_->CostIfMade()->isVisible());
#ifdef EI_PDFTOTEXT
    const QString text = PdfText(Path("sheets.pdf"));
    QCOMPARE(text.count(QLatin1Char('\f')), 2);  // pages
    // The text layer holds the captions and the field texts of both sheets.
    for (const QString& shown : {Q(kDesignHeading), Q(kCostHeading), QStringLiteral("导线重量(g)"),
                                 QStringLiteral("12.6"), QStringLiteral("示例电子有限公司")})
      QVERIFY2(text.contains(shown), qPrintable(shown));
#endif
    files_->answer.clear();  // cancelled: nothing written
    QVERIFY(!sheets_->Exports().Csv(&D()));
  }

  // The data report of the sheet as it stands, through the real prompts, into its own PDF;
  // the sheet, its options and the print document are untouched. A run that does not come
  // through says why and asks for no file.
  void reportPdfExport() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("0"));
    DesignSheet before;
    D().ReadInto(before);
    QString asked;
    WhenModal<QInputDialog>([&](QInputDialog* d) {
      asked = d->labelText();
      d->setTextValue(QStringLiteral("26.5"));
      d->accept();
    });
    files_->answer = Path("report.pdf");
    Trigger(&D(), "actionReportPdf");
    QCOMPARE(asked, QStringLiteral("输入铁芯迭厚 H=(16,21,23.5,26.5,30.5,34,40)"));
    QCOMPARE(files_->asked, 1);
    QVERIFY(Contents(files_->answer).startsWith("%PDF-"));
    DesignSheet after;
    D().ReadInto(after);
    QVERIFY(after == before);
    QVERIFY(D().Option(Opt::opt13)->isChecked());
    QVERIFY(sheets_->Book().shared == DesignShared{});
    QVERIFY(!sheets_->Report().IsOpen() && pdf_->suggested.isEmpty());
#ifdef EI_PDFTOTEXT
    const QString text = PdfText(files_->answer);
    QVERIFY(text.contains(QStringLiteral("负载磁通密度")));
    QVERIFY(text.contains(QStringLiteral("P2=")));
#endif

    Type(DField(DF::cboU1), QStringLiteral("abc"));
    QString message;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      message = box->text();
      box->accept();
    });
    files_->answer = Path("refused.pdf");
    QVERIFY(!sheets_->Exports().ReportPdf(&D()));
    QVERIFY(message.startsWith(QStringLiteral("数据报告未生成：")) && message.size() > 8);
    QCOMPARE(files_->asked, 1);
    QVERIFY(!QFile::exists(files_->answer));
  }
};

QTEST_MAIN(FilesTest)
#include "files_test.moc"
