// One verdict wherever a design is judged: ei-calc's checks, the core comparison's 校核, the
// adviser's hard checks and the process sheet all take the run's one item list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "advise/advise_check.h"
#include "check/run_checks.h"
#include "compare/core_compare.h"
#include "design/run_design.h"
#include "io/case_io.h"
#include "run/case_run.h"
#include "run/process_sheet_json.h"
#include "compare_cases.h"
#include "test_host.h"

namespace ei {
namespace {

using nlohmann::json;

// 100 VA: the area check passes, but the 1.25 mm secondary needs more layers than its
// chamber is deep.
constexpr const char* kHeavyWire = R"({"design":{"cboU2":"24","cboI2":"4.17"}})";

// The verdict of an ei-calc "checks" list, judged by the items' rules.
std::string OverallOf(const json& checks) {
  Verdict worst = Verdict::Pass;
  for (const json& i : checks) {
    const std::optional<CheckId> id = FindCheck(i["item"].get<std::string>());
    EXPECT_TRUE(id) << i["item"];
    if (!id || !IsJudged(*id)) continue;
    const std::string v = i["verdict"];
    worst = Worse(worst, v == "fail" ? Verdict::Fail : v == "note" ? Verdict::Note : Verdict::Pass);
  }
  return VerdictName(worst);
}

const json* Item(const json& checks, const std::string& name) {
  for (const json& i : checks)
    if (i["item"] == name) return &i;
  return nullptr;
}

TEST(OneVerdict, TheHeavyWireSheetFailsItsBuildEverywhere) {
  // ei-calc's checks.
  const json result = json::parse(run::RunCaseJson(kHeavyWire, "d"));
  ASSERT_EQ(result["outcome"], "fits");
  const json* build = Item(result["checks"], "build");
  ASSERT_NE(build, nullptr);
  EXPECT_EQ((*build)["verdict"], "fail");
  EXPECT_GT(std::stod((*build)["value"].get<std::string>()), std::stod((*build)["limit"].get<std::string>()));

  // The comparison's row of the same core and stack.
  const std::string core = "EI-" + result["shared"]["EI"].get<std::string>();
  const std::string stack = result["shared"]["H"];
  bool found = false;
  for (const json& row : json::parse(run::CompareJson(kHeavyWire)))
    if (row["core"] == core && row["stack"] == stack) {
      found = true;
      EXPECT_EQ(row["check"], "fail");
    }
  EXPECT_TRUE(found) << core << " x " << stack;

  // The adviser's hard build check.
  run::CaseRun ran = run::RunCase(kHeavyWire, "d");
  advise::HardChecks hard;
  hard.T3 = false;  // the rise fails too: the build alone must rule the design out
  EXPECT_EQ(advise::JudgeRun(ran.result, hard, {}, ran.process), advise::CheckFail::None);
  hard.build = true;
  EXPECT_EQ(advise::JudgeRun(ran.result, hard, {}, ran.process), advise::CheckFail::Check);

  // The process sheet.
  const process::WindingPlan plan = process::PlanWindings(ran.book.design, *ran.result.wound, ran.process);
  const json sheet = json::parse(run::ProcessSheetJson(ran.book.design, ran.book.shared, plan));
  EXPECT_EQ(sheet["build"]["verdict"], "fail");
  EXPECT_EQ(sheet["build"]["value"], (*build)["value"]);
}

// Every row of the comparison carries the verdict its design gets when run alone: the same
// items (the layer build included) under the case's limits and winding settings.
TEST(OneVerdict, TheComparisonJudgesEachRowAsTheSingleRun) {
  const std::string cases[] = {
      R"({"design":{"cboU2":"12","cboI2":"1.5"}})",
      R"({"design":{"cboU2":"24","cboI2":"4.17"},"limits":{"allowed_rise":80},
          "process":{"interlayer_every":3,"margin_mm":0.3}})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const io::Case c = io::ParseCase(text);
    const json rows = json::parse(run::CompareJson(text));
    const std::vector<CoreOption> options = CompareCores(c.book);
    ASSERT_EQ(rows.size(), options.size());
    int judged = 0;
    for (std::size_t k = 0; k < options.size(); ++k) {
      const CoreOption& o = options[k];
      // The design alone, started as the comparison starts it.
      DesignSheet sheet = c.book.design;
      ClearDesignSheet(sheet);
      sheet.Select(Opt::opt11);
      sheet.Select(Opt::opt13);
      sheet[DF::TxtEI] = o.core;
      sheet[DF::txtH] = o.stack;
      DesignShared shared;
      test::FakeHost host({"0"});
      const RunResult alone = RunDesign(sheet, shared, host);
      ASSERT_EQ(alone.outcome, o.outcome) << o.core << " x " << o.stack;
      if (alone.outcome == Outcome::Refused) {
        EXPECT_EQ(rows[k]["check"], "");
        continue;
      }
      const std::vector<CheckItem> items = check::RunItems(alone, c.limits, c.process);
      EXPECT_EQ(rows[k]["check"], VerdictName(check::Overall(items))) << o.core << " x " << o.stack;
      ++judged;
    }
    EXPECT_GT(judged, 30);
  }
}

using test::kTightRipple;

// The case of one comparison row: the case's sheet cleared and started as the comparison
// starts it, on the row's core and stack, with the case's limits and loads.
std::string RowCase(const io::Case& c, const std::string& core, const std::string& stack) {
  Workbook book = c.book;
  ClearDesignSheet(book.design);
  book.design.Select(Opt::opt11);
  book.design.Select(Opt::opt13);
  book.design[DF::TxtEI] = core;
  book.design[DF::txtH] = stack;
  return io::DesignFileJson(book, c.limits, c.loads);
}

// On a sheet with rectifier loads every row of the comparison is the core's design with the
// loads solved, and its 校核 is ei-calc's overall verdict on that core's case, load items
// (ripple) included. Before the loads were solved per row, rows failing on their ripple
// were passed.
TEST(OneVerdict, TheComparisonOfALoadedSheetJudgesEachRowAsEiCalc) {
  {
    const std::string text = kTightRipple;
    const io::Case c = io::ParseCase(text);
    const json rows = json::parse(run::CompareJson(text));
    int passes = 0, rippleFails = 0, passesUnloaded = 0;
    for (const json& row : rows) {
      const std::string core = row["core"].get<std::string>().substr(3), stack = row["stack"];
      const json alone = json::parse(run::RunCaseJson(RowCase(c, core, stack), "d"));
      ASSERT_EQ(row["outcome"], alone["outcome"]) << core << " x " << stack;
      EXPECT_EQ(row["T3"], alone["design"]["txtT3"]) << core << " x " << stack;
      if (alone["outcome"] == "refused") {
        EXPECT_EQ(row["check"], "");
        continue;
      }
      const std::string verdict = OverallOf(alone["checks"]);
      EXPECT_EQ(row["check"], verdict) << core << " x " << stack;
      passes += verdict != "fail";
      const json* r = Item(alone["checks"], "ripple_S1");
      ASSERT_NE(r, nullptr);
      if ((*r)["verdict"] == "fail") {
        ++rippleFails;
        // The same core without its load, as the comparison judged it before.
        json unloaded = json::parse(RowCase(c, core, stack));
        unloaded.erase("loads");
        passesUnloaded += OverallOf(json::parse(run::RunCaseJson(unloaded.dump(), "d"))["checks"]) != "fail";
      }
    }
    EXPECT_GT(passes, 0);
    EXPECT_GT(rippleFails, 0);
    EXPECT_GT(passesUnloaded, 0);
  }
}

// ei-calc's checks and its comparison row agree for the sheet's own core.
TEST(OneVerdict, EiCalcsChecksAndItsComparisonRowAgree) {
  const std::string text = R"({"design":{"TxtEI":"57","txtH":"30","cboU2":"15","cboI2":"2"},"options":["opt11","opt13"]})";
  const json result = json::parse(run::RunCaseJson(text, "d"));
  for (const json& row : json::parse(run::CompareJson(text)))
    if (row["core"] == "EI-57" && row["stack"] == "30") {
      EXPECT_EQ(row["check"], OverallOf(result["checks"]));
    }
}

}  // namespace
}  // namespace ei
