// The winding process sheet's layer plan, against the figures of the run it is made from.
#include "process/winding_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

#include "design/run_design.h"
#include "model/text_form.h"
#include "process/test_values.h"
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

  WoundDesign wound;  // of the last Make

  WindingPlan Make(std::deque<std::string> answers = {}) {
    test::FakeHost host(std::move(answers));
    RunResult r = RunDesign(sheet, shared, host);
    EXPECT_EQ(r.outcome, Outcome::Fits) << r.message;
    EXPECT_TRUE(r.wound.has_value());
    wound = r.wound.value_or(WoundDesign{});
    return PlanWindings(sheet, wound, settings);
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
    EXPECT_GT(w.overall, wound.w[w.row].Do);  // the mill's grade-1 wire, not the calculation's coat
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
  const double A1 = wound.w[0].Do * wound.w[0].Do * p1.turns * p1.strands;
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
  const double A23 = wound.tap23.Do * wound.tap23.Do * w23.turns;
  const double A12 = wound.tap12.Do * wound.tap12.Do * w12.turns;
  EXPECT_DOUBLE_EQ(w12.lengthM, MeanTurnCm(15.5, 13.5, 26.5, 7.7, A23, A12) * w12.turns * 0.001 * 10);
  // One primary space: 2-3, the interlayer tape, 1-2, the outer wrap.
  EXPECT_DOUBLE_EQ(p.spaces[0].build, w23.build + 0.05 + w12.build + 2 * 0.05);
  ASSERT_EQ(p.tests.resistance.size(), 4u);
  const ResistanceTest& whole = p.tests.resistance[3];
  EXPECT_EQ(whole.value.winding, "1-3");
  EXPECT_NEAR(whole.at20, p.tests.resistance[0].at20 + p.tests.resistance[1].at20, 0.002 * whole.at20);
}

// The default sheet fits by area (K1 0.8) but not by the layers of the mill's wire: its
// primary is 0.12 mm wire, 0.138 mm over the grade-1 coat (wire table row 0.12), 48 turns
// across 7.7 - 2 x 0.5 mm, 41 layers untaped (finer than 0.25 mm), grown by the bulge 1.08;
// its secondary 0.57 mm wire, 0.6164 mm by interpolation between 0.56 (0.606) and 0.63
// (0.679), 10 turns a layer, 10 layers with a tape after each but the last (0.5 mm and over).
TEST_F(Plan, DefaultSheetUnderTheWorkshopDefaults) {
  const WindingPlan p = Make();
  const PlannedWinding& p1 = Named(p, "P1");
  const PlannedWinding& s1 = Named(p, "S1");
  EXPECT_EQ(p1.overall, 0.138);
  EXPECT_STREQ(p1.overallBasis, kFromWireTable);
  EXPECT_NEAR(s1.overall, 0.57 + 0.046 + (0.049 - 0.046) / 7, 1e-12);
  EXPECT_STREQ(s1.overallBasis, kInterpolated);
  EXPECT_EQ(p1.turnsPerLayer, 48);
  EXPECT_EQ(p1.layers.size(), 41u);
  EXPECT_EQ(p1.tapeEvery, 0);
  EXPECT_NEAR(p1.layerVolts, 2 * 48 * 220.0 / 1933, 1e-9);  // about 11 V
  EXPECT_NEAR(p1.build, 41 * 0.138 * 1.08, 1e-12);
  EXPECT_EQ(s1.turnsPerLayer, 10);
  EXPECT_EQ(s1.layers.size(), 10u);
  EXPECT_EQ(s1.tapeEvery, 1);
  EXPECT_NEAR(s1.build, 10 * s1.overall * 1.08 + 9 * 0.05, 1e-12);
  EXPECT_NEAR(p.spaces[0].build, p1.build + 0.1, 1e-12);  // the outer wrap, 2 x 0.05 mm
  const CheckItem check = CheckBuild(p);
  EXPECT_EQ(check.verdict, Verdict::Fail);
  EXPECT_EQ(std::string(CheckName(check.id)), "build");
  EXPECT_EQ(check.value, "7.21");  // the secondary's space is the fuller
  EXPECT_EQ(check.limit, "5.8");
  EXPECT_EQ(sheet.surface.back(), "能绕下");  // the run's own verdict stays
  EXPECT_EQ(BuildWarning(p).value_or(""),
            "按此工艺绕不下：初级叠厚 6.21 mm，超出绕线深度 5.8 mm 达 0.41 mm（P1 41 层，外径 0.138 mm，厚 6.11 mm）；"
            "次级叠厚 7.21 mm，超出绕线深度 5.8 mm 达 1.41 mm（S1 10 层，外径 0.616 mm，厚 7.11 mm）");
  // Looser settings, and the same windings come out.
  const struct {
    double bulge, margin, eachLayerFrom;
    const char* build;
    bool fails;
  } cases[] = {{1.08, 0.5, 0.5, "7.21", true}, {1, 0.5, 0.5, "6.71", true}, {1, 0.2, 1, "5.75", false}};
  for (const auto& c : cases) {
    settings.bulge = c.bulge;
    settings.margin = c.margin;
    settings.interlayerRule.eachLayerFrom = c.eachLayerFrom;
    const WindingPlan q = Make();
    const CheckItem item = CheckBuild(q);
    EXPECT_EQ(item.value, c.build) << c.bulge << " " << c.margin;
    EXPECT_EQ(item.verdict == Verdict::Fail, c.fails) << c.bulge << " " << c.margin;
    EXPECT_EQ(BuildWarning(q).has_value(), c.fails);
  }
}

// The 100 VA sheet with the heavy secondary fits by area (K2 0.84) but its 1.25 mm wire needs
// 7 layers of 1.316 mm (grade 1) with a tape after each: 9.58 mm and more in the 8.9 mm chamber.
TEST_F(Plan, HeavyWireSecondaryDoesNotComeOutInItsChamber) {
  sheet[DF::cboU2] = "24";
  sheet[DF::cboI2] = "4.17";
  const WindingPlan p = Make();
  const PlannedWinding& s1 = Named(p, "S1");
  EXPECT_EQ(s1.bare, 1.25);
  EXPECT_EQ(s1.overall, 1.316);
  EXPECT_EQ(s1.layers.size(), 7u);
  EXPECT_EQ(s1.tapeEvery, 1);
  const CheckItem check = CheckBuild(p);
  EXPECT_EQ(check.verdict, Verdict::Fail);
  EXPECT_EQ(check.limit, "8.9");
  EXPECT_GT(ParseDouble(check.value).value(), 9.58);
  const std::string warning = BuildWarning(p).value_or("");
  EXPECT_EQ(warning.rfind("按此工艺绕不下：次级叠厚 ", 0), 0u) << warning;
  EXPECT_NE(warning.find("S1 7 层，外径 1.316 mm"), std::string::npos) << warning;
  EXPECT_EQ(BuildItem(wound, settings).verdict, Verdict::Fail);
}

// The interlayer rule at its bounds: no tape below 0.25 mm, every third layer from 0.25 mm,
// every layer from 0.5 mm, and every layer where two adjacent layers differ by more than 50 V.
TEST_F(Plan, InterlayerTapeByWireSizeAndLayerVoltage) {
  Make();
  const WoundDesign base = wound;
  // The secondary of the default sheet on wire of each size; the 220 V primary of 1933 turns
  // gives 0.1138 V a turn, so that its layers stay far below 50 V.
  const struct {
    double bare;
    int every;
  } sizes[] = {{0.224, 0}, {0.2499, 0}, {0.25, 3}, {0.45, 3}, {0.4999, 3}, {0.5, 1}, {1.0, 1}};
  for (const auto& c : sizes) {
    WoundDesign w = base;
    w.w[1].D = c.bare;
    const WindingPlan p = PlanWindings(sheet, w, settings);
    EXPECT_EQ(Named(p, "S1").tapeEvery, c.every) << c.bare;
  }
  // 0.3 mm wire (0.334 mm over the coat, 20 turns a layer): the layers differ by
  // 2 x 20 x U1 / 1933 V, exactly 50 V at U1 = 2416.25 V.
  const struct {
    double U1;
    int every;
  } volts[] = {{2416.25, 3}, {2417, 1}};
  for (const auto& c : volts) {
    WoundDesign w = base;
    w.w[1].D = 0.3;
    w.U1 = c.U1;
    const WindingPlan p = PlanWindings(sheet, w, settings);
    const PlannedWinding& s1 = Named(p, "S1");
    ASSERT_EQ(s1.turnsPerLayer, 20);
    EXPECT_EQ(s1.tapeEvery, c.every) << c.U1 << " V: " << s1.layerVolts;
    const int tapes = s1.tapeEvery > 0 ? static_cast<int>(s1.layers.size() - 1) / s1.tapeEvery : 0;
    EXPECT_NEAR(s1.build, s1.layers.size() * 0.334 * 1.08 + tapes * 0.05, 1e-12);
    EXPECT_EQ(TapedAfter(s1, 0), s1.tapeEvery == 1);
    EXPECT_TRUE(TapedAfter(s1, 2));
    EXPECT_FALSE(TapedAfter(s1, static_cast<int>(s1.layers.size()) - 1));  // none over the last layer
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

// The resistance a good coil measures: the wound length of the run over the strands, the
// metal's resistivity at 20 °C (copper 0.017241, IEC 60028; 铜包铝 0.02676, CCA of 15 % copper;
// aluminium 0.028264 Ω·mm²/m), never the calculation's hot figure. The default primary: 197.65 m
// of 0.12 mm copper, 301.3 Ω at 20 °C where the sheet shows 343.15 Ω.
// The resistance of the coil as wound: the run's wire per turn times the turns listed. The
// default sheet's S1 is corrected from the 95 turns its length figure was worked out on to the
// 98 it is wound with.
TEST_F(Plan, ResistanceFromTheWoundLengthAndTheMetalsResistivity) {
  const WindingPlan copper = Make();
  const ResistanceTest& p1 = copper.tests.resistance[0];
  EXPECT_NEAR(Named(copper, "P1").lengthM, 197.65, 0.005);
  EXPECT_EQ(Named(copper, "P1").coilLengthM, Named(copper, "P1").lengthM);
  EXPECT_EQ(p1.at20, 301.3);
  EXPECT_EQ(p1.value.nominal, 301.3);  // measured at 20 °C
  EXPECT_EQ(sheet[DF::txtR1], "343.15");
  const PlannedWinding& s1 = Named(copper, "S1");
  EXPECT_EQ(wound.w[1].NLw, 95);
  EXPECT_EQ(s1.turns, 98);
  EXPECT_NEAR(s1.coilLengthM, s1.lengthM / 95 * 98, 1e-9);
  // The wire drawn for S1 is that of its 98 turns, with the 3 % allowance: the length figure
  // with the allowance would be short of the coil.
  EXPECT_DOUBLE_EQ(s1.buyLengthM, Rounded(s1.coilLengthM * 1.03, 2));
  EXPECT_DOUBLE_EQ(s1.buyWeightG, Rounded(s1.weightG * 98 / 95 * 1.03, 2));
  EXPECT_GT(s1.buyLengthM, Rounded(s1.lengthM * 1.03, 2));
  const struct {
    Opt primary, secondary;
    double rho;
  } metals[] = {{Opt::opt14, Opt::opt17, 0.017241}, {Opt::opt15, Opt::opt18, 0.02676}, {Opt::opt16, Opt::opt19, 0.028264}};
  for (const auto& m : metals) {
    sheet = DesignSheet{};
    shared = DesignShared{};
    sheet.Select(m.primary);
    sheet.Select(m.secondary);
    const WindingPlan p = Make();
    for (const PlannedWinding& w : p.windings) {
      const ResistanceTest& r = p.tests.resistance[static_cast<std::size_t>(&w - &p.windings[0])];
      SCOPED_TRACE(w.metal + " " + w.name);
      EXPECT_EQ(r.resistivity, m.rho);
      const double want = m.rho * w.coilLengthM / w.strands / (w.strands * std::numbers::pi / 4 * w.bare * w.bare);
      EXPECT_NEAR(r.at20, want, 0.0005 * want);
    }
  }
}

// The band is the spread of the wire's own resistance per metre (the wire table's least and
// most, from the conductor's diameter tolerance): 0.12 mm, 1.4264215 to 1.603653 Ω/m against
// a nominal 1.524439; the room's temperature takes every figure there with IEC 60851-5's 0.00396/K.
TEST_F(Plan, ResistanceBandFromTheWireTableAtTheRoomsTemperature) {
  settings.roomTemperature = 25;
  const WindingPlan p = Make();
  const ResistanceTest& p1 = p.tests.resistance[0];
  const double r20 = 197.65168206545457 * 0.017241 / (std::numbers::pi / 4 * 0.12 * 0.12);
  const double k = 1 + 0.00396 * 5;
  EXPECT_NEAR(p1.value.nominal, r20 * k, 0.05);
  EXPECT_NEAR(p1.value.low, r20 * 1.4264215 / 1.524439 * k, 0.05);
  EXPECT_NEAR(p1.value.high, r20 * 1.603653 / 1.524439 * k, 0.05);
  EXPECT_EQ(p1.value.condition, "25 °C 直流电阻");
  EXPECT_EQ(p1.value.remark, "公差按线规表");
  EXPECT_EQ(p.tests.resistance[1].value.remark, "公差按线规表相邻两档插值");  // 0.57 mm
  // A size the table gives no tolerance (0.06 mm) takes the engineer's tolerance.
  WoundDesign fine = wound;
  fine.w[0].D = 0.06;
  settings.resistanceTolerance = 8;
  const WindingPlan finePlan = PlanWindings(sheet, fine, settings);
  const ResistanceTest& r = finePlan.tests.resistance[0];
  EXPECT_NEAR(r.value.low, r.value.nominal * 0.92, 0.0006 * r.value.nominal);
  EXPECT_NE(r.value.remark.find("±8%"), std::string::npos) << r.value.remark;
}

TEST_F(Plan, VoltagesAndTheNoLoadCurrentCarryTheirTolerances) {
  settings.voltageTolerance = 5;
  const WindingPlan p = Make();
  ASSERT_EQ(p.tests.noLoadVoltage.size(), 1u);
  EXPECT_EQ(Text(p.tests.noLoadVoltage[0].nominal), sheet[DF::txtU20]);
  EXPECT_EQ(Text(p.tests.loadVoltage[0].nominal), sheet[DF::txtU22]);
  EXPECT_DOUBLE_EQ(p.tests.loadVoltage[0].high, Rounded(p.tests.loadVoltage[0].nominal * 1.05, 2));
  // The no-load current with its magnetising and iron-loss components, at right angles; a
  // maximum 20 % above it, never 0.
  const TestValue& i0 = p.tests.noLoadCurrent;
  EXPECT_GT(p.tests.magnetising, 0);
  EXPECT_GT(p.tests.ironLoss, 0);
  EXPECT_NEAR(i0.nominal, std::hypot(p.tests.magnetising, p.tests.ironLoss), 0.1);
  EXPECT_DOUBLE_EQ(i0.high, Rounded(i0.nominal * 1.2, 1));
  EXPECT_EQ(i0.low, 0);
  // At 0.95 T, below the first step of the magnetising curve, the curve runs on through the
  // origin, and says so.
  sheet = DesignSheet{};
  shared = DesignShared{};
  sheet[DF::txtB] = "0.95";
  sheet[DF::TxtEI] = "48";
  sheet[DF::txtH] = "26.5";
  const WindingPlan low = Make();
  EXPECT_GT(low.tests.noLoadCurrent.high, 0);
  EXPECT_GT(low.tests.magnetising, 0);
  EXPECT_NE(low.tests.noLoadCurrent.remark.find("过原点"), std::string::npos) << low.tests.noLoadCurrent.remark;
}

// Hi-pot and insulation resistance come from the values the engineer keeps for the insulation
// kind, for the routine (1 s) or type (60 s) test; nothing is printed that was not set.
TEST_F(Plan, DielectricTestsFromTheEngineersPresets) {
  const DielectricTest none = Make().tests.dielectric;
  EXPECT_EQ(none.hipotVolts, 0);
  EXPECT_EQ(none.insulationMegohms, 0);
  EXPECT_EQ(none.seconds, 1);
  EXPECT_EQ(none.insulationVolts, 500);
  settings.dielectric[0] = {2500, 2};
  settings.dielectric[1] = {4000, 7};
  settings.insulation = InsulationKind::Reinforced;
  settings.duration = TestDuration::Type;
  const DielectricTest set = Make().tests.dielectric;
  EXPECT_EQ(set.hipotVolts, 4000);
  EXPECT_EQ(set.insulationMegohms, 7);
  EXPECT_EQ(set.seconds, 60);
  EXPECT_STREQ(InsulationName(set.insulation), "双重或加强绝缘");
  EXPECT_STREQ(DurationName(set.duration), "型式试验");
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
