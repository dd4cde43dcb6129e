// Rectifier loads in the desktop program: the 负载 button beside a secondary's row, its
// dialog, the solved voltage and current that 计算 writes into the row, and the design file
// that keeps the loads.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <nlohmann/json.hpp>

#include "run/case_run.h"
#include "ui/app_setup.h"
#include "ui/check_panel.h"
#include "ui/load_dialog.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

namespace {

loads::Load Adapter() {
  return {loads::Rectifier::Bridge, loads::Filter::Capacitor, 12, 1, 2200, 0, 0.8, 1.0};
}

}  // namespace

class LoadsTest : public QObject, SheetsUnderTest {
  Q_OBJECT

  QString answer_;
  QString Path(const char* name) { return dir_.filePath(QString::fromUtf8(name)); }

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
  }

  void init() {
    auto ask = [this](QWidget*, const QString&, const QString&, const QString&) { return answer_; };
    StartSheets(FileDialogs{ask, ask});
    QVERIFY(QTest::qWaitForWindowActive(&D()));
    Type(DField(DF::TxtEI), QStringLiteral("57"));
    Type(DField(DF::txtH), QStringLiteral("30"));
  }

  void cleanup() { sheets_.reset(); }

  // 计算 writes the solved AC voltage and RMS current into S1's row: the very texts ei-calc
  // writes for the same sheet and load, and the button's tip shows what was solved.
  void calculateWritesWhatEiCalcWrites() {
    loads::Loads l;
    l[0] = Adapter();
    D().SetLoads(l);
    Click(&D(), "cmdcaculate");
    const nlohmann::json engine = nlohmann::json::parse(run::RunCaseJson(
        R"({"design": {"TxtEI": "57", "txtH": "30"}, "loads": {"S1": {"rectifier": "bridge", "filter": "capacitor",
            "Vdc": 12, "Idc": 1, "C_uF": 2200, "L_mH": 0, "diode_V": 0.8, "ripple_max_V": 1.0}}})",
        "d"));
    QCOMPARE(DText(DF::cboU2), QString::fromStdString(engine["design"]["cboU2"]));
    QCOMPARE(DText(DF::cboI2), QString::fromStdString(engine["design"]["cboI2"]));
    QCOMPARE(DText(DF::TextN2), QString::fromStdString(engine["design"]["TextN2"]));
    QCOMPARE(D().SolvedLoads().rows.size(), std::size_t{1});
    QVERIFY(D().LoadButton(1)->toolTip().contains(QStringLiteral("上次计算")));
    QCOMPARE(D().LoadButton(1)->text(), QStringLiteral("12V"));
    // The check panel lists the load's ripple as ei-calc does: 2200 µF leave more than 1 V.
    bool ripple = false;
    for (const CheckItem& i : sheets_->Check().Items())
      if (i.id == CheckId::ripple_S1) ripple = i.verdict == Verdict::Fail;
    QVERIFY(ripple);
  }

  // A load that cannot be solved is named in the dialog, which will not take it; 取消
  // changes nothing. A usable load is taken, and the sheets then count as changed.
  void dialogRefusesALoadThatCannotBeSolved() {
    answer_ = Path("plain.json");
    QVERIFY(sheets_->Document().SaveAs(&D()));
    bool refused = false;
    WhenModal<LoadDialog>([&](LoadDialog* d) {
      d->findChild<QDoubleSpinBox*>(QStringLiteral("Vdc"))->setValue(0);
      auto* problem = d->findChild<QLabel*>(QStringLiteral("problem"));
      auto* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      refused = !ok->isEnabled() && problem->text().contains(QStringLiteral("直流电压"));
      d->reject();
    });
    QTest::mouseClick(D().LoadButton(2), Qt::LeftButton);
    QVERIFY(refused);
    QVERIFY(!D().Loads()[1]);
    QVERIFY(!sheets_->Document().Modified());
    WhenModal<LoadDialog>([](LoadDialog* d) {
      d->findChild<QComboBox*>(QStringLiteral("filter"))->setCurrentIndex(1);  // 电感滤波
      d->findChild<QDoubleSpinBox*>(QStringLiteral("L_mH"))->setValue(200);
      d->findChild<QDoubleSpinBox*>(QStringLiteral("Vdc"))->setValue(15);
      d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(D().LoadButton(2), Qt::LeftButton);
    QVERIFY(D().Loads()[1]);
    QCOMPARE(D().Loads()[1]->filter, loads::Filter::Choke);
    QCOMPARE(D().Loads()[1]->L_mH, 200.0);
    QCOMPARE(D().Loads()[1]->Vdc, 15.0);
    QCOMPARE(D().LoadButton(2)->text(), QStringLiteral("15V"));
    QVERIFY(sheets_->Document().Modified());
  }

  // A refused solving (a half wave that would magnetise the core) leaves the sheet as typed.
  void refusedSolvingLeavesTheSheet() {
    loads::Loads l;
    l[0] = Adapter();
    l[0]->rectifier = loads::Rectifier::HalfWave;
    l[0]->Idc = 1.5;
    l[0]->C_uF = 4700;
    D().SetLoads(l);
    DesignSheet before;
    D().ReadInto(before);
    WhenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    Click(&D(), "cmdcaculate");
    DesignSheet after;
    D().ReadInto(after);
    QVERIFY(after.texts == before.texts);
    QVERIFY(D().SolvedLoads().refusal.has_value());
  }

  // The design file keeps the loads: 新建 clears them, opening the file brings them back.
  void designFileKeepsTheLoads() {
    loads::Loads l;
    l[2] = Adapter();
    D().SetLoads(l);
    answer_ = Path("loaded.json");
    QVERIFY(sheets_->Document().SaveAs(&D()));
    QVERIFY(!sheets_->Document().Modified());
    QVERIFY(sheets_->Document().NewSheet(&D()));
    QVERIFY(!D().Loads()[2]);
    QVERIFY(sheets_->Document().OpenFile(&D(), answer_));
    QVERIFY(D().Loads()[2]);
    QVERIFY(*D().Loads()[2] == Adapter());
    QVERIFY(!sheets_->Document().Modified());
  }
};

QTEST_MAIN(LoadsTest)
#include "loads_test.moc"
