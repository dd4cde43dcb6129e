// Calibration from built samples: the factors found again from samples made of the program's
// own predictions, a calibration applied to what is judged and never to a field, and the
// faults of a sample file and of a case's calibration.
#include "run/calibrate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "io/case_io.h"
#include "process/winding_plan.h"
#include "run/advise_json.h"
#include "run/case_run.h"
#include "run/process_sheet_json.h"

namespace ei::run {
namespace {

using nlohmann::json;

const std::string kDate = "2026年12月25日星期五";

// Two designs of one family: the default sheet and a 24 V one of the same core choice.
const char* const kCases[] = {R"({"design":{}})", R"({"design":{"cboU2":"24","cboI2":"0.4"}})"};

// What a bench reads on a coil that came out `k` times the prediction, each reading off by
// the share `noise`, the resistances read at `tR` °C.
Measured MadeFrom(const Predicted& p, const Calibration& k, double noise, double tR) {
  auto off = [&](double v) { return v * (1 + noise); };
  Measured m;
  m.R_temperature = tR;
  for (const auto& [name, r20] : p.R20) m.R[name] = off(r20 * k.resistance * (1 + p.alpha.at(name) * (tR - 20)));
  const double Pfe = p.Pc * k.ironLoss;
  const double Im = p.magnetising * k.magnetising, Ife = Pfe / p.U1 * 1000;
  const double I0 = std::sqrt(Im * Im + Ife * Ife);
  const double R1 = m.R.count("P1") ? m.R.at("P1") : m.R.at("1-2") + m.R.at("2-3");
  m.I0_mA = off(I0);
  m.P0_W = Pfe + (*m.I0_mA / 1000) * (*m.I0_mA / 1000) * R1;
  m.rise_K = off(k.thermal * RiseAtLosses(p.figures, k.resistance, k.ironLoss));
  return m;
}

TEST(Calibration, SamplesScaledByKnownFactorsGiveThemBack) {
  struct Row {
    Calibration k;
    double noise;
  } rows[] = {
      {{true, 1, 1, 1, 1, {}}, 0},
      {{true, 1.06, 0.85, 1.3, 1.15, {}}, 0.01},
      {{true, 0.95, 1.25, 0.8, 0.9, {}}, 0.01},
  };
  for (const Row& row : rows) {
    std::vector<std::pair<int, Ratios>> samples;
    int line = 0;
    for (const char* c : kCases)
      for (double tR : {18.0, 26.0}) {
        const Predicted p = Predict(c, kDate);
        const double noise = line % 2 ? row.noise : -row.noise;  // one sample high, the next low
        samples.emplace_back(++line, SampleRatios(p, MadeFrom(p, row.k, noise, tR)));
      }
    const Fit fit = Combine(samples);
    ASSERT_TRUE(fit.resistance && fit.ironLoss && fit.magnetising && fit.thermal);
    EXPECT_NEAR(fit.resistance->value, row.k.resistance, 0.02 * row.k.resistance);
    EXPECT_NEAR(fit.ironLoss->value, row.k.ironLoss, 0.02 * row.k.ironLoss);
    EXPECT_NEAR(fit.magnetising->value, row.k.magnetising, 0.02 * row.k.magnetising);
    EXPECT_NEAR(fit.thermal->value, row.k.thermal, 0.02 * row.k.thermal);
    EXPECT_EQ(fit.thermal->n, 4);
    EXPECT_EQ(fit.thermal->lines, (std::vector<int>{1, 2, 3, 4}));
    if (row.noise == 0) EXPECT_NEAR(fit.resistance->spread, 0, 1e-9);
    else EXPECT_GT(fit.resistance->spread, 0);
  }
}

TEST(Calibration, ResistanceTakenTo20DegreesByTheMetal) {
  // Copper rises 0.393 % a kelvin: 30 °C reads 3.93 % above 20 °C.
  EXPECT_NEAR(At20(103.93, 30, 0.00393), 100, 1e-9);
  EXPECT_NEAR(At20(100, 20, 0.00403), 100, 1e-12);
}

TEST(Calibration, TheMedianOfTheSamplesWithItsSpread) {
  Ratios a, b, c;
  a.thermal = 1.0;
  b.thermal = 1.2;
  c.thermal = 1.05;  // the median, not the mean of 1.083
  a.resistance = 1.0;
  b.resistance = 1.1;
  const Fit fit = Combine({{1, a}, {2, b}, {4, c}});
  ASSERT_TRUE(fit.thermal && fit.resistance);
  EXPECT_DOUBLE_EQ(fit.thermal->value, 1.05);
  EXPECT_NEAR(fit.thermal->spread, 0.2 / 1.05, 1e-12);
  EXPECT_EQ(fit.thermal->lines, (std::vector<int>{1, 2, 4}));
  EXPECT_DOUBLE_EQ(fit.resistance->value, 1.05);  // an even count: the middle two
  EXPECT_FALSE(fit.ironLoss);
  const Calibration k = fit.AsCalibration();
  EXPECT_TRUE(k.on);
  EXPECT_EQ(k.ironLoss, 1);
}

json Result(const std::string& caseText) { return json::parse(RunCaseJson(caseText, kDate)); }

const json* Item(const json& result, const std::string& name) {
  for (const json& i : result["checks"])
    if (i["item"] == name) return &i;
  return nullptr;
}

double Value(const json& result, const std::string& name) {
  const json* i = Item(result, name);
  return i ? std::stod((*i)["value"].get<std::string>()) : NAN;
}

TEST(Calibration, JudgedValuesMoveAndNoFieldDoes) {
  const std::string plain = R"({"design":{},"cost":{}})";
  const json before = Result(plain);
  const json thermal = Result(R"({"design":{},"cost":{},"calibration":{"thermal":1.15}})");
  EXPECT_EQ(thermal["design"], before["design"]);
  EXPECT_EQ(thermal["cost"], before["cost"]);
  EXPECT_EQ(thermal["shared"], before["shared"]);
  EXPECT_EQ(thermal["calibrated"], true);
  EXPECT_FALSE(before.contains("calibrated"));
  EXPECT_NEAR(Value(thermal, "T3"), 1.15 * Value(before, "T3"), 0.01);

  // Twice the iron loss and 1.5 times the magnetising current: the no-load current's two
  // components, the efficiency and the rise all move; the fills and densities do not.
  const json iron = Result(R"({"design":{},"cost":{},"calibration":{"iron_loss":2,"magnetising":1.5}})");
  EXPECT_EQ(iron["design"], before["design"]);
  EXPECT_GT(Value(iron, "I0"), 1.4 * Value(before, "I0"));
  EXPECT_LT(Value(iron, "efficiency"), Value(before, "efficiency"));
  EXPECT_GT(Value(iron, "T3"), Value(before, "T3"));
  for (const char* same : {"K1", "K2", "J1", "J2"}) EXPECT_EQ(*Item(iron, same), *Item(before, same)) << same;

  // All factors 1: switched on, judged exactly as without.
  const json ones = Result(R"({"design":{},"cost":{},"calibration":{"resistance":1,"iron_loss":1,"magnetising":1,"thermal":1}})");
  EXPECT_EQ(ones["checks"], before["checks"]);
}

TEST(Calibration, TheProcessSheetsTestValuesFollowTheFactorsAndItsLayersDoNot) {
  const CaseRun run = RunCase(kCases[0], kDate);
  ASSERT_TRUE(run.result.wound);
  const process::WindingPlan plain = process::PlanWindings(run.book.design, *run.result.wound, run.process);
  const Calibration k{true, 1.1, 2, 1.5, 1.3, {}};
  const process::WindingPlan cal = process::PlanWindings(run.book.design, *run.result.wound, run.process, k);
  ASSERT_EQ(cal.tests.resistance.size(), plain.tests.resistance.size());
  for (std::size_t i = 0; i < plain.tests.resistance.size(); ++i) {
    const process::ResistanceTest &a = plain.tests.resistance[i], &b = cal.tests.resistance[i];
    EXPECT_NEAR(b.at20, 1.1 * a.at20, 2e-3 * a.at20) << a.value.winding;
    EXPECT_NEAR(b.value.nominal, 1.1 * a.value.nominal, 2e-3 * a.value.nominal);
    EXPECT_NEAR(b.value.low, 1.1 * a.value.low, 2e-3 * a.value.low);
    EXPECT_NEAR(b.value.high, 1.1 * a.value.high, 2e-3 * a.value.high);
  }
  // Both shown to 0.1 mA.
  EXPECT_NEAR(cal.tests.magnetising, 1.5 * plain.tests.magnetising, 0.16);
  EXPECT_NEAR(cal.tests.ironLoss, 2 * plain.tests.ironLoss, 0.2);
  EXPECT_GT(cal.tests.noLoadCurrent.high, plain.tests.noLoadCurrent.high);
  for (std::size_t i = 0; i < plain.windings.size(); ++i)
    EXPECT_EQ(cal.windings[i].layers, plain.windings[i].layers);
  const json sheet = json::parse(ProcessSheetJson(run.book.design, run.book.shared, cal));
  EXPECT_EQ(sheet["calibrated"], "已按样品校准：电阻 ×1.1，铁损 ×2，励磁电流 ×1.5，温升 ×1.3");
  EXPECT_FALSE(json::parse(ProcessSheetJson(run.book.design, run.book.shared, plain)).contains("calibrated"));
}

TEST(Calibration, TheAdviserRanksByTheCalibratedLosses) {
  // Least loss over the flux grid: steel that loses three times what the tables say moves
  // the best candidate to a lower flux density, and its case carries the calibration. The
  // sheet's EI-41 misses its 15 % regulation whatever the steel: that check is left out here.
  const std::string space =
      R"("advise":{"free":["grade","finish","flux"],"hard":["K1","K2","T3","B_max"],"objective":"loss","best":3})";
  const json plain = json::parse(AdviseJson("{\"design\":{}," + space + "}"));
  const json lossy = json::parse(AdviseJson("{\"design\":{}," + space + R"(,"calibration":{"iron_loss":3}})"));
  ASSERT_FALSE(plain["best"].empty());
  ASSERT_FALSE(lossy["best"].empty());
  EXPECT_NE(lossy["best"][0]["choice"], plain["best"][0]["choice"]);
  EXPECT_GT(std::stod(lossy["best"][0]["loss"].get<std::string>()), std::stod(plain["best"][0]["loss"].get<std::string>()));
  EXPECT_EQ(lossy["best"][0]["case"]["calibration"]["iron_loss"], 3);
  EXPECT_FALSE(plain["best"][0]["case"].contains("calibration"));
  EXPECT_EQ(lossy["calibrated"], true);  // the answer says it was judged so
  EXPECT_FALSE(plain.contains("calibrated"));
}

TEST(Calibration, ACaseCalibrationThatCannotBeUsedIsRefused) {
  for (const char* bad : {R"({"calibration":{"thermal":0}})", R"({"calibration":{"thermal":-1.1}})",
                          R"({"calibration":{"thermal":"1.1"}})", R"({"calibration":{"heat":1}})",
                          R"({"calibration":[1]})", R"({"calibration":{"thermal":1,"thermal":1.2}})",
                          R"({"calibration":{"resistance":1e999}})"}) {
    EXPECT_THROW(io::ParseCase(bad), io::CaseError) << bad;
  }
  EXPECT_NO_THROW(io::ParseCase(R"({"calibration":{}})"));
}

TEST(Calibration, ASampleFileKeepsItsGoodLinesAndNamesTheBadOnes) {
  const Predicted p = Predict(kCases[0], kDate);
  const Measured m = MadeFrom(p, {true, 1.1, 1, 1, 1, {}}, 0, 20);
  json good = {{"case", json::parse(kCases[0])}, {"measured", {{"R", m.R}, {"R_temperature", 20}}}};
  const std::string lines = good.dump() + "\n" +
                            "not json\n" +
                            R"({"case":{},"measured":{"R":{"P1":"many"}}})" "\n" +
                            "\n" +
                            R"({"case":{"design":{"cboU1":"0"}},"measured":{"rise_K":40}})" "\n" +
                            R"({"case":{},"measured":{"weight":3}})" "\n" +
                            good.dump() + "\n";
  std::vector<std::string> faults;
  const json out = json::parse(CalibrateJson(lines, kDate, faults));
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_EQ(faults[0].rfind("第 2 行：", 0), 0u) << faults[0];
  EXPECT_EQ(faults[1].rfind("第 3 行：", 0), 0u) << faults[1];
  EXPECT_EQ(faults[2].rfind("第 5 行：", 0), 0u) << faults[2];
  EXPECT_EQ(faults[3].rfind("第 6 行：", 0), 0u) << faults[3];
  EXPECT_NEAR(out["calibration"]["resistance"].get<double>(), 1.1, 1e-9);
  EXPECT_EQ(out["fit"]["resistance"]["lines"], json::array({1, 7}));
  EXPECT_FALSE(out["calibration"].contains("thermal"));  // no sample measured it
}

}  // namespace
}  // namespace ei::run
