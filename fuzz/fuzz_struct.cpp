// Fuzz target: well-formed cases built from the fuzz bytes, with field texts that stress
// the reading of numbers (huge, tiny, signed, blank-padded, exponents, empty, not numbers),
// any options, any number of prompt answers, several presses and a cost sheet. Each case
// runs through ei-calc and, press by press, through the engine directly: a refused press
// must leave the sheet and the shared values exactly as they were before it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "design/run_design.h"
#include "design/scripted_host.h"
#include "io/case_io.h"
#include "run/case_run.h"
#include "invariants.h"

namespace {

using ei::fuzz::Expect;
using nlohmann::json;

const char* const kFixed[] = {
    // values from the drop-down lists and the catalogue
    "0", "1", "2", "5", "9", "12", "15", "24", "50", "60", "110", "220", "240", "0.1", "0.5",
    "1.5", "10", "11", "18", "23", "20", "25", "30", "28", "35", "41", "48", "54", "57", "60",
    "66", "76.2", "85.8", "96", "105", "114", "120", "133.2", "11.5", "26.5", "30.5", "85",
    "1.55", "2.12", "0.045", "2.5", "3",
    // extremes
    "1e308", "1.7976931348623157e308", "1.8e308", "1e309", "3.4e38", "3.4028235e38", "3.5e38",
    "1e39", "1e-300", "2.2250738585072014e-308", "4.9e-324", "1e-400", "1.4e-45", "1e-46",
    "1e-38", "-1e308", "99999999999999999999", "0.000000000000000000001", "1e+0", "1E-2",
    // signs and zeros
    "-0", "+0", "-1", "+1", "-220", "-0.0", "0e0", "-1e-320", "00012", ".5", "5.", "+.5",
    // blanks
    " 12", "12 ", "\t12\t", "  ", " - 1", "1 2",
    // not numbers
    "", "abc", ".", "e5", "1e", "1e+", "--1", "+-1", "1.2.3", "nan", "NaN", "inf", "-inf",
    "Infinity", "0x10", "1,5", "１２", "12V", "1d5", "e", "-", "+",
};

// The sheet's text form is C's %.15g (doubles) and %.7g (singles), -0 written as 0.
std::string PrintfForm(double v, int precision) {
  if (v == 0) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", precision, v);
  return buf;
}
std::string Double(double v) {
  std::string t = ei::FormatDouble(v);
  if (std::isfinite(v)) Expect(t == PrintfForm(v, 15), "FormatDouble is %.15g", t + " vs " + PrintfForm(v, 15));
  return t;
}
std::string Single(float v) {
  std::string t = ei::FormatSingle(v);
  if (std::isfinite(v)) Expect(t == PrintfForm(v, 7), "FormatSingle is %.7g", t + " vs " + PrintfForm(v, 7));
  return t;
}

std::string Digits(FuzzedDataProvider& p, std::size_t max) {
  std::string s;
  const std::size_t n = p.ConsumeIntegralInRange<std::size_t>(1, max);
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + p.ConsumeIntegralInRange(0, 9));
  return s;
}

std::string NumberText(FuzzedDataProvider& p) {
  switch (p.ConsumeIntegralInRange(0, 9)) {
    case 0:
    case 1:
    case 2:
      return kFixed[p.ConsumeIntegralInRange<std::size_t>(0, std::size(kFixed) - 1)];
    case 3: {  // built from parts: sign, digits, point, digits, exponent, blanks
      std::string s;
      if (p.ConsumeBool()) s += ' ';
      if (p.ConsumeBool()) s += p.ConsumeBool() ? '-' : '+';
      if (p.ConsumeBool()) s += Digits(p, 20);
      if (p.ConsumeBool()) s += '.';
      if (p.ConsumeBool()) s += Digits(p, 20);
      if (p.ConsumeBool()) {
        s += p.ConsumeBool() ? 'e' : 'E';
        if (p.ConsumeBool()) s += p.ConsumeBool() ? '-' : '+';
        if (p.ConsumeBool()) s += Digits(p, 5);
      }
      if (p.ConsumeBool()) s += p.ConsumeBool() ? ' ' : '\t';
      return s;
    }
    case 4:
      return Double(p.ConsumeFloatingPoint<double>());
    case 5:
      return Single(p.ConsumeFloatingPoint<float>());
    case 6:
      return Double(p.ConsumeFloatingPointInRange<double>(-1000, 1000));
    case 7:
      return std::to_string(p.ConsumeIntegralInRange<int>(-10, 600));
    case 8:
      return p.ConsumeBool() ? Double(p.ConsumeProbability<double>() * 3)
                           : Single(p.ConsumeProbability<float>() * 3);
    default: {  // any printable ASCII
      std::string s = p.ConsumeRandomLengthString(12);
      for (char& ch : s) ch = static_cast<char>(' ' + static_cast<unsigned char>(ch) % 95);
      return s;
    }
  }
}

std::size_t FieldIndex(FuzzedDataProvider& p, std::span<const ei::FieldDef> fields) {
  // Mostly the inputs, sometimes any field (result fields are the next press's input).
  const std::size_t any = p.ConsumeIntegralInRange<std::size_t>(0, fields.size() - 1);
  if (p.ConsumeIntegralInRange(0, 3) == 0) return any;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::size_t i = (any + k) % fields.size();
    if (fields[i].Is(ei::kInput)) return i;
  }
  return any;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider p(data, size);
  json in = json::object();

  if (p.ConsumeBool()) {  // an unknown core, or a plain one
    in["design"]["TxtEI"] = p.ConsumeBool() ? NumberText(p) : "48";
  }
  const int nFields = p.ConsumeIntegralInRange(0, 24);
  for (int k = 0; k < nFields; ++k) {
    const std::size_t i = FieldIndex(p, ei::DesignFields());
    in["design"][std::string(ei::DesignFields()[i].name)] = NumberText(p);
  }
  const int nOptions = p.ConsumeIntegralInRange(0, 10);
  in["options"] = json::array();
  for (int k = 0; k < nOptions; ++k)
    in["options"].push_back(ei::Options()[p.ConsumeIntegralInRange<std::size_t>(0, ei::kOptionCount - 1)].name);
  const int nAnswers = p.ConsumeIntegralInRange(0, 12);
  std::deque<std::string> answers;
  in["answers"] = json::array();
  for (int k = 0; k < nAnswers; ++k) {
    answers.push_back(NumberText(p));
    in["answers"].push_back(answers.back());
  }
  const int runs = p.ConsumeIntegralInRange(1, 4);
  in["runs"] = runs;
  if (p.ConsumeBool()) {
    in["cost"] = json::object();
    const int nCost = p.ConsumeIntegralInRange(0, 8);
    for (int k = 0; k < nCost; ++k) {
      const std::size_t i = FieldIndex(p, ei::CostFields());
      in["cost"][std::string(ei::CostFields()[i].name)] = NumberText(p);
    }
  }

  const std::string caseText = in.dump();
  std::string out;
  try {
    out = ei::run::RunCaseJson(caseText, ei::fuzz::kDate);
  } catch (const ei::io::CaseError& e) {
    ei::fuzz::Fail("a well-formed case was not accepted", e.reason + "\n" + caseText);
  }
  ei::fuzz::CheckResult(in, out);

  // The same presses on the engine itself, each refusal checked against the sheet before it.
  ei::fuzz::CaseInput c = ei::fuzz::ReadCase(in);
  ei::DesignShared shared;
  ei::ScriptedHost host(std::move(answers), ei::fuzz::kDate);
  host.keepLines = false;
  ei::RunResult r;
  for (int k = 0; k < runs; ++k) {
    const ei::DesignSheet before = c.design;
    const ei::DesignShared sharedBefore = shared;
    r = ei::RunDesign(c.design, shared, host);
    if (r.outcome == ei::Outcome::Refused) {
      Expect(c.design == before, "a refused press keeps the sheet", caseText);
      Expect(shared == sharedBefore, "a refused press keeps the shared values", caseText);
    }
  }
  const json result = json::parse(out);
  Expect(result["outcome"] == ei::OutcomeName(r.outcome), "ei-calc and the engine agree", caseText);
  for (std::size_t i = 0; i < ei::kDesignFieldCount; ++i)
    Expect(result["design"][std::string(ei::DesignFields()[i].name)] == c.design.texts[i],
           "ei-calc and the engine agree on every field", caseText);
  return 0;
}
