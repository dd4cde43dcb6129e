// Built samples in the desktop program: a sample's readings typed into the form and kept
// with the library design's revision, its prediction beside its measurement, the family's
// calibration computed, kept by name and switched on, after which the design check judges
// by it and says so while the sheet's fields stay as calculated.
#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <nlohmann/json.hpp>

#include "io/case_io.h"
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

 private slots:
  void initTestCase() { SetupApplication(*qApp); }

  void init() { StartSheets(); }
  void cleanup() { sheets_.reset(); }

  void aSampleTypedInDrivesTheCheck() {
    library::Library lib(dir_.filePath(QStringLiteral("designs.eilib")).toStdString());
    const std::string caseJson = io::DesignFileJson(Workbook{});
    const library::DesignId id = lib.Add("默认", caseJson, library::SummarizeCase(caseJson));
    SamplesDialog dialog(lib, id, 1, {}, nullptr);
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

  void aReadingThatIsNoNumberKeepsNothing() {
    library::Library lib(dir_.filePath(QStringLiteral("designs.eilib")).toStdString());
    const std::string caseJson = io::DesignFileJson(Workbook{});
    const library::DesignId id = lib.Add("默认", caseJson, library::SummarizeCase(caseJson));
    SamplesDialog dialog(lib, id, 1, {}, nullptr);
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
