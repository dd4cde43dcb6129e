// Inputs found by fuzzing ei-calc: each must end as a clean refusal that keeps every field
// and hands nothing on to the cost sheet. The same inputs are kept in fuzz/corpus/.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "model/sheet_model.h"
#include "io/case_io.h"
#include "run/case_run.h"

namespace ei {
namespace {

using nlohmann::json;

struct RefusedCase {
  const char* name;
  const char* caseJson;
  const char* message;
};

// Windings 3 to 8 hand their diameter and wire weight to the cost sheet in single
// precision; a value beyond the range of a single must stop the run instead of being
// handed on as infinity.
const RefusedCase kBeyondSingle[] = {
    {"weight of S2 from a huge load voltage",
     R"({"design":{"cboU3":"233333330000333333333"}})",
     "计算结果超出范围：导线重量(g) S2"},
    {"weight of S2 from a diameter just inside single range",
     R"({"design":{"TxtEI":"48","txtH":"26.5","cboU3":"6","cboI3":"0.5","txtd30":"3e38"}})",
     "计算结果超出范围：导线重量(g) S2"},
    {"diameter of S2 beyond single range",
     R"({"design":{"TxtEI":"48","txtH":"26.5","cboU3":"6","cboI3":"0.5","txtd30":"1e39"}})",
     "计算结果超出范围：线径(mm) S2"},
    {"negative diameter of S4 beyond single range, with a cost sheet",
     R"({"design":{"TxtEI":"48","txtH":"26.5","cboU3":"1","cboI3":"0.1","cboU4":"1","cboI4":"0.1",
                   "cboU5":"6","cboI5":"0.5","txtd50":"-3.5e38"},"cost":{}})",
     "计算结果超出范围：线径(mm) S4"},
};

TEST(Robustness, ValueBeyondSinglePrecisionRefusesTheRun) {
  for (const RefusedCase& c : kBeyondSingle) {
    SCOPED_TRACE(c.name);
    const json in = json::parse(c.caseJson);
    const json out = json::parse(run::RunCaseJson(c.caseJson, "date"));
    EXPECT_EQ(out["outcome"], "refused");
    EXPECT_EQ(out["message"], c.message);

    DesignSheet before;
    for (const auto& [name, text] : in["design"].items()) before[*FindDesignField(name)] = text;
    for (std::size_t i = 0; i < kDesignFieldCount; ++i)
      EXPECT_EQ(out["design"][std::string(DesignFields()[i].name)], before.texts[i])
          << DesignFields()[i].name;
    EXPECT_TRUE(out["surface"].empty());
    for (const auto& [key, value] : out["shared"].items()) EXPECT_EQ(value, "0") << key;
    // The cost sheet then prices the empty design instead of meeting infinite weights.
    if (in.contains("cost")) {
      EXPECT_EQ(out["cost_outcome"], "done");
    }
  }
}

}  // namespace
}  // namespace ei
