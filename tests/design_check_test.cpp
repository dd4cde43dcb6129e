// 设计校核: each item judged on small fixtures, the limits, and the check of real runs
// against the sheet the run left.
#include "design/design_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "check/run_checks.h"
#include "design/run_design.h"
#include "io/case_io.h"
#include "run/case_run.h"
#include "test_host.h"

namespace ei {
namespace {

using nlohmann::json;

// A design that meets every default limit: one primary and one secondary.
DesignFigures Good() {
  DesignFigures f;
  f.fillReached = true;
  f.K1 = 0.8;
  f.K2 = 0.7;
  f.T3 = 45;
  f.windings[static_cast<std::size_t>(Wound::J1)] = {true, 0.1, 0.025};  // 4 A/mm²
  f.windings[static_cast<std::size_t>(Wound::J2)] = {true, 1, 0.25};     // 4 A/mm²
  f.P2 = 9;
  f.Pm = 0.5;
  f.Pc = 0.5;
  f.I0 = 20;
  f.regulationReached = true;
  f.regulation = 12.5;
  f.enteredRegulation = 15;
  // EI-41 x 26.5 of grade 50 white, 3154 turns on 220 V 50 Hz: 0.95 T, below the first
  // step (1.0 T, 3 A/cm) of the magnetising curve.
  AsDesigned& d = f.design;
  d.reached = true;
  d.EI = 41;
  d.grade = 50;
  d.white = true;
  d.pathLen = 8.15;
  d.legWidth = 13;
  d.H = 26.5;
  d.Gc = 0.3;
  d.U1 = 220;
  d.F = 50;
  d.N1 = 3154;
  return f;
}

const CheckItem* Find(const std::vector<CheckItem>& items, const std::string& name) {
  for (const CheckItem& i : items)
    if (std::string(CheckName(i.id)) == name) return &i;
  return nullptr;
}
// A pointer into a list that dies at the end of the call's statement would dangle.
const CheckItem* Find(std::vector<CheckItem>&& items, const std::string& name) = delete;

struct ItemCase {
  const char* item;
  std::function<void(DesignFigures&)> breakIt;
  Verdict broken;
  const char* brokenValue;
};

TEST(DesignCheck, EachItemPassesOnAGoodDesignAndFlagsABadOne) {
  const DesignLimits defaults;
  const auto at = [](Wound w) { return static_cast<std::size_t>(w); };
  const ItemCase cases[] = {
      {"K1", [](DesignFigures& f) { f.K1 = 0.9; }, Verdict::Fail, "0.9"},
      {"K2", [](DesignFigures& f) { f.K2 = 0.85; }, Verdict::Fail, "0.85"},
      {"T3", [](DesignFigures& f) { f.T3 = 60.1; }, Verdict::Fail, "60.1"},
      {"J1", [&](DesignFigures& f) { f.windings[at(Wound::J1)].current = 0.16; }, Verdict::Note, "6.4"},
      {"J2", [&](DesignFigures& f) { f.windings[at(Wound::J2)].current = 0.45; }, Verdict::Note, "1.8"},
  };
  const std::vector<CheckItem> good = CheckDesign(Good(), defaults);
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.item);
    const CheckItem* ok = Find(good, c.item);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->verdict, Verdict::Pass);
    DesignFigures bad = Good();
    c.breakIt(bad);
    const std::vector<CheckItem> items = CheckDesign(bad, defaults);
    const CheckItem* flagged = Find(items, c.item);
    ASSERT_NE(flagged, nullptr);
    EXPECT_EQ(flagged->verdict, c.broken);
    EXPECT_EQ(flagged->value, c.brokenValue);
    // Only the broken item changes its verdict.
    for (std::size_t k = 0; k < items.size(); ++k)
      if (std::string(CheckName(items[k].id)) != c.item) {
        EXPECT_EQ(items[k].verdict, good[k].verdict) << std::string(CheckName(items[k].id));
      }
  }
}

TEST(DesignCheck, LimitsAreTheEdgesOfTheirItems) {
  DesignFigures f = Good();
  f.K1 = 0.89;
  f.K2 = 0.84;
  f.T3 = 60;  // exactly the allowed rise passes
  f.windings[static_cast<std::size_t>(Wound::J1)].current = 0.15;  // exactly 6 A/mm²
  f.windings[static_cast<std::size_t>(Wound::J2)].current = 0.5;   // exactly 2 A/mm²
  EXPECT_EQ(check::Overall(CheckDesign(f, {})), Verdict::Pass);
  for (const CheckItem& i : CheckDesign(f, {}))
    if (std::string(CheckName(i.id)) != "efficiency" && std::string(CheckName(i.id)) != "I0" && std::string(CheckName(i.id)) != "regulation") {
      EXPECT_EQ(i.verdict, Verdict::Pass) << std::string(CheckName(i.id));
    }
}

TEST(DesignCheck, ItemsOrderValuesAndLimits) {
  DesignFigures f = Good();
  f.windings[static_cast<std::size_t>(Wound::J1)] = {};
  f.windings[static_cast<std::size_t>(Wound::J12)] = {true, 0.1, 0.025};
  f.windings[static_cast<std::size_t>(Wound::J23)] = {true, 0.2, 0.05};
  f.windings[static_cast<std::size_t>(Wound::J8)] = {true, 0.3, 0.1};
  std::vector<std::string> names, values, limits;
  for (const CheckItem& i : CheckDesign(f, {})) {
    names.push_back(std::string(CheckName(i.id)));
    values.push_back(i.value);
    limits.push_back(i.limit);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"K1", "K2", "T3", "J12", "J23", "J2", "J8", "efficiency",
                                             "I0", "regulation"}));
  EXPECT_EQ(values, (std::vector<std::string>{"0.8", "0.7", "45", "4", "4", "4", "3", "90", "8.6", "12.5"}));
  EXPECT_EQ(limits, (std::vector<std::string>{"0.9", "0.85", "60", "2-6", "2-6", "2-6", "2-6", "", "", "15"}));
  // Efficiency, no-load current and regulation are shown, never judged.
  EXPECT_EQ(CheckDesign(f, {})[7].verdict, Verdict::Note);
}

TEST(DesignCheck, EarlyEndsHaveTheItemsTheyReached) {
  DesignFigures f = Good();
  f.fillReached = false;
  f.regulationReached = false;
  std::vector<std::string> names;
  for (const CheckItem& i : CheckDesign(f, {})) names.push_back(std::string(CheckName(i.id)));
  EXPECT_EQ(names, (std::vector<std::string>{"T3", "J1", "J2", "efficiency", "I0"}));
}

TEST(DesignCheck, OtherLimitsChangeOnlyTheVerdicts) {
  DesignFigures f = Good();
  DesignLimits strict{40, 4.5, 8};
  std::vector<CheckItem> a = CheckDesign(f, {}), b = CheckDesign(f, strict);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(Find(b, "T3")->verdict, Verdict::Fail);
  EXPECT_EQ(Find(b, "J1")->verdict, Verdict::Note);
  EXPECT_EQ(Find(b, "J1")->limit, "4.5-8");
  EXPECT_EQ(check::Overall(CheckDesign(f, strict)), Verdict::Fail);
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].value, b[k].value);
}

TEST(DesignCheck, UnusableLimits) {
  const DesignLimits bad[] = {{0, 2, 6}, {-1, 2, 6}, {60, 0, 6}, {60, 2, -6},
                              {60, 7, 6}, {INFINITY, 2, 6}, {60, 2, NAN}};
  for (const DesignLimits& l : bad) EXPECT_TRUE(LimitsProblem(l)) << l.allowedRise << " " << l.currentDensityMin;
  EXPECT_FALSE(LimitsProblem({}));
  EXPECT_FALSE(LimitsProblem({60, 3, 3}));
}

// The check of a real run shows the figures the sheet shows.
TEST(DesignCheck, RunsCheckWhatTheSheetShows) {
  DesignSheet sheet;
  DesignShared shared;
  test::FakeHost host;
  RunResult r = RunDesign(sheet, shared, host);
  ASSERT_EQ(r.outcome, Outcome::Fits);
  const std::vector<CheckItem> items = CheckDesign(r.figures, {});
  EXPECT_EQ(Find(items, "K1")->value, sheet[DF::TextK1]);
  EXPECT_EQ(Find(items, "K2")->value, sheet[DF::TextK2]);
  EXPECT_EQ(Find(items, "T3")->value, sheet[DF::txtT3]);
  // The no-load current: the sheet's magnetising current and the iron loss drawn at U1, at
  // right angles (the sheet takes its magnetising current at B, the check at the flux of U1).
  const double ironLoss = 1000 * std::stod(sheet[DF::txtPc]) / std::stod(sheet[DF::cboU1]);
  EXPECT_NEAR(std::stod(Find(items, "I0")->value), std::hypot(std::stod(sheet[DF::txtI7]), ironLoss), 0.2);
  EXPECT_EQ(Find(items, "regulation")->value, sheet[DF::txtU21]);
  EXPECT_EQ(Find(items, "regulation")->limit, sheet[DF::cboE5]);
  // J2: the secondary's current over the copper of its strands.
  const double d2 = std::stod(sheet[DF::txtd20]);
  const double j2 = std::stod(sheet[DF::cboI2]) / (std::stod(sheet[DF::txtNaa]) * 0.7854 * d2 * d2);
  EXPECT_NEAR(std::stod(Find(items, "J2")->value), j2, 0.006);
}

// The no-load current of a core driven below the first step of its magnetising curve: the
// sheet shows 0 mA, the check continues the curve linearly through the origin and adds the
// iron loss's current, and says how the value was come by.
TEST(DesignCheck, NoLoadCurrentBelowTheCurveIsNotZero) {
  // By hand (Good()): B = 220e6 / (4.44 * 50 * 3154 * 0.96 * 13 * 26.5) = 0.95005 T;
  // magnetising 3 A/cm * 0.95005 / 1.0 * 8.15 cm / 3154 = 7.365 mA; iron loss
  // 0.001 * Int(1000 * 8.1 W/kg * 0.3 kg * (0.95005 / 1.5)^2) = 0.974 W, 4.427 mA at 220 V.
  const NoLoadCurrent i0 = NoLoad(Good().design, 220, 50);
  EXPECT_NEAR(i0.B, 0.95005, 1e-5);
  EXPECT_NEAR(i0.magnetising, 7.3649, 1e-4);
  EXPECT_NEAR(i0.ironLoss, 4.4273, 1e-4);
  EXPECT_NEAR(i0.total, 8.5931, 1e-4);
  EXPECT_EQ(i0.where, steel::OnCurve::BelowFirst);
  const std::vector<CheckItem> items = CheckDesign(Good(), {});
  const CheckItem* item = Find(items, "I0");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->value, "8.6");
  EXPECT_NE(item->remark, "");

  // A real design at 0.95 T.
  const json r = json::parse(run::RunCaseJson(R"({"design":{"txtB":"0.95"}})", "d"));
  EXPECT_EQ(r["design"]["txtB"], "0.95");
  EXPECT_EQ(r["design"]["txtI7"], "0");  // the sheet's own field keeps its value
  const json* shown = nullptr;
  for (const json& i : r["checks"])
    if (i["item"] == "I0") shown = &i;
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(std::stod((*shown)["value"].get<std::string>()), 5);
  EXPECT_TRUE(shown->contains("remark"));

  // On a step of the curve there is no remark; beyond its last step there is one.
  EXPECT_EQ(NoLoad(Good().design, 300, 50).where, steel::OnCurve::Step);
  EXPECT_EQ(NoLoad(Good().design, 440, 50).where, steel::OnCurve::AboveLast);
}

// The adapter on EI-35 x 15.5 stops at its first temperature evaluation: no fill factors and
// no regulation were reached, the rise fails.
TEST(DesignCheck, ATemperatureStopInTheFirstPassHasWhatItReached) {
  json r = json::parse(run::RunCaseJson(
      R"({"design": {"TxtEI": "35", "txtH": "15.5"}, "options": ["Opt22"]})", "d"));
  ASSERT_EQ(r["outcome"], "temperature-stop");
  std::vector<std::string> names;
  for (const json& i : r["checks"]) names.push_back(i["item"]);
  EXPECT_EQ(names, (std::vector<std::string>{"T3", "J1", "J2", "efficiency", "I0"}));
  EXPECT_EQ(r["checks"][0]["value"], r["design"]["txtT3"]);
  EXPECT_EQ(r["checks"][0]["verdict"], "fail");
}

TEST(DesignCheck, CaseLimitsChangeOnlyTheVerdicts) {
  const std::string design = R"("design": {"TxtEI": "48", "txtH": "26.5", "cboU2": "12"})";
  json plain = json::parse(run::RunCaseJson("{" + design + "}", "d"));
  json strict = json::parse(run::RunCaseJson(
      "{" + design + R"(, "limits": {"allowed_rise": 20, "current_density_min": 5})" + "}", "d"));
  ASSERT_EQ(plain["checks"].size(), strict["checks"].size());
  int changed = 0;
  for (std::size_t k = 0; k < plain["checks"].size(); ++k) {
    json a = plain["checks"][k], b = strict["checks"][k];
    changed += a["verdict"] != b["verdict"];
    if (a["item"] == "T3" || a["item"] == "T3_max" || a["item"].get<std::string>()[0] == 'J') {
      EXPECT_NE(a["limit"], b["limit"]);
    } else {
      EXPECT_EQ(a["limit"], b["limit"]);
    }
    a.erase("verdict"), b.erase("verdict"), a.erase("limit"), b.erase("limit");
    EXPECT_EQ(a, b);
  }
  EXPECT_GE(changed, 2);
  plain.erase("checks");
  strict.erase("checks");
  EXPECT_EQ(plain, strict);
}

TEST(DesignCheck, CaseLimitsThatCannotBeUsed) {
  for (const char* limits : {R"({"allowed_rise": 0})", R"({"allowed_rise": "60"})",
                             R"({"current_density_min": 7})", R"({"rise": 60})", R"([60])",
                             R"({"current_density_max": -1})"})
    EXPECT_THROW(run::RunCaseJson(std::string(R"({"limits": )") + limits + "}", "d"), io::CaseError)
        << limits;
}

// ei-calc --compare gives every row's verdict under the case's limits.
TEST(DesignCheck, ComparisonRowsCarryTheirVerdict) {
  // Layers laid without tape, bulge or margins, so that the layer build leaves the verdicts to the rise.
  const char* laid = R"("process": {"interlayer_wraps": 0, "bulge": 1, "margin_mm": 0})";
  const json loose = json::parse(run::CompareJson(std::string(R"({"limits": {"allowed_rise": 200}, )") + laid + "}"));
  const json strict = json::parse(run::CompareJson(std::string(R"({"limits": {"allowed_rise": 20}, )") + laid + "}"));
  ASSERT_EQ(loose.size(), strict.size());
  int tightened = 0;
  for (std::size_t k = 0; k < loose.size(); ++k) {
    const json& a = loose[k];
    EXPECT_EQ(a["check"] == "", a["outcome"] == "refused") << a["core"] << " " << a["stack"];
    if (a["outcome"] == "refused") continue;
    const double t3 = std::stod(a["T3"].get<std::string>());
    if (t3 > 20) {
      EXPECT_EQ(strict[k]["check"], "fail");
    }
    tightened += a["check"] != strict[k]["check"];
  }
  EXPECT_GT(tightened, 10);
}

TEST(DesignCheck, RefusedRunsHaveNoChecks) {
  json r = json::parse(run::RunCaseJson(R"({"design": {"TxtEI": "35", "txtH": "15.5"}})", "d"));
  EXPECT_EQ(r["outcome"], "refused");
  EXPECT_FALSE(r.contains("checks"));
}

}  // namespace
}  // namespace ei
