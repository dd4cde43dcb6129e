// Built samples in the desktop program: a sample's readings typed into the form (or a test
// bench's CSV imported, as ei-library imports it) and kept with the library design's
// revision, its prediction beside its measurement, the family's calibration computed, kept by
// name and switched on, after which the design check judges by it and says so while the
// sheet's fields stay as calculated.
#include <QApplication>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <nlohmann/json.hpp>

#include "io/case_io.h"
#include "io/safe_file.h"
#include "library/library.h"
#include "library/samples.h"
#include "library/summary.h"
#include "ui/app_setup.h"
#include "ui/check_panel.h"
#include "ui/design_window.h"
#include "ui/samples_dialog.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

// Clicks the tab `title` of the dialog's pages, as the engineer does.
void ShowPage(SamplesDialog& d, const QString& title) {
  QTabBar* bar = d.Pages()->tabBar();
  for (int i = 0; i < bar->count(); ++i)
    if (bar->tabText(i) == title) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
  QCOMPARE(bar->tabText(bar->currentIndex()), title);
}

class SamplesUiTest : public QObject, SheetsUnderTest {
  Q_OBJECT

  // A library at `name` holding the default sheet as its one design.
  library::DesignId LibraryWithDefault(const QString& name) {
    library::Library lib(dir_.filePath(name).toStdString());
    const std::string caseJson = io::DesignFileJson(Workbook{});
    return lib.Add("默认", caseJson, library::SummarizeCase(caseJson));
  }

  // "从 CSV 导入…" pressed, the file chosen in the program's open dialog (its hook, asked for
  // a CSV file over the samples dialog); what the dialog then said.
  QString ImportThroughTheButton(SamplesDialog& dialog, const QString& path) {
    int asked = 0;
    const auto before = sheets_->Files().open;
    sheets_->Files().open = [&](QWidget* parent, const QString&, const QString&, const QString& filter) {
      ++asked;
      if (parent != &dialog || filter != QStringLiteral("CSV (*.csv)")) return QString();
      return path;
    };
    QString said;
    WhenModal<QMessageBox>([&said](QMessageBox* box) {
      said = box->text();
      box->accept();
    });
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("importSamples")), Qt::LeftButton);
    sheets_->Files().open = before;
    if (asked != 1) return QStringLiteral("the open dialog was asked %1 times").arg(asked);
    return said;
  }

  // `ei-library DB add-samples CSV`: its status, and what it printed (standard output, then
  // each line of standard error as "ei-library: " leaves it).
  struct LibraryRun {
    int status = -1;
    QString out;
    QStringList errors;
  };
  LibraryRun AddSamplesWithTheLibraryCommand(const QString& db, const QString& csv) {
    QProcess p;
    p.start(QStringLiteral(EI_LIBRARY), {db, QStringLiteral("add-samples"), csv});
    LibraryRun run;
    if (!p.waitForFinished(30000)) return run;
    run.status = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts))
      run.errors << (line.startsWith(QStringLiteral("ei-library: ")) ? line.mid(12) : line);
    return run;
  }

 private slots:
  void initTestCase() { SetupApplication(*qApp); }

  void init() { StartSheets(); }
  void cleanup() { sheets_.reset(); }

  void aSampleTypedInDrivesTheCheck() {
    library::Library lib(dir_.filePath(QStringLiteral("designs.eilib")).toStdString());
    const std::string caseJson = io::DesignFileJson(Workbook{});
    const library::DesignId id = lib.Add("默认", caseJson, library::SummarizeCase(caseJson));
    SamplesDialog dialog(lib, id, 1, {}, sheets_->Files(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.Reading("mark"), QStringLiteral("A1"));
    QTest::keyClicks(dialog.Reading("R_temperature"), QStringLiteral("20"));
    QTest::keyClicks(dialog.Reading("rise_K"), QStringLiteral("60"));
    // The primary's resistance typed into its cell of the winding table.
    QTableWidget* w = dialog.Windings();
    int p1 = -1;
    for (int r = 0; r < w->rowCount(); ++r)
      if (w->item(r, 0)->text() == QStringLiteral("P1")) p1 = r;
    QVERIFY(p1 >= 0);
    w->setCurrentCell(p1, 1);
    QTest::keyClick(w, Qt::Key_F2);  // the cell's editor, as the keyboard opens it
    auto* editor = w->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("331.43"));
    QCOMPARE(editor->text(), QStringLiteral("331.43"));
    w->setCurrentCell(p1, 2);  // moving on commits the cell, as Tab or a click elsewhere does
    QCOMPARE(w->item(p1, 1)->text(), QStringLiteral("331.43"));
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("saveSample")), Qt::LeftButton);

    const std::vector<library::Sample> kept = library::SamplesOf(lib, id);
    QCOMPARE(kept.size(), std::size_t{1});
    QCOMPARE(kept[0].mark, std::string("A1"));
    // Shown beside its prediction: 331.43 Ω against 301.3 Ω, a ratio of 1.1.
    QTableWidget* c = dialog.Comparison();
    QVERIFY(c->rowCount() >= 2);
    QCOMPARE(c->item(0, 3)->text(), QStringLiteral("1.100"));
    QVERIFY(c->isVisible());  // the saved sample is shown beside its prediction

    ShowPage(dialog, QStringLiteral("校准"));

    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("computeCalibration")), Qt::LeftButton);
    QCOMPARE(dialog.Factors()->item(0, 1)->text(), QStringLiteral("1.100"));
    QCOMPARE(dialog.Factors()->item(0, 2)->text(), QStringLiteral("1"));
    Type(dialog.CalibrationName(), QStringLiteral("EI-41 首批"));
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("keepCalibration")), Qt::LeftButton);
    QCOMPARE(library::CalibrationNames(lib), std::vector<std::string>{"EI-41 首批"});
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("calibrationOn")), Qt::LeftButton);
    QVERIFY(dialog.Chosen() && dialog.Chosen()->on);
    QVERIFY(std::abs(dialog.Chosen()->resistance - 1.1) < 1e-3);

    // Switched on in the check: it says so, judges a hotter rise, and the sheet is the same.
    Click(&D(), "cmdcaculate");
    const QString before = DText(DF::txtT3);
    const std::vector<CheckItem> plain = sheets_->Check().Items();
    DesignLimits limits = sheets_->Check().Limits();
    limits.calibration = *dialog.Chosen();
    sheets_->Check().SetLimits(limits);
    // The panel says which calibration judges, by the name it is kept under.
    QVERIFY2(sheets_->Check().CalibratedLabel()->text().startsWith(QStringLiteral("已按样品校准：EI-41 首批（电阻 ×1.1")),
             qPrintable(sheets_->Check().CalibratedLabel()->text()));
    Click(&D(), "cmdcaculate");
    QCOMPARE(DText(DF::txtT3), before);
    const std::vector<CheckItem> calibrated = sheets_->Check().Items();
    auto rise = [](const std::vector<CheckItem>& items) {
      for (const CheckItem& i : items)
        if (i.id == CheckId::T3) return std::stod(i.value);
      return 0.0;
    };
    QVERIFY(rise(calibrated) > rise(plain));
    // The comparison's 校核 column judges with it too, and says so.
    QString compareNote;
    WhenModal<QDialog>([&](QDialog* d) {
      if (auto* note = d->findChild<QLabel*>(QStringLiteral("compareNote"))) compareNote = note->text();
      d->reject();
    });
    D().findChild<QAction*>(QStringLiteral("actionCompare"))->trigger();
    QVERIFY2(compareNote.contains(QStringLiteral("已按样品校准：EI-41 首批（电阻 ×1.1")), qPrintable(compareNote));
    // Kept between sessions, and switched off again.
    QVERIFY(CheckPanel::StoredLimits().calibration.on);
    QCOMPARE(CheckPanel::StoredLimits().calibration.name, std::string("EI-41 首批"));
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("calibrationOff")), Qt::LeftButton);
    limits.calibration = *dialog.Chosen();
    sheets_->Check().SetLimits(limits);
    QVERIFY(!CheckPanel::StoredLimits().calibration.on);
    QVERIFY(sheets_->Check().CalibratedLabel()->isHidden());
  }

  // A bench's CSV imported through the button keeps the rows ei-library add-samples keeps from
  // the same file, lists them as the library holds them, and names the row it refused as the
  // command does; a file too large to read is refused whole with the reason, and nothing kept.
  void aBenchCsvImportsAsTheLibraryCommandImportsIt() {
    const library::DesignId id = LibraryWithDefault(QStringLiteral("dialog.eilib"));
    QCOMPARE(LibraryWithDefault(QStringLiteral("command.eilib")), id);
    const QString csv = dir_.filePath(QStringLiteral("bench.csv"));
    {
      const QByteArray d = QByteArray::number(static_cast<qlonglong>(id));
      QFile f(csv);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("design,revision,date,mark,note,R_temperature,R_P1,U20_S1,rise_K\n" +
              d + ",1,2026-12-01,B1,\"首件, 立式\",24,318,11.0,52\n" +
              d + ",1,2026-12-01,B2,,24,abc,11.0,52\n" +  // line 3: a resistance that is no number
              d + ",1,2026-12-02,B3,,22,314.5,,50.5\n");   // a blank cell: not measured
    }
    const LibraryRun command = AddSamplesWithTheLibraryCommand(dir_.filePath(QStringLiteral("command.eilib")), csv);
    QCOMPARE(command.status, 1);  // a row refused
    QCOMPARE(command.out, QStringLiteral("{\"added\":2}"));
    QCOMPARE(command.errors.size(), 1);
    QVERIFY2(command.errors[0].startsWith(QStringLiteral("未导入 第 3 行：")), qPrintable(command.errors[0]));

    library::Library lib(dir_.filePath(QStringLiteral("dialog.eilib")).toStdString());
    SamplesDialog dialog(lib, id, 1, {}, sheets_->Files(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(ImportThroughTheButton(dialog, csv), QStringLiteral("导入了 2 个样品。\n") + command.errors[0]);

    const library::Library byCommand(dir_.filePath(QStringLiteral("command.eilib")).toStdString());
    const std::vector<library::Sample> theirs = library::SamplesOf(byCommand, id);
    const std::vector<library::Sample> mine = library::SamplesOf(lib, id);
    QCOMPARE(theirs.size(), std::size_t{2});
    QCOMPARE(mine.size(), theirs.size());
    QTableWidget* shown = dialog.Samples();
    QCOMPARE(shown->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
      const library::Sample& s = theirs[static_cast<std::size_t>(row)];
      QCOMPARE(shown->item(row, 0)->text(), QString::number(s.revision));
      QCOMPARE(shown->item(row, 1)->text(), QString::fromStdString(s.date));
      QCOMPARE(shown->item(row, 2)->text(), QString::fromStdString(s.mark));
      QCOMPARE(shown->item(row, 3)->text(), QString::fromStdString(s.note));
      QVERIFY2(nlohmann::json::parse(mine[static_cast<std::size_t>(row)].measuredJson) ==
                   nlohmann::json::parse(s.measuredJson),
               s.measuredJson.c_str());
    }
    QCOMPARE(shown->item(0, 3)->text(), QStringLiteral("首件, 立式"));
    QCOMPARE(shown->item(1, 2)->text(), QStringLiteral("B3"));

    // One byte over the largest input: refused before it is read, by both.
    const QString huge = dir_.filePath(QStringLiteral("huge.csv"));
    {
      QFile f(huge);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QVERIFY(f.resize(static_cast<qint64>(io::kMostInputBytes) + 1));
    }
    const LibraryRun refused = AddSamplesWithTheLibraryCommand(dir_.filePath(QStringLiteral("command.eilib")), huge);
    QCOMPARE(refused.status, 2);
    QCOMPARE(refused.errors.size(), 1);
    QVERIFY2(refused.errors[0].contains(QStringLiteral("文件太大")), qPrintable(refused.errors[0]));
    QCOMPARE(ImportThroughTheButton(dialog, huge), refused.errors[0]);
    QCOMPARE(library::SamplesOf(lib, id).size(), std::size_t{2});
    QCOMPARE(shown->rowCount(), 2);
  }

  void aReadingThatIsNoNumberKeepsNothing() {
    library::Library lib(dir_.filePath(QStringLiteral("designs.eilib")).toStdString());
    const std::string caseJson = io::DesignFileJson(Workbook{});
    const library::DesignId id = lib.Add("默认", caseJson, library::SummarizeCase(caseJson));
    SamplesDialog dialog(lib, id, 1, {}, sheets_->Files(), nullptr);
    QTest::keyClicks(dialog.Reading("I0_mA"), QStringLiteral("4l"));
    QString said;
    WhenModal<QMessageBox>([&said](QMessageBox* box) {
      said = box->text();
      box->accept();
    });
    QVERIFY(!dialog.SaveSample());
    QVERIFY2(said.contains(QStringLiteral("空载电流 (mA) 不是数字")), qPrintable(said));
    QVERIFY(library::SamplesOf(lib, id).empty());
  }
};

QTEST_MAIN(SamplesUiTest)
#include "samples_test.moc"
