// The winding process sheet's layer plan, against the figures of the run it is made from.
#include "process/winding_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "design/run_design.h"
#include "model/text_form.h"
#include "test_host.h"

namespace ei::process {
namespace {

double Num(const std::string& text) { return ParseDouble(text).value(); }
// A plan figure as the sheet's text form shows it.
std::string Text(double v) { return FormatDouble(v); }

struct Plan : ::testing::Test {
  DesignSheet sheet;
  DesignShared shared;
  ProcessSettings settings;

  WindingPlan Make(std::deque<std::string> answers = {}) {
    test::FakeHost host(std::move(answers));
    RunResult r = RunDesign(sheet, shared, host);
    EXPECT_EQ(r.outcome, Outcome::Fits) << r.message;
    EXPECT_TRUE(r.wound.has_value());
    return PlanWindings(sheet, *r.wound, settings);
  }
  const PlannedWinding& Named(const WindingPlan& p, const std::string& name) {
    for (const PlannedWinding& w : p.windings)
      if (w.name == name) return w;
    ADD_FAILURE() << "no winding " << name;
    return p.windings.front();
  }
};

// Mean turn of the run's formula, from the catalogue figures of the size (not the code's):
// 0.1 * (3 MltBase + 2 H - MltDeduct + 3.5 (2 S + A) / WindWidth) cm.
double MeanTurnCm(double MltBase, double MltDeduct, double H, double width, double S, double A) {
  return 0.1 * (3 * MltBase + 2 * H - MltDeduct + 3.5 * (2 * S + A) / width);
}

TEST_F(Plan, DefaultSheetWindsTheSheetsTurnsInLayersOfTheWidthLessTheMargins) {
  const WindingPlan p = Make();
  ASSERT_EQ(p.windings.size(), 2u);
  EXPECT_EQ(p.windings[0].name, "P1");
  EXPECT_EQ(p.windings[1].name, "S1");
  ASSERT_EQ(p.spaces.size(), 2u);  // 套装: the primary and the secondaries each have a space
  const std::pair<const char*, DF> turns[] = {{"P1", DF::TextN1}, {"S1", DF::TextN2}};
  for (auto [name, field] : turns) {
    const PlannedWinding& w = Named(p, name);
    SCOPED_TRACE(name);
    EXPECT_EQ(w.turns, Num(sheet[field]));
    EXPECT_EQ(std::accumulate(w.layers.begin(), w.layers.end(), 0), w.turns);
    // EI-41 套装: 7.7 mm wide, 0.5 mm left at each flange.
    EXPECT_EQ(w.turnsPerLayer, static_cast<int>((7.7 - 2 * 0.5) / (w.overall * w.strands)));
    for (std::size_t i = 0; i + 1 < w.layers.size(); ++i) EXPECT_EQ(w.layers[i], w.turnsPerLayer);
    EXPECT_DOUBLE_EQ(w.lastLayerFill, static_cast<double>(w.layers.back()) / w.turnsPerLayer);
  }
  EXPECT_EQ(Named(p, "P1").start.colour, "红");
  EXPECT_EQ(Named(p, "S1").finish.colour, "红");
}

TEST_F(Plan, LengthAndWeightAreTheRunsOwn) {
  const WindingPlan p = Make();
  const PlannedWinding& p1 = Named(p, "P1");
  const PlannedWinding& s1 = Named(p, "S1");
  EXPECT_EQ(Text(p1.weightG), sheet[DF::txtG1]);
  EXPECT_EQ(Text(s1.weightG), sheet[DF::txtG2]);
  EXPECT_EQ(Text(p1.resistance), sheet[DF::txtR1]);
  // EI-41: MltBase 15.5, MltDeduct 13.5, stack 26.5, 套装 width 7.7; the primary lies on
  // nothing, the secondary (套装) on nothing either.
  const double A1 = p1.overall * p1.overall * p1.turns * p1.strands;
  const double Lw1 = MeanTurnCm(15.5, 13.5, 26.5, 7.7, 0, A1) * p1.turns * 0.001;
  EXPECT_DOUBLE_EQ(p1.lengthM, Lw1 * 10 * p1.strands);
  EXPECT_DOUBLE_EQ(p1.buyLengthM, Rounded(p1.lengthM * 1.03, 2));
  EXPECT_DOUBLE_EQ(p1.buyWeightG, Rounded(p1.weightG * 1.03, 2));
  EXPECT_GT(s1.lengthM, 0);
}

TEST_F(Plan, TappedPrimaryIsWoundSection23FirstWithTheTapAtItsTurns) {
  sheet[DF::txtU23] = "110";
  const WindingPlan p = Make();
  ASSERT_EQ(p.windings.size(), 3u);
  EXPECT_EQ(p.windings[0].name, "2-3");
  EXPECT_EQ(p.windings[1].name, "1-2");
  EXPECT_EQ(p.windings[2].name, "S1");
  const PlannedWinding& w23 = p.windings[0];
  const PlannedWinding& w12 = p.windings[1];
  EXPECT_EQ(w23.turns, Num(sheet[DF::txtN23]));
  EXPECT_EQ(w12.turns, Num(sheet[DF::txtN12]));
  EXPECT_EQ(w23.tapTurn, w23.turns);
  EXPECT_EQ(w23.finish.terminal, "2");
  EXPECT_EQ(w12.start.terminal, "2");
  for (const PlannedWinding& w : p.windings)
    EXPECT_EQ(std::accumulate(w.layers.begin(), w.layers.end(), 0), w.turns) << w.name;
  EXPECT_EQ(Text(w23.weightG), sheet[DF::txtG23]);
  EXPECT_EQ(Text(w12.weightG), sheet[DF::txtG12]);
  // Section 1-2 lies on 2-3: its mean turn counts 2-3's cross-section twice.
  const double A23 = w23.overall * w23.overall * w23.turns;
  const double A12 = w12.overall * w12.overall * w12.turns;
  EXPECT_DOUBLE_EQ(w12.lengthM, MeanTurnCm(15.5, 13.5, 26.5, 7.7, A23, A12) * w12.turns * 0.001 * 10);
  // One primary space: 2-3, the interlayer tape, 1-2, the outer wrap.
  EXPECT_DOUBLE_EQ(p.spaces[0].build, w23.build + 0.05 + w12.build + 2 * 0.05);
  ASSERT_EQ(p.tests.resistance.size(), 4u);
  EXPECT_EQ(p.tests.resistance[3].winding, "1-3");
  EXPECT_EQ(Text(p.tests.resistance[3].nominal), sheet[DF::txtR1]);
}

TEST_F(Plan, BuildCheckFailsWhenTheLayersDoNotComeOutInTheDepth) {
  // The default sheet fits by area (K1 0.8) but not by layers once every layer of its fine
  // primary gets its tape: 40 layers of 0.136 mm wire (49 turns across 7.7 - 2 x 0.5 mm),
  // 39 tapes and the two wraps of the outer tape, 0.05 mm each.
  CheckItem taped = CheckBuild(Make());
  EXPECT_EQ(taped.verdict, Verdict::Fail);
  EXPECT_EQ(std::string(CheckName(taped.id)), "build");
  EXPECT_EQ(taped.value, "7.49");
  EXPECT_EQ(taped.limit, "5.8");
  EXPECT_EQ(sheet.surface.back(), "能绕下");  // the run's own verdict stays
  // Without interlayer tape, or with it every fourth layer, the same windings come out.
  const struct {
    int wraps, every;
    const char* build;
    bool fails;
  } cases[] = {{0, 1, "5.54", false}, {1, 4, "5.99", true}, {1, 8, "5.74", false}};
  for (const auto& c : cases) {
    settings.interlayer.wraps = c.wraps;
    settings.interlayerEvery = c.every;
    CheckItem check = CheckBuild(Make());
    EXPECT_EQ(check.value, c.build) << c.wraps << " every " << c.every;
    EXPECT_EQ(check.verdict == Verdict::Fail, c.fails) << c.wraps << " every " << c.every;
  }
}

TEST_F(Plan, GongziWindsTheSecondariesOverThePrimaryWithTheInterwindingTape) {
  sheet.Select(Opt::opt8);
  const WindingPlan p = Make();
  ASSERT_EQ(p.spaces.size(), 1u);
  const PlannedWinding& p1 = Named(p, "P1");
  const PlannedWinding& s1 = Named(p, "S1");
  EXPECT_EQ(s1.space, p1.space);
  EXPECT_DOUBLE_EQ(s1.buildAfter, p1.build + 3 * 0.05 + s1.build);
}

TEST_F(Plan, WangziPutsThePrimaryInTheSlotTheEngineerNamed) {
  sheet.Select(Opt::opt9);
  sheet[DF::TxtEI] = "48";
  sheet[DF::txtH] = "25";
  const struct {
    const char* answer;
    double primaryWidth, secondaryWidth;
  } cases[] = {{"0", 11, 9.2}, {"1", 9.2, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    DesignSheet fresh = sheet;
    std::swap(fresh, sheet);
    const WindingPlan p = Make({c.answer});
    std::swap(fresh, sheet);
    EXPECT_EQ(p.spaces[static_cast<std::size_t>(Named(p, "P1").space)].width, c.primaryWidth);
    EXPECT_EQ(p.spaces[static_cast<std::size_t>(Named(p, "S1").space)].width, c.secondaryWidth);
  }
}

TEST_F(Plan, TestValuesCarryTheirTolerances) {
  settings.resistanceTolerance = 10;
  settings.voltageTolerance = 5;
  const WindingPlan p = Make();
  const TestValue& r1 = p.tests.resistance[0];
  EXPECT_EQ(Text(r1.nominal), sheet[DF::txtR1]);
  EXPECT_DOUBLE_EQ(r1.low, Rounded(r1.nominal * 0.9, 3));
  EXPECT_DOUBLE_EQ(r1.high, Rounded(r1.nominal * 1.1, 3));
  ASSERT_EQ(p.tests.noLoadVoltage.size(), 1u);
  EXPECT_EQ(Text(p.tests.noLoadVoltage[0].nominal), sheet[DF::txtU20]);
  EXPECT_EQ(Text(p.tests.loadVoltage[0].nominal), sheet[DF::txtU22]);
  EXPECT_DOUBLE_EQ(p.tests.loadVoltage[0].high, Rounded(p.tests.loadVoltage[0].nominal * 1.05, 2));
  EXPECT_EQ(Text(p.tests.noLoadCurrent.nominal), sheet[DF::txtI7]);
  EXPECT_EQ(p.tests.hipotVolts, 0);  // no test voltage unless the workshop gives one
}

// The design check's quick build item and the full plan's agree, on every bobbin style, a
// tapped primary, seven secondaries and a margin that leaves no room for a turn.
TEST_F(Plan, BuildItemIsThePlansBuildCheck) {
  const struct {
    const char* name;
    std::vector<std::pair<DF, const char*>> texts;
    std::vector<Opt> options;
    std::deque<std::string> answers;
    double margin;
  } cases[] = {
      {"default", {}, {}, {}, 0.5},
      {"tapped gongzi", {{DF::txtU23, "110"}}, {Opt::opt8}, {}, 0.5},
      {"wangzi, secondaries big", {{DF::TxtEI, "48"}, {DF::txtH, "25"}}, {Opt::opt9}, {"1"}, 0.5},
      {"seven secondaries",
       {{DF::TxtEI, "57"}, {DF::txtH, "25"}, {DF::cboU3, "6"}, {DF::cboI3, "0.5"}, {DF::cboU4, "24"},
        {DF::cboI4, "0.2"}, {DF::cboU5, "5"}, {DF::cboI5, "0.3"}, {DF::cboU6, "15"}, {DF::cboI6, "0.1"},
        {DF::cboU7, "9"}, {DF::cboI11, "0.2"}, {DF::cboU8, "18"}, {DF::cboI12, "0.1"}},
       {Opt::Opt6},
       {},
       0.5},
      {"no room between the margins", {}, {}, {}, 3.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sheet = DesignSheet{};
    shared = DesignShared{};
    for (auto [f, t] : c.texts) sheet[f] = t;
    for (Opt o : c.options) sheet.Select(o);
    settings.margin = c.margin;
    test::FakeHost host(c.answers);
    RunResult r = RunDesign(sheet, shared, host);
    ASSERT_TRUE(r.wound) << r.message;
    const CheckItem quick = BuildItem(*r.wound, settings);
    const CheckItem full = CheckBuild(PlanWindings(sheet, *r.wound, settings));
    EXPECT_EQ(quick.value, full.value);
    EXPECT_EQ(quick.limit, full.limit);
    EXPECT_EQ(quick.verdict, full.verdict);
  }
  EXPECT_EQ(BuildItem(*[&] {
                       sheet = DesignSheet{};
                       test::FakeHost host;
                       return RunDesign(sheet, shared, host).wound;
                     }(),
                     settings)
                .value,
            "无法排线");
}

// A tap voltage above the primary voltage would leave section 1-2 with negative turns: the run
// is refused, and no process sheet is made for it. A wound design with such a section (as the
// run once left one under 能绕下) is not planned either, and its build cannot be laid.
TEST_F(Plan, NoSheetForAWindingWithoutTurns) {
  sheet[DF::txtU23] = "300";
  test::FakeHost host;
  const RunResult refused = RunDesign(sheet, shared, host);
  ASSERT_EQ(refused.outcome, Outcome::Refused);
  const std::optional<std::string> whyRefused = WhyNoPlan(refused);
  ASSERT_TRUE(whyRefused);
  EXPECT_NE(whyRefused->find("抽头段匝数不足一匝"), std::string::npos) << *whyRefused;

  sheet[DF::txtU23] = "110";
  RunResult r = RunDesign(sheet, shared, host);
  ASSERT_EQ(r.outcome, Outcome::Fits) << r.message;
  ASSERT_TRUE(r.wound);
  r.wound->tap12.N = -47;
  const std::optional<std::string> why = WhyNoPlan(r);
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("1-2"), std::string::npos) << *why;
  EXPECT_NE(why->find("-47"), std::string::npos) << *why;
  EXPECT_EQ(BuildItem(*r.wound, settings).value, "无法排线");
  EXPECT_EQ(CheckBuild(PlanWindings(sheet, *r.wound, settings)).value, "无法排线");
}

TEST_F(Plan, CountsBeyondAnyRealWindingAreNotLaid) {
  // A sheet of absurd figures can fit with billions of turns or strands; such a winding is
  // not laid turn by turn (and no count overflows on the way), its space is "无法排线".
  test::FakeHost host;
  RunResult r = RunDesign(sheet, shared, host);
  ASSERT_TRUE(r.wound) << r.message;
  const struct {
    const char* name;
    double Winding::*field;
    double value;
  } cases[] = {{"turns", &Winding::N, 1.2e10}, {"strands", &Winding::Np, 1e12}, {"no number", &Winding::N, NAN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WoundDesign wound = *r.wound;
    wound.w[1].*c.field = c.value;
    const CheckItem quick = BuildItem(wound, settings);
    const CheckItem full = CheckBuild(PlanWindings(sheet, wound, settings));
    EXPECT_EQ(quick.value, "无法排线");
    EXPECT_EQ(quick.verdict, Verdict::Fail);
    EXPECT_EQ(full.value, quick.value);
  }
}

TEST(ProcessSettingsTest, UnusableSettingsAreNamed) {
  EXPECT_FALSE(SettingsProblem(ProcessSettings{}));
  ProcessSettings s;
  s.interlayer.thickness = -0.05;
  EXPECT_TRUE(SettingsProblem(s));
  s = {};
  s.margin = std::nan("");
  EXPECT_TRUE(SettingsProblem(s));
  s = {};
  s.resistanceTolerance = 100;
  EXPECT_TRUE(SettingsProblem(s));
}

}  // namespace
}  // namespace ei::process
