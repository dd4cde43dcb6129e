// One verdict wherever a design is judged: ei-calc's checks, the core comparison's 校核, the
// adviser's hard checks and its candidates' checks, the library's outcome and results, and the
// process sheet's build and test values all take the run's one item list and figures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "advise/advise_check.h"
#include "check/run_checks.h"
#include "compare/core_compare.h"
#include "design/run_design.h"
#include "io/case_io.h"
#include "library/library.h"
#include "library/summary.h"
#include "model/text_form.h"
#include "process/test_values.h"
#include "run/advise_json.h"
#include "run/case_run.h"
#include "run/process_sheet_json.h"
#include "compare_cases.h"
#include "test_host.h"
#include "varied_cases.h"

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
  advise::HardChecks hard;  // the build held, as by default
  hard.T3 = hard.T3_max = false;  // the rise fails too, here and at the highest mains: the
                                  // build alone must rule the design out
  EXPECT_EQ(advise::JudgeRun(ran.result, hard, {}, ran.process), advise::CheckFail::Check);
  hard.build = false;
  EXPECT_EQ(advise::JudgeRun(ran.result, hard, {}, ran.process), advise::CheckFail::None);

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

// ---- Every place against ei-calc's checks, over generated cases ----

double Number(const json& text) { return ParseDouble(text.get<std::string>()).value(); }

// The case of a comparison row with the keys a design file does not carry (the winding
// settings) and the 王字 slot answer the comparison gives every row.
std::string RowCaseOf(const std::string& text, const std::string& core, const std::string& stack) {
  const io::Case c = io::ParseCase(text);
  json row = json::parse(RowCase(c, core, stack));
  const json whole = json::parse(text);
  if (whole.contains("process")) row["process"] = whole["process"];
  if (c.book.design.On(Opt::opt9)) row["answers"] = {c.answers.empty() ? "0" : c.answers.front()};
  return row.dump();
}

// The comparison's row of the core and stack the case's last press designed on, against
// ei-calc's checks of that row's case; whether the comparison has that row.
bool ComparisonAgrees(const std::string& text, const json& result) {
  const std::string core = "EI-" + result["shared"]["EI"].get<std::string>();
  const std::string stack = result["shared"]["H"];
  for (const json& row : json::parse(run::CompareJson(text))) {
    if (row["core"] != core || row["stack"] != stack) continue;
    const json alone = json::parse(run::RunCaseJson(RowCaseOf(text, core.substr(3), stack), "D"));
    EXPECT_EQ(row["outcome"], alone["outcome"]) << core << " x " << stack;
    EXPECT_EQ(row["check"], alone["outcome"] == "refused" ? "" : OverallOf(alone["checks"])) << core << " x " << stack;
    return true;
  }
  return false;
}

// The library keeps the outcome and the key results the run shows, and finds the design by
// its outcome.
void LibraryAgrees(library::Library& lib, const std::string& text, const json& result) {
  const library::Summary s = library::SummarizeCase(text);
  EXPECT_EQ(s.outcome, result["outcome"]);
  const json& d = result["design"];
  if (result["outcome"] != "refused") {
    EXPECT_EQ(s.k1, ParseDouble(d["TextK1"].get<std::string>()));
    EXPECT_EQ(s.k2, ParseDouble(d["TextK2"].get<std::string>()));
    EXPECT_EQ(s.tempRise, ParseDouble(d["txtT3"].get<std::string>()));
  }
  const library::DesignId id = lib.Add("case", text, s);
  library::Query q;
  q.outcome = result["outcome"];
  const std::vector<library::DesignId> found = lib.Find(q);
  EXPECT_NE(std::find(found.begin(), found.end(), id), found.end());
}

// The turn fields of each winding of the process sheet, in its winding order's names.
const char* TurnsField(const std::string& winding) {
  static const std::pair<const char*, const char*> kTurns[] = {
      {"P1", "TextN1"}, {"1-2", "txtN12"}, {"2-3", "txtN23"}, {"S1", "TextN2"}, {"S2", "TexTN3"}, {"S3", "TextN4"},
      {"S4", "TextN5"}, {"S5", "TexTN6"}, {"S6", "TextN7"}, {"S7", "TextN8"}};
  for (const auto& [w, f] : kTurns)
    if (winding == w) return f;
  return "";
}
const char* const kNoLoadVolts[] = {"txtU20", "txtU30", "txtU40", "txtU50", "txtU60", "txtU70", "txtU80"};
const char* const kLoadVolts[] = {"txtU22", "txtU33", "txtU44", "txtU55", "txtU66", "txtU77", "txtU88"};

void Within(const json& band, double value, const std::string& what) {
  EXPECT_LE(band["low"].get<double>(), value) << what << " " << band;
  EXPECT_GE(band["high"].get<double>(), value) << what << " " << band;
}

// A coil wound as the process sheet lists it passes the sheet's own tests: the turns are the
// sheet's; each resistance band holds the resistance of the listed turns of the run's wire
// (its length per turn, at the room's temperature, the calibration's factor on it); the
// voltage bands hold the sheet's voltages; the no-load current allows the check's; the build
// is the check's item.
void ProcessSheetAgrees(const run::CaseRun& ran, const json& sheet, const json& result) {
  const json& d = result["design"];
  const json* build = Item(result["checks"], "build");
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(sheet["build"], *build);
  EXPECT_EQ(sheet.contains("calibrated"), result.contains("calibrated"));
  const json& tests = sheet["tests"];
  const double celsius = tests["temperature_c"];
  const double factor = ran.limits.calibration.on ? ran.limits.calibration.resistance : 1;
  const WoundDesign& wound = *ran.result.wound;
  for (std::size_t i = 0; i < sheet["windings"].size(); ++i) {
    const json& w = sheet["windings"][i];
    const std::string name = w["winding"];
    SCOPED_TRACE(name);
    EXPECT_EQ(w["turns"].get<double>(), Number(d[TurnsField(name)]));
    // The run's wire of one turn: its length figure over the turns it was worked out on.
    const int row = name == "P1" || name == "1-2" || name == "2-3" ? 0 : std::stoi(name.substr(1));
    const double lengthTurns = name == "1-2" ? wound.tap12.N : name == "2-3" ? wound.tap23.N : wound.w[row].NLw;
    const double perTurn = w["length_m"].get<double>() / lengthTurns;
    const process::Conductor& metal = process::ConductorOf(w["wire"]["metal"].get<std::string>());
    const double coil = process::ResistanceAt20(perTurn * w["turns"].get<double>(), w["wire"]["bare_mm"],
                                                w["wire"]["strands"], metal) *
                        factor * (1 + metal.alpha * (celsius - 20));
    const json& r = tests["resistance"][i];
    EXPECT_EQ(r["winding"], name);
    Within(r, r["nominal"], "nominal");
    Within(r, coil, "the coil of the listed turns");
  }
  for (std::size_t k = 0; k < tests["no_load_voltage"].size(); ++k) {
    Within(tests["no_load_voltage"][k], Number(d[kNoLoadVolts[k]]), "no-load voltage");
    Within(tests["load_voltage"][k], Number(d[kLoadVolts[k]]), "load voltage");
  }
  const json* i0 = Item(result["checks"], "I0");
  ASSERT_NE(i0, nullptr);
  EXPECT_EQ(tests["no_load_current"]["nominal"].get<double>(), Number((*i0)["value"]));
  EXPECT_GE(tests["no_load_current"]["high"].get<double>(), Number((*i0)["value"]));
}

// The process sheet as the real ei-calc --process-sheet-json prints it.
json ProcessSheetCommand(const std::string& text) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("ei_one_verdict_" + std::to_string(getpid()) + ".json")).string();
  std::ofstream(file, std::ios::binary) << text;
  FILE* p = popen((std::string(EI_CALC_EXE) + " --date D --process-sheet-json " + file).c_str(), "r");
  if (p == nullptr) {
    ADD_FAILURE() << "ei-calc did not start";
    std::filesystem::remove(file);
    return json();
  }
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  std::filesystem::remove(file);
  return json::parse(out);
}

// Generated cases of every kind (limits tight, loose and at the very values of the case's
// own items, calibrations, winding settings, rectifier loads) through every place that
// judges or lists the design: each agrees with ei-calc's checks of the same case.
TEST(OneVerdict, EveryPlaceAgreesWithTheChecksOfVariedCases) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ei_one_verdict_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    library::Library lib((folder / "designs.sqlite").string());
    std::vector<std::string> cases = test::VariedCases(120, 31, 40);
    int compared = 0, fitting = 0, borderline = 0, verdicts[3] = {};
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const std::string text = cases[k];
      SCOPED_TRACE(text);
      const json result = json::parse(run::RunCaseJson(text, "D"));
      LibraryAgrees(lib, text, result);
      if (result["outcome"] == "refused") continue;
      compared += ComparisonAgrees(text, result);
      const std::string overall = OverallOf(result["checks"]);
      ++verdicts[overall == "pass" ? 0 : overall == "note" ? 1 : 2];
      if (result["outcome"] == "fits") {
        ++fitting;
        const run::CaseRun ran = run::RunCase(text, "D");
        const process::WindingPlan plan =
            process::PlanWindings(ran.book.design, *ran.result.wound, ran.process, ran.limits.calibration);
        const json sheet = json::parse(run::ProcessSheetJson(ran.book.design, ran.book.shared, plan));
        ProcessSheetAgrees(ran, sheet, result);
        if (fitting % 10 == 1) {
          EXPECT_EQ(ProcessSheetCommand(text), sheet);
        }
      }
      // The same case with its limits at the values of its own items, where a verdict turns.
      if (k % 3 == 0 && !json::parse(text).contains("loads")) {
        json edge = json::parse(text);
        if (const json* t3 = Item(result["checks"], "T3")) edge["limits"]["allowed_rise"] = Number((*t3)["value"]);
        if (const json* b = Item(result["checks"], "B_max")) edge["limits"]["flux_max"] = Number((*b)["value"]);
        if (const json* j = Item(result["checks"], "J2")) {
          const double at = Number((*j)["value"]);
          edge["limits"]["current_density_max"] = at;
          edge["limits"]["current_density_min"] = std::min(at, edge["limits"]["current_density_min"].get<double>());
        }
        cases.push_back(edge.dump());
        ++borderline;
      }
    }
    EXPECT_GT(compared, 60);
    EXPECT_GT(fitting, 40);
    EXPECT_GT(borderline, 20);
    for (int v : verdicts) EXPECT_GT(v, 5);
  }
  std::filesystem::remove_all(folder);
}

// The adviser's best candidates over the cores, bobbins and flux densities, with the build
// among the hard checks: each candidate's checks are ei-calc's of the case it carries, and no
// item the search held it to fails there.
TEST(OneVerdict, TheAdvisersBestPassEiCalcsChecksOfTheirCases) {
  const std::vector<std::string> hardKeys = {"K1", "K2", "T3", "regulation", "build", "B_max", "I0_max"};
  advise::HardChecks hard;
  for (const advise::HardDef& d : advise::HardDefs())
    hard.*d.on = std::find(hardKeys.begin(), hardKeys.end(), d.key) != hardKeys.end();
  int advised = 0, listed = 0;
  for (const std::string& text : test::VariedCases(60, 32)) {
    json c = json::parse(text);
    if (!c["design"].contains("TxtEI") || c["design"]["TxtEI"] == "0" || advised == 8) continue;
    c["advise"] = {{"free", {"core", "bobbin", "flux"}}, {"best", 3}, {"threads", 4}, {"hard", hardKeys}};
    SCOPED_TRACE(c.dump());
    const json answer = json::parse(run::AdviseJson(c.dump()));
    ++advised;
    for (const json& b : answer["best"]) {
      const json alone = json::parse(run::RunCaseJson(b["case"].dump(), "D"));
      EXPECT_EQ(alone["checks"], b["checks"]);
      for (const json& i : alone["checks"]) {
        const CheckId id = FindCheck(i["item"].get<std::string>()).value();
        if (IsJudged(id) && advise::MustPass(id, hard)) {
          EXPECT_EQ(i["verdict"], "pass") << i;
        }
      }
      ++listed;
    }
  }
  EXPECT_EQ(advised, 8);
  EXPECT_GT(listed, 15);
}

}  // namespace
}  // namespace ei
