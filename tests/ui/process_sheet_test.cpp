// The winding process sheet in the desktop program: 文件 → 导出绕线工艺单 PDF… and CSV…, and
// 工具 → 绕线工艺设置…. Every figure is held against the engine's plan of the same sheet.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <numeric>

#include "design/run_design.h"
#include "design/scripted_host.h"
#include "process/winding_plan.h"
#include "ui/app_setup.h"
#include "ui/check_panel.h"
#include "ui/process_settings_dialog.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

namespace {

// The engine's plan of `sheet`, pressed once on a copy.
process::WindingPlan EnginePlan(DesignSheet sheet, const process::ProcessSettings& settings = {}) {
  DesignShared shared;
  ScriptedHost host({}, "d");
  const RunResult r = RunDesign(sheet, shared, host);
  if (!r.wound) return {};
  return process::PlanWindings(sheet, *r.wound, settings);
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ProcessSheetTest : public QObject, SheetsUnderTest {
  Q_OBJECT

  QString answer_;
  int asked_ = 0;
  QString warned_;  // the text of the last build warning answered

  // An export of a design whose layers do not come out in its bobbin warns first, with the
  // engine's warning, and goes on when the engineer has read it.
  void AnswerBuildWarning(const process::WindingPlan& plan) {
    warned_.clear();
    if (!process::BuildWarning(plan)) return;
    WhenModal<QMessageBox>([this](QMessageBox* box) {
      warned_ = box->text();
      box->accept();
    });
  }
  void ExpectWarned(const process::WindingPlan& plan) {
    const std::optional<std::string> want = process::BuildWarning(plan);
    if (want) QVERIFY2(warned_.startsWith(QString::fromStdString(*want)), qPrintable(warned_));
  }
  QString Path(const char* name) { return dir_.filePath(QString::fromUtf8(name)); }

  void Trigger(const char* action) {
    auto* a = D().findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a, action);
    a->trigger();
  }

  DesignSheet Typed() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    Type(DField(DF::txtU23), QStringLiteral("110"));
    DesignSheet typed;
    D().ReadInto(typed);
    return typed;
  }

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
  }

  void init() {
    FreshSettings();
    pdf_ = std::make_shared<PdfChoice>();
    asked_ = 0;
    auto ask = [this](QWidget*, const QString&, const QString&, const QString&) {
      ++asked_;
      return answer_;
    };
    sheets_ = std::make_unique<Sheets>(NoPrinter(pdf_), FileDialogs{ask, ask});
    sheets_->Start();
    QVERIFY(QTest::qWaitForWindowActive(&D()));
  }

  void cleanup() { sheets_.reset(); }

  // The PDF holds every winding of the engine's plan with its turns and layers; the sheet
  // itself is not changed by the export.
  void pdfHoldsEveryWindingsTurnsAndLayers() {
    const DesignSheet typed = Typed();
    const process::WindingPlan want = EnginePlan(typed);
    QCOMPARE(want.windings.size(), std::size_t{3});
    answer_ = Path("工艺单");  // no suffix: ".pdf" is added
    AnswerBuildWarning(want);
    Trigger("actionProcessPdf");
    ExpectWarned(want);
    QCOMPARE(asked_, 1);
    const QString path = Path("工艺单.pdf");
    QVERIFY(Contents(path).startsWith("%PDF-"));
    DesignSheet after;
    D().ReadInto(after);
    QVERIFY(after == typed);
#ifdef EI_PDFTOTEXT
    const QString text = PdfText(path).simplified();
    QVERIFY(text.contains(QStringLiteral("绕线工艺单")));
    if (const std::optional<std::string> warning = process::BuildWarning(want))
      QVERIFY2(text.contains(QString::fromStdString(*warning).left(20)), qPrintable(text));
    for (const process::PlannedWinding& w : want.windings) {
      const QString legend = QStringLiteral("%1 %2 匝，%3 层")
                                 .arg(QString::fromStdString(w.name))
                                 .arg(w.turns)
                                 .arg(w.layers.size());
      QVERIFY2(text.contains(legend), qPrintable(legend));
    }
#endif
  }

  // One CSV row per layer of the engine's plan, after a byte-order mark and the heading.
  void csvHasOneRowPerLayer() {
    const process::WindingPlan want = EnginePlan(Typed());
    answer_ = Path("layers.csv");
    AnswerBuildWarning(want);
    Trigger("actionProcessCsv");
    ExpectWarned(want);
    const QByteArray csv = Contents(answer_);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> rows = csv.mid(3).split('\n');
    std::size_t layers = 0;
    for (const process::PlannedWinding& w : want.windings) layers += w.layers.size();
    QCOMPARE(static_cast<std::size_t>(rows.size()), 1 + layers + 1);  // heading, layers, "" after the last break
    const QList<QByteArray> first = rows[1].split(',');
    QCOMPARE(first[0], QByteArray("2-3"));
    QCOMPARE(first[2].toInt(), want.windings[0].layers[0]);
  }

  // A sheet whose run is refused, or does not fit, exports nothing and says why.
  void noExportWithoutADesignThatFits() {
    const struct {
      const char* field;
      const char* text;
      const char* why;
      const char* restore;
    } cases[] = {{"cboU1", "abc", "计算未进行", "220"}, {"cboI2", "1.4", "设计绕不下", "1"}};
    for (const auto& c : cases) {
      Type(DField(DF::TxtEI), QStringLiteral("41"));
      Type(DField(DF::txtH), QStringLiteral("20"));
      D().Option(Opt::Opt6)->click();
      Type(DField(*FindDesignField(c.field)), QString::fromUtf8(c.text));
      for (const char* action : {"actionProcessPdf", "actionProcessCsv"}) {
        QString message;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
          message = box->text();
          box->accept();
        });
        answer_ = Path("none.out");
        Trigger(action);
        QVERIFY2(message.startsWith(QStringLiteral("绕线工艺单未生成：")), qPrintable(message));
        QVERIFY2(message.contains(QString::fromUtf8(c.why)), qPrintable(message));
        QCOMPARE(asked_, 0);
        QVERIFY(!QFile::exists(answer_));
      }
      Type(DField(*FindDesignField(c.field)), QString::fromUtf8(c.restore));
    }
  }

  // The settings dialog keeps what the engineer sets; the exports and the design check's
  // build item then use it.
  void settingsAreKeptAndUsed() {
    const DesignSheet typed = Typed();
    Trigger("actionCalculate");
    auto build = [this] {
      for (const CheckItem& i : sheets_->Check().Items())
        if (std::string(CheckName(i.id)) == "build") return i;
      return CheckItem{};
    };
    QCOMPARE(build().value, process::CheckBuild(EnginePlan(typed)).value);
    WhenModal<QDialog>([](QDialog* d) {
      d->findChild<QDoubleSpinBox*>(QStringLiteral("margin"))->setValue(1.5);
      d->findChild<QSpinBox*>(QStringLiteral("interlayerWraps"))->setValue(0);
      d->findChild<QDoubleSpinBox*>(QStringLiteral("hipotReinforced"))->setValue(3000);
      d->findChild<QDoubleSpinBox*>(QStringLiteral("roomTemperature"))->setValue(24);
      d->findChild<QComboBox*>(QStringLiteral("insulation"))->setCurrentIndex(1);
      d->accept();
    });
    Trigger("actionProcessSettings");
    const process::ProcessSettings kept = StoredProcessSettings();
    QCOMPARE(kept.margin, 1.5);
    QCOMPARE(kept.interlayer.wraps, 0);
    QCOMPARE(kept.dielectric[1].hipotVolts, 3000.0);
    QCOMPARE(kept.dielectric[0].hipotVolts, 0.0);  // untouched: not set
    QCOMPARE(kept.roomTemperature, 24.0);
    QVERIFY(kept.insulation == process::InsulationKind::Reinforced);
    QCOMPARE(kept.interwinding.wraps, 3);  // untouched: the default
    const CheckItem now = process::CheckBuild(EnginePlan(typed, kept));
    QVERIFY(now.value != process::CheckBuild(EnginePlan(typed)).value);
    QCOMPARE(build().value, now.value);
    QCOMPARE(build().verdict, now.verdict);
    const process::WindingPlan want = EnginePlan(Typed(), kept);
    answer_ = Path("wide.csv");
    AnswerBuildWarning(want);
    Trigger("actionProcessCsv");
    const QList<QByteArray> first = Contents(answer_).mid(3).split('\n')[1].split(',');
    QCOMPARE(first[4].toInt(), want.windings[0].turnsPerLayer);
    QVERIFY(want.windings[0].turnsPerLayer < EnginePlan(Typed()).windings[0].turnsPerLayer);
  }
};

QTEST_MAIN(ProcessSheetTest)
#include "process_sheet_test.moc"
