// The core comparison and design files.
#include "compare/core_compare.h"

#include <gtest/gtest.h>

#include "compare_cases.h"
#include "design/run_design.h"
#include "io/case_io.h"
#include "io/json_out.h"
#include "io/loads_json.h"
#include "cost/cost_sheet.h"
#include "run/case_run.h"
#include "test_host.h"

namespace ei {
namespace {

TEST(CoreCompare, AgreesWithSingleRunsOfTheSameCores) {
  Workbook book;
  book.design[DF::cboU2] = "12";
  book.design[DF::cboI2] = "1.5";
  book.design[DF::txtW1] = "1500";  // results of an earlier run do not carry into the comparison
  book.cost[CF::txtX1] = "60";
  book.cost[CF::txtX2] = "60";
  std::vector<CoreOption> options = CompareCores(book);
  ASSERT_EQ(options.size(), 66u);  // the stocked stacks of the 14 sizes with lamination data
  const Workbook untouched = book;
  int fits = 0;
  for (const CoreOption& o : options) {
    DesignSheet sheet = book.design;
    ClearDesignSheet(sheet);
    sheet[DF::TxtEI] = o.core;
    sheet[DF::txtH] = o.stack;
    DesignShared shared;
    test::FakeHost host;
    RunResult r = RunDesign(sheet, shared, host);
    ASSERT_EQ(r.outcome, o.outcome) << o.core << "x" << o.stack;
    if (r.outcome == Outcome::Refused) continue;
    EXPECT_EQ(sheet[DF::TextK1], o.K1);
    EXPECT_EQ(sheet[DF::txtT3], o.T3);
    EXPECT_EQ(sheet[DF::txtPm], o.Pm);
    EXPECT_EQ(sheet[DF::txtG11], o.Gc);
    CostSheet cost = book.cost;
    cost::RunCost(cost, shared, "");
    EXPECT_EQ(cost[CF::txtQ5], o.price);
    fits += r.outcome == Outcome::Fits;
  }
  EXPECT_GT(fits, 30);
  EXPECT_EQ(book.design, untouched.design);
}

// Each thread of a comparison runs its cores with a host, scratch and sheet of its own: the
// rows, their check verdicts and the loads solved on them are the same bytes on one thread
// and on several, for a 王字 bobbin answered "1" on every core and for a sheet whose load is
// solved on every core.
TEST(CoreCompare, TheRowsAreTheSameOnAnyNumberOfThreads) {
  for (const char* text : {R"({"design":{"cboU2":"12","cboI2":"1.5"},"options":["opt9"],"answers":["1"]})",
                           test::kTightRipple}) {
    SCOPED_TRACE(text);
    const std::string one = run::CompareJson(text, 1);
    ASSERT_GT(one.size(), 10000u);
    for (unsigned threads : {3u, 0u}) EXPECT_EQ(run::CompareJson(text, threads), one) << threads << " threads";
    // The solved loads themselves, which the rows show only through their verdicts.
    const io::Case c = io::ParseCase(text);
    auto solved = [&](unsigned threads) {
      std::string all;
      io::JsonOut o(all);
      for (const CoreOption& row : CompareCores(c.book, "1", c.loads, threads)) io::WriteSolution(o, row.loads);
      return all;
    };
    EXPECT_EQ(solved(5), solved(1));
  }
}

// A comparison stopped before it starts gives no rows rather than a table with gaps.
TEST(CoreCompare, AStoppedComparisonHasNoRows) {
  std::atomic<bool> stop{true};
  for (unsigned threads : {1u, 4u}) EXPECT_TRUE(CompareCores(Workbook{}, "0", {}, threads, &stop).empty()) << threads;
}

TEST(DesignFile, SavedSheetOpensAsTheSameSheet) {
  Workbook book;
  test::FakeHost host;
  book.design[DF::cboU2] = "12";
  book.design[DF::Text15] = "客户 \"甲\"";
  book.design.Select(Opt::opt9);
  book.design.Select(Opt::Opt6);
  book.cost[CF::txtX1] = "61.5";
  host.answers = {"0"};
  RunDesign(book.design, book.shared, host);
  io::Case opened = io::ParseCase(io::DesignFileJson(book));
  EXPECT_EQ(opened.book.design.texts, book.design.texts);
  EXPECT_EQ(opened.book.design.selected, book.design.selected);
  EXPECT_EQ(opened.book.cost[CF::txtX1], "61.5");
  EXPECT_TRUE(opened.hasCost);
}

TEST(DesignFile, DamagedOrForeignFilesAreRefused) {
  for (const char* text : {"", "{\"design\": {\"cboU1\": \"220\"", "{\"sheet\": 1}",
                           "{\"design\": {\"cboU1\": [220]}}", "\xff\xfe{}"})
    EXPECT_THROW(io::ParseCase(text), io::CaseError) << text;
}

}  // namespace
}  // namespace ei
