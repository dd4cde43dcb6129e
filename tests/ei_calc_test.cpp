// ei-calc: whole results of kept cases, and the command's input rules and exit codes.
#include "io/case_io.h"
#include "run/case_run.h"

#include "model/sheet_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace ei {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kDate = "2026年12月22日星期二";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each tests/data/cases/NAME.json (a case, kept only there: the fuzz targets replay the
// same folder) has its complete result in NAME.expected.json, keys in the order ei-calc
// writes them (the fields in sheet order). EI_UPDATE_FIXTURES=1 rewrites every expected
// file and then fails, so that a run that rewrote the fixtures never counts as a check:
// review the diff, then run the tests again without it.
TEST(EiCalcFixtures, WholeResultsMatch) {
  const fs::path dir = fs::path(EI_TEST_DATA) / "cases";
  const bool update = std::getenv("EI_UPDATE_FIXTURES") != nullptr;
  std::vector<fs::path> cases;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const fs::path in = entry.path();
    if (in.extension() == ".json" && in.stem().extension() != ".expected") cases.push_back(in);
  }
  std::sort(cases.begin(), cases.end());
  int checked = 0;
  for (const fs::path& in : cases) {
    const fs::path want = dir / (in.stem().string() + ".expected.json");
    const nlohmann::ordered_json got = nlohmann::ordered_json::parse(run::RunCaseJson(Slurp(in), kDate));
    if (update) {
      std::ofstream(want, std::ios::binary) << got.dump(1) << '\n';
      continue;
    }
    ASSERT_TRUE(fs::exists(want)) << want;
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(Slurp(want));
    for (auto& [key, value] : expected.items()) {
      if (value.is_object()) {
        for (auto& [field, text] : value.items())
          EXPECT_EQ(got[key][field], text) << in.filename() << " " << key << "." << field;
      } else {
        EXPECT_EQ(got[key], value) << in.filename() << " " << key;
      }
    }
    EXPECT_EQ(got.size(), expected.size()) << in.filename();
    ++checked;
  }
  if (update) FAIL() << "EI_UPDATE_FIXTURES: " << cases.size() << " expected results rewritten, none checked";
  EXPECT_GE(checked, 7);
}

TEST(EiCalcCase, RejectsInputThatCannotBeUsed) {
  const char* bad[] = {
      "not json",
      "[1, 2]",
      R"({"designs": {}})",
      R"({"design": {"cboU9": "1"}})",
      R"({"design": {"cboU1": 220}})",
      R"({"options": ["opt99"]})",
      R"({"options": "opt8"})",
      R"({"answers": [48]})",
      R"({"runs": 1.5})",
      R"({"runs": 100001})",
      R"({"cost": {"txtX99": "1"}})",
  };
  for (const char* text : bad) EXPECT_THROW(run::RunCaseJson(text, kDate), io::CaseError) << text;
}

TEST(EiCalcCase, ResultKeysAndOrder) {
  nlohmann::ordered_json r = nlohmann::ordered_json::parse(run::RunCaseJson(R"({"cost": {}})", kDate));
  std::vector<std::string> keys;
  for (auto& [k, v] : r.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"outcome", "message", "design", "options", "surface",
                                            "prompts", "report", "shared", "cost", "cost_outcome",
                                            "cost_message", "checks"}));
  EXPECT_EQ(r["outcome"], "fits");
  EXPECT_EQ(r["options"], nlohmann::ordered_json::parse(R"(["opt14","opt17","opt3","Opt5","Opt21","opt7","opt11","opt13"])"));
  EXPECT_EQ(r["shared"].size(), 19u);
  EXPECT_EQ(r["design"].size(), kDesignFieldCount);
  EXPECT_EQ(r["cost"].size(), kCostFieldCount);
  EXPECT_EQ(r["cost_outcome"], "done");
  EXPECT_EQ(r["design"]["txtRO"], kDate);
  json plain = json::parse(run::RunCaseJson("{}", kDate));
  EXPECT_FALSE(plain.contains("cost"));
  EXPECT_FALSE(plain.contains("cost_outcome"));
}

// "计算" is pressed at least once: a count below one is a case that cannot be used.
TEST(EiCalcCase, CalculateIsPressedAtLeastOnce) {
  for (const char* runs : {"0", "-3"})
    EXPECT_THROW(run::RunCaseJson(std::string(R"({"runs": )") + runs + "}", kDate), io::CaseError) << runs;
  json one = json::parse(run::RunCaseJson(R"({"runs": 1})", kDate));
  EXPECT_EQ(one["surface"], json::parse(R"(["能绕下"])"));
  json three = json::parse(run::RunCaseJson(R"({"runs": 3})", kDate));
  EXPECT_EQ(three["surface"].size(), 3u);
}

TEST(EiCalcCase, AnAnswerMissingCountsAsCancelled) {
  json r = json::parse(run::RunCaseJson(R"({"design": {"TxtEI": "48", "txtH": "0"}})", kDate));
  EXPECT_EQ(r["outcome"], "refused");
  EXPECT_EQ(r["prompts"], json::parse(R"j(["输入铁芯迭厚 H=(16,21,23.5,26.5,30.5,34,40)"])j"));
  EXPECT_EQ(r["design"]["txtH"], "0");
}

// Runs the real command with `args` and standard input `in`; returns stdout and the exit code.
std::pair<std::string, int> Command(const std::string& args, const std::string& in) {
  static int calls = 0;
  const fs::path input = fs::temp_directory_path() /
                         ("ei_calc_test_input_" + std::to_string(getpid()) + "_" + std::to_string(++calls));
  std::ofstream(input, std::ios::binary) << in;
  std::string cmd = std::string(EI_CALC_EXE) + " " + args + " < " + input.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = pclose(p);
  fs::remove(input);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(EiCalcCommand, SingleCaseAndExitStatus) {
  auto [out, code] = Command("--date D", R"({"design": {"cboU1": "x"}})");
  EXPECT_EQ(code, 0);  // a refused run is still a calculated case
  EXPECT_EQ(json::parse(out)["outcome"], "refused");
  EXPECT_EQ(Command("--date D", "{").second, 2);
  EXPECT_EQ(Command("--date D", R"({"bogus": 1})").second, 2);
  EXPECT_EQ(Command("--date D", R"({"limits": {"current_density_min": 7}})").second, 2);
}

TEST(EiCalcCommand, BatchKeepsOrderAndReportsBadLines) {
  const fs::path batch =
      fs::temp_directory_path() / ("ei_calc_test_batch_" + std::to_string(getpid()) + ".jsonl");
  std::ofstream(batch) << "{}\n{\"runs\": \"two\"}\n{\"design\": {\"cboU2\": \"12\"}}\n";
  auto [out, code] = Command("--date D --batch " + batch.string(), "");
  EXPECT_EQ(code, 2);
  std::istringstream lines(out);
  std::string l1, l2, l3, l4;
  std::getline(lines, l1);
  std::getline(lines, l2);
  std::getline(lines, l3);
  EXPECT_FALSE(std::getline(lines, l4));
  EXPECT_EQ(json::parse(l1)["design"]["txtP2"], "9");
  EXPECT_TRUE(json::parse(l2).contains("error"));
  EXPECT_EQ(json::parse(l3)["design"]["txtP2"], "12");
}

}  // namespace
}  // namespace ei
