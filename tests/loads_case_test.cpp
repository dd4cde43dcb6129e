// Rectifier loads in a case: solved with the design, written into the secondary's voltage
// and current fields, and the sheet then calculated as if those figures had been typed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "io/case_io.h"
#include "run/case_run.h"

namespace ei {
namespace {

using nlohmann::json;
const std::string kDate = "Friday, December 25, 2026";

const char* kSheet = R"("design": {"cboU1": "220", "TxtEI": "57", "txtH": "30"})";

json Loaded(const std::string& loads, const std::string& extra = "") {
  return json::parse(run::RunCaseJson("{" + std::string(kSheet) + extra + R"(, "loads": )" + loads + "}", kDate));
}

std::string Load(const std::string& rectifier, const std::string& filter, double Idc, double C, double L,
                 double Vdc = 12) {
  return R"({"S1": {"rectifier": ")" + rectifier + R"(", "filter": ")" + filter + R"(", "Vdc": )" +
         std::to_string(Vdc) + R"(, "Idc": )" + std::to_string(Idc) + R"(, "C_uF": )" + std::to_string(C) +
         R"(, "L_mH": )" + std::to_string(L) + R"(, "diode_V": 0.8, "ripple_max_V": 1.0}})";
}

// The solved sheet is the sheet of its written fields: the same case without loads, with
// the voltage and current the solving wrote, gives every field the same text.
TEST(LoadsCase, SolvedSheetIsTheSheetOfItsWrittenFields) {
  const json solved = Loaded(Load("bridge", "capacitor", 1, 2200, 0));
  ASSERT_EQ(solved["outcome"], "fits") << solved["message"];
  const std::string U = solved["design"]["cboU2"], I = solved["design"]["cboI2"];
  EXPECT_EQ(json(solved["loads"]["S1"]["U_ac"]).dump(), U);
  EXPECT_EQ(json(solved["loads"]["S1"]["I_rms"]).dump(), I);
  const json plain = json::parse(run::RunCaseJson(
      R"({"design": {"cboU1": "220", "TxtEI": "57", "txtH": "30", "cboU2": ")" + U + R"(", "cboI2": ")" + I + R"("}})",
      kDate));
  EXPECT_EQ(plain["design"], solved["design"]);
  // The checks are the sheet's, followed by the loads' own items.
  json sheetItems = json::array();
  for (const json& i : solved["checks"]) {
    const std::string name = i["item"];
    if (name.rfind("ripple_", 0) != 0 && name.rfind("Vdc_", 0) != 0) sheetItems.push_back(i);
  }
  EXPECT_EQ(plain["checks"], sheetItems);
  EXPECT_EQ(plain["shared"], solved["shared"]);
  // The DC voltage reached is the one asked for, to the winding's whole turns.
  const json& s1 = solved["loads"]["S1"];
  EXPECT_NEAR(s1["Vdc"].get<double>(), 12, 0.2);
  EXPECT_GE(s1["form_factor"].get<double>(), 1.6);
  EXPECT_LE(s1["form_factor"].get<double>(), 2.2);
  // The winding carries the RMS current, not the DC current: its VA is well above the DC power.
  EXPECT_GT(s1["VA_per_W"].get<double>(), 1.3);
  EXPECT_NEAR(s1["VA"].get<double>(), std::stod(U) * std::stod(I), 1e-3);
}

// The form factor of each kind of load, as the design solves it.
TEST(LoadsCase, FormFactorByRectifierAndFilter) {
  struct Row {
    const char* name;
    std::string loads;
    double low, high;
  } rows[] = {
      {"bridge, capacitor", Load("bridge", "capacitor", 1, 4700, 0), 1.6, 2.2},
      {"bridge, choke", Load("bridge", "choke", 1, 1000, 200), 0.98, 1.02},
      // pi / (2 sqrt2) = 1.11 for ideal diodes; their drop shortens the conduction a little.
      {"bridge, no filter", Load("bridge", "none", 1, 0, 0), 1.11, 1.15},
      // Each half of a centre tap carries every other pulse.
      {"centre tap, capacitor", Load("centre-tap", "capacitor", 1, 4700, 0), 1.6 / 1.4143, 2.2 / 1.4141},
      {"half wave, small capacitor load", Load("half-wave", "capacitor", 0.05, 2200, 0), 2.5, 4.5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const json j = Loaded(r.loads);
    ASSERT_NE(j["outcome"], "refused") << j["message"];
    const double f = j["loads"]["S1"]["form_factor"];
    EXPECT_GE(f, r.low);
    EXPECT_LE(f, r.high);
    EXPECT_EQ(json(j["loads"]["S1"]["I_rms"]).dump(), j["design"]["cboI2"].get<std::string>());
  }
}

const json* Item(const json& result, const std::string& name) {
  for (const json& i : result["checks"])
    if (i["item"] == name) return &i;
  return nullptr;
}

// The check adds each loaded winding's ripple against the ripple its load allows, and its DC
// voltage at the lowest mains voltage (10 % below U1 unless the limits say otherwise).
TEST(LoadsCase, RippleAndLowMainsItems) {
  const json small = Loaded(Load("bridge", "capacitor", 1, 2200, 0));
  const json* ripple = Item(small, "ripple_S1");
  ASSERT_TRUE(ripple);
  EXPECT_EQ((*ripple)["verdict"], "fail");  // about 3 V against 1 V
  EXPECT_EQ((*ripple)["limit"], "1");
  EXPECT_NEAR(std::stod((*ripple)["value"].get<std::string>()), small["loads"]["S1"]["ripple_V"].get<double>(), 0.01);
  const json large = Loaded(Load("bridge", "capacitor", 1, 10000, 0));
  EXPECT_EQ((*Item(large, "ripple_S1"))["verdict"], "pass");
  // A tenth less EMF: the crest falls by a tenth, the diodes' drop stays.
  const json* low = Item(small, "Vdc_S1_min");
  ASSERT_TRUE(low);
  const double reached = small["loads"]["S1"]["Vdc"], atLow = std::stod((*low)["value"].get<std::string>());
  EXPECT_LT(atLow, 0.9 * reached);
  EXPECT_GT(atLow, 0.85 * reached);
  EXPECT_EQ((*low)["limit"], "12");
  // Without corners there is no low-mains item; a load without a ripple limit has no ripple item.
  std::string noLimit = Load("bridge", "capacitor", 1, 2200, 0);
  noLimit.replace(noLimit.find(", \"ripple_max_V\": 1.0"), std::string(", \"ripple_max_V\": 1.0").size(), "");
  const json plain = Loaded(noLimit, R"(, "limits": {"mains_tolerance": 0})");
  EXPECT_FALSE(Item(plain, "ripple_S1"));
  EXPECT_FALSE(Item(plain, "Vdc_S1_min"));
}

// A half-wave winding whose DC ampere-turns outweigh the core's magnetising ampere-turns
// would saturate the core: the press is refused and the sheet stays as typed.
TEST(LoadsCase, HalfWaveThatWouldMagnetiseTheCoreIsRefused) {
  const json j = Loaded(Load("half-wave", "capacitor", 1.5, 4700, 0));
  EXPECT_EQ(j["outcome"], "refused");
  EXPECT_NE(j["message"].get<std::string>().find("直流"), std::string::npos) << j["message"];
  EXPECT_EQ(j["design"]["cboU2"], "9");  // the default, untouched
  EXPECT_EQ(j["design"]["TextN2"], "");
  EXPECT_FALSE(j.contains("loads"));
}

// A load that is no usable number, an unknown key or winding, a wrong type or a missing
// key makes the case unusable (ei-calc's status 2) with a one-line reason.
TEST(LoadsCase, UnusableLoadsAreRefusedWithAReason) {
  const std::string bad[] = {
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": "12", "Idc": 1, "C_uF": 2200, "diode_V": 0.8}})",
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": -12, "Idc": 1, "C_uF": 2200, "diode_V": 0.8}})",
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": 12, "Idc": 0, "C_uF": 2200, "diode_V": 0.8}})",
      R"({"S1": {"rectifier": "full", "filter": "capacitor", "Vdc": 12, "Idc": 1, "C_uF": 2200, "diode_V": 0.8}})",
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": 12, "Idc": 1, "diode_V": 0.8}})",
      R"({"S1": {"rectifier": "bridge", "filter": "choke", "Vdc": 12, "Idc": 1, "C_uF": 100, "diode_V": 0.8}})",
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": 12, "Idc": 1, "C_uF": 2200}})",
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": 12, "Idc": 1, "C_uF": 2200, "diode_V": 0.8, "colour": 1}})",
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": 12, "Idc": 1, "C_uF": 1e400, "diode_V": 0.8}})",
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": 12, "Idc": 1, "C_uF": 2200, "diode_V": 0.8, "ripple_max_V": 0}})",
      R"({"S1": {"rectifier": "bridge", "filter": "capacitor", "Vdc": 12, "Idc": 1, "C_uF": 2200, "diode_V": 0.8, "Vdc": 13}})",
      R"({"S8": {"rectifier": "bridge", "filter": "capacitor", "Vdc": 12, "Idc": 1, "C_uF": 2200, "diode_V": 0.8}})",
      R"({"S1": 12})",
      R"([])",
  };
  for (const std::string& loads : bad) {
    SCOPED_TRACE(loads);
    try {
      run::RunCaseJson("{" + std::string(kSheet) + R"(, "loads": )" + loads + "}", kDate);
      ADD_FAILURE() << "accepted";
    } catch (const io::CaseError& e) {
      EXPECT_FALSE(e.reason.empty());
      EXPECT_EQ(e.reason.find('\n'), std::string::npos);
    }
  }
}

// Both readers of a case take the loads alike: the compact form the quick scan reads (an
// empty "loads") and any other form give the same case.
TEST(LoadsCase, BothReadersAgree) {
  const io::Case compact = io::ParseCase(R"({"design":{"cboU2":"5"},"loads":{}})");
  const io::Case spaced = io::ParseCase("{ \"design\" : {\"cboU2\" : \"5\"}, \"loads\" : { } }");
  EXPECT_FALSE(loads::AnyLoad(compact.loads));
  EXPECT_FALSE(loads::AnyLoad(spaced.loads));
  const std::string one = Load("bridge", "capacitor", 1, 2200, 0);
  const io::Case a = io::ParseCase(R"({"design":{"cboU2":"5"},"loads":)" + one + "}");
  const io::Case b = io::ParseCase(R"({"loads":)" + one + R"(,"design":{"cboU2":"5"}})");
  ASSERT_TRUE(a.loads[0] && b.loads[0]);
  EXPECT_EQ(a.loads[0]->C_uF, 2200);
  EXPECT_EQ(b.loads[0]->rippleMaxV, 1.0);
  EXPECT_EQ(a.book.design[DF::cboU2], b.book.design[DF::cboU2]);
  // A design file keeps the loads and reads back to them.
  const io::Case again = io::ParseCase(io::DesignFileJson(a.book, a.limits, a.loads));
  ASSERT_TRUE(again.loads[0]);
  EXPECT_EQ(again.loads[0]->Vdc, 12);
  EXPECT_EQ(again.loads[0]->rectifier, loads::Rectifier::Bridge);
}

}  // namespace
}  // namespace ei
