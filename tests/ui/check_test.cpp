// 设计校核 in the desktop program: the panel that follows "计算", its limits (settings and design
// file), the comparison's 校核 column and filter, and the check page of the report export. Every
// cell is held against what the engine computes for the same sheet.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "check/run_checks.h"
#include "compare/core_compare.h"
#include "design/design_check.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "io/case_io.h"
#include "io/long_date.h"
#include "run/case_run.h"
#include "ui/advise_dialog.h"
#include "ui/app_setup.h"
#include "ui/check_panel.h"
#include "ui/compare_dialog.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

namespace {

// The engine's check of `sheet` pressed once on a copy, as ei-calc would give it.
std::vector<CheckItem> EngineCheck(DesignSheet sheet, const DesignLimits& limits = {}) {
  DesignShared shared;
  ScriptedHost host({}, "d");
  const RunResult r = RunDesign(sheet, shared, host);
  if (r.outcome == Outcome::Refused) return {};
  return check::RunItems(r, limits, {});
}

// What the engineer reads for each item, written out here rather than taken from the
// program's table, so that a caption changed by mistake shows.
QString ExpectedCaption(CheckId id) {
  static const std::map<std::string, const char*> captions = {
      {"K1", "初级槽满率 K1"},
      {"K2", "次级槽满率 K2"},
      {"T3", "温升 T3 (K)"},
      {"J1", "电流密度 J1 初级 (A/mm²)"},
      {"J12", "电流密度 J12 初级 1-2 段 (A/mm²)"},
      {"J23", "电流密度 J23 初级 2-3 段 (A/mm²)"},
      {"J2", "电流密度 J2 次级 S1 (A/mm²)"},
      {"J3", "电流密度 J3 次级 S2 (A/mm²)"},
      {"J4", "电流密度 J4 次级 S3 (A/mm²)"},
      {"J5", "电流密度 J5 次级 S4 (A/mm²)"},
      {"J6", "电流密度 J6 次级 S5 (A/mm²)"},
      {"J7", "电流密度 J7 次级 S6 (A/mm²)"},
      {"J8", "电流密度 J8 次级 S7 (A/mm²)"},
      {"efficiency", "效率 (%)"},
      {"I0", "空载电流 I0 (mA)"},
      {"regulation", "电压调整率 (%) 实际/假设"},
      {"build", "绕组叠厚 (mm) 按层/绕线深度"},
      {"B_max", "最高电网电压时磁密 (T)"},
      {"I0_max", "最高电网电压时空载电流 (mA)"},
      {"T3_max", "最高电网电压时温升 (K)"},
      {"U2_min", "最低电网电压时 S1 负载电压 (V)"},
      {"U3_min", "最低电网电压时 S2 负载电压 (V)"},
      {"U4_min", "最低电网电压时 S3 负载电压 (V)"},
      {"U5_min", "最低电网电压时 S4 负载电压 (V)"},
      {"U6_min", "最低电网电压时 S5 负载电压 (V)"},
      {"U7_min", "最低电网电压时 S6 负载电压 (V)"},
      {"U8_min", "最低电网电压时 S7 负载电压 (V)"},
  };
  const auto it = captions.find(CheckName(id));
  return it == captions.end() ? QString() : QString::fromUtf8(it->second);
}

}  // namespace

class CheckTest : public QObject, SheetsUnderTest {
  Q_OBJECT

  CheckPanel& Panel() { return sheets_->Check(); }

  // The panel's rows as item, value, limit, verdict.
  void ExpectPanelShows(const std::vector<CheckItem>& want) {
    QTableWidget* t = Panel().Table();
    QCOMPARE(t->rowCount(), static_cast<int>(want.size()));
    for (int r = 0; r < t->rowCount(); ++r) {
      const CheckItem& i = want[static_cast<std::size_t>(r)];
      QCOMPARE(t->item(r, CheckPanel::kItem)->text(), ExpectedCaption(i.id));
      QCOMPARE(t->item(r, CheckPanel::kValue)->text(), QString::fromStdString(i.value));
      QCOMPARE(t->item(r, CheckPanel::kLimit)->text(), QString::fromStdString(i.limit));
      QCOMPARE(t->item(r, CheckPanel::kVerdict)->text(), QString::fromUtf8(VerdictText(i.verdict)));
    }
  }

  void Calculate() {
    auto* a = D().findChild<QAction*>(QStringLiteral("actionCalculate"));
    QVERIFY(a);
    a->trigger();
  }

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
  }

  void init() {
    StartSheets();
    QVERIFY(QTest::qWaitForWindowActive(&D()));
  }

  void cleanup() { sheets_.reset(); }

  // After "计算" the panel is up beside the sheet with the engine's check of that sheet, the
  // rise in plain sight; the sheet is the run's, untouched by the check.
  void panelFollowsEveryCalculation() {
    QVERIFY(!Panel().isVisible());
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    Type(DField(DF::cboU2), QStringLiteral("12"));
    DesignSheet typed;
    D().ReadInto(typed);
    Calculate();
    QVERIFY(Panel().isVisible());
    const std::vector<CheckItem> want = EngineCheck(typed);
    QVERIFY(want.size() >= 8);
    ExpectPanelShows(want);
    QVERIFY(Panel().RiseLabel()->isVisible());
    QVERIFY(Panel().RiseLabel()->text().contains(DText(DF::txtT3)));
    QCOMPARE(DText(DF::txtT3).toStdString(), want[2].value);

    // A refused press (a core too small, after 清零): no check, and why.
    D().findChild<QAction*>(QStringLiteral("actionClear"))->trigger();
    Type(DField(DF::TxtEI), QStringLiteral("35"));
    Type(DField(DF::txtH), QStringLiteral("15.5"));
    WhenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    Calculate();
    QCOMPARE(Panel().Table()->rowCount(), 0);
    QVERIFY(!Panel().RiseLabel()->isVisible());
    QVERIFY(Panel().StateLabel()->text().contains(QStringLiteral("初级绕组压降超过初级电压")));

    // The menu command brings it back when closed.
    Panel().close();
    auto* show = D().findChild<QAction*>(QStringLiteral("actionCheck"));
    QVERIFY(show);
    QCOMPARE(show->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    show->trigger();
    QVERIFY(Panel().isVisible());
  }

  // Another design on the sheet (新建, a design file) has no check until its own "计算": the
  // verdicts of the design before never stand beside it.
  void anotherDesignHasNoCheckUntilCalculated() {
    const QString path = dir_.filePath(QStringLiteral("other.json"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"design": {"TxtEI": "35", "txtH": "15.5"}})");
    f.close();
    sheets_->Document().SetDiscardQuestion([](QWidget*) { return true; });
    const struct {
      const char* what;
      std::function<bool()> replace;
    } others[] = {
        {"新建", [this] { return sheets_->Document().NewSheet(&D()); }},
        {"a design file", [this, path] { return sheets_->Document().OpenFile(&D(), path); }},
    };
    for (const auto& o : others) {
      Calculate();
      QVERIFY2(!Panel().Items().empty(), o.what);
      QVERIFY2(o.replace(), o.what);
      QVERIFY2(Panel().Items().empty(), o.what);
      QCOMPARE(Panel().Table()->rowCount(), 0);
      QVERIFY2(!Panel().RiseLabel()->isVisible(), o.what);
      QVERIFY2(Panel().StateLabel()->text().startsWith(QStringLiteral("尚未计算")), o.what);
    }
  }

  // Limits typed into the panel judge the same figures again, are kept in the settings for the
  // next session and go into the design file; a file's limits come back with it.
  void limitsJudgeAgainAndAreKept() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    DesignSheet typed;
    D().ReadInto(typed);
    Calculate();
    auto* rise = Panel().findChild<QDoubleSpinBox*>(QStringLiteral("allowedRise"));
    auto* low = Panel().findChild<QDoubleSpinBox*>(QStringLiteral("densityMin"));
    QVERIFY(rise && low);
    rise->setValue(20);
    low->setValue(4.5);
    const DesignLimits strict{20, 4.5, 6};
    ExpectPanelShows(EngineCheck(typed, strict));
    QCOMPARE(Panel().Items()[2].verdict, Verdict::Fail);
    QCOMPARE(CheckPanel::StoredLimits().allowedRise, 20.0);

    // A minimum above the maximum is not taken.
    low->setValue(9);
    QVERIFY(!Panel().findChild<QLabel*>(QStringLiteral("limitsProblem"))->text().isEmpty());
    QCOMPARE(Panel().Limits().currentDensityMin, 4.5);
    low->setValue(4.5);

    const QString path = dir_.filePath(QStringLiteral("limits.json"));
    FileDialogs& files = sheets_->Files();
    files.save = [path](QWidget*, const QString&, const QString&, const QString&) { return path; };
    files.open = files.save;
    QVERIFY(sheets_->Document().SaveAs(&D()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    QVERIFY(saved.contains("\"allowed_rise\": 20"));

    // Next session: the limits from the settings.
    sheets_ = std::make_unique<Sheets>(NoPrinter(pdf_));
    QCOMPARE(Panel().Limits().allowedRise, 20.0);
    QCOMPARE(Panel().Limits().currentDensityMin, 4.5);
    Panel().SetLimits({});
    QVERIFY(sheets_->Document().OpenFile(&D(), path));
    QCOMPARE(Panel().Limits().allowedRise, 20.0);
  }

  // The mains corners are rows of the panel, set by limits beside the others: a second
  // frequency and a lower flux limit judge again; no mains tolerance leaves them out.
  void cornersAreRowsWithTheirLimits() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    Type(DField(DF::cboF1), QStringLiteral("60"));
    DesignSheet typed;
    D().ReadInto(typed);
    Calculate();
    auto rowOf = [this](const QString& caption) {
      for (int r = 0; r < Panel().Table()->rowCount(); ++r)
        if (Panel().Table()->item(r, CheckPanel::kItem)->text() == caption) return r;
      return -1;
    };
    const QString bMax = QStringLiteral("最高电网电压时磁密 (T)");
    QVERIFY(rowOf(bMax) >= 0);
    QVERIFY(rowOf(QStringLiteral("最低电网电压时 S1 负载电压 (V)")) >= 0);
    auto* other = Panel().findChild<QDoubleSpinBox*>(QStringLiteral("otherFrequency"));
    auto* flux = Panel().findChild<QDoubleSpinBox*>(QStringLiteral("fluxMax"));
    auto* tolerance = Panel().findChild<QDoubleSpinBox*>(QStringLiteral("mainsTolerance"));
    QVERIFY(other && flux && tolerance && Panel().findChild<QDoubleSpinBox*>(QStringLiteral("noLoadCurrentMax")));
    QCOMPARE(tolerance->value(), 10.0);
    other->setValue(50);
    flux->setValue(1.7);
    DesignLimits limits;
    limits.otherFrequency = 50;
    limits.fluxMax = 1.7;
    ExpectPanelShows(EngineCheck(typed, limits));
    QCOMPARE(Panel().Table()->item(rowOf(bMax), CheckPanel::kVerdict)->text(), QStringLiteral("不通过"));
    QCOMPARE(CheckPanel::StoredLimits().otherFrequency, 50.0);
    tolerance->setValue(0);
    QCOMPARE(rowOf(bMax), -1);
    Panel().SetLimits({});
  }

  // The automatic core choice keeps its result on the sheet; when its design fails the check
  // the panel says so and offers 设计优化, which opens under the panel's limits. A core the
  // engineer typed gets no such offer.
  void automaticChoiceThatFailsOffersTheAdviser() {
    DesignLimits limits;
    limits.allowedRise = 55;
    Panel().SetLimits(limits);
    Calculate();  // the default sheet: the core is chosen automatically, its build fails
    QVERIFY(Panel().ChoiceLabel()->isVisible());
    QVERIFY(Panel().ChoiceLabel()->text().contains(QStringLiteral("自动选择的铁心 EI-41")));
    QVERIFY(Panel().ChoiceLabel()->text().contains(QStringLiteral("绕组叠厚")));
    QVERIFY(Panel().AdviseButton()->isVisible());
    QCOMPARE(Panel().AdviseButton()->text(), QStringLiteral("设计优化…"));
    QVERIFY(!DText(DF::TxtEI).isEmpty());  // the choice stays on the sheet
    std::optional<double> rise;
    WhenModal<AdviseDialog>([&](AdviseDialog* dialog) {
      rise = dialog->Settings().limits.allowedRise;
      dialog->reject();
    });
    Panel().AdviseButton()->click();
    QCOMPARE(rise, std::optional<double>(55));

    D().findChild<QAction*>(QStringLiteral("actionClear"))->trigger();
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    Calculate();
    QCOMPARE(check::Overall(Panel().Items()), Verdict::Fail);
    QVERIFY(!Panel().ChoiceLabel()->isVisible());
    QVERIFY(!Panel().AdviseButton()->isVisible());
    Panel().SetLimits({});
  }

  // The comparison marks every row with the engine's check; 只看校核通过 leaves the rows that fit
  // and fail nothing.
  void comparisonShowsTheCheck() {
    const DesignLimits limits{45, 2, 6};
    Panel().SetLimits(limits);
    std::vector<CoreOption> engine = ei::CompareCores(sheets_->Book());
    int rows = 0, passing = 0;
    WhenModal<CompareDialog>([&](CompareDialog* dialog) {
      const auto close = qScopeGuard([dialog] { dialog->reject(); });
      QTableWidget* t = dialog->Table();
      rows = t->rowCount();
      QCOMPARE(t->horizontalHeaderItem(CompareDialog::kCheck)->text(), QStringLiteral("校核"));
      for (int r = 0; r < t->rowCount(); ++r) {
        const QString core = t->item(r, CompareDialog::kCore)->text().mid(3);
        const QString stack = t->item(r, CompareDialog::kStack)->text();
        const CoreOption* o = nullptr;
        for (const CoreOption& e : engine)
          if (QString::fromStdString(e.core) == core && QString::fromStdString(e.stack) == stack) o = &e;
        QVERIFY(o);
        const QString shown = t->item(r, CompareDialog::kCheck)->text();
        if (o->outcome == Outcome::Refused) {
          QVERIFY(shown.isEmpty());
          QCOMPARE(t->item(r, CompareDialog::kFits)->toolTip(), QString::fromStdString(o->message));
        } else {
          // The verdict is the one the design alone gets, its build included.
          std::vector<CheckItem> items;
          check::RunItems(o->figures, o->wound ? &*o->wound : nullptr, limits, {}, items);
          QCOMPARE(shown, QString::fromUtf8(VerdictText(check::Overall(items))));
        }
      }
      dialog->OnlyPassing()->setChecked(true);
      for (int r = 0; r < t->rowCount(); ++r) {
        if (t->isRowHidden(r)) continue;
        ++passing;
        QCOMPARE(t->item(r, CompareDialog::kFits)->text(), QStringLiteral("能绕下"));
        QVERIFY(t->item(r, CompareDialog::kCheck)->text() != QStringLiteral("不通过"));
        QVERIFY(std::stod(t->item(r, CompareDialog::kT3)->text().toStdString()) <= 45);
        QVERIFY(std::stod(t->item(r, CompareDialog::kK2)->text().toStdString()) < 0.85);
      }
      dialog->OnlyPassing()->setChecked(false);
      for (int r = 0; r < t->rowCount(); ++r) QVERIFY(!t->isRowHidden(r));
    });
    QVERIFY(!sheets_->Tools().CompareCores(&D()));
    QCOMPARE(rows, 66);
    QVERIFY(passing > 0 && passing < 66);
  }

  // The report export gets a page of the check.
  void reportExportHasTheCheckPage() {
    Type(DField(DF::TxtEI), QStringLiteral("48"));
    Type(DField(DF::txtH), QStringLiteral("26.5"));
    DesignSheet typed;
    D().ReadInto(typed);
    const QString path = dir_.filePath(QStringLiteral("report.pdf"));
    sheets_->Files().save = [path](QWidget*, const QString&, const QString&, const QString&) { return path; };
    QVERIFY(sheets_->Exports().ReportPdf(&D()));
#ifdef EI_PDFTOTEXT
    const QString text = PdfText(path);
    QVERIFY(text.contains(QStringLiteral("负载磁通密度")));
    QVERIFY(text.contains(QStringLiteral("设计校核")));
    for (const CheckItem& i : EngineCheck(typed)) {
      QVERIFY2(text.contains(ExpectedCaption(i.id)), CheckName(i.id));
      QVERIFY2(text.contains(QString::fromStdString(i.value)), CheckName(i.id));
    }
    QVERIFY(text.indexOf(QStringLiteral("设计校核")) > text.indexOf(QStringLiteral("负载磁通密度")));

    // The check page's columns line up: each row's verdict starts where the others' do, and
    // its value and limit end where the others' do.
    const std::vector<PdfWord> words = PdfWords(path);
    const std::vector<CheckItem> items = EngineCheck(typed);
    QVERIFY(!words.empty() && !items.empty());
    std::map<long, std::vector<PdfWord>> lines;  // the check page's lines by their top
    bool onCheckPage = false;
    for (const PdfWord& w : words) {
      onCheckPage = onCheckPage || w.text == QStringLiteral("设计校核");
      if (onCheckPage) lines[std::lround(w.box.top())].push_back(w);
    }
    std::vector<double> verdictLeft, numberRight;
    for (auto& [top, line] : lines) {
      std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
      const QString last = line.back().text;
      if (last != QStringLiteral("通过") && last != QStringLiteral("注意") && last != QStringLiteral("不通过")) continue;
      verdictLeft.push_back(line.back().box.left());
      for (const PdfWord& w : line)  // the values and limits: numbers and ranges
        if (QRegularExpression(QStringLiteral("^[0-9.]+(-[0-9.]+)?$")).match(w.text).hasMatch())
          numberRight.push_back(w.box.right());
    }
    QCOMPARE(verdictLeft.size(), items.size());
    for (double x : verdictLeft) QVERIFY2(std::abs(x - verdictLeft.front()) < 0.5, qPrintable(QString::number(x - verdictLeft.front())));
    // Every number ends at the right edge of the value column or of the limit column.
    std::vector<double> columns;
    for (double x : numberRight)
      if (std::none_of(columns.begin(), columns.end(), [x](double c) { return std::abs(x - c) < 0.5; })) columns.push_back(x);
    QVERIFY(numberRight.size() > items.size());
    QCOMPARE(columns.size(), std::size_t{2});

    // ei-calc --report-pdf of the same design is the same document: every word in the same place.
    Workbook book = sheets_->Book();
    book.design = typed;
    book.design.Select(Opt::opt12);  // 数据要否打印 要, as the export presses it
    const QString design = dir_.filePath(QStringLiteral("report.json"));
    {
      QFile f(design);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray::fromStdString(io::DesignFileJson(book, Panel().Limits())));
    }
    const QString cli = dir_.filePath(QStringLiteral("cli.pdf"));
    QProcess calc;
    calc.setStandardInputFile(design);
    calc.start(QStringLiteral(EI_CALC), {QStringLiteral("--date"), QString::fromStdString(io::SystemLongDate()),
                                          QStringLiteral("--report-pdf"), cli});
    QVERIFY(calc.waitForFinished(30000));
    QVERIFY2(calc.exitCode() == 0, calc.readAllStandardError().constData());
    const std::vector<PdfWord> theirs = PdfWords(cli);
    QCOMPARE(theirs.size(), words.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
      QCOMPARE(theirs[k].text, words[k].text);
      QVERIFY2((theirs[k].box.topLeft() - words[k].box.topLeft()).manhattanLength() < 0.5, qPrintable(words[k].text));
      QCOMPARE(theirs[k].page, words[k].page);
    }
#endif
  }
};

QTEST_MAIN(CheckTest)
#include "check_test.moc"
