// "工具 → 设计优化…": the search in a worker thread, cancelling, the table and the chart against
// what the engine's adviser finds for the same sheet, and a candidate taken into the sheets.
#include <QAction>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSignalSpy>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "advise/advise.h"
#include "cost/cost_sheet.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "run/advise_json.h"
#include "run/case_run.h"
#include "io/case_io.h"
#include "model/text_form.h"
#include "ui/advise_dialog.h"
#include "ui/check_panel.h"
#include "ui/app_setup.h"
#include "ui/cost_window.h"
#include "ui/kept_advise_settings.h"
#include "ui/process_settings_dialog.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;
using namespace Qt::StringLiterals;

class AdviseTest : public QObject, SheetsUnderTest {
  Q_OBJECT

  // The sheet of the tests: 24 V at 1.5 A with priced wire; in the dialog the steel grade and
  // the secondaries' metal stay as on the sheet, so that a search takes a moment only.
  void FillSheet() {
    Type(DField(DF::cboU2), QStringLiteral("24"));
    Type(DField(DF::cboI2), QStringLiteral("1.5"));
    CostWindow& cost = sheets_->Cost();
    Type(cost.Cell(CF::txtX1).widget, QStringLiteral("60"));
    Type(cost.Cell(CF::txtX2).widget, QStringLiteral("60"));
    sheets_->ShowDesign();
  }

  static void NarrowSpace(AdviseDialog* d) {
    d->findChild<QCheckBox*>(QStringLiteral("free_grade"))->setChecked(false);
    d->findChild<QCheckBox*>(QStringLiteral("free_secondary_metal"))->setChecked(false);
  }

  // Whether every input of the settings (free variables, grid, limits, objective, prices)
  // takes changes; false when none does.
  static std::optional<bool> InputsEnabled(AdviseDialog* d) {
    QList<QWidget*> inputs;
    for (QWidget* w : d->findChildren<QWidget*>())
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
          qobject_cast<QLineEdit*>(w))
        inputs << w;
    const auto on = std::count_if(inputs.begin(), inputs.end(), [](QWidget* w) { return w->isEnabled(); });
    if (inputs.size() < 20) return std::nullopt;  // not the dialog's inputs
    if (on == 0) return false;
    if (on == inputs.size()) return true;
    return std::nullopt;
  }

  // Starts the search and waits for its end, the window going on meanwhile; the settings
  // cannot be changed while it runs.
  static void RunSearch(AdviseDialog* d) {
    QSignalSpy ended(d, &AdviseDialog::finished);
    QCOMPARE(InputsEnabled(d), std::optional<bool>(true));
    QVERIFY(d->Start());
    QVERIFY(d->Running());  // Start returned while the search runs
    QVERIFY(!d->StartButton()->isEnabled());
    QVERIFY(d->CancelButton()->isEnabled());
    QCOMPARE(InputsEnabled(d), std::optional<bool>(false));
    QVERIFY(ended.wait(30000));
    QVERIFY(!d->Running());
    QCOMPARE(InputsEnabled(d), std::optional<bool>(true));
  }

  // Whether the rows go by core size and then stack, both rising; false where they do not, or
  // where the rows hold one size only and so show nothing of the order.
  static bool SortedByCore(QTableWidget* t, int coreColumn, int stackColumn) {
    std::set<double> sizes;
    for (int row = 0; row < t->rowCount(); ++row) {
      const auto key = [&](int k) {
        return std::pair(t->item(k, coreColumn)->text().mid(3).toDouble(), t->item(k, stackColumn)->text().toDouble());
      };
      sizes.insert(key(row).first);
      if (row > 0 && key(row) < key(row - 1)) return false;
    }
    return sizes.size() > 1;
  }

  static QScatterSeries* Series(AdviseDialog* d, const QString& name) {
    for (QAbstractSeries* s : d->Chart()->chart()->series())
      if (s->name() == name) return qobject_cast<QScatterSeries*>(s);
    return nullptr;
  }

  // The workbook as the windows show it.
  Workbook Shown() {
    Workbook b;
    D().ReadInto(b.design);
    sheets_->Cost().ReadInto(b.cost);
    return b;
  }

  // ei-calc --advise on the sheets as the windows show them, with the settings the dialog kept.
  QJsonObject CliAnswer(const DesignLimits& limits) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(run::AdviseJson(
                                       WithAdviseSettings(io::DesignFileJson(Shown(), limits), limits))))
        .object();
  }

  // The warnings ei-calc gives, one a line, as the dialog shows them above its results.
  static QString WarningLines(const QJsonObject& answer) {
    QStringList lines;
    for (const QJsonValue w : answer[u"warnings"].toArray()) lines << w[u"text"].toString();
    return lines.join(QLatin1Char('\n'));
  }

  static QString ShownWarnings(AdviseDialog* d) {
    auto* w = d->findChild<QLabel*>(QStringLiteral("adviseWarnings"));
    return w->isVisible() ? w->text() : QString();
  }

  // The price tab in front and a price typed into its field with the keys, as the engineer does.
  static void TypePrice(AdviseDialog* d, const QString& field, const QString& text) {
    d->findChild<QTabWidget*>(QStringLiteral("adviseSetup"))->setCurrentIndex(1);
    auto* edit = d->findChild<QLineEdit*>(field);
    QVERIFY(edit && edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }

  static QString DateShown(AdviseDialog* d, const QString& key) {
    return d->findChild<QLabel*>(QStringLiteral("date_") + key)->text();
  }

  // The tip shown when the mouse rests on `w`, "" when none is. A tip hidden goes a moment
  // later: the one before is gone first.
  static QString TipShown(QWidget* w) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(the tip before stays)");
    const QPoint at = w->rect().center();
    QTest::mouseMove(w, at);
    QHelpEvent rest(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }

  // Whether `field` stands in the row of `box`, to its right: the middle of each within the
  // height of the other, and the field wholly right of the box, as the window shows them.
  static bool RightOfInItsRow(QWidget* box, QWidget* field, QWidget* window) {
    const QRect b(box->mapTo(window, QPoint(0, 0)), box->size());
    const QRect f(field->mapTo(window, QPoint(0, 0)), field->size());
    const bool sameRow = b.top() <= f.center().y() && f.center().y() <= b.bottom() && f.top() <= b.center().y() &&
                         b.center().y() <= f.bottom();
    return box->isVisible() && field->isVisible() && sameRow && f.left() > b.right();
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

  // Cancelling a running search, and closing the window afterwards, leaves both sheets as they
  // were; the dialog says so.
  void cancellingLeavesTheSheetsUntouched() {
    FillSheet();
    const Workbook before = Shown();
    bool cancelled = false;
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      QSignalSpy ended(d, &AdviseDialog::finished);
      QVERIFY(d->Start());
      d->CancelButton()->click();
      QVERIFY(ended.wait(30000));
      cancelled = d->LastResult() == nullptr &&
                  d->findChild<QLabel*>(QStringLiteral("adviseStatus"))->text().contains(QStringLiteral("已取消")) &&
                  InputsEnabled(d) == std::optional<bool>(true);
      d->reject();
    });
    auto* action = D().findChild<QAction*>(QStringLiteral("actionAdvise"));
    QVERIFY(action);
    action->trigger();
    QVERIFY(cancelled);
    const Workbook after = Shown();
    QVERIFY(after.design == before.design);
    QVERIFY(after.cost == before.cost);
    QVERIFY(sheets_->Book().design.surface.empty());
  }

  // The table holds the engine's best candidates in their order, with the engine's numbers as
  // the engine writes them; a click on a chart point selects its row, and a ring marks the
  // selected row on the chart, whose axes run from 0 on round ticks; a double click takes the
  // best into the sheets, calculates it, and the cost sheet then gives the table's price and
  // the check passes.
  void bestCandidateGoesIntoTheSheets() {
    FillSheet();
    std::uint32_t best = 0;
    advise::Result engine;
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] {
        if (d->isVisible()) d->reject();  // a failed check below must not leave the dialog open
      });
      NarrowSpace(d);
      RunSearch(d);
      const advise::Result* r = d->LastResult();
      QVERIFY(r);
      engine = advise::Advise(Shown(), d->RanSettings());
      QVERIFY(!engine.best.empty());
      QCOMPARE(r->best, engine.best);
      QTableWidget* t = d->Table();
      QVERIFY(t->rowCount() >= static_cast<int>(engine.best.size()));
      for (std::size_t k = 0; k < engine.best.size(); ++k) {
        const advise::Candidate& c = engine.Of(engine.best[k]);
        const int row = d->RowOf(engine.best[k]);
        QCOMPARE(row, static_cast<int>(k));  // sorted by rank
        const std::pair<AdviseDialog::Column, double> numbers[] = {
            {AdviseDialog::kPrice, c.price}, {AdviseDialog::kT3, c.T3},   {AdviseDialog::kLoss, c.loss},
            {AdviseDialog::kWeight, c.weight}, {AdviseDialog::kEfficiency, c.efficiency},
            {AdviseDialog::kK1, c.K1},       {AdviseDialog::kK2, c.K2}};
        for (const auto& [column, value] : numbers)
          QCOMPARE(t->item(row, column)->text().toStdString(), FormatDouble(value));
        QCOMPARE(t->item(row, AdviseDialog::kCore)->text().toStdString(),
                 "EI-" + engine.space.cores[advise::ChoiceOf(engine.space, engine.best[k]).core].ei);
      }
      // Sorting by the rise puts the coolest first.
      t->sortByColumn(AdviseDialog::kT3, Qt::AscendingOrder);
      for (int row = 1; row < t->rowCount(); ++row)
        QVERIFY(t->item(row - 1, AdviseDialog::kT3)->text().toDouble() <= t->item(row, AdviseDialog::kT3)->text().toDouble());
      // A click on the last ranked point of the chart selects that candidate's row, and the
      // chart's ring goes to it; a row selected in the table takes the ring along.
      QScatterSeries* ranked = Series(d, QStringLiteral("推荐方案"));
      QScatterSeries* mark = Series(d, QStringLiteral("选中的方案"));
      QVERIFY(ranked && mark);
      QCOMPARE(ranked->count(), static_cast<int>(engine.best.size()));
      auto pointOf = [&](std::uint32_t i) { return QList<QPointF>{QPointF(engine.Of(i).price, engine.Of(i).T3)}; };
      QCOMPARE(mark->points(), pointOf(engine.best.front()));  // the first row, selected at the start
      emit ranked->clicked(ranked->at(ranked->count() - 1));
      QCOMPARE(t->currentRow(), d->RowOf(engine.best.back()));
      QCOMPARE(mark->points(), pointOf(engine.best.back()));
      best = engine.best.front();
      QVERIFY(d->SelectCandidate(best));  // brings its row into view
      QCOMPARE(mark->points(), pointOf(best));
      // The rise from 0 up at the lowest, on round ticks, every point inside; the price on a
      // logarithmic axis round every point.
      for (QAbstractAxis* a : d->Chart()->chart()->axes(Qt::Horizontal)) {
        auto* axis = qobject_cast<QLogValueAxis*>(a);
        QVERIFY(axis && axis->min() > 0);
        for (QAbstractSeries* series : d->Chart()->chart()->series())
          for (const QPointF& p : qobject_cast<QXYSeries*>(series)->points())
            QVERIFY(p.x() >= axis->min() && p.x() <= axis->max());
      }
      for (QAbstractAxis* a : d->Chart()->chart()->axes(Qt::Vertical)) {
        auto* axis = qobject_cast<QValueAxis*>(a);
        QVERIFY(axis && axis->tickCount() >= 2);
        QVERIFY2(axis->min() >= 0, qPrintable(QString::number(axis->min())));
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        const double unit = std::pow(10.0, std::floor(std::log10(step)));
        const double lead = step / unit;
        QVERIFY2(std::abs(lead - 1) < 1e-9 || std::abs(lead - 2) < 1e-9 || std::abs(lead - 5) < 1e-9,
                 qPrintable(QStringLiteral("%1 to %2 in %3 ticks").arg(axis->min()).arg(axis->max()).arg(axis->tickCount())));
        QVERIFY(std::abs(axis->min() / step - std::round(axis->min() / step)) < 1e-9);
        for (QAbstractSeries* series : d->Chart()->chart()->series())
          for (const QPointF& p : qobject_cast<QXYSeries*>(series)->points()) {
            const double v = axis->orientation() == Qt::Horizontal ? p.x() : p.y();
            QVERIFY(v >= axis->min() && v <= axis->max());
          }
      }
      QApplication::processEvents();       // the scroll is laid out
      const QPoint at = t->visualItemRect(t->item(d->RowOf(best), AdviseDialog::kPrice)).center();
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);  // a double click's first press
      QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
      QCOMPARE(d->Chosen(), best);
    });
    auto* action = D().findChild<QAction*>(QStringLiteral("actionAdvise"));
    action->trigger();
    QVERIFY(!engine.best.empty());

    // The sheet is the candidate's, designed: the same fields as the engine's run of it.
    const advise::Choice ch = advise::ChoiceOf(engine.space, best);
    DesignSheet want = advise::SheetOf(engine.space, ch);
    DesignShared shared;
    ScriptedHost host({advise::SlotAnswer(engine.space, ch)}, "d");
    QCOMPARE(RunDesign(want, shared, host).outcome, Outcome::Fits);
    for (DF f : {DF::TxtEI, DF::txtH, DF::cboH50, DF::txtB, DF::TextN1, DF::txtd10, DF::txtd20, DF::txtT3,
                 DF::TextK1, DF::TextK2, DF::txtPm, DF::txtPc})
      QCOMPARE(DText(f) + QString::fromLatin1(Def(f).name.data(), Def(f).name.size()),
               QString::fromStdString(want[f] + std::string(Def(f).name)));
    QCOMPARE(sheets_->Book().design.selected, want.selected);
    // The cost sheet has priced it at once, at the adviser's price, with the unit prices of its
    // metal and steel; its own 计算 gives the same.
    CostWindow& cost = sheets_->Cost();
    QCOMPARE(cost.Cell(CF::txtQ5).Text().toStdString(), FormatDouble(engine.Of(best).price));
    QVERIFY(cost.Calculate().done);
    QCOMPARE(cost.Cell(CF::txtQ5).Text().toStdString(), FormatDouble(engine.Of(best).price));
    QVERIFY(DText(DF::TextK1).toDouble() < 0.9);
    QVERIFY(DText(DF::TextK2).toDouble() < 0.85);
    QVERIFY(DText(DF::txtT3).toDouble() <= 60);
  }

  // A search started with the mouse leaves the keys with the ranked table: Down goes to the
  // second candidate and Return takes it (not 开始 again). The price axis is logarithmic, so
  // that the cheap designs, the front among them, spread over the chart instead of pressing
  // against the axis beside the dearest.
  void keysAfterTheSearchTakeACandidate() {
    FillSheet();
    std::uint32_t second = 0;
    std::string secondCore;
    bool accepted = false;
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] {
        if (d->isVisible()) d->reject();
      });
      NarrowSpace(d);
      QSignalSpy ended(d, &AdviseDialog::finished);
      QTest::mouseClick(d->StartButton(), Qt::LeftButton);
      QVERIFY(ended.wait(30000));
      QTableWidget* t = d->Table();
      QVERIFY(t->rowCount() >= 2);
      QVERIFY(t->hasFocus());
      QCOMPARE(t->currentRow(), 0);
      second = t->item(1, AdviseDialog::kRank)->data(Qt::UserRole + 1).toUInt();
      secondCore = d->LastResult()->space.cores[advise::ChoiceOf(d->LastResult()->space, second).core].ei;
      QSignalSpy again(d, &AdviseDialog::finished);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QVERIFY(!d->Running() && again.isEmpty());  // no second search
      accepted = d->result() == QDialog::Accepted && d->Chosen() == second;

      // The front on the price axis: nearly half of the plot's width from its cheapest to its
      // dearest point where the prices span at least a ratio of 1.5.
      const advise::Result* r = d->LastResult();
      QChart* chart = d->Chart()->chart();
      auto* price = qobject_cast<QLogValueAxis*>(chart->axes(Qt::Horizontal).value(0));
      QVERIFY(price);
      double low = 1e300, high = 0;
      for (std::uint32_t i : r->paretoRise) {
        low = std::min(low, r->Of(i).price);
        high = std::max(high, r->Of(i).price);
      }
      // Every point drawn lies on the axis: the sample of feasible designs, the front, the best.
      std::vector<std::uint32_t> drawn = r->sample;
      drawn.insert(drawn.end(), r->paretoRise.begin(), r->paretoRise.end());
      drawn.insert(drawn.end(), r->best.begin(), r->best.end());
      for (std::uint32_t i : drawn)
        if (const advise::Candidate& c = r->Of(i); c.Feasible()) QVERIFY2(c.price >= price->min() && c.price <= price->max(), qPrintable(QStringLiteral("%1 on %2 to %3").arg(c.price).arg(price->min()).arg(price->max())));
      const double spread = std::log(high / low) / std::log(price->max() / price->min());
      if (high >= 1.5 * low) QVERIFY2(spread >= 0.45, qPrintable(QStringLiteral("%1 to %2 on %3 to %4").arg(low).arg(high).arg(price->min()).arg(price->max())));
      QVERIFY(d->Chart()->rubberBand().testFlag(QChartView::RectangleRubberBand));
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
    QVERIFY(accepted);
    QCOMPARE(DText(DF::TxtEI).toStdString(), secondCore);
  }

  // With the layer build made hard the search judges the windings under the workshop's winding
  // settings, as the check panel does, and gives the engine's answer for them; the choice is kept.
  void hardBuildJudgesUnderTheWorkshopSettings() {
    FillSheet();
    process::ProcessSettings workshop;
    workshop.interlayerRule.every = 2;
    StoreProcessSettings(workshop);
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] {
        if (d->isVisible()) d->reject();
      });
      d->findChild<QCheckBox*>(QStringLiteral("hard_build"))->setChecked(true);
      NarrowSpace(d);
      RunSearch(d);
      QVERIFY(d->LastResult());
      const advise::Settings ran = d->RanSettings();
      QVERIFY(ran.hard.build);
      QCOMPARE(ran.process.interlayerRule.every, 2);
      const advise::Result engine = advise::Advise(Shown(), ran);
      QCOMPARE(d->LastResult()->best, engine.best);
      advise::Settings loose = ran;
      loose.hard.build = false;
      const advise::Result without = advise::Advise(Shown(), loose);
      auto feasible = [](const advise::Result& r) { return r.feasible; };
      QVERIFY(feasible(engine) > 0);
      QVERIFY(feasible(engine) < feasible(without));
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
    QVERIFY(KeptAdviseSettings({}).hard.build);
  }

  // A first search, nothing kept, holds the layer build with the other checks the engine holds
  // by default, as the boxes show; started with the mouse, it lists ei-calc's best candidates
  // of the same sheets in ei-calc's order, and none of them fails an item of its check that
  // the search holds hard.
  void aFirstSearchHoldsTheLayerBuild() {
    FillSheet();
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] {
        if (d->isVisible()) d->reject();
      });
      const advise::HardChecks defaults;
      for (const advise::HardDef& h : advise::HardDefs())
        QCOMPARE(d->findChild<QCheckBox*>(QStringLiteral("hard_") + h.key)->isChecked(), defaults.*h.on);
      NarrowSpace(d);
      QSignalSpy ended(d, &AdviseDialog::finished);
      QTest::mouseClick(d->StartButton(), Qt::LeftButton);
      QVERIFY(ended.wait(30000));
      QVERIFY(d->LastResult());
      const QJsonArray best = CliAnswer(d->RanSettings().limits)[u"best"].toArray();
      QVERIFY(!best.isEmpty());
      QCOMPARE(d->LastResult()->best.size(), static_cast<std::size_t>(best.size()));
      int held = 0;
      for (qsizetype k = 0; k < best.size(); ++k) {
        const auto candidate = static_cast<std::uint32_t>(best[k][u"candidate"].toInteger());
        QCOMPARE(d->LastResult()->best[static_cast<std::size_t>(k)], candidate);
        QCOMPARE(d->RowOf(candidate), static_cast<int>(k));
        for (const QJsonValue item : best[k][u"checks"].toArray()) {
          const std::optional<CheckId> id = FindCheck(item[u"item"].toString().toStdString());
          QVERIFY(id);
          if (!advise::MustPass(*id, defaults)) continue;
          ++held;
          QVERIFY2(item[u"verdict"].toString() != u"fail", qPrintable(item[u"item"].toString()));
        }
      }
      QVERIFY(held >= 6 * best.size());  // K1, K2, T3, build, regulation, B_max of each
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
  }

  // A price left empty shows the cost sheet's and follows it from one search to the next; a
  // typed price that is no number stops the search and is not kept.
  void pricesLeftEmptyFollowTheCostSheet() {
    FillSheet();  // copper at 60 on the cost sheet
    auto copper = [](AdviseDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("price_copper")); };
    auto* action = D().findChild<QAction*>(QStringLiteral("actionAdvise"));
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      QCOMPARE(copper(d)->text(), QString());
      QCOMPARE(copper(d)->placeholderText(), QStringLiteral("60"));
      NarrowSpace(d);
      RunSearch(d);
      d->reject();
    });
    action->trigger();
    Type(sheets_->Cost().Cell(CF::txtX1).widget, QStringLiteral("75"));
    sheets_->ShowDesign();
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      QCOMPARE(copper(d)->text(), QString());
      QCOMPARE(copper(d)->placeholderText(), QStringLiteral("75"));
      copper(d)->setText(QStringLiteral("sechzig"));
      QVERIFY(!d->Start());
      QCOMPARE(d->findChild<QLabel*>(QStringLiteral("adviseStatus"))->text(), QStringLiteral("价格「铜线单价」不是数字"));
      d->reject();
    });
    action->trigger();
    QCOMPARE(KeptAdviseSettings({}).prices.metal[0], std::string());
  }

  // The note on the prices says where each metal's empty price comes from, and so do the
  // fields: the secondaries' metal from row S1 where the primary has another metal, every
  // other metal (both windings' one metal among them) from row P1.
  void priceNoteIsRightForEitherMetal() {
    Type(sheets_->Cost().Cell(CF::txtX1).widget, QStringLiteral("60"));
    Type(sheets_->Cost().Cell(CF::txtX2).widget, QStringLiteral("33"));
    sheets_->ShowDesign();
    const struct {
      Opt primary, secondary;
      QString note, copper, aluminium;
    } cases[] = {
        {Opt::opt14, Opt::opt17, QStringLiteral("铜线取 P1 行单价，铜包铝线取 P1 行单价，铝线取 P1 行单价，"),
         QStringLiteral("60"), QStringLiteral("60")},
        {Opt::opt14, Opt::opt19, QStringLiteral("铜线取 P1 行单价，铜包铝线取 P1 行单价，铝线取 S1 行单价，"),
         QStringLiteral("60"), QStringLiteral("33")},
        {Opt::opt16, Opt::opt17, QStringLiteral("铜线取 S1 行单价，铜包铝线取 P1 行单价，铝线取 P1 行单价，"),
         QStringLiteral("33"), QStringLiteral("60")},
    };
    auto* action = D().findChild<QAction*>(QStringLiteral("actionAdvise"));
    for (const auto& c : cases) {
      D().Option(c.primary)->setChecked(true);
      D().Option(c.secondary)->setChecked(true);
      WhenModal<AdviseDialog>([&](AdviseDialog* d) {
        const QString note = d->findChild<QLabel*>(QStringLiteral("priceNote"))->text();
        QCOMPARE(note, QStringLiteral("未填的单价取自成本计算单：") + c.note + QStringLiteral("各种铁心取铁心单价。"));
        QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("price_copper"))->placeholderText(), c.copper);
        QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("price_aluminium"))->placeholderText(), c.aluminium);
        d->reject();
      });
      action->trigger();
    }
  }

  // The excluded cores as ei-calc --advise lists them, each with why: a refused core with the
  // run's message, a core that fails the check with the items that failed, its value among
  // them; the whole header in view, and the columns sort, numbers as numbers.
  void excludedCoresSayWhy() {
    FillSheet();
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      NarrowSpace(d);
      // A hot design mostly misses its regulation, its flux at the highest mains and its layer
      // build too (then 校核不通过): without those checks some core is ruled out by its rise alone.
      d->findChild<QCheckBox*>(QStringLiteral("hard_regulation"))->setChecked(false);
      d->findChild<QCheckBox*>(QStringLiteral("hard_B_max"))->setChecked(false);
      d->findChild<QCheckBox*>(QStringLiteral("hard_build"))->setChecked(false);
      RunSearch(d);
      const advise::Result* r = d->LastResult();
      QVERIFY(r);
      const DesignLimits limits = d->RanSettings().limits;
      const QJsonArray cli = QJsonDocument::fromJson(QByteArray::fromStdString(run::AdviseJson(
          WithAdviseSettings(io::DesignFileJson(Shown(), limits), limits)))).object()[u"excluded"].toArray();
      QTableWidget* x = d->Excluded();
      QCOMPARE(x->rowCount(), static_cast<int>(r->excluded.size()));
      // The cores stand smallest first, each core's stacks rising; sorting by 铁心 sorts by size
      // (as text, EI-105 would come before EI-28), here in the ranked table too.
      QVERIFY(SortedByCore(x, AdviseDialog::kExCore, AdviseDialog::kExStack));
      d->Table()->sortByColumn(AdviseDialog::kCore, Qt::AscendingOrder);
      QVERIFY(SortedByCore(d->Table(), AdviseDialog::kCore, AdviseDialog::kStack));
      QCOMPARE(x->rowCount(), static_cast<int>(cli.size()));
      std::set<QString> reasons;
      for (const advise::Exclusion& e : r->excluded) {
        const QString core = QStringLiteral("EI-") + QString::fromStdString(r->space.cores[e.core].ei);
        const QString stack = QString::fromStdString(r->space.cores[e.core].stack);
        int row = -1;
        for (int k = 0; k < x->rowCount(); ++k)
          if (x->item(k, AdviseDialog::kExCore)->text() == core && x->item(k, AdviseDialog::kExStack)->text() == stack)
            row = k;
        QVERIFY2(row >= 0, qPrintable(core + " " + stack));
        QJsonObject line;
        for (const QJsonValue v : cli)
          if (v[u"core"].toString() == core && v[u"stack"].toString() == stack) line = v.toObject();
        const QString reason = x->item(row, AdviseDialog::kExReason)->text();
        QCOMPARE(reason, line[u"reason"].toString());
        reasons.insert(reason);
        const QString why = x->item(row, AdviseDialog::kExWhy)->text();
        const advise::Candidate& c = r->Of(e.cheapest);
        switch (e.reason) {
          case advise::Reason::Refused:
            QVERIFY(!why.isEmpty());
            QCOMPARE(why, line[u"message"].toString());
            break;
          case advise::Reason::Check:
            QVERIFY(!why.isEmpty());
            if (c.K1 >= 0.9) QVERIFY2(why.contains(QString::fromStdString(FormatDouble(c.K1))) && why.contains(u"K1"), qPrintable(why));
            if (c.K2 >= 0.85) QVERIFY2(why.contains(QString::fromStdString(FormatDouble(c.K2))) && why.contains(u"K2"), qPrintable(why));
            break;
          case advise::Reason::Temperature:
            // Too hot at the rated mains (its T3 said), or at the highest only.
            QVERIFY2(why.contains(u"温升"), qPrintable(why));
            if (c.T3 > limits.allowedRise)
              QVERIFY2(why.contains(u"T3") && why.contains(QString::fromStdString(FormatDouble(c.T3))), qPrintable(why));
            else
              QVERIFY2(why.contains(QString::fromStdString(CheckCaption(CheckId::T3_max))), qPrintable(why));
            break;
          default: break;
        }
      }
      // The search of the test has a core of each kind, so that every case above was seen.
      QVERIFY(reasons.count(QStringLiteral("不能计算")) && reasons.count(QStringLiteral("校核不通过")) &&
              reasons.count(QStringLiteral("温升")));
      for (int col = 0; col < x->columnCount() - 1; ++col)
        QVERIFY(x->horizontalHeader()->sectionSize(col) >= x->horizontalHeader()->sectionSizeHint(col));
      // Sorted by price: numbers rising, a refused core (no price) after every price.
      x->sortByColumn(AdviseDialog::kExPrice, Qt::AscendingOrder);
      double last = -1;
      bool blank = false;
      for (int row = 0; row < x->rowCount(); ++row) {
        const QString text = x->item(row, AdviseDialog::kExPrice)->text();
        if (text.isEmpty()) {
          blank = true;
          continue;
        }
        QVERIFY(!blank);
        QVERIFY2(text.toDouble() >= last, qPrintable(text));
        last = text.toDouble();
      }
      x->sortByColumn(AdviseDialog::kExStack, Qt::DescendingOrder);
      for (int row = 1; row < x->rowCount(); ++row)
        QVERIFY(x->item(row - 1, AdviseDialog::kExStack)->text().toDouble() >= x->item(row, AdviseDialog::kExStack)->text().toDouble());
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
  }

  // A calibration switched on judged the search: the dialog says which, above the warnings.
  void aCalibrationSwitchedOnIsSaid() {
    DesignLimits limits = sheets_->Check().Limits();
    limits.calibration = {true, 1.1, 1, 1, 1, "EI-41 首批"};
    sheets_->Check().SetLimits(limits);
    bool seen = false;
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      NarrowSpace(d);
      RunSearch(d);
      QVERIFY2(ShownWarnings(d).startsWith(QStringLiteral("已按样品校准：EI-41 首批（电阻 ×1.1，")), qPrintable(ShownWarnings(d)));
      seen = true;
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
    QVERIFY(seen);
  }

  // A steel price typed into the table with the keys changes the ranking as it changes
  // ei-calc's on the same settings, is dated today, and is kept with its date; the warning of
  // both finishes at the cost sheet's one core price goes once they are told apart.
  void priceTypedIntoTheTableChangesTheRankingAndIsKept() {
    FillSheet();  // copper at 60 on both rows of the cost sheet: every metal priced
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    auto* action = D().findChild<QAction*>(QStringLiteral("actionAdvise"));
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      NarrowSpace(d);  // the sheet's grade 50, both finishes
      RunSearch(d);
      const std::vector<std::uint32_t> before = d->LastResult()->best;
      const QJsonObject first = CliAnswer(d->RanSettings().limits);
      QCOMPARE(first[u"warnings"].toArray().size(), 1);
      QCOMPARE(first[u"warnings"][0][u"kind"].toString(), QStringLiteral("steel_one_price"));
      QCOMPARE(ShownWarnings(d), WarningLines(first));
      QCOMPARE(DateShown(d, QStringLiteral("50_black")), QStringLiteral("未填，取成本计算单"));

      TypePrice(d, QStringLiteral("price_50_black"), QStringLiteral("5.5"));
      QCOMPARE(DateShown(d, QStringLiteral("50_black")), today);
      RunSearch(d);
      const advise::Result* r = d->LastResult();
      QVERIFY(r && !r->best.empty());
      QVERIFY(r->best != before);
      const advise::Choice best = advise::ChoiceOf(r->space, r->best.front());
      QCOMPARE(r->space.finishes[best.finish], Opt::opt4);  // the cheaper black laminations
      const QJsonObject second = CliAnswer(d->RanSettings().limits);
      const QJsonArray cliBest = second[u"best"].toArray();
      QCOMPARE(cliBest.size(), static_cast<qsizetype>(r->best.size()));
      for (qsizetype k = 0; k < cliBest.size(); ++k)
        QCOMPARE(cliBest[k][u"candidate"].toInteger(), static_cast<qint64>(r->best[static_cast<std::size_t>(k)]));
      QCOMPARE(second[u"warnings"].toArray().size(), 0);
      QCOMPARE(ShownWarnings(d), QString());
    });
    action->trigger();
    const advise::Settings kept = KeptAdviseSettings({});
    QCOMPARE(kept.prices.steel[1], std::string("5.5"));
    QCOMPARE(KeptPriceDates(kept.prices).steel[1], today);
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("price_50_black"))->text(), QStringLiteral("5.5"));
      QCOMPARE(DateShown(d, QStringLiteral("50_black")), today);
      d->reject();
    });
    action->trigger();
  }

  // The example prices stand beside the fields, greyed and marked as examples with the day
  // they were set, and the search does not use them: the copper of the default cost sheet is
  // still said to be at 0 元/Kg. Taken into the field, the example is the copper's price, dated
  // today, and only the metals still unpriced are named, as ei-calc names them.
  void examplePricesAreShownAsExamplesUntilTaken() {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    auto* action = D().findChild<QAction*>(QStringLiteral("actionAdvise"));
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      d->findChild<QCheckBox*>(QStringLiteral("free_core"))->setChecked(false);
      d->findChild<QCheckBox*>(QStringLiteral("free_secondary_metal"))->setChecked(false);
      auto* copper = d->findChild<QLineEdit*>(QStringLiteral("price_copper"));
      auto* example = d->findChild<QLabel*>(QStringLiteral("example_copper"));
      QCOMPARE(copper->text(), QString());
      QCOMPARE(example->text(), QStringLiteral("示例 86.53～89.53（2025-07-08）"));
      QVERIFY(!example->isEnabled());
      QCOMPARE(d->findChild<QLabel*>(QStringLiteral("example_aluminium"))->text(), QStringLiteral("无示例价格"));
      QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("take_aluminium")));
      QVERIFY(d->findChild<QLabel*>(QStringLiteral("example_steel"))->text().startsWith(QStringLiteral("示例 8.5（未注明日期）")));
      RunSearch(d);
      const QJsonObject unpriced = CliAnswer(d->RanSettings().limits);
      QCOMPARE(unpriced[u"warnings"][0][u"prices"].toArray(), (QJsonArray{u"copper"_s, u"clad"_s, u"aluminium"_s}));
      QCOMPARE(ShownWarnings(d), WarningLines(unpriced));

      d->findChild<QTabWidget*>(QStringLiteral("adviseSetup"))->setCurrentIndex(1);
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("take_copper")), Qt::LeftButton);
      QCOMPARE(copper->text(), QStringLiteral("86.53"));
      QCOMPARE(DateShown(d, QStringLiteral("copper")), today);
      RunSearch(d);
      const QJsonObject priced = CliAnswer(d->RanSettings().limits);
      QCOMPARE(priced[u"warnings"][0][u"prices"].toArray(), (QJsonArray{u"clad"_s, u"aluminium"_s}));
      QCOMPARE(ShownWarnings(d), WarningLines(priced));
    });
    action->trigger();
    QCOMPARE(KeptAdviseSettings({}).prices.metal[0], std::string("86.53"));
  }

  // With the regulation hard (as by default), a core ruled out by it says the actual
  // regulation against the one the sheet assumed, 不通过, and a core whose regulation holds
  // does not name it, nor the no-load current, which is not asked for.
  void excludedForTheRegulationSayItsValueAndLimit() {
    FillSheet();
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      NarrowSpace(d);
      QVERIFY(d->findChild<QCheckBox*>(QStringLiteral("hard_regulation"))->isChecked());
      QVERIFY(!d->findChild<QCheckBox*>(QStringLiteral("hard_I0"))->isChecked());
      RunSearch(d);
      const advise::Result* r = d->LastResult();
      QVERIFY(r);
      const QString caption = QString::fromUtf8(CheckCaption(CheckId::regulation));
      int named = 0, unnamed = 0;
      QTableWidget* x = d->Excluded();
      for (int row = 0; row < x->rowCount(); ++row) {
        if (x->item(row, AdviseDialog::kExReason)->text() != QStringLiteral("校核不通过")) continue;
        const QString why = x->item(row, AdviseDialog::kExWhy)->text();
        const advise::Exclusion* e = nullptr;
        for (const advise::Exclusion& k : r->excluded)
          if (QStringLiteral("EI-") + QString::fromStdString(r->space.cores[k.core].ei) == x->item(row, AdviseDialog::kExCore)->text() &&
              QString::fromStdString(r->space.cores[k.core].stack) == x->item(row, AdviseDialog::kExStack)->text())
            e = &k;
        QVERIFY(e);
        DesignSheet sheet;
        DesignShared shared;
        const DesignFigures f = advise::RunAlone(r->space, e->cheapest, sheet, shared).figures;
        QVERIFY2(!why.contains(QString::fromUtf8(CheckCaption(CheckId::I0))), qPrintable(why));
        if (f.regulation > f.enteredRegulation) {
          const QString said = QStringLiteral("%1 %2（限值 %3，不通过）")
                                   .arg(caption, QString::fromStdString(FormatDouble(f.regulation)),
                                        QString::fromStdString(FormatDouble(f.enteredRegulation)));
          QVERIFY2(why.contains(said), qPrintable(why + " / " + said));
          ++named;
        } else {
          QVERIFY2(!why.contains(caption), qPrintable(why));
          ++unnamed;
        }
      }
      QVERIFY(named > 0);
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
  }

  // Every hard check of the engine's table has its box, showing the kept setting; a click on a
  // box changes that check alone, and a search started keeps what the boxes show.
  void everyHardCheckHasItsBoxAndIsKept() {
    FillSheet();
    advise::Settings kept = KeptAdviseSettings({});
    for (const advise::HardDef& h : advise::HardDefs()) kept.hard.*h.on = !(kept.hard.*h.on);
    KeepAdviseSettings(kept);
    advise::HardChecks shown = kept.hard;
    auto same = [](const advise::HardChecks& a, const advise::HardChecks& b) {
      for (const advise::HardDef& h : advise::HardDefs())
        if (a.*h.on != b.*h.on) return false;
      return true;
    };
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      for (const advise::HardDef& h : advise::HardDefs()) {
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("hard_") + h.key);
        QVERIFY2(box, h.key);
        QCOMPARE(box->text(), QString::fromUtf8(h.words));
        QCOMPARE(box->isChecked(), kept.hard.*h.on);
        QStyleOptionButton indicator;
        indicator.initFrom(box);
        QTest::mouseClick(box, Qt::LeftButton, {},
                          box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &indicator, box).center());
        shown.*h.on = !(shown.*h.on);
        QVERIFY2(same(d->Settings().hard, shown), h.key);
      }
      NarrowSpace(d);
      QSignalSpy ended(d, &AdviseDialog::finished);
      QVERIFY(d->Start());
      d->CancelButton()->click();
      QVERIFY(ended.wait(30000));
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
    QVERIFY(same(KeptAdviseSettings({}).hard, shown));
    QVERIFY(!same(shown, kept.hard));
  }

  // Boxes kept by a version that did not hold the layer build by default: its box off says
  // nothing and takes today's default, and a hard check it had no box for takes its default;
  // once kept again, the build's box off is the engineer's choice and stays off.
  void hardChecksKeptBeforeTheBuildWasHeldTakeTodaysDefault() {
    {
      QSettings old;
      for (const advise::HardDef& h : advise::HardDefs())
        if (std::string_view(h.key) != "T3_max") old.setValue(QStringLiteral("advise/hard/") + h.key, false);
      old.setValue(QStringLiteral("advise/objective"), 0);
    }
    advise::Settings kept = KeptAdviseSettings({});
    QVERIFY(kept.hard.build);
    QVERIFY(kept.hard.T3_max);
    QVERIFY(!kept.hard.K1 && !kept.hard.B_max && !kept.hard.regulation);
    kept.hard.build = false;
    KeepAdviseSettings(kept);
    QVERIFY(!KeptAdviseSettings({}).hard.build);
  }

  // Each hard check's box says its words of the engine's table and, where it holds a design
  // to a limit of the design check, names that limit as ei-calc judges the sheet by it: in its
  // words (K1, K2), in the tip shown when the mouse rests on it, or in the number boxes beside
  // it, in its row to the right (the rise, the density range); in the window as it opens and
  // in a larger one. The limits are not the defaults, so that a tip or box that kept those
  // would show it.
  void hardChecksNameTheirLimitsBesideTheirBoxes() {
    FillSheet();
    DesignLimits limits = sheets_->Check().Limits();
    limits.allowedRise = 55;
    limits.currentDensityMin = 2.5;
    limits.currentDensityMax = 5.5;
    limits.mainsTolerance = 7.5;
    limits.fluxMax = 1.65;
    limits.noLoadCurrentMax = 40;
    sheets_->Check().SetLimits(limits);
    const std::string answer = run::RunCaseJson(io::DesignFileJson(Shown(), limits), DText(DF::txtRO).toStdString());
    const QJsonObject calc = QJsonDocument::fromJson(QByteArray::fromStdString(answer)).object();
    auto limitOf = [&](const QString& item) {
      for (const QJsonValue c : calc[u"checks"].toArray())
        if (c[u"item"].toString() == item) return c[u"limit"].toString();
      return QString();
    };
    QCOMPARE(limitOf(u"B_max"_s), u"1.65"_s);
    QCOMPARE(limitOf(u"T3"_s), u"55"_s);
    const QStringList density = limitOf(u"J1"_s).split(u'-');
    QCOMPARE(density.size(), 2);
    // What each box must say beyond its words: the texts in its words or its tip.
    const std::map<std::string, QStringList> says = {
        {"K1", {limitOf(u"K1"_s)}},
        {"K2", {limitOf(u"K2"_s)}},
        {"T3", {}},  // its rise stands beside it
        {"J", {}},   // its range stands beside it
        {"build", {u"绕线工艺设置"_s}},
        {"regulation", {u"设计单所填的调整率"_s}},
        {"I0", {u"满载初级电流的 40%"_s}},
        {"B_max", {u"电网电压高 7.5%"_s, limitOf(u"B_max"_s) + u" T"_s}},
        {"I0_max", {u"电网电压高 7.5%"_s, u"满载初级电流的 40%"_s}},
        {"T3_max", {u"电网电压高 7.5%"_s, u"允许温升"_s}},
    };
    bool looked = false;
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      d->findChild<QTabWidget*>(QStringLiteral("adviseSetup"))->setCurrentIndex(0);
      auto* rise = d->findChild<QDoubleSpinBox*>(QStringLiteral("adviseRise"));
      auto* low = d->findChild<QDoubleSpinBox*>(QStringLiteral("adviseDensityMin"));
      auto* high = d->findChild<QDoubleSpinBox*>(QStringLiteral("adviseDensityMax"));
      QVERIFY(rise && low && high);
      QCOMPARE(rise->value(), limitOf(u"T3"_s).toDouble());
      QCOMPARE(low->value(), density[0].toDouble());
      QCOMPARE(high->value(), density[1].toDouble());
      for (const QSize size : {d->size(), QSize(1500, 950)}) {
        d->resize(size);
        QTRY_COMPARE(d->size(), size);
        QCoreApplication::processEvents();  // the layouts take the new size
        for (const advise::HardDef& h : advise::HardDefs()) {
          const QString where = QStringLiteral("%1 at %2×%3").arg(h.key).arg(size.width()).arg(size.height());
          auto* box = d->findChild<QCheckBox*>(QStringLiteral("hard_") + h.key);
          QVERIFY2(box && box->isVisible(), qPrintable(where));
          QCOMPARE(box->text(), QString::fromUtf8(h.words));
          const QString tip = TipShown(box);
          QCOMPARE(tip, box->toolTip());
          const auto said = says.find(h.key);
          QVERIFY2(said != says.end(), qPrintable(where));
          for (const QString& text : said->second)
            QVERIFY2(!text.isEmpty() && (box->text().contains(text) || tip.contains(text)),
                     qPrintable(where + u": "_s + text + u" not in "_s + box->text() + u" / "_s + tip));
          const std::string key = h.key;
          if (key == "T3") QVERIFY2(RightOfInItsRow(box, rise, d), qPrintable(where));
          if (key == "J") {
            QVERIFY2(RightOfInItsRow(box, low, d) && RightOfInItsRow(box, high, d), qPrintable(where));
            QVERIFY2(high->mapTo(d, QPoint(0, 0)).x() > low->mapTo(d, QPoint(low->width(), 0)).x(), qPrintable(where));
          }
        }
      }
      looked = true;
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
    QVERIFY(looked);
  }

  // The adviser's settings go into the design file once the adviser has been used, and a file
  // that has them brings them back.
  void settingsTravelWithTheDesignFile() {
    const QString path = dir_.filePath(QStringLiteral("advised.json"));
    sheets_->Files().save = [&](QWidget*, const QString&, const QString&, const QString&) { return path; };
    QVERIFY(sheets_->Document().SaveAs(&D()));
    QFile plain(path);
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QVERIFY(!plain.readAll().contains("\"advise\""));  // never used: the file as before
    plain.close();

    advise::Settings mine = KeptAdviseSettings({});
    mine.prices.metal[2] = "21.5";
    mine.objective = advise::Objective::Loss;
    mine.free[0] = false;
    KeepAdviseSettings(mine);
    QVERIFY(sheets_->Document().SaveAs(&D()));

    advise::Settings other = mine;
    other.prices.metal[2] = "99";
    other.objective = advise::Objective::Price;
    KeepAdviseSettings(other);
    QVERIFY(sheets_->Document().OpenFile(&D(), path));
    const advise::Settings back = KeptAdviseSettings({});
    QCOMPARE(back.prices.metal[2], std::string("21.5"));
    QCOMPARE(back.objective, advise::Objective::Loss);
    QVERIFY(!back.free[0]);
  }
};

QTEST_MAIN(AdviseTest)
#include "advise_test.moc"
