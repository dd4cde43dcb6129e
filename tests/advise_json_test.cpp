// ei-calc --advise: the case's "advise" object and the answer, whose every best candidate
// carries a case that ei-calc reproduces on its own.
#include "run/advise_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "io/case_io.h"
#include "run/case_run.h"

namespace ei {
namespace {

using nlohmann::json;

// 12 V at 2 A on EI-48 and EI-54 only (the core fixed to EI-48, every stack), so that the
// answer comes quickly; wire and steel priced.
const char* const kCase = R"({
  "design": {"cboU2": "12", "cboI2": "2", "TxtEI": "48", "txtH": "0"},
  "cost": {"txtX1": "60", "txtX2": "58", "txtY4": "0.6"},
  "limits": {"allowed_rise": 55},
  "advise": {"free": ["grade", "finish", "primary_metal", "secondary_metal", "bobbin", "flux"],
             "flux_grid": {"from": 1.25, "to": 1.7, "step": 0.15}, "best": 3, "threads": 2,
             "prices": {"clad": "40", "aluminium": "24.5", "steel": {"11/white": "12"}}}
})";

TEST(AdviseJson, EveryBestCandidateIsReproducedByItsCase) {
  const json a = json::parse(run::AdviseJson(kCase));
  // Seven stacks, four grades, two finishes, three metals each way, four bobbins and the flux
  // densities 0 (the default), 1.25, 1.4 and 1.7: 1.55 T is EI-48's default and is left out.
  EXPECT_EQ(a["candidates"], 7 * 4 * 2 * 3 * 3 * 4 * 4);
  ASSERT_EQ(a["best"].size(), 3u);
  for (const json& b : a["best"]) {
    const json run = json::parse(run::RunCaseJson(b["case"].dump(), "D"));
    EXPECT_EQ(run["outcome"], b["outcome"]);
    EXPECT_EQ(run["outcome"], "fits");
    EXPECT_EQ(run["cost"]["txtQ5"], b["price"]);
    EXPECT_EQ(run["checks"], b["checks"]);
    EXPECT_EQ(run["design"]["TxtEI"], "48");
    EXPECT_EQ(run["design"]["txtT3"], b["T3"]);
    for (const json& item : b["checks"]) {
      if (item["item"] == "K1" || item["item"] == "K2" || item["item"] == "T3") {
        EXPECT_EQ(item["verdict"], "pass");
      }
      if (item["item"] == "efficiency") {
        EXPECT_EQ(item["value"], b["efficiency"]);  // one figure in both
      }
    }
  }
  EXPECT_LE(std::stod(a["best"][0]["price"].get<std::string>()), std::stod(a["best"][1]["price"].get<std::string>()));
  EXPECT_EQ(a["pareto"]["temperature_rise"][0]["candidate"], a["best"][0]["candidate"]);
  EXPECT_FALSE(a["pareto"]["total_loss"].empty());
  EXPECT_TRUE(a["excluded"].is_array());
}

// 15 V on EI-60 (every stack) feeding a 15 V, 1 A bridge and 4700 uF reservoir held to
// 1.32 V of ripple, which the cheapest designs just miss once the load is solved on them
// (1.35 V on the search's first). Neither the layer build nor the rise at the highest mains
// is held: the subject is the ripple.
std::string LoadedCase(const char* ripple) {
  std::string text = R"({"design":{"cboU2":"15","cboI2":"1.5","TxtEI":"60","txtH":"0"},
    "limits":{"allowed_rise":80},
    "loads":{"S1":{"rectifier":"bridge","filter":"capacitor","Vdc":15,"Idc":1,"C_uF":4700,
                   "diode_V":0.8,"ripple_max_V":RIPPLE}},
    "advise":{"free":["grade","finish","primary_metal","secondary_metal","bobbin","flux"],"best":4,"threads":2,
              "hard":["K1","K2","T3","regulation","B_max"]}})";
  text.replace(text.find("RIPPLE"), 6, ripple);
  return text;
}

std::vector<std::string> Kinds(const json& answer) {
  std::vector<std::string> kinds;
  for (const json& w : answer["warnings"]) kinds.push_back(w["kind"]);
  return kinds;
}

bool Has(const std::vector<std::string>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

// The search runs on the typed secondary; the listed candidates are then solved under the
// loads. The search's best (as it was answered before the loads were solved) fails its ripple
// under ei-calc and is no longer reported; every candidate still reported passes under the
// loads in ei-calc, its case carrying the loads, its figures and checks those of the loaded
// press.
TEST(AdviseJson, TheListedCandidatesAreJudgedUnderTheRectifierLoads) {
  const std::string text = LoadedCase("1.32");
  json unloaded = json::parse(text);
  unloaded.erase("loads");
  const json before = json::parse(run::AdviseJson(unloaded.dump()));
  ASSERT_FALSE(before["best"].empty());
  const json& first = before["best"][0];
  json firstLoaded = first["case"];
  firstLoaded["loads"] = json::parse(text)["loads"];
  const json firstRun = json::parse(run::RunCaseJson(firstLoaded.dump(), "D"));
  bool rippleFails = false;
  for (const json& i : firstRun["checks"]) rippleFails |= i["item"] == "ripple_S1" && i["verdict"] == "fail";
  EXPECT_TRUE(rippleFails);

  const json a = json::parse(run::AdviseJson(text));
  EXPECT_TRUE(Has(Kinds(a), "loads_listed_only"));
  EXPECT_FALSE(Has(Kinds(a), "loads_none_pass"));
  EXPECT_LT(a["feasible"].get<int>(), before["feasible"].get<int>());
  ASSERT_FALSE(a["best"].empty());
  for (const json& b : a["best"]) {
    EXPECT_NE(b["candidate"], first["candidate"]);
    ASSERT_TRUE(b["case"].contains("loads"));
    const json run = json::parse(run::RunCaseJson(b["case"].dump(), "D"));
    EXPECT_EQ(run["checks"], b["checks"]);
    EXPECT_EQ(run["design"]["txtT3"], b["T3"]);
    EXPECT_EQ(run["cost"]["txtQ5"], b["price"]);
    for (const json& i : run["checks"])
      if (i["item"] == "ripple_S1" || i["item"] == "K1" || i["item"] == "K2" || i["item"] == "T3") {
        EXPECT_EQ(i["verdict"], "pass") << i;
      }
  }
  for (const char* front : {"temperature_rise", "total_loss"}) {
    EXPECT_FALSE(a["pareto"][front].empty());
    for (const json& p : a["pareto"][front]) EXPECT_NE(p["candidate"], first["candidate"]);
  }
  // The page's shared-out search, and another thread count, answer the same.
  std::vector<advise::Candidate> all = run::AdviseShare(text, 0, run::AdviseCount(text));
  EXPECT_TRUE(json::parse(run::AdviseFromSharesJson(text, all)) == a);
  json one = json::parse(text);
  one["advise"]["threads"] = 1;
  EXPECT_TRUE(json::parse(run::AdviseJson(one.dump())) == a);
}

// Where no candidate of the best list passes under the loads, the best list is empty and
// the warnings say so.
TEST(AdviseJson, NoCandidatePassingUnderTheLoadsIsSaid) {
  const json a = json::parse(run::AdviseJson(LoadedCase("1.0")));
  EXPECT_GT(a["feasible"].get<int>(), 0);  // the search's count, on the typed secondary
  EXPECT_TRUE(a["best"].empty());
  EXPECT_TRUE(a["pareto"]["temperature_rise"].empty());
  EXPECT_TRUE(Has(Kinds(a), "loads_listed_only"));
  EXPECT_TRUE(Has(Kinds(a), "loads_none_pass"));
}

// The answer is written in parts (each best candidate on a thread of its own): it is still the
// one compact dump of its document, byte for byte, with a best list or without one, and it
// goes after what the output already holds.
TEST(AdviseJson, TheAnswerIsTheCompactDumpOfItsDocument) {
  for (const std::string& text : {std::string(kCase), LoadedCase("1.0")}) {
    const std::string answer = run::AdviseJson(text);
    EXPECT_EQ(answer, nlohmann::ordered_json::parse(answer).dump(-1, ' ', false, json::error_handler_t::replace));
    std::string out = "before\n";
    run::AdviseJson(text, out);
    EXPECT_EQ(out, "before\n" + answer);
  }
}

TEST(AdviseJson, ACaseWithAnAdviseObjectStillRunsAsACase) {
  EXPECT_EQ(json::parse(run::RunCaseJson(kCase, "D"))["outcome"], "refused");  // the stack prompt had no answer
}

TEST(AdviseJson, UnusableAdviseObjectsAreRefused) {
  const char* const bad[] = {
      R"({"advise": []})",
      R"({"advise": {"bogus": 1}})",
      R"({"advise": {"free": ["colour"]}})",
      R"({"advise": {"objective": "cheap"}})",
      R"({"advise": {"best": 0}})",
      R"({"advise": {"hard": ["K3"]}})",
      R"({"advise": {"flux_grid": {"from": "1"}}})",
      R"({"advise": {"flux_grid": {"from": 1.7, "to": 1.0}}})",
      R"({"advise": {"prices": {"copper": 60}}})",
      R"({"advise": {"prices": {"steel": {"50/grey": "8"}}}})",
      R"({"advise": {"prices": {"copper": "sixty"}}})",
  };
  for (const char* text : bad) EXPECT_THROW(run::AdviseJson(text), io::CaseError) << text;
}

TEST(AdviseJson, SettingsWrittenReadBackTheSame) {
  advise::Settings s = run::AdviseSettingsOf(kCase, {});
  s.hard.J = true;
  s.hard.build = true;
  s.objective = advise::Objective::Efficiency;
  const std::string text = "{\"advise\":" + run::AdviseObjectJson(s) + "}";
  const advise::Settings back = run::AdviseSettingsOf(text, {});
  EXPECT_EQ(run::AdviseObjectJson(back), run::AdviseObjectJson(s));
  EXPECT_EQ(back.prices.metal[2], "24.5");
  EXPECT_EQ(back.prices.steel[2], "12");
  EXPECT_TRUE(back.hard.J);
  EXPECT_TRUE(back.hard.build);
  EXPECT_FALSE(back.free[0]);
}

}  // namespace
}  // namespace ei

namespace ei {
namespace {

// The search shared out as the page's workers share it gives AdviseJson's answer byte for
// byte, whatever the shares' sizes and the order they come back in; shares that miss a
// candidate or hold one twice are refused rather than ranked.
TEST(AdviseShares, AnyShapeOfSharesGivesTheAnswerOfOneSearch) {
  const std::string text = kCase;
  const std::string whole = run::AdviseJson(text);
  const std::uint32_t count = run::AdviseCount(text);
  ASSERT_GT(count, 1000u);
  for (const std::uint32_t size : {count, count / 3 + 1, 997u}) {
    std::vector<std::vector<advise::Candidate>> shares;
    for (std::uint32_t b = 0; b < count; b += size) shares.push_back(run::AdviseShare(text, b, b + size));
    std::reverse(shares.begin(), shares.end());
    std::vector<advise::Candidate> all;
    for (const auto& s : shares) all.insert(all.end(), s.begin(), s.end());
    EXPECT_EQ(run::AdviseFromSharesJson(text, all), whole) << size;
    if (size == 997u) {
      std::vector<advise::Candidate> missing(all.begin() + 1, all.end());
      EXPECT_THROW(run::AdviseFromSharesJson(text, missing), std::invalid_argument);
      all.back() = all.front();
      EXPECT_THROW(run::AdviseFromSharesJson(text, all), std::invalid_argument);
    }
  }
}

}  // namespace
}  // namespace ei
