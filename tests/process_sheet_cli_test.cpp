// ei-calc's winding process sheet: --process-sheet-json, --process-sheet-pdf, the "process"
// settings of a case and the design check's "build" item.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

#include "io/case_io.h"
#include "run/case_run.h"
#include "model/text_form.h"

namespace ei {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The 110 V tap splits the primary in two, so with three secondaries the sheet lists five
// windings: 2-3, 1-2, S1, S2 and S3.
const char* const kTappedThreeSecondaries =
    R"({"design": {"TxtEI": "57", "txtH": "25", "txtU23": "110", "cboU2": "12", "cboI2": "1",
                   "cboU3": "6", "cboI3": "0.5", "cboU4": "24", "cboI4": "0.2"}})";
// The most a sheet winds: a tapped primary and all seven secondaries.
const char* const kHeaviest =
    R"({"design": {"cboU1": "230", "txtU23": "115", "TxtEI": "66", "txtH": "30", "cboU2": "12",
                   "cboI2": "1", "cboU3": "6", "cboI3": "0.5", "cboU4": "24", "cboI4": "0.2", "cboU5": "5",
                   "cboI5": "0.3", "cboU6": "15", "cboI6": "0.1", "cboU7": "9", "cboI11": "0.2",
                   "cboU8": "18", "cboI12": "0.1"},
        "options": ["Opt6", "opt9"], "answers": ["1"]})";
// Two tests rely on this case ending as "does-not-fit": it is computed in full, unlike a case
// refused for bad input.
const char* const kDoesNotFit = R"({"design": {"TxtEI": "41", "txtH": "20", "cboI2": "1.4"}, "options": ["Opt6"]})";

// What one run of the command left behind. The code is -1 when the process did not exit by itself,
// for example when a signal ended it, so it matches neither 0 nor 1.
struct Ran {
  std::string out, err;
  int code;
};

// The real command with `args` and the case `in` on standard input.
Ran Command(const std::string& args, const std::string& in) {
  // Counter and process id together give each call its own files, even when several test processes
  // run at once.
  static int calls = 0;
  const std::string stem = (fs::temp_directory_path() / ("ei_process_test_" + std::to_string(getpid()) + "_" +
                                                         std::to_string(++calls)))
                               .string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell opens it as input.
  std::ofstream(stem + ".in", std::ios::binary) << in;
  // Standard error goes to a file because popen pipes only standard output; this keeps the two
  // apart. The fixed date D is also what the in-process runs pass to RunCaseJson.
  const std::string cmd = std::string(EI_CALC_EXE) + " --date D " + args + " < " + stem + ".in 2> " + stem + ".err";
  FILE* p = popen(cmd.c_str(), "r");
  Ran r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  // pclose waits for the command to end, so the error file is complete when it is read below.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(stem + ".err");
  std::stringstream ss;
  ss << err.rdbuf();
  r.err = ss.str();
  fs::remove(stem + ".in");
  fs::remove(stem + ".err");
  return r;
}

// ei-calc built without Qt has no PDF exports.
bool HasPdf() { return Command("--help", "").out.find("--process-sheet-pdf") != std::string::npos; }

// Design fields are text in the result JSON, while the sheet holds numbers. A text that does not
// parse throws here and fails the test.
double Num(const json& text) { return ParseDouble(text.get<std::string>()).value(); }

TEST(ProcessSheetJson, WindingsInWindingOrderWithTheRunsTurnsLengthsAndWeights) {
  const Ran r = Command("--process-sheet-json", kTappedThreeSecondaries);
  ASSERT_EQ(r.code, 0) << r.err;
  const json sheet = json::parse(r.out);
  const json result = json::parse(run::RunCaseJson(kTappedThreeSecondaries, "D"));
  const json& design = result["design"];
  // Each row ties a winding's label to the design fields holding its turns and weight, in the
  // order the sheet must list them. The odd spellings are the real keys, and each must exist,
  // since a const json may not be indexed with a missing key.
  const struct {
    const char* winding;
    const char *turns, *weight;
  } rows[] = {{"2-3", "txtN23", "txtG23"}, {"1-2", "txtN12", "txtG12"}, {"S1", "TextN2", "txtG2"},
              {"S2", "TexTN3", "txtG3"},   {"S3", "TextN4", "txtG4"}};
  const json& windings = sheet["windings"];
  // The loop indexes windings by row, so a wrong count has to stop the test here.
  ASSERT_EQ(windings.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const json& w = windings[i];
    SCOPED_TRACE(rows[i].winding);
    EXPECT_EQ(w["winding"], rows[i].winding);
    EXPECT_EQ(w["turns"].get<double>(), Num(design[rows[i].turns]));
    // No layer may exceed the full-layer count, and together the layers must hold exactly the
    // winding's turns; a partly filled layer is fine.
    int sum = 0;
    for (const json& layer : w["layers"]) {
      EXPECT_LE(layer["turns"].get<int>(), w["turns_per_layer"].get<int>());
      sum += layer["turns"].get<int>();
    }
    EXPECT_EQ(sum, w["turns"].get<int>());
    // Compared as text, so the sheet's number must come out with the very digits the design shows.
    EXPECT_EQ(FormatDouble(w["weight_g"].get<double>()), design[rows[i].weight].get<std::string>());
    EXPECT_GT(w["length_m"].get<double>(), 0);
  }
  // The tap is brought out where 2-3 ends and 1-2 begins, hence after the last turn of the first
  // winding.
  EXPECT_EQ(windings[0]["tap_turn"], windings[0]["turns"]);
  EXPECT_EQ(sheet["build"]["item"], "build");
  // Stays null if the design check has no such item, and then differs from the sheet's.
  json inCheck;
  for (const json& i : result["checks"])
    if (i["item"] == "build") inCheck = i;
  EXPECT_EQ(inCheck, sheet["build"]);  // the same item in the design check
}

TEST(ProcessSheetJson, ProcessSettingsOfTheCaseAreUsedAndChecked) {
  // Runs a case in this process and picks out its build item. Without one it returns null, and
  // looking up a verdict in that throws.
  auto build = [](const std::string& text) {
    const json result = json::parse(run::RunCaseJson(text, "D"));
    for (const json& i : result["checks"])
      if (i["item"] == "build") return i;
    return json();
  };
  const json taped = build("{}");
  // No bulge, 0.2 mm at the flanges and a tape every third layer of the 0.57 mm secondary.
  const json loose = build(R"({"process": {"bulge": 1, "margin_mm": 0.2, "interlayer_each_layer_from_mm": 1}})");
  EXPECT_EQ(taped["verdict"], "fail");  // ten layers of 0.57 mm wire, each taped, do not fit in 5.8 mm
  // The ten layers are 5.7 mm of bare wire, under the 5.8 mm available, so what is added around
  // and between them decides the verdict.
  EXPECT_EQ(loose["verdict"], "pass");
  EXPECT_EQ(loose["value"], "5.75");
  // One fault per entry: unknown keys, a wrong type, a fraction for a count, or a value out of
  // range. The limits lie close to accepted values: a bulge of 1 passes above and 0.9 is refused.
  const char* bad[] = {R"({"process": {"margin": 1}})", R"({"process": {"margin_mm": "1"}})",
                       R"({"process": {"interlayer_wraps": 1.5}})", R"({"process": {"margin_mm": -1}})",
                       R"({"process": {"bulge": 0.9}})", R"({"process": {"interlayer_volts": -1}})",
                       R"({"process": {"insulation": "double"}})", R"({"process": {"test": 1}})",
                       R"({"process": {"room_temperature_c": 60}})", R"({"process": {"hipot_volts": 3000}})",
                       R"({"process": []})"};
  for (const char* text : bad) EXPECT_THROW(run::RunCaseJson(text, "D"), io::CaseError) << text;
  const Ran r = Command("--process-sheet-json",
                        R"({"process": {"hipot_basic_volts": 3000, "insulation_resistance_reinforced_mohm": 7,
                                        "scrap_percent": 10, "room_temperature_c": 25}})");
  ASSERT_EQ(r.code, 0);
  const json sheet = json::parse(r.out);
  EXPECT_EQ(sheet["tests"]["hipot"]["volts"], 3000);
  EXPECT_EQ(sheet["tests"]["hipot"]["seconds"], 1);  // a routine test
  // The 7 in the case applies to reinforced insulation and must not show up on this sheet.
  EXPECT_EQ(sheet["tests"]["insulation_resistance"]["min_mohm"], nullptr);  // basic insulation: not set
  EXPECT_EQ(sheet["tests"]["insulation_resistance"]["volts_dc"], 500);
  EXPECT_EQ(sheet["tests"]["temperature_c"], 25);
  EXPECT_EQ(sheet["tests"]["resistance"][0]["condition"], "25 °C 直流电阻");
  const json& p1 = sheet["windings"][0];
  // Ten percent scrap is a factor of 1.1, then rounding to hundredths: 12.34 g becomes 13.574 and
  // is listed as 13.57.
  EXPECT_DOUBLE_EQ(p1["buy_weight_g"].get<double>(),
                   std::floor(p1["weight_g"].get<double>() * 1.1 * 100 + 0.5) / 100);
}

TEST(ProcessSheetJson, BuildIsCheckedOnlyForADesignThatFits) {
  const json result = json::parse(run::RunCaseJson(kDoesNotFit, "D"));
  // If this case ever came to fit, the loop below would no longer test what it is meant to.
  ASSERT_EQ(result["outcome"], "does-not-fit");
  for (const json& item : result["checks"]) EXPECT_NE(item["item"], "build");
}

TEST(ProcessSheetCommand, NoSheetForADesignThatDidNotFitOrWasRefused) {
  const fs::path pdf = fs::temp_directory_path() / ("ei_process_none_" + std::to_string(getpid()) + ".pdf");
  // One case is computed and found too large, the other stops at an input that is not a number;
  // the message must give the matching reason.
  const struct {
    const char* in;
    const char* why;
  } cases[] = {{kDoesNotFit, "绕不下"}, {R"({"design": {"cboU1": "abc"}})", "计算未进行"}};
  for (const auto& c : cases) {
    for (const std::string& args : {std::string("--process-sheet-json"), "--process-sheet-pdf " + pdf.string()}) {
      // Without PDF support only the PDF half is skipped; the JSON half still runs.
      if (args != "--process-sheet-json" && !HasPdf()) continue;
      const Ran r = Command(args, c.in);
      EXPECT_EQ(r.code, 1) << args;
      EXPECT_EQ(r.out, "") << args;
      EXPECT_NE(r.err.find("绕线工艺单未生成"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(pdf)) << args;
    }
  }
}

#ifdef EI_PDFTOTEXT
// The text of a PDF as pdftotext reads it, and the same with runs of blanks and line breaks
// read as one blank.
struct PdfText {
  // The raw text keeps the form feeds for counting pages; the flat one lets a phrase be found even
  // if the layout broke it across lines.
  std::string raw, flat;
};
PdfText ReadPdf(const fs::path& pdf) {
  PdfText t;
  FILE* p = popen((std::string(EI_PDFTOTEXT) + " " + pdf.string() + " -").c_str(), "r");
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) t.raw.append(buf, n);
  pclose(p);
  for (char ch : t.raw) {
    const bool blank = ch == ' ' || ch == '\n' || ch == '\t';
    // Drops a blank that follows another: "S1", two spaces, a line break and "40" become "S1 40".
    // Form feeds are not blanks here and are copied.
    if (blank && !t.flat.empty() && t.flat.back() == ' ') continue;
    t.flat += blank ? ' ' : ch;
  }
  return t;
}

TEST(ProcessSheetCommand, PdfHoldsEveryWindingsTurnsAndLayersOnOnePage) {
  if (!HasPdf()) GTEST_SKIP() << "ei-calc was built without Qt: no --process-sheet-pdf";
  const fs::path pdf = fs::temp_directory_path() / ("ei_process_" + std::to_string(getpid()) + ".pdf");
  const Ran r = Command("--process-sheet-pdf " + pdf.string(), kHeaviest);
  ASSERT_EQ(r.code, 0) << r.err;
  const PdfText text = ReadPdf(pdf);
  const std::string& raw = text.raw;
  const std::string& page = text.flat;
  fs::remove(pdf);
  EXPECT_EQ(std::count(raw.begin(), raw.end(), '\f'), 1);  // pdftotext ends every page with a form feed
  // The JSON sheet of the same case supplies the expected figures, so the two outputs are held to
  // each other.
  const json sheet = json::parse(Command("--process-sheet-json", kHeaviest).out);
  // Two parts of the tapped primary and seven secondaries.
  EXPECT_EQ(sheet["windings"].size(), 9u);
  EXPECT_NE(page.find("绕线工艺单"), std::string::npos);
  for (const json& w : sheet["windings"]) {
    // A winding S1 with 40 turns in two layers must read "S1 40 匝，2 层".
    const std::string legend = w["winding"].get<std::string>() + " " + std::to_string(w["turns"].get<int>()) +
                               " 匝，" + std::to_string(w["layers"].size()) + " 层";
    EXPECT_NE(page.find(legend), std::string::npos) << legend << "\n" << page;
  }
}

// Both PDFs judged with a calibration say which, and only then.
TEST(ProcessSheetCommand, PdfsJudgedWithACalibrationSaySo) {
  if (!HasPdf()) GTEST_SKIP() << "ei-calc was built without Qt: no PDF outputs";
  const fs::path pdf = fs::temp_directory_path() / ("ei_calibrated_" + std::to_string(getpid()) + ".pdf");
  const std::string line = "已按样品校准：电阻 ×1.1，铁损 ×2，励磁电流 ×1.5，温升 ×1.3";
  for (const char* option : {"--report-pdf ", "--process-sheet-pdf "}) {
    for (const bool calibrated : {false, true}) {
      // The first piece leaves the case's object open; either ending closes it, the calibrated one
      // after closing its own object too.
      const std::string c = std::string(R"({"options":["opt12"])") +
                            (calibrated ? R"(,"calibration":{"resistance":1.1,"iron_loss":2,"magnetising":1.5,"thermal":1.3}})"
                                        : "}");
      const Ran r = Command(option + pdf.string(), c);
      ASSERT_EQ(r.code, 0) << option << r.err;
      const std::string page = ReadPdf(pdf).flat;
      // Both options and both rounds share this path, so removing the file keeps a run that wrote
      // nothing from being judged by the previous PDF.
      fs::remove(pdf);
      // Comparing with the flag checks both directions: the line is present with a calibration and
      // absent without.
      EXPECT_EQ(page.find(line) != std::string::npos, calibrated) << option << "\n" << page;
    }
  }
}
#endif

}  // namespace
}  // namespace ei
