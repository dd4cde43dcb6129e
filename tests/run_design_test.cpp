// Whole presses of "计算": the pass structure, the early ends, prompts, the report and refusals.
#include "design/run_design.h"
#include "model/text_form.h"

#include <gtest/gtest.h>

#include "test_host.h"

namespace ei {
namespace {

using Lines = std::vector<std::string>;

struct Run : ::testing::Test {
  DesignSheet sheet;
  DesignShared shared;
  test::FakeHost host;

  RunResult Press() { return RunDesign(sheet, shared, host); }
  // A press on another sheet, with values shared of its own, to compare with this one.
  RunResult PressOn(DesignSheet& other) { return PressOn(other, host); }
  RunResult PressOn(DesignSheet& other, Host& answering) {
    DesignShared own;
    return RunDesign(other, own, answering);
  }
  void Set(std::initializer_list<std::pair<DF, const char*>> texts) {
    for (auto& [f, t] : texts) sheet[f] = t;
  }
};

TEST_F(Run, DefaultSheetChoosesEI41AndFits) {
  RunResult r = Press();
  EXPECT_EQ(r.outcome, Outcome::Fits);
  EXPECT_EQ(r.passes, 3);
  EXPECT_EQ(sheet[DF::txtP2], "9");
  EXPECT_EQ(sheet[DF::TxtEI], "41");
  EXPECT_EQ(sheet[DF::txtH], "26.5");
  EXPECT_EQ(sheet[DF::txtG11], "0.211");
  EXPECT_EQ(sheet[DF::txtRO], host.date);
  EXPECT_EQ(sheet.surface, Lines{"能绕下"});
  EXPECT_TRUE(host.prompts.empty());
  EXPECT_TRUE(host.report.empty());  // "否" is the default of the report frame
  EXPECT_EQ(shared.EI, 41.0f);
  EXPECT_EQ(shared.Gc, 0.211f);
}

TEST_F(Run, SecondPressKeepsTurnsAndWires) {
  Press();
  DesignSheet first = sheet;
  Press();
  EXPECT_EQ(sheet.texts, first.texts);
  EXPECT_EQ(sheet.surface, (Lines{"能绕下", "能绕下"}));  // the surface accumulates
}

TEST_F(Run, AutomaticChoiceRunsAt50HzAndKeepsTheFrequencyText) {
  DesignSheet at60 = sheet;
  at60[DF::cboF1] = "60";
  PressOn(at60);
  Press();
  EXPECT_EQ(at60[DF::cboF1], "60");
  EXPECT_EQ(at60[DF::txtPc], sheet[DF::txtPc]);
  EXPECT_EQ(at60[DF::TextN2], sheet[DF::TextN2]);
}

TEST_F(Run, AutomaticChoiceByRegulationClass) {
  const struct {
    const char* e5;
    const char* u2;
    const char* ei;
    const char* h;
  } cases[] = {
      {"35", "9", "48", "23.5"},     // above 30 % uses the 10 % table
      {"12", "9", "41", "26.5"},     // 12 % uses the 15 % table
      {"30", "16", "41", "26.5"},
      {"30", "19.5", "48", "23.5"},  // falls through 30 % and 25 % to 20 %
      {"10", "127", "85.8", "50"},
  };
  for (const auto& k : cases) {
    DesignSheet s;
    s[DF::cboE5] = k.e5;
    s[DF::cboU2] = k.u2;
    PressOn(s);
    EXPECT_EQ(s[DF::TxtEI], k.ei) << k.e5 << "% " << k.u2 << " W";
    EXPECT_EQ(s[DF::txtH], k.h) << k.e5 << "% " << k.u2 << " W";
  }
}

TEST_F(Run, SelectionRowSetsTheFluxDensity) {
  // 122 W at 10 %: EI-96 x 30 at 1.55 T, where the size alone would give 1.25 T.
  Set({{DF::cboE5, "10"}, {DF::cboU2, "122"}, {DF::txtB, "1.3"}});
  Press();
  EXPECT_EQ(sheet[DF::TxtEI], "96");
  EXPECT_NEAR(std::stod(sheet[DF::txtB]), 1.55, 0.005);  // recomputed from the whole turns
}

TEST_F(Run, PromptRowOfferingEI48OrEI57) {
  for (const auto& [answer, ei, h] : {std::tuple{"48", "48", "30.5"}, {"57", "57", "19"},
                                      {"50", "57", "19"}}) {
    DesignSheet s;
    test::FakeHost ask({answer});
    s[DF::cboE5] = "10";
    s[DF::cboU2] = "12";
    PressOn(s, ask);
    EXPECT_EQ(ask.prompts, Lines{"EI-48x30.5(输入48）或EI57x19输入57"});
    EXPECT_EQ(s[DF::TxtEI], ei);
    EXPECT_EQ(s[DF::txtH], h);
  }
}

TEST_F(Run, StackPromptListsTheStockedStacks) {
  Set({{DF::TxtEI, "48"}, {DF::txtH, "0"}});
  host.answers = {"26.5"};
  EXPECT_EQ(Press().outcome, Outcome::Fits);
  EXPECT_EQ(host.prompts, Lines{"输入铁芯迭厚 H=(16,21,23.5,26.5,30.5,34,40)"});
  EXPECT_EQ(sheet[DF::txtH], "26.5");
  host.prompts.clear();
  Press();
  EXPECT_TRUE(host.prompts.empty());  // the answered stack stays on the sheet
}

TEST_F(Run, ThreeOrFourPassesByTheRegulationOfPassThree) {
  Set({{DF::TxtEI, "41"}, {DF::txtH, "20"}});
  sheet.Select(Opt::Opt6);
  DesignSheet start = sheet;
  sheet[DF::cboI2] = "0.6";
  EXPECT_EQ(Press().passes, 3);
  sheet = start;
  sheet[DF::cboI2] = "0.7";
  EXPECT_EQ(Press().passes, 4);
}

TEST(Passes, ThreeAndAFourthWhileTheRegulationIsOffByMoreThanSevenTenths) {
  const struct {
    int done;
    double gap;  // % between the regulation assumed and the one found
    bool another;
  } cases[] = {
      {1, 0, true},    {2, 0, true},     {2, 9, true},    // three passes in any case
      {3, 0, false},   {3, 0.7, false},  {3, 0.75, true}, {3, 0.8, true}, {3, 1, true},
      {4, 0, false},   {4, 9, false},                      // never a fifth
  };
  for (const auto& k : cases)
    EXPECT_EQ(AnotherPass(k.done, k.gap), k.another) << k.done << " passes, " << k.gap << " %";
}

// In the first pass the steel is consulted a second time at no load, at the flux density the
// primary voltage drives. Where the flux density under load then reaches no step of the
// curve, that lookup's magnetising force is the one the currents use: here a primary that
// loses most of its voltage in its own resistance.
TEST_F(Run, FirstPassConsultsTheSteelAgainAtTheNoLoadFluxDensity) {
  Set({{DF::cboU1, "230"}, {DF::cboU2, "6"}, {DF::cboI2, "1.89"}, {DF::cboU3, "12.1"},
       {DF::cboI3, "1"}, {DF::cboU4, "6"}, {DF::cboI4, "1"}, {DF::TxtEI, "41"}, {DF::txtH, "16.5"},
       {DF::txtd00, "2.14"}});
  sheet.Select(Opt::Opt22);
  EXPECT_EQ(Press().outcome, Outcome::TemperatureStop);
  EXPECT_EQ(sheet[DF::TextN2], "6317");  // 6642 with one lookup
  EXPECT_EQ(sheet[DF::txtI1], "0.2671");
  EXPECT_EQ(sheet[DF::txtT3], "692.3");
}

TEST_F(Run, HotResistancesRaiseTheCopperLoss) {
  Set({{DF::TxtEI, "41"}, {DF::txtH, "20"}});
  DesignSheet cold = sheet;
  cold.Select(Opt::Opt6);
  PressOn(cold);
  Press();
  EXPECT_GT(std::stod(sheet[DF::txtPm]), std::stod(cold[DF::txtPm]));
  EXPECT_GT(std::stod(sheet[DF::txtT3]), std::stod(cold[DF::txtT3]));
}

TEST_F(Run, AdapterStopsAbove150Degrees) {
  Set({{DF::TxtEI, "41"}, {DF::txtH, "20"}, {DF::cboI2, "1.1"}});
  sheet.Select(Opt::Opt22);
  RunResult r = Press();
  EXPECT_EQ(r.outcome, Outcome::TemperatureStop);
  EXPECT_EQ(sheet[DF::txtT3], "150.1");
  EXPECT_EQ(sheet.surface, Lines{"温升超过150度计算停止"});
  EXPECT_EQ(sheet[DF::txtRO], "");  // no date after an early end
  EXPECT_NE(sheet[DF::txtPm], "");  // but the fields written before it stay
}

TEST_F(Run, AdapterGoesOnAtExactly150Degrees) {
  Set({{DF::TxtEI, "48"}, {DF::txtH, "26.5"}, {DF::cboU2, "12"}, {DF::cboI2, "1.61"}});
  sheet.Select(Opt::Opt22);
  RunResult r = Press();
  EXPECT_EQ(sheet[DF::txtT3], "150");
  EXPECT_NE(r.outcome, Outcome::TemperatureStop);
  EXPECT_EQ(sheet.surface, Lines{"绕不下"});  // it reached the fill check
}

TEST_F(Run, OpenConstructionHasNoTemperatureLimit) {
  Set({{DF::TxtEI, "41"}, {DF::txtH, "26.5"}, {DF::cboI2, "2.5"}});
  sheet.Select(Opt::Opt6);
  EXPECT_EQ(Press().outcome, Outcome::Fits);
  EXPECT_GT(std::stod(sheet[DF::txtT3]), 150);
}

TEST_F(Run, OverfullWindowStopsInThePassThatFindsIt) {
  Set({{DF::TxtEI, "41"}, {DF::txtH, "20"}, {DF::cboI2, "1.4"}});
  sheet.Select(Opt::Opt6);
  RunResult r = Press();
  EXPECT_EQ(r.outcome, Outcome::DoesNotFit);
  EXPECT_EQ(r.passes, 2);
  EXPECT_EQ(sheet.surface, Lines{"绕不下"});
  EXPECT_TRUE(std::stod(sheet[DF::TextK1]) >= 1 || std::stod(sheet[DF::TextK2]) >= 1);
  EXPECT_EQ(sheet[DF::txtRO], "");
}

TEST_F(Run, TappedPrimaryFillsTheSectionFields) {
  Set({{DF::TxtEI, "48"}, {DF::txtH, "26.5"}, {DF::txtU23, "110"}});
  EXPECT_EQ(Press().outcome, Outcome::Fits);
  for (DF f : {DF::txtd12, DF::txtd23, DF::txtR12, DF::txtR23, DF::txtG12, DF::txtG23})
    EXPECT_NE(sheet[f], "0") << Def(f).name;
  EXPECT_EQ(sheet[DF::txtd10], "0");  // the primary's own diameter is left as read
  EXPECT_EQ(std::stoi(sheet[DF::txtN12]) + std::stoi(sheet[DF::txtN23]),
            std::stoi(sheet[DF::TextN1]));
}

TEST_F(Run, UntappedPrimaryShowsItsTurnsAsSection12) {
  Set({{DF::TxtEI, "41"}, {DF::txtH, "26.5"}});
  Press();
  EXPECT_EQ(sheet[DF::txtN12], sheet[DF::TextN1]);
  EXPECT_EQ(sheet[DF::txtN23], "0");
}

TEST_F(Run, GongziAndWangziBobbins) {
  Set({{DF::TxtEI, "48"}, {DF::txtH, "26.5"}});
  DesignSheet gongzi = sheet;
  gongzi.Select(Opt::opt8);
  PressOn(gongzi);
  EXPECT_EQ(gongzi[DF::TextK1], gongzi[DF::TextK2]);
  EXPECT_TRUE(host.prompts.empty());

  sheet.Select(Opt::opt9);
  host.answers = {"0"};
  EXPECT_EQ(Press().outcome, Outcome::Fits);
  EXPECT_EQ(host.prompts, Lines{"初级大=0,次级大=1"});  // asked even with "否"
  DesignSheet big0 = sheet;

  DesignSheet swapped = sheet;
  ClearDesignSheet(swapped);
  test::FakeHost ask({"1"});
  PressOn(swapped, ask);
  EXPECT_NE(swapped[DF::TextK1], big0[DF::TextK1]);  // the slots are exchanged
}

TEST_F(Run, BobbinChangeShowsAndAsksTheSizes) {
  Set({{DF::TxtEI, "41"}, {DF::txtH, "26.5"}});
  DesignSheet unchanged = sheet;
  PressOn(unchanged);

  sheet.Select(Opt::opt10);
  host.answers = {"7.7", "5.8"};
  Press();
  EXPECT_EQ(host.prompts, (Lines{"胶芯绕线宽度(mm)", "胶芯绕线深度(mm)"}));
  EXPECT_EQ(sheet.surface, (Lines{"胶芯绕线宽度(mm)7.7", "胶芯绕线深度(mm)5.8", "能绕下"}));
  EXPECT_EQ(sheet.texts, unchanged.texts);  // the catalogue values give the same design

  DesignSheet wangzi;
  wangzi[DF::TxtEI] = "48";
  wangzi[DF::txtH] = "26.5";
  wangzi.Select(Opt::opt9);
  wangzi.Select(Opt::opt10);
  test::FakeHost ask({"11", "7", "9.2", "7", "0"});
  PressOn(wangzi, ask);
  EXPECT_EQ(ask.prompts, (Lines{"胶芯绕线宽度(大)(mm)", "胶芯绕线深度(大)(mm)", "胶芯绕线宽度(小)(mm)",
                                "胶芯绕线深度(小)(mm)", "初级大=0,次级大=1"}));
  EXPECT_EQ(Lines(wangzi.surface.begin(), wangzi.surface.begin() + 4),
            (Lines{"胶芯绕线宽度(大)(mm)11", "胶芯绕线深度(大)(mm)7", "胶芯绕线宽度(小)(mm)9.2",
                   "胶芯绕线深度(小)(mm)7"}));
}

// The report shows a number in the text its field got from the same write, formed once; any
// other number, and the same value of the other precision, is formed on its own.
TEST(ReportNumbers, AFieldsTextIsSharedOnlyForTheNumberItLastGot) {
  DesignSheet sheet;
  DesignShared shared;
  test::FakeHost host;
  RunContext c{sheet, shared, host};
  std::string scratch;
  c.Write(DF::txtB, 0.1 + 0.2);
  EXPECT_EQ(&c.NumberText(DF::txtB, 0.3, scratch), &scratch);  // another double, the same text
  EXPECT_EQ(scratch, "0.3");
  EXPECT_EQ(&c.NumberText(DF::txtB, 0.1 + 0.2, scratch), &sheet[DF::txtB]);
  EXPECT_EQ(sheet[DF::txtB], "0.3");
  c.Write(DF::txtPm, 0.0);
  EXPECT_EQ(&c.NumberText(DF::txtPm, -0.0, scratch), &scratch);
  c.Write(DF::txtPc, 1.23456789);
  EXPECT_EQ(c.SingleText(DF::txtPc, 1.23456789f, scratch), "1.234568");  // the field holds a double
  EXPECT_EQ(&c.SingleText(DF::txtPc, 1.23456789f, scratch), &scratch);
  c.WriteSingle(DF::txtG11, 0.211f);
  EXPECT_EQ(&c.SingleText(DF::txtG11, 0.211f, scratch), &sheet[DF::txtG11]);
  c.WriteSingle(DF::txtG1, 7.5f);
  EXPECT_EQ(c.SingleText(DF::txtG1, 7.25f, scratch), "7.25");
  c.FlushAll();
  EXPECT_EQ(sheet[DF::txtG1], "7.5");
  EXPECT_EQ(sheet[DF::txtPc], "1.23456789");
}

TEST_F(Run, ReportOfAOneSecondaryDesign) {
  sheet.Select(Opt::opt12);
  EXPECT_EQ(Press().outcome, Outcome::Fits);
  const Lines expected = {
      host.date,
      "  负载磁通密度   B= 1.55 T",
      "  假设电压调整率 U%=15%",
      "  实际电压调整率 U2%= 19.73 %",
      "  初  级  电  压 U1 = 220V",
      "  频          率  F =  50 Hz",  // the automatic choice set 50 Hz: a number
      "  输  出  功  率 P2= 9 w",
      "--------------------------------",
      " R1= 343.15 ohm  G1= 22.52 g ",
      " D1= 0.12 mm  N1= 1933 ",
      "--------------------------------",
      " U2= 8.95 V   I2 =1A",
      "U20= 11.15 ",
      " R2= 0.737 ohm  G2= 24.16 g ",
      " D2= 0.57 mm  N2= 98 ",
      "--------------------------------",
      " 铜    损 Pm= 2.42 w",
      " 铁心重量 Gc= 0.211 Kg",
      " 铁    损 Pc= 1.824 w",
  };
  EXPECT_EQ(host.report, expected);
  EXPECT_EQ(sheet.surfaceFontPoints, 10);
}

// A tapped primary is two wires: the report gives the size of each section as the sheet's
// 1-2 and 2-3 rows do (the calculated one as a number, a typed one as typed), not the
// primary's size of 0.
TEST_F(Run, ReportPrintsATappedPrimarysSectionWires) {
  Set({{DF::TxtEI, "48"}, {DF::txtH, "26.5"}, {DF::txtU23, "110"}, {DF::txtd23, "0.17"}});
  sheet.Select(Opt::opt12);
  ASSERT_EQ(Press().outcome, Outcome::Fits);
  const Lines& r = host.report;
  ASSERT_GT(r.size(), 9u);
  EXPECT_EQ(r[9], " D1-2= " + sheet[DF::txtd12] + " mm  D2-3=0.17mm  N1= " + sheet[DF::txtW1] + " ");
  EXPECT_NE(sheet[DF::txtd12], "0");
}

TEST_F(Run, ReportPrintsTypedValuesAsTyped) {
  Set({{DF::TxtEI, "48"}, {DF::txtH, "26.5"}, {DF::txtW1, "1500"}, {DF::cboU3, "12"},
       {DF::cboI3, "0.5"}, {DF::cboU4, "6"}, {DF::cboI4, "0.3"}});
  sheet.Select(Opt::opt12);
  Press();
  const Lines& r = host.report;
  ASSERT_EQ(r.size(), 29u);
  EXPECT_EQ(r[5], "  频          率  F = 50Hz");  // the entered frequency text
  EXPECT_EQ(r[9], " D1= 0.15 mm  N1=1500");       // turns typed by the engineer
  EXPECT_EQ(r[15], "--------------------------------");
  EXPECT_EQ(r[16], " U3= 12.05 V    I3=0.5A");
  EXPECT_EQ(r[17], "U30= 15.1  U3%= 20.19 ");
  EXPECT_EQ(r[19], " D3=0.36mm  N3= 103 ");  // read back from its field: text
  EXPECT_EQ(r[21], " U4= 6.04 V    I4=0.3A");
  EXPECT_EQ(r[22], " R4= 1.932 ohm  G4= 3.73 g ");
  EXPECT_EQ(r[24], "U40= 7.62 U4%= 20.73 ");  // winding 4 ends with its no-load voltage
}

// A refused press shows its reason and leaves the sheet, its surface and the values shared
// with the cost sheet exactly as they were.
struct RefusedCase {
  std::vector<std::pair<DF, const char*>> texts;
  std::vector<std::string> answers;
  std::string message;
};

void ExpectRefused(const std::vector<RefusedCase>& cases) {
  for (const RefusedCase& k : cases) {
    DesignSheet s;
    for (auto& [f, t] : k.texts) s[f] = t;
    s.surface = {"能绕下"};
    DesignShared sh;
    sh.D[0] = 0.5f;
    sh.G[3] = 7.5f;
    const DesignSheet before = s;
    const DesignShared sharedBefore = sh;
    test::FakeHost h({k.answers.begin(), k.answers.end()});
    RunResult r = RunDesign(s, sh, h);
    SCOPED_TRACE(k.message);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, k.message);
    EXPECT_EQ(s, before);
    EXPECT_EQ(sh, sharedBefore);
  }
}

// The undo of a refusal keeps only the texts a run changes: with one scratch reused from run
// to run (as ei-calc and the window do), each refused run still puts back exactly its own
// sheet, whatever the runs before it changed, and a run that fits is not undone by a later
// refusal.
TEST(Refusal, ReusedScratchPutsBackEachRefusedSheet) {
  const char* stackPrompt = "输入铁芯迭厚 H=(16,21,23.5,26.5,30.5,34,40)";
  const std::vector<RefusedCase> presses = {
      {{}, {"0"}, ""},  // fits: the automatic choice writes core, stack and flux density
      {{{DF::TxtEI, "48"}, {DF::txtH, "0"}}, {}, std::string("已取消输入：") + stackPrompt},
      {{{DF::cboU2, "501"}}, {}, "输出功率超过500瓦，不能自动选择铁心"},
      {{{DF::txtU23, "300"}}, {}, "抽头段匝数不足一匝：抽头电压 U23 须在 0 与初级电压之间"},
      {{{DF::TxtEI, "48"}, {DF::txtH, "0"}}, {"0"}, "铁心迭厚 H 必须大于 0"},
  };
  RunScratch scratch;
  DesignSheet s;
  DesignShared sh;
  for (const RefusedCase& k : presses) {
    for (auto& [f, t] : k.texts) s[f] = t;
    const DesignSheet before = s;
    const DesignShared sharedBefore = sh;
    test::FakeHost h({k.answers.begin(), k.answers.end()});
    RunResult r = RunDesign(s, sh, h, scratch);
    SCOPED_TRACE(k.message);
    EXPECT_EQ(r.message, k.message);
    if (k.message.empty()) {
      EXPECT_EQ(r.outcome, Outcome::Fits);
      EXPECT_NE(s, before);
      continue;
    }
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(s, before);
    EXPECT_EQ(sh, sharedBefore);
    // The next press starts from the sheet as the engineer left it: the default core again.
    for (auto& [f, t] : k.texts) s[f] = std::string(Def(f).text);
  }
}

TEST(Refusal, AnInputThatIsNoNumber) {
  ExpectRefused({
      {{{DF::cboU1, "abc"}}, {}, "「电压(V) P1」不是数字"},
      {{{DF::cboI2, ""}}, {}, "「电流(A) S1」不是数字"},
      {{{DF::txtH, "1e39"}}, {}, "「铁心迭厚 H」不是数字"},  // beyond single precision
  });
}

TEST(Refusal, ADesignWithoutPrimaryVoltageFirstSecondaryOrPower) {
  ExpectRefused({
      {{{DF::cboU1, "0"}}, {}, "初级电压为 0，无法计算"},
      {{{DF::cboU2, "0"}, {DF::cboU3, "12"}, {DF::cboI3, "1"}}, {}, "S1 负载电压为 0，无法计算"},
      {{{DF::cboI2, "0"}}, {}, "S1 负载电流为 0，无法计算"},
      // Without the rule for S1's current the power of S2 would carry the run on.
      {{{DF::cboI2, "0"}, {DF::cboU3, "12"}, {DF::cboI3, "1"}}, {}, "S1 负载电流为 0，无法计算"},
      {{{DF::cboU2, "12"}, {DF::cboI2, "-1"}, {DF::cboU3, "12"}, {DF::cboI3, "1"}}, {}, "输出功率为 0，无法计算"},
  });
}

TEST(Refusal, ACoreThatCannotBeChosenOrDesigned) {
  ExpectRefused({
      {{{DF::cboU2, "501"}}, {}, "输出功率超过500瓦，不能自动选择铁心"},
      {{{DF::TxtEI, "76"}, {DF::txtH, "30"}}, {}, "铁心尺寸 EI-76 不在铁心片表中"},
      // EI-120 is stocked in stacks but has no lamination data.
      {{{DF::TxtEI, "120"}, {DF::txtH, "0"}}, {"60"}, "铁心尺寸 EI-120 不在铁心片表中"},
  });
}

TEST(Refusal, AStackThatIsNotAboveZero) {
  const char* prompt = "输入铁芯迭厚 H=(16,21,23.5,26.5,30.5,34,40)";
  ExpectRefused({
      {{{DF::TxtEI, "48"}, {DF::txtH, "0"}}, {}, std::string("已取消输入：") + prompt},
      {{{DF::TxtEI, "48"}, {DF::txtH, "0"}}, {"abc"},
       std::string("输入的不是数字：") + prompt},
      {{{DF::TxtEI, "48"}, {DF::txtH, "0"}}, {"0"}, "铁心迭厚 H 必须大于 0"},
      {{{DF::TxtEI, "48"}, {DF::txtH, "0"}}, {"-16"}, "铁心迭厚 H 必须大于 0"},
      {{{DF::TxtEI, "48"}, {DF::txtH, "-5"}}, {}, "铁心迭厚 H 必须大于 0"},
      {{{DF::TxtEI, "48"}, {DF::txtH, "-5"}, {DF::cboU3, "1"}}, {}, "铁心迭厚 H 必须大于 0"},
  });
}

// A refused press asks nothing after the prompt that refused it: the bobbin's sizes, the
// 王字 slot and the automatic choice's EI-48/EI-57 question each end the prompts where the
// answer was cancelled or no number, and the run keeps that first reason.
TEST(Refusal, ARefusedRunAsksNothingMore) {
  struct Row {
    Opt style;
    std::vector<std::string> answers;
    Lines prompts;
    std::string message;
  };
  const Row rows[] = {
      {Opt::opt7, {}, {"胶芯绕线宽度(mm)"}, "已取消输入：胶芯绕线宽度(mm)"},
      {Opt::opt7, {"x"}, {"胶芯绕线宽度(mm)"}, "输入的不是数字：胶芯绕线宽度(mm)"},
      {Opt::opt7, {"7.7"}, {"胶芯绕线宽度(mm)", "胶芯绕线深度(mm)"}, "已取消输入：胶芯绕线深度(mm)"},
      {Opt::opt9, {"11", "7"}, {"胶芯绕线宽度(大)(mm)", "胶芯绕线深度(大)(mm)", "胶芯绕线宽度(小)(mm)"},
       "已取消输入：胶芯绕线宽度(小)(mm)"},
      {Opt::opt9, {"11", "7", "9.2", "7", "?"},
       {"胶芯绕线宽度(大)(mm)", "胶芯绕线深度(大)(mm)", "胶芯绕线宽度(小)(mm)", "胶芯绕线深度(小)(mm)", "初级大=0,次级大=1"},
       "输入的不是数字：初级大=0,次级大=1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    DesignSheet s;
    s[DF::TxtEI] = "48";
    s[DF::txtH] = "26.5";
    s.Select(row.style);
    s.Select(Opt::opt10);
    const DesignSheet before = s;
    DesignShared sh;
    test::FakeHost h({row.answers.begin(), row.answers.end()});
    const RunResult r = RunDesign(s, sh, h);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, row.message);
    EXPECT_EQ(h.prompts, row.prompts);
    EXPECT_EQ(s, before);
  }
  // The automatic choice's question cancelled: the bobbin's sizes are not asked after it.
  DesignSheet s;
  s[DF::cboE5] = "10";
  s[DF::cboU2] = "12";
  s.Select(Opt::opt10);
  const DesignSheet before = s;
  DesignShared sh;
  test::FakeHost h;
  const RunResult r = RunDesign(s, sh, h);
  const std::string prompt = "EI-48x30.5(输入48）或EI57x19输入57";
  EXPECT_EQ(r.message, "已取消输入：" + prompt);
  EXPECT_EQ(h.prompts, Lines{prompt});
  EXPECT_EQ(s, before);
}

TEST(Refusal, ArithmeticWithoutAResult) {
  ExpectRefused({
      {{{DF::cboF1, "0"}, {DF::TxtEI, "48"}, {DF::txtH, "21"}}, {},
       "频率、磁通密度或铁心截面为零，无法计算"},
      {{{DF::txtd20, "0.5"}, {DF::txtNaa, "0"}}, {}, "并联根数或线径为零，无法计算"},
  });
}

TEST(Refusal, ATapOutsideThePrimaryVoltage) {
  // Either section would get less than one turn: section 1-2 negative turns above U1 (the
  // run once ended 能绕下 with them), section 2-3 for a tap of the opposite sign.
  const char* message = "抽头段匝数不足一匝：抽头电压 U23 须在 0 与初级电压之间";
  ExpectRefused({
      {{{DF::txtU23, "300"}}, {}, message},
      {{{DF::txtU23, "220"}}, {}, message},
      {{{DF::txtU23, "-110"}}, {}, message},
      {{{DF::txtU23, "110"}, {DF::txtW1, "1"}}, {}, message},  // one primary turn: 2-3 gets none
  });
  // Just inside: a tap one volt below U1 leaves section 1-2 its turns.
  DesignSheet s;
  s[DF::txtU23] = "219";
  DesignShared sh;
  test::FakeHost h;
  EXPECT_NE(RunDesign(s, sh, h).outcome, Outcome::Refused);
  EXPECT_GE(ParseDouble(s[DF::txtN12]).value(), 1);
}

}  // namespace
}  // namespace ei
