// The design at the corners of its mains (B_max, I0_max, T3_max, U2_min ... U8_min) against
// hand calculations, and the limits that set the corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "design/corners.h"
#include "io/case_io.h"
#include "run/case_run.h"

namespace ei {
namespace {

using nlohmann::json;

json Checks(const std::string& caseText) { return json::parse(run::RunCaseJson(caseText, "d"))["checks"]; }

const json& Item(const json& checks, const std::string& name) {
  static const json none;
  for (const json& i : checks)
    if (i["item"] == name) return i;
  ADD_FAILURE() << "no item " << name;
  return none;
}

double Value(const json& checks, const std::string& name) {
  return std::stod(Item(checks, name)["value"].get<std::string>());
}

// Both designs have cold resistances and the open construction (one round of the losses).
// By hand, from the sheet's own figures (turns, resistances, weights, the shown primary
// current), the lamination and steel tables, and the relations of a design pass:
//   B = U·1e6 / (4.44·f·N1·0.96·leg·stack)
//   Im = Aw(B)·path / N1,  Pc = 0.001·Int(1000·Ps·Gc·(B/1.5)²·(f/50)^1.33),  I0 = √(Im² + (Pc/U)²)
//   Pm = 0.01·Int(100·(I1²R1 + I2²R2)), Pc2 = Pc·((U − I1R1)/U)², I1 = √(((P2 + Pc2 + Pm)/U)² + Im²)
//   Pc2 again with the new I1, X from the heat rule, T3 = 0.063·Int(10X)
//   U2 = 0.01·Int(100·((U − I1R1)/N1·N2 − I2R2))
// The shown I1 is cut to 0.1 mA, hence the margins on T3 (one step of 0.063 K) and U2.
TEST(Corners, AgreeWithHandCalculations) {
  // EI-57 x 30, 220 V 50 Hz, 15 V 2 A, mains ±15 %: N1 1168, R1 90.705 Ω, N2 91, R2 0.474 Ω,
  // Gc 0.51 kg, wire 97.24 g. At 253 V: B = 1.7830 T (above the magnetising curve's last point,
  // 1.751 T at 9 A/cm), Im = 81.52 mA, Pc = 4.626 W, I0 = 83.5 mA; T3 = 59.976 K. At 187 V: B = 1.318 T
  // (the curve's point at 1.31 T, 3.2 A/cm), U2 = 12.21 V.
  const json a = Checks(R"({"design":{"TxtEI":"57","txtH":"30","cboU2":"15","cboI2":"2"},"options":["Opt6","Opt21"],
                            "limits":{"mains_tolerance":15,"flux_max":1.7}})");
  EXPECT_EQ(Item(a, "B_max")["value"], "1.783");
  EXPECT_EQ(Item(a, "B_max")["limit"], "1.7");
  EXPECT_EQ(Item(a, "B_max")["verdict"], "fail");
  EXPECT_EQ(Item(a, "I0_max")["value"], "83.5");
  EXPECT_EQ(Item(a, "I0_max")["limit"], "87.5");  // 50 % of the full-load 0.175 A
  EXPECT_EQ(Item(a, "I0_max")["verdict"], "pass");
  EXPECT_TRUE(Item(a, "I0_max").contains("remark"));  // above the curve's last point
  EXPECT_NEAR(Value(a, "T3_max"), 59.976, 0.07);
  EXPECT_EQ(Item(a, "T3_max")["verdict"], "pass");
  EXPECT_NEAR(Value(a, "U2_min"), 12.21, 0.011);
  EXPECT_EQ(Item(a, "U2_min")["limit"], "15");
  EXPECT_EQ(Item(a, "U2_min")["verdict"], "note");

  // EI-48 x 25 designed for 115 V 60 Hz, 12 V 1.5 A, also to run on 50 Hz: N1 725, R1 43.311 Ω,
  // N2 88, R2 0.538 Ω, Gc 0.301 kg, wire 56.28 g. At 126.5 V and 50 Hz: B = 2.0468 T (the curve's last
  // point 1.75 T, 12.5 A/cm), I0 = 156.4 mA, T3 = 60.606 K. At 103.5 V and 60 Hz: B = 1.3955 T
  // (the curve's point at 1.351 T, 3.8 A/cm), U2 = 10.56 V.
  const json b = Checks(R"({"design":{"TxtEI":"48","txtH":"25","cboF1":"60","cboU1":"115","cboU2":"12","cboI2":"1.5"},
                            "options":["Opt6","Opt21"],"limits":{"other_frequency":50}})");
  EXPECT_EQ(Item(b, "B_max")["value"], "2.047");
  EXPECT_EQ(Item(b, "B_max")["verdict"], "fail");
  EXPECT_EQ(Item(b, "I0_max")["value"], "156.4");
  EXPECT_EQ(Item(b, "I0_max")["verdict"], "note");
  EXPECT_NEAR(Value(b, "T3_max"), 60.606, 0.07);
  EXPECT_EQ(Item(b, "T3_max")["verdict"], "fail");
  EXPECT_NEAR(Value(b, "U2_min"), 10.56, 0.011);
  // Without the second frequency the high corner stays at 60 Hz: 1.55 T x 1.1.
  const json b60 = Checks(R"({"design":{"TxtEI":"48","txtH":"25","cboF1":"60","cboU1":"115","cboU2":"12","cboI2":"1.5"},
                              "options":["Opt6","Opt21"]})");
  EXPECT_EQ(Item(b60, "B_max")["value"], "1.706");
  EXPECT_EQ(Item(b60, "B_max")["verdict"], "pass");
}

TEST(Corners, ItemsFollowTheBuildInOrderOneLoadVoltagePerSecondary) {
  std::ifstream in(EI_TEST_DATA "/cases/seven_secondaries_cost.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  for (const json& i : Checks(text)) names.push_back(i["item"]);
  const auto build = std::find(names.begin(), names.end(), "B_max");
  ASSERT_NE(build, names.end());
  EXPECT_EQ(std::vector<std::string>(build, names.end()),
            (std::vector<std::string>{"B_max", "I0_max", "T3_max", "U2_min", "U3_min", "U4_min", "U5_min", "U6_min",
                                      "U7_min", "U8_min"}));
  EXPECT_EQ(*(build - 1), "build");
}

TEST(Corners, NoMainsToleranceNoCorners) {
  for (const json& i : Checks(R"({"limits":{"mains_tolerance":0}})")) {
    const std::string name = i["item"];
    EXPECT_TRUE(name.find("_max") == std::string::npos && name.find("_min") == std::string::npos) << name;
  }
}

TEST(Corners, UnusableLimitsRefuseTheCase) {
  const char* bad[] = {
      R"({"limits":{"mains_tolerance":50}})",  R"({"limits":{"mains_tolerance":-1}})",
      R"({"limits":{"other_frequency":0}})",   R"({"limits":{"other_frequency":-50}})",
      R"({"limits":{"flux_max":0}})",          R"({"limits":{"no_load_current_max":-5}})",
      R"({"limits":{"flux_max":"1.8"}})",      R"({"limits":{"mains_limit":10}})",
  };
  for (const char* text : bad) EXPECT_THROW(io::ParseCase(text), io::CaseError) << text;
  EXPECT_NO_THROW(io::ParseCase(R"({"limits":{"mains_tolerance":49.9,"other_frequency":60,"flux_max":1.6,
                                              "no_load_current_max":30}})"));
}

TEST(Corners, DesignFilesKeepTheLimits) {
  DesignLimits l;
  l.mainsTolerance = 6;
  l.fluxMax = 1.65;
  l.noLoadCurrentMax = 40;
  const io::Case plain = io::ParseCase(io::DesignFileJson(Workbook{}, l));
  EXPECT_EQ(plain.limits.mainsTolerance, 6);
  EXPECT_EQ(plain.limits.fluxMax, 1.65);
  EXPECT_EQ(plain.limits.noLoadCurrentMax, 40);
  EXPECT_EQ(plain.limits.otherFrequency, 0);
  l.otherFrequency = 60;
  EXPECT_EQ(io::ParseCase(io::DesignFileJson(Workbook{}, l)).limits.otherFrequency, 60);
}

}  // namespace
}  // namespace ei
