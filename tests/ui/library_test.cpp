// The design library in the desktop program, on the offscreen platform: saving the sheet,
// a revision for every "计算", the library window's list against the library's own search,
// delete and recovery, opening a design after the unsaved-changes question, and a library
// file that is refused.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "io/case_io.h"
#include "library/design_export.h"
#include "library/library.h"
#include "library/revision_diff.h"
#include "library/summary.h"
#include "model/text_form.h"
#include "ui/app_setup.h"
#include "ui/check_panel.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/library_dialog.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

namespace {

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The default sheet with a customer and a core, as a design file.
std::string CaseFor(const std::string& customer, const std::string& core) {
  Workbook book;
  book.design[DF::Text15] = customer;
  book.design[DF::TxtEI] = core;
  book.design[DF::txtH] = core == "0" ? "0" : "25";
  return io::DesignFileJson(book);
}

}  // namespace

class LibraryUiTest : public QObject, SheetsUnderTest {
  Q_OBJECT

 private:
  QString LibraryPath() { return dir_.filePath(QStringLiteral("designs.eilib")); }

  void Trigger(const char* action) {
    auto* a = D().findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a, action);
    a->trigger();
  }

  // What the sheets would save now.
  std::string ShownCase() {
    Workbook book = sheets_->Book();
    D().ReadInto(book.design);
    return io::DesignFileJson(book, sheets_->Check().Limits());
  }

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
  }

  void init() {
    FreshSettings();
    QFile::remove(LibraryPath());
    pdf_ = std::make_shared<PdfChoice>();
    sheets_ = std::make_unique<Sheets>(NoPrinter(pdf_));
    sheets_->Document().Library().SetPath(LibraryPath(), false);
    sheets_->Start();
    QVERIFY(QTest::qWaitForWindowActive(&D()));
  }

  void cleanup() { sheets_.reset(); }

  void savedSheetGetsARevisionForEveryCalculation() {
    Type(DField(DF::Text15), QStringLiteral("华东电器"));
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    WhenModal<QInputDialog>([](QInputDialog* d) {
      QCOMPARE(d->textValue(), QStringLiteral("华东电器 EI-48 220/9V"));  // suggested from the sheet
      d->setTextValue(QStringLiteral("报价"));
      d->accept();
    });
    const std::string saved = ShownCase();
    Trigger("actionSaveToLibrary");
    QVERIFY(!sheets_->Document().Modified());
    const library::DesignId id = sheets_->Document().Library().Current();
    QVERIFY(id != 0);

    Click(&D(), "cmdcaculate");
    Click(&D(), "cmdcaculate");
    // Each press is kept in the library: the title has no mark and quitting asks nothing.
    QApplication::processEvents();
    QVERIFY(!sheets_->Document().Modified());
    QVERIFY2(!D().windowTitle().endsWith(QStringLiteral(" *")), qPrintable(D().windowTitle()));
    int asked = 0;
    sheets_->Document().SetDiscardQuestion([&](QWidget*) { return ++asked, false; });
    QVERIFY(sheets_->Document().ConfirmDiscardChanges(&D()));
    QCOMPARE(asked, 0);
    sheets_->Document().SetDiscardQuestion(nullptr);
    library::Library lib(LibraryPath().toStdString());
    QCOMPARE(lib.Count(), 1);
    const std::vector<library::Revision> history = lib.History(id);
    QCOMPARE(history.size(), std::size_t(3));
    QCOMPARE(history[0].caseJson, saved);
    QCOMPARE(history[0].summary.outcome, std::string());  // saved before any 计算
    QCOMPARE(history[1].note, std::string("计算"));
    // Each revision is the sheet after its press, with the key results the engine gives for
    // the sheet before it: the same press run by ei-calc's engine.
    QCOMPARE(history[2].caseJson, ShownCase());
    QCOMPARE(history[1].summary, library::SummarizeCase(history[0].caseJson));
    QCOMPARE(history[1].summary.k1.value_or(-1), ParseDouble(DText(DF::TextK1).toStdString()).value_or(-2));
    QCOMPARE(lib.Get(id)->caseJson, history[2].caseJson);
  }

  // Another program holds the library (a long import) while 计算 is pressed: no revision is
  // lost. Each is kept, in order, the engineer is told once and the title counts them; they
  // are written once the library is free, and the sheet then counts as saved.
  void revisionsOfABusyLibraryAreKeptAndWrittenLater() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    WhenModal<QInputDialog>([](QInputDialog* d) { d->accept(); });
    Trigger("actionSaveToLibrary");
    const library::DesignId id = sheets_->Document().Library().Current();
    QVERIFY(id != 0);
    sheets_->Document().Library().revisionWaitMs = 200;

    library::Library other(LibraryPath().toStdString());
    other.Connection().Exec("BEGIN IMMEDIATE");  // the other program's write, under way
    int told = 0;
    QString message;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      ++told;
      message = box->text();
      box->accept();
    });
    Click(&D(), "cmdcaculate");
    QApplication::processEvents();
    QCOMPARE(told, 1);
    QVERIFY2(message.contains(QStringLiteral("已保留")), qPrintable(message));
    Type(DField(DF::cboU2), QStringLiteral("15"));
    Click(&D(), "cmdcaculate");  // kept behind the first, without another message
    QApplication::processEvents();
    QCOMPARE(told, 1);
    QCOMPARE(sheets_->Document().Library().PendingRevisions(), std::size_t(2));
    QVERIFY2(D().windowTitle().contains(QStringLiteral("2 个修订待写入")), qPrintable(D().windowTitle()));
    QVERIFY(sheets_->Document().Modified());
    const std::string last = ShownCase();

    other.Connection().Exec("COMMIT");
    QTRY_COMPARE_WITH_TIMEOUT(sheets_->Document().Library().PendingRevisions(), std::size_t(0), 10000);
    QVERIFY2(!D().windowTitle().contains(QStringLiteral("待写入")), qPrintable(D().windowTitle()));
    QVERIFY(!sheets_->Document().Modified());
    const std::vector<library::Revision> history = other.History(id);
    QCOMPARE(history.size(), std::size_t(3));
    QCOMPARE(history[1].note, std::string("计算"));
    QCOMPARE(history[2].caseJson, last);
    QVERIFY(history[1].caseJson != history[2].caseJson);  // each press its own, in order
  }

  // The library taken from under the window (another program drops its tables, a share goes
  // away): the list, the counts, the history and the CSV each say so in a message rather than
  // throw through Qt's event loop, and the window goes on.
  void libraryReadsThatFailAreShownNotThrown() {
    const std::string c = CaseFor("华北电器", "48");
    const library::Summary summary = library::SummarizeCase(c);
    std::vector<library::NewDesign> designs;
    for (int i = 0; i < 300; ++i) designs.push_back({"d" + std::to_string(i), c, summary, ""});
    library::Library lib(LibraryPath().toStdString());
    lib.AddAll(designs);
    sheets_->Document().Library().chooseCsvFile = [this](QWidget*, const QString&) { return dir_.filePath(QStringLiteral("x.csv")); };

    bool acted = false;
    WhenModal<LibraryDialog>([&](LibraryDialog* dialog) {
      auto close = qScopeGuard([dialog] {
        if (dialog->isVisible()) dialog->reject();
      });
      QCOMPARE(dialog->Model().rowCount(), 300);
      dialog->View()->selectRow(0);
      lib.Connection().Exec("ALTER TABLE designs RENAME TO designs_gone; ALTER TABLE revisions RENAME TO revisions_gone");
      QStringList said;
      auto nextMessage = [&] {
        WhenModal<QMessageBox>([&](QMessageBox* box) {
          said << box->text();
          box->accept();
        });
      };
      // A row the view has not read yet: empty, and said once the painting is over.
      nextMessage();
      QVERIFY(!dialog->Model().index(290, 2).data().isValid());
      QVERIFY(!dialog->Model().index(291, 2).data().isValid());
      QTRY_COMPARE(said.size(), 1);
      nextMessage();
      QVERIFY(!dialog->ShowHistory());
      QCOMPARE(said.size(), 2);
      nextMessage();
      QVERIFY(!dialog->ExportCsv());
      QCOMPARE(said.size(), 3);
      QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("x.csv"))));
      nextMessage();
      dialog->Search();
      QCOMPARE(said.size(), 4);
      for (const QString& m : said) QVERIFY2(m.contains(QStringLiteral("designs")) || m.contains(QStringLiteral("revisions")), qPrintable(m));
      // The rows the failed search left are read again by the view (every row, where it sizes
      // its columns to their contents): the same fault, said once already. A message that
      // comes all the same is answered and counted, not left open.
      QStringList again;
      QTimer answer;
      answer.setInterval(10);
      QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          again << box->text();
          box->accept();
        }
      });
      answer.start();
      for (int row = 0; row < dialog->Model().rowCount(); ++row) dialog->Model().index(row, 2).data();
      QTest::qWait(100);
      answer.stop();
      QVERIFY2(again.isEmpty(), qPrintable(again.join(u"; ")));
      acted = true;
    });
    Trigger("actionLibrary");
    QVERIFY(acted);
  }

  void windowListsWhatTheLibraryFindsAndRecoversDeletedDesigns() {
    std::vector<library::NewDesign> designs;
    const char* customers[] = {"北方电器", "南方电子", "Acme Power", "东方仪表"};
    const char* cores[] = {"41", "48", "57"};
    for (int i = 0; i < 60; ++i) {
      const std::string c = CaseFor(customers[i % 4], cores[i % 3]);
      designs.push_back({"d" + std::to_string(i), c, library::SummarizeCase(c), ""});
    }
    library::Library lib(LibraryPath().toStdString());
    lib.AddAll(designs);

    bool acted = false;
    WhenModal<LibraryDialog>([&](LibraryDialog* dialog) {
      LibraryModel& model = dialog->Model();
      QCOMPARE(model.rowCount(), 60);
      dialog->SearchBox()->setText(QStringLiteral("EI-57 北方"));
      dialog->Search();
      library::Query q;
      q.text = "EI-57 北方";
      const std::vector<library::DesignId> want = lib.Find(q);
      QCOMPARE(model.rowCount(), static_cast<int>(want.size()));
      QVERIFY(!want.empty());
      for (int r = 0; r < model.rowCount(); ++r) {
        QCOMPARE(model.IdAt(r), want[static_cast<std::size_t>(r)]);
        QCOMPARE(model.index(r, 2).data().toString(), QStringLiteral("北方电器"));
        QCOMPARE(model.index(r, 5).data().toString(), QStringLiteral("EI-57"));
        QCOMPARE(model.index(r, 10).data().toString(),
                 QString::fromStdString(FormatDouble(*lib.Rows({want[static_cast<std::size_t>(r)]})[0].summary.k1)));
      }

      // A click on 定货单位 sorts as the library sorts.
      dialog->SearchBox()->clear();
      dialog->Search();
      dialog->View()->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
      library::Query byCustomer;
      byCustomer.sort = "customer";
      byCustomer.descending = false;
      const std::vector<library::DesignId> sorted = lib.Find(byCustomer);
      QCOMPARE(model.rowCount(), 60);
      for (int r = 0; r < 60; ++r) QCOMPARE(model.IdAt(r), sorted[static_cast<std::size_t>(r)]);
      QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Acme Power"));

      // Delete after the confirmation, then recover from the recycle bin.
      dialog->View()->selectRow(0);
      WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
      QVERIFY(dialog->DeleteSelected());
      QCOMPARE(model.rowCount(), 59);
      QCOMPARE(lib.Count(true), 1);
      dialog->findChild<QCheckBox*>(QStringLiteral("libraryBin"))->setChecked(true);
      QCOMPARE(model.rowCount(), 1);
      QCOMPARE(model.IdAt(0), sorted[0]);
      dialog->View()->selectRow(0);
      QVERIFY(dialog->RestoreSelected());
      QCOMPARE(model.rowCount(), 0);
      QCOMPARE(lib.Count(), 60);
      acted = true;
      dialog->reject();
    });
    Trigger("actionLibrary");
    QVERIFY(acted);
  }

  void openingADesignAsksAboutUnsavedChangesFirst() {
    library::Library lib(LibraryPath().toStdString());
    const std::string c = CaseFor("西北变压器", "57");
    const library::DesignId id = lib.Add("西北", c, library::SummarizeCase(c));
    Type(DField(DF::Text3), QStringLiteral("张工"));  // an unsaved change
    int asked = 0;
    sheets_->Document().SetDiscardQuestion([&](QWidget*) { return ++asked > 1; });  // "no", then "yes"
    QVERIFY(!sheets_->Document().Library().OpenDesign(&D(), id));
    QCOMPARE(DText(DF::Text3), QStringLiteral("张工"));
    QVERIFY(sheets_->Document().Library().OpenDesign(&D(), id));
    QCOMPARE(asked, 2);
    QCOMPARE(DText(DF::Text15), QStringLiteral("西北变压器"));
    QCOMPARE(DText(DF::TxtEI), QStringLiteral("57"));
    QVERIFY(D().windowTitle().contains(QStringLiteral("设计库 #%1 西北").arg(id)));
    // The cost sheet, first opened now, names the same design.
    QVERIFY2(sheets_->Cost().windowTitle().contains(QStringLiteral("设计库 #%1 西北").arg(id)),
             qPrintable(sheets_->Cost().windowTitle()));
    Click(&D(), "cmdcaculate");
    QCOMPARE(lib.History(id).size(), std::size_t(2));
    // Saving it (Ctrl+S, or 保存 when asked about unsaved changes) adds a revision too.
    Type(DField(DF::Text3), QStringLiteral("赵工"));
    QVERIFY(sheets_->Document().Save(&D()));
    QCOMPARE(lib.History(id).size(), std::size_t(3));
    QCOMPARE(lib.Get(id)->summary.contact, std::string("赵工"));
    QVERIFY(sheets_->Document().FilePath().isEmpty());
    // A new sheet is no design of the library: its presses add nothing.
    sheets_->Document().SetDiscardQuestion([](QWidget*) { return true; });
    QVERIFY(sheets_->Document().NewSheet(&D()));
    Click(&D(), "cmdcaculate");
    QCOMPARE(lib.History(id).size(), std::size_t(3));
  }

  void importAndExportThroughTheWindowKeepFilesByteForByte() {
    QDir(dir_.path()).mkpath(QStringLiteral("in"));
    QDir(dir_.path()).mkpath(QStringLiteral("out"));
    const std::string a = CaseFor("甲厂", "48"), b = "{\"design\": {\"Text15\": \"乙厂\"}}\n";
    auto write = [&](const char* name, const std::string& bytes) {
      QFile f(dir_.filePath(QStringLiteral("in/") + QString::fromLatin1(name)));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    };
    write("a.json", a);
    write("b.json", b);
    write("bad.json", "{");
    QStringList folders = {dir_.filePath(QStringLiteral("in")), dir_.filePath(QStringLiteral("out")),
                           dir_.filePath(QStringLiteral("out"))};
    sheets_->Document().Library().chooseFolder = [&](QWidget*, const QString&) { return folders.takeFirst(); };
    sheets_->Document().Library().chooseCsvFile = [&](QWidget*, const QString& suggested) {
      // The suggestion is a CSV file name; the test puts it beside the exported designs.
      return suggested.endsWith(QStringLiteral(".csv")) ? dir_.filePath(QStringLiteral("out/设计库.csv")) : QString();
    };
    QString report, again;
    bool acted = false;
    WhenModal<LibraryDialog>([&](LibraryDialog* dialog) {
      WhenModal<QMessageBox>([&](QMessageBox* box) {
        report = box->text();
        box->accept();
      });
      QVERIFY(dialog->ImportFolder());
      QCOMPARE(dialog->Model().rowCount(), 2);
      dialog->View()->selectAll();
      WhenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
      QVERIFY(dialog->ExportFiles());
      QVERIFY(dialog->ExportCsv());
      // The exported files back into the same library: both designs again, under names of
      // their own, and the message says which.
      WhenModal<QMessageBox>([&](QMessageBox* box) {
        again = box->text();
        box->accept();
      });
      QVERIFY(dialog->ImportFolder());
      QCOMPARE(dialog->Model().rowCount(), 4);
      acted = true;
      dialog->reject();
    });
    Trigger("actionLibrary");
    QVERIFY(acted);
    QVERIFY2(report.startsWith(QStringLiteral("导入 2 个设计。\n1 个文件未导入：")), qPrintable(report));
    QVERIFY2(again.startsWith(QStringLiteral("导入 2 个设计。\n2 个改名：")) &&
                 again.contains(QStringLiteral("设计库中已有名为“a”的设计，导入的设计改名为“a（2）”")),
             qPrintable(again));
    library::Library lib(LibraryPath().toStdString());
    std::vector<std::string> names;
    for (const library::Design& d : lib.Rows(lib.Find({}))) {
      names.push_back(d.name);
      if (d.name.size() != 1) continue;  // the designs imported again
      // Each file carries the design's name as it is and its case byte for byte.
      const QString file = dir_.filePath(QStringLiteral("out/%1-%2.json").arg(d.id).arg(QString::fromStdString(d.name)));
      const library::DesignExport e = library::ReadDesignExport(Contents(file).toStdString());
      QCOMPARE(e.name, d.name);
      QCOMPARE(e.revisions.back().caseJson, d.name == "a" ? a : b);
    }
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (std::vector<std::string>{"a", "a（2）", "b", "b（2）"}));
    // 打开 takes an exported design's last revision, as a sheet of no file: 保存 never
    // writes a design file over the export.
    library::DesignId first = 0;
    for (const library::Design& d : lib.Rows(lib.Find({})))
      if (d.name == "a") first = d.id;
    const QString exported = dir_.filePath(QStringLiteral("out/%1-a.json").arg(first));
    sheets_->Document().SetDiscardQuestion([](QWidget*) { return true; });
    QVERIFY(sheets_->Document().OpenFile(&D(), exported));
    QCOMPARE(DText(DF::Text15), QStringLiteral("甲厂"));
    QVERIFY(sheets_->Document().FilePath().isEmpty());
    const QByteArray csv = Contents(dir_.filePath(QStringLiteral("out/设计库.csv")));
    // Headed in Chinese, the summary's captions among them, the rise in K.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF编号,名称,"));
    const QString head = QString::fromUtf8(csv.mid(3, csv.indexOf('\r') - 3));
    QVERIFY2(head.contains(QStringLiteral(",温升(K),")) && !head.contains(QRegularExpression(QStringLiteral("[a-z_]{3,}"))),
             qPrintable(head));
    QCOMPARE(csv.count('\n'), 3);
  }

  void historyWindowShowsWhatEachRevisionChanged() {
    library::Library lib(LibraryPath().toStdString());
    const std::string first = CaseFor("甲厂", "48"), second = CaseFor("乙厂", "57");
    const library::DesignId id = lib.Add("d", first, library::SummarizeCase(first));
    lib.AddRevision(id, second, library::SummarizeCase(second), "改铁心");
    HistoryDialog dialog(lib, id, &D());
    QCOMPARE(dialog.Revisions()->rowCount(), 2);
    // The rise in K, as everywhere in the program; the library's list heads it alike.
    QStringList heads;
    for (int c = 0; c < dialog.Revisions()->columnCount(); ++c) heads << dialog.Revisions()->horizontalHeaderItem(c)->text();
    LibraryModel list(lib);
    for (int c = 0; c < list.columnCount(); ++c) heads << list.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(heads.filter(QStringLiteral("温升")), QStringList({QStringLiteral("温升(K)"), QStringLiteral("温升(K)")}));
    QVERIFY(heads.filter(QStringLiteral("°")).isEmpty());
    QCOMPARE(dialog.Revisions()->item(1, 2)->text(), QStringLiteral("改铁心"));
    // The last revision is selected at the start: its changes against the first, as Diff has them.
    const std::vector<library::FieldChange> changes = library::Diff(lib.History(id)[0], lib.History(id)[1]);
    QCOMPARE(dialog.Changes()->rowCount(), static_cast<int>(changes.size()));
    QCOMPARE(dialog.Changes()->item(0, 2)->text(), QStringLiteral("甲厂"));
    QCOMPARE(dialog.Changes()->item(0, 3)->text(), QStringLiteral("乙厂"));
    WhenModal<QInputDialog>([](QInputDialog* d) {
      d->setTextValue(QStringLiteral("客户改单"));
      d->accept();
    });
    QVERIFY(dialog.EditNote());
    QCOMPARE(lib.History(id)[1].note, std::string("客户改单"));
  }

  // A click on one revision shows its own changes; on the first revision alone, none: the
  // changes of the selection before do not stay beside it.
  void historyWindowFollowsTheClickedRevision() {
    library::Library lib(LibraryPath().toStdString());
    const std::string first = CaseFor("甲厂", "48"), second = CaseFor("乙厂", "57"), third = CaseFor("乙厂", "66");
    const library::DesignId id = lib.Add("d", first, library::SummarizeCase(first));
    lib.AddRevision(id, second, library::SummarizeCase(second));
    lib.AddRevision(id, third, library::SummarizeCase(third));
    HistoryDialog dialog(lib, id, &D());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget* revisions = dialog.Revisions();
    const auto click = [&](int row) {
      QTest::mouseClick(revisions->viewport(), Qt::LeftButton, {},
                        revisions->visualItemRect(revisions->item(row, 0)).center());
    };
    const auto shown = [&](int before, int after) {
      return dialog.Changes()->rowCount() == static_cast<int>(library::Diff(lib.History(id)[before], lib.History(id)[after]).size());
    };
    click(2);
    QVERIFY(dialog.Heading()->text().startsWith(QStringLiteral("修订 2 → 修订 3")));
    QVERIFY(shown(1, 2));
    click(1);
    QVERIFY(dialog.Heading()->text().startsWith(QStringLiteral("修订 1 → 修订 2")));
    QCOMPARE(dialog.Changes()->item(0, 3)->text(), QStringLiteral("乙厂"));
    click(0);
    QCOMPARE(dialog.Changes()->rowCount(), 0);
    QVERIFY2(dialog.Heading()->text().contains(QStringLiteral("最早的修订")), qPrintable(dialog.Heading()->text()));
    QTest::mouseClick(revisions->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      revisions->visualItemRect(revisions->item(2, 0)).center());
    QVERIFY(dialog.Heading()->text().startsWith(QStringLiteral("修订 1 → 修订 3")));
    QVERIFY(shown(0, 2));
  }

  void anotherLibraryFileIsKeptInTheSettings() {
    const QString other = dir_.filePath(QStringLiteral("other"));  // the suffix comes with it
    sheets_->Document().Library().chooseLibrary = [&](QWidget*, const QString&) { return other; };
    {
      library::Library lib(LibraryPath().toStdString());
      const std::string c = CaseFor("甲", "48");
      lib.Add("a", c, library::SummarizeCase(c));
    }
    int windows = 0;
    std::function<void(LibraryDialog*)> act = [&](LibraryDialog* dialog) {
      ++windows;
      if (windows == 1) {
        QCOMPARE(dialog->Model().rowCount(), 1);
        WhenModal<LibraryDialog>(act);  // the window again, on the other file
        dialog->findChild<QPushButton*>(QStringLiteral("librarySwitch"))->click();
      } else {
        QCOMPARE(dialog->Model().rowCount(), 0);
        dialog->reject();
      }
    };
    WhenModal<LibraryDialog>(act);
    Trigger("actionLibrary");
    QCOMPARE(windows, 2);
    QCOMPARE(QSettings().value(QStringLiteral("library/path")).toString(), other + QStringLiteral(".eilib"));
    QVERIFY(QFile::exists(other + QStringLiteral(".eilib")));
    QCOMPARE(sheets_->Document().Library().Path(), other + QStringLiteral(".eilib"));
  }

  void aRefusedLibraryFileIsLeftAsItWasAndTheProgramWorksOn() {
    const QByteArray foreign("SQLite format 3\0 but not a library, and nothing else either", 60);
    {
      QFile f(LibraryPath());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(foreign + QByteArray(200, 'x'));
    }
    const QByteArray before = Contents(LibraryPath());
    QString message;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      message = box->text();
      box->accept();
    });
    Trigger("actionLibrary");
    QVERIFY2(message.contains(QStringLiteral("未打开，文件保持原样")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("程序照常工作")));
    QCOMPARE(Contents(LibraryPath()), before);
    Click(&D(), "cmdcaculate");
    QVERIFY(!DText(DF::TextK1).isEmpty());
  }
};

QTEST_MAIN(LibraryUiTest)
#include "library_test.moc"
