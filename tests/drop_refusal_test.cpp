// A primary whose resistive drop eats the whole primary voltage: the run is refused wherever
// the drop is worked out, so no design with zero or negative turns is ever called "能绕下".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "compare/core_compare.h"
#include "design/run_design.h"
#include "design/winding_steps.h"
#include "io/case_io.h"
#include "model/text_form.h"
#include "test_host.h"

namespace ei {
namespace {

const std::string kDropMessage = "初级绕组压降超过初级电压：铁心太小或线径太细";

// Cores too small for the default 9 V, 1 A secondary: they used to end "能绕下" with
// negative secondary turns (−4 and −63), K2 below 0 and a rise of thousands of degrees.
TEST(DropRefusal, CoreTooSmallIsRefusedAndKeepsEveryField) {
  for (auto [core, stack] : {std::pair{"35", "15.5"}, std::pair{"41", "13.5"}}) {
    SCOPED_TRACE(std::string(core) + " x " + stack);
    DesignSheet sheet;
    sheet[DF::TxtEI] = core;
    sheet[DF::txtH] = stack;
    sheet.surface = {"能绕下"};  // a line left by an earlier press
    DesignShared shared;
    shared.EI = 48;
    shared.G[1] = 12.5f;
    const DesignSheet before = sheet;
    const DesignShared sharedBefore = shared;
    test::FakeHost host;
    RunResult r = RunDesign(sheet, shared, host);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, kDropMessage);
    EXPECT_EQ(sheet, before);
    EXPECT_EQ(sheet.surface, before.surface);
    EXPECT_EQ(shared.EI, sharedBefore.EI);
    EXPECT_EQ(shared.G, sharedBefore.G);
  }
}

// The corrected turns divide by U1 − Kt·I1·R1: a drop just short of U1 still gives turns
// (many of them), a drop of U1 or more is refused.
TEST(DropRefusal, CorrectedTurnsRefuseFromTheFullPrimaryVoltageOn) {
  struct Row {
    double R1;
    bool refused;
  };
  for (Row row : {Row{219.99, false}, Row{220, true}, Row{220.01, true}, Row{500, true}}) {
    SCOPED_TRACE(row.R1);
    DesignSheet sheet;
    DesignShared shared;
    test::FakeHost host;
    RunContext c{sheet, shared, host};
    DesignState& s = c.s;
    s.U1 = 220;
    s.w[0].N = 1000;
    s.I1 = 1;
    s.w[0].R = row.R1;
    s.w[1].U = 9;
    s.w[1].I = 1;
    s.w[1].R = 0.5;
    s.Kt = 1;
    CorrectedTurns(c);
    if (row.refused) {
      ASSERT_NE(c.refused, nullptr);
      EXPECT_EQ(std::string(c.refused), kDropMessage);
    } else {
      EXPECT_EQ(c.refused, nullptr);
      EXPECT_EQ(s.w[1].N, Int(9.5 * 1000 / (220 - 219.99) + 0.5));
    }
  }
}

// The first hot evaluation has Kt = 0: no drop counts, so it refuses nothing by itself.
TEST(DropRefusal, FirstHotEvaluationCountsNoDrop) {
  DesignSheet sheet;
  DesignShared shared;
  test::FakeHost host;
  RunContext c{sheet, shared, host};
  c.s.U1 = 220;
  c.s.w[0].N = 1000;
  c.s.I1 = 10;
  c.s.w[0].R = 1000;
  c.s.w[1].U = 9;
  c.s.w[1].I = 1;
  c.s.Kt = 0;
  CorrectedTurns(c);
  EXPECT_EQ(c.s.w[1].N, Int(9.0 * 1000 / 220 + 0.5));
}

// EI-41 x 26.5, cold, with 5.5 A on the 9 V secondary: the primary drops 218.5 of its 220 V,
// so the corrected turns come out huge (20 086) and the window overflows: "绕不下", a run
// carried out. At 5.51 A the drop reaches U1 and the run is refused.
TEST(DropRefusal, ADropJustBelowU1IsStillCarriedOut) {
  auto press = [](const char* amps, DesignSheet& sheet) {
    sheet[DF::TxtEI] = "41";
    sheet[DF::txtH] = "26.5";
    sheet[DF::cboI2] = amps;
    sheet.Select(Opt::Opt6);
    DesignShared shared;
    test::FakeHost host;
    return RunDesign(sheet, shared, host);
  };
  DesignSheet near;
  EXPECT_EQ(press("5.50", near).outcome, Outcome::DoesNotFit);
  EXPECT_EQ(near[DF::TextN2], "20086");
  EXPECT_EQ(near[DF::txtU22], "9");
  DesignSheet past;
  EXPECT_EQ(press("5.51", past).message, kDropMessage);
}

// The adapter on EI-48 x 30 with a 24 V secondary: at 6 A the drop passes U1 in a later hot
// evaluation (the turns went to -1262 before the temperature stop); at 4 A it stays below,
// and the temperature stop is the end it always was.
TEST(DropRefusal, AnEarlyEndPastTheDropIsRefusedInstead) {
  for (auto [amps, outcome] : {std::pair{"6", Outcome::Refused}, std::pair{"4", Outcome::TemperatureStop}}) {
    SCOPED_TRACE(amps);
    DesignSheet sheet;
    sheet[DF::TxtEI] = "48";
    sheet[DF::txtH] = "30";
    sheet[DF::cboU2] = "24";
    sheet[DF::cboI2] = amps;
    sheet.Select(Opt::Opt22);
    const DesignSheet before = sheet;
    DesignShared shared;
    test::FakeHost host;
    RunResult r = RunDesign(sheet, shared, host);
    EXPECT_EQ(r.outcome, outcome);
    if (outcome == Outcome::Refused) {
      EXPECT_EQ(r.message, kDropMessage);
      EXPECT_EQ(sheet, before);
    } else {
      EXPECT_GT(std::stod(sheet[DF::TextN2]), 0);
    }
  }
}

// Every intermediate value must be finite: a largest diameter whose (Dmax + 0.07)² overflows
// once passed as a single strand.
TEST(DropRefusal, OverflowingIntermediateValueIsRefused) {
  DesignSheet sheet;
  sheet[DF::txtd00] = "1.3407807929942597e+154";
  const DesignSheet before = sheet;
  DesignShared shared;
  test::FakeHost host;
  RunResult r = RunDesign(sheet, shared, host);
  EXPECT_EQ(r.outcome, Outcome::Refused);
  EXPECT_EQ(r.message, "计算结果超出范围：允许最大线径加0.07");
  EXPECT_EQ(sheet, before);
}

// In the core comparison of the default sheet no row called "能绕下" has negative turns or
// fill factors; the two small cores that used to are "不能计算" with the reason.
TEST(DropRefusal, ComparisonOfTheDefaultSheetHasNoImpossibleFits) {
  Workbook book;
  int fits = 0;
  for (const CoreOption& o : CompareCores(book)) {
    SCOPED_TRACE("EI-" + o.core + " x " + o.stack);
    if ((o.core == "35" && o.stack == "15.5") || (o.core == "41" && o.stack == "13.5")) {
      EXPECT_EQ(o.outcome, Outcome::Refused);
      EXPECT_EQ(o.message, kDropMessage);
    }
    if (o.outcome != Outcome::Fits) continue;
    ++fits;
    EXPECT_GE(std::stod(o.K1), 0);
    EXPECT_GE(std::stod(o.K2), 0);
    DesignSheet sheet = book.design;
    sheet[DF::TxtEI] = o.core;
    sheet[DF::txtH] = o.stack;
    DesignShared shared;
    test::FakeHost host;
    ASSERT_EQ(RunDesign(sheet, shared, host).outcome, Outcome::Fits);
    EXPECT_GT(std::stod(sheet[DF::TextN2]), 0);
    EXPECT_GT(std::stod(sheet[DF::txtU22]), 0);
  }
  EXPECT_GT(fits, 30);
}

}  // namespace
}  // namespace ei
