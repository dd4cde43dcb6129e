// The worked examples of the magnetic design and of the winding formulas, step by step.
#include <gtest/gtest.h>

#include "design/fill_check.h"
#include "design/formulas.h"
#include "design/magnetic.h"
#include "design/read_inputs.h"
#include "model/text_form.h"
#include "test_host.h"
#include "windings/wire_formulas.h"
#include "design/winding_steps.h"

namespace ei {
namespace {

struct Steps : ::testing::Test {
  DesignSheet sheet;
  DesignShared shared;
  test::FakeHost host;
  RunContext c{sheet, shared, host};

  // Reads the sheet and settles the core the way a run does before its passes.
  void Prepare() {
    ReadInputs(c);
    OutputPower(c);
    CoreWeight(c);
  }
};

TEST_F(Steps, FluxAndTurnsOfEI41By20) {
  sheet[DF::TxtEI] = "41";
  sheet[DF::txtH] = "20";
  Prepare();
  EXPECT_EQ(c.Text(DF::txtG11), "0.159");
  FluxAndTurns(c);
  EXPECT_EQ(c.s.B, 1.55);
  EXPECT_EQ(c.Text(DF::txtB), "1.55");
  EXPECT_EQ(FormatSingle(static_cast<float>(c.s.Nv)), "11.64316");
  EXPECT_EQ(c.s.w[0].N, 2561);
  EXPECT_EQ(c.s.w[1].N, 120);
  EXPECT_EQ(c.s.w[2].N, 0);  // a secondary without voltage gets no turns
  EXPECT_EQ(c.Text(DF::TextN1), "2561");
  EXPECT_EQ(c.Text(DF::txtW1), "2561");
}

TEST_F(Steps, TapSectionsFromVoltagesThenFromCarriedTurns) {
  sheet[DF::TxtEI] = "41";
  sheet[DF::txtH] = "20";
  sheet[DF::txtU23] = "110";
  Prepare();
  FluxAndTurns(c);  // first pass: sections from their voltages
  EXPECT_EQ(c.s.tap12.N, 1281);
  EXPECT_EQ(c.s.tap23.N, 1281);
  EXPECT_EQ(c.Text(DF::txtN12), "");  // not written while no turns are carried
  FluxAndTurns(c);  // second pass: W1 = 2561 splits the primary
  EXPECT_EQ(c.s.tap23.N, 1281);
  EXPECT_EQ(c.s.tap12.N, 1280);
  EXPECT_EQ(c.s.B, 1.55);
  EXPECT_EQ(c.Text(DF::txtN12), "1280");
  EXPECT_EQ(c.Text(DF::txtN23), "1281");
}

TEST_F(Steps, DefaultFluxDensityBySize) {
  const struct {
    const char* ei;
    const char* h;
    const char* b;
  } cases[] = {{"28", "11.5", "1.9"}, {"35", "11.5", "1.7"}, {"41", "20", "1.55"},
               {"48", "21", "1.55"},  {"57", "19", "1.55"},  {"60", "19", "1.25"},
               {"133.2", "55", "1.25"}};
  for (const auto& k : cases) {
    DesignSheet s;
    DesignShared sh;
    RunContext rc(s, sh, host);
    s[DF::TxtEI] = k.ei;
    s[DF::txtH] = k.h;
    ReadInputs(rc);
    CoreWeight(rc);
    FluxAndTurns(rc);
    EXPECT_EQ(rc.Text(DF::txtB), k.b) << "EI-" << k.ei;
  }
}

TEST_F(Steps, EnteredFluxDensityIsRecomputedFromWholeTurns) {
  sheet[DF::TxtEI] = "41";
  sheet[DF::txtH] = "20";
  sheet[DF::txtB] = "1.5";
  Prepare();
  FluxAndTurns(c);
  EXPECT_EQ(c.Text(DF::txtB), "1.5");  // an entered B is used as it stands
  FluxAndTurns(c);
  EXPECT_EQ(c.s.w[0].N, 2647);
  EXPECT_EQ(c.Text(DF::txtB), "1.499");  // 220 V over 2647 whole turns, cut to 0.001 T
}

TEST(WireFormulas, ResistanceAndWeightOfTheWorkedExample) {
  // Copper, 1000 turns of 0.3 mm on a 10 cm mean turn: Lw = 10 (units of 10 m).
  windings::ResistanceWeight rw = windings::Wire(10, 0.3, 1, 0.032, windings::kCopper, 1100);
  EXPECT_EQ(FormatDouble(rw.R), "27.782");
  EXPECT_EQ(FormatDouble(rw.G), "70.71");
  // The same from the single-precision diameter the sheet holds.
  rw = windings::Wire(10, 0.3f, 1, 0.032, windings::kCopper, 1100);
  EXPECT_EQ(FormatDouble(rw.R), "27.782");
  // Two strands: half the resistance (plus the 0.005 allowance), twice the weight.
  windings::ResistanceWeight two = windings::Wire(10, 0.3, 2, 0.032, windings::kCopper, 1100);
  EXPECT_EQ(FormatDouble(two.R), "13.893");
  EXPECT_EQ(FormatDouble(two.G), "141.42");
  // A very low resistance still shows the 0.005 ohm allowance.
  EXPECT_EQ(FormatDouble(windings::Wire(0.0001, 2, 1, 0.074, windings::kCopper, 1100).R), "0.005");
}

TEST(WireFormulas, StrandsNoThickerThanTheLargestDiameterPlus007) {
  const struct {
    double Dmax, Da;  // mm
    double strands;
    const char* share;  // one strand's share of Da, mm
  } cases[] = {
      {0.5, 0.5, 1, "0.5"},
      {0.5, 1.13, 4, "0.565"},   // (1.13 / 0.57)^2 = 3.93; over 0.56 mm it would be 4.07
      {0.5, 1.2, 5, "0.53665631459995"},  // 4.43: the fifth strand
      {1.0, 2.2, 5, "0.983869910099908"},
  };
  for (const auto& k : cases) {
    double Da = k.Da;
    EXPECT_EQ(windings::StrandSplit(k.Dmax, Da), k.strands) << k.Dmax << " " << k.Da;
    EXPECT_EQ(FormatDouble(Da), k.share) << k.Dmax << " " << k.Da;
  }
}

TEST(MagneticFormulas, IronLossGrowsWithBSquaredAndFToThe133) {
  const struct {
    double Ps, Gc, b, F;
    const char* loss;  // W, whole mW
  } cases[] = {
      {5, 1, 1.5, 50, "5"},
      {5, 1, 1.5 * 0.8, 50, "3.2"},  // 0.8^2
      {5, 1, 1.5, 60, "6.372"},      // 1.2^1.33 = 1.2744; to the 1.3 it would be 1.2675
      {5, 1, 1.5, 400, "79.447"},    // 8^1.33 = 15.89
      {2.1, 0.211, 1.55, 60, "0.602"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(FormatDouble(IronLoss(k.Ps, k.Gc, k.b, k.F)), k.loss) << k.b << " T " << k.F << " Hz";
}

TEST_F(Steps, CorrectedTurnsAndRegulationOfTheWorkedExample) {
  DesignState& s = c.s;
  s.U1 = 220;
  s.w[0].N = 1000;
  s.I1 = 0.05;
  s.w[0].R = 27.782;
  s.w[1].U = 9;
  s.w[1].I = 1;
  s.w[1].R = 0.5;
  s.Kt = 1;
  CorrectedTurns(c);
  EXPECT_EQ(s.w[1].N, 43);
  RegulationOfFirstSecondary(c);
  EXPECT_EQ(FormatDouble(s.w[1].U0), "9.46");
  EXPECT_EQ(FormatDouble(s.w[1].Uload), "8.9");
  EXPECT_EQ(FormatDouble(s.w[1].Upct), "5.91");
  EXPECT_EQ(s.E5new, 6);
}

TEST_F(Steps, RegulationOfWindingFiveUsesItsComputedLoadVoltage) {
  DesignState& s = c.s;
  s.U1 = 220;
  s.w[0].N = 1000;
  s.Kt = 1;
  for (int k = 2; k <= 4; ++k) {  // S2 to S4
    s.w[k].U = 12;
    s.w[k].N = 60;
    s.w[k].I = 1;
    s.w[k].R = 0.4;
  }
  VoltagesOfLaterSecondaries(c);
  EXPECT_EQ(c.Text(DF::txtU50), "13.2");
  EXPECT_EQ(c.Text(DF::txtU55), "12.8");
  // From the two shown voltages, as for every other winding (not from the entered 12 V).
  EXPECT_EQ(FormatDouble(s.w[4].Upct), "3.03");
  EXPECT_EQ(s.w[4].Upct, s.w[3].Upct);
  EXPECT_EQ(c.Text(DF::txtU60), "");  // winding 6 has no turns: the step ends there
}

TEST_F(Steps, FillFactorsAreJudgedFromTheSecondPassOn) {
  DesignState& s = c.s;
  s.PrimaryArea = s.SecondaryArea = 44.66;
  s.w[0].Do = 0.2;
  s.w[0].N = 1116.5;  // 0.2^2 x 1116.5 / 44.66 = 1.00
  s.w[0].Np = 1;
  EXPECT_TRUE(WindowFill(c));  // first pass: computed, not judged
  EXPECT_EQ(s.K1, 1);
  EXPECT_TRUE(sheet.surface.empty());
  s.designPass = 1;
  EXPECT_FALSE(WindowFill(c));  // second pass: a factor of 1.00 fails
  EXPECT_EQ(sheet.surface, std::vector<std::string>{"绕不下"});
  EXPECT_EQ(c.Text(DF::TextK1), "1");
  EXPECT_EQ(c.Text(DF::TextK2), "0");

  s.w[0].N = 1110;  // 0.99 passes
  sheet.surface.clear();
  EXPECT_TRUE(WindowFill(c));
  EXPECT_EQ(s.K1, 0.99);
}

TEST_F(Steps, GongziBobbinJudgesAllWindingsTogether) {
  DesignState& s = c.s;
  sheet.Select(Opt::opt8);
  s.PrimaryArea = s.SecondaryArea = 118.75;
  s.w[0].Do = 0.2;
  s.w[0].N = 1000;
  s.w[0].Np = 1;
  s.w[1].Do = 0.5;
  s.w[1].N = 100;
  s.w[1].Np = 2;
  WindowFill(c);
  EXPECT_EQ(s.K1, s.K2);
  EXPECT_EQ(FormatDouble(s.K2), "0.75");  // (40 + 50) / 118.75
}

}  // namespace
}  // namespace ei
