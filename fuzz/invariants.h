// What every result of ei-calc must satisfy, whatever the case: the checks shared by the
// fuzz targets. A violated check prints what it saw and aborts, so that libFuzzer keeps
// the input.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <type_traits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "design/check_items.h"
#include "model/sheet_model.h"
#include "model/text_form.h"

namespace ei::fuzz {

using nlohmann::json;

inline const std::string kDate = "2026年12月22日星期二";

[[noreturn]] inline void Fail(const std::string& what, const std::string& detail = {}) {
  std::fprintf(stderr, "\n*** invariant violated: %s\n%s\n", what.c_str(), detail.c_str());
  std::abort();
}

inline void Expect(bool ok, const std::string& what, const std::string& detail = {}) {
  if (!ok) Fail(what, detail);
}
// The same with the detail built only on failure.
template <typename Detail>
  requires std::is_invocable_r_v<std::string, Detail>
inline void Expect(bool ok, const std::string& what, Detail detail) {
  if (!ok) Fail(what, detail());
}

inline bool HasNanOrInf(std::string_view s) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i + 3 <= s.size(); ++i) {
    const char a = lower(s[i]), b = lower(s[i + 1]), c = lower(s[i + 2]);
    if ((a == 'n' && b == 'a' && c == 'n') || (a == 'i' && b == 'n' && c == 'f')) return true;
  }
  return false;
}

// A text the engine wrote for a number: the sheet's text form of a double (15 digits) or
// of a single (7 digits). For a single the nearest float to the text need not be the one
// that was written, so its two neighbours are tried as well.
inline bool IsWrittenNumber(const std::string& t) {
  if (t.empty()) return false;
  if (std::optional<double> d = ParseDouble(t); d && FormatDouble(*d) == t) return true;
  if (std::optional<float> f = ParseSingle(t)) {
    const float candidates[3] = {*f, std::nextafter(*f, -INFINITY), std::nextafter(*f, INFINITY)};
    for (float g : candidates)
      if (std::isfinite(g) && FormatSingle(g) == t) return true;
  }
  return false;
}

// The sheets as the case leaves them before the first press: defaults, then the typed texts
// and the options in the order the case names them (later names win, as on the sheet).
struct CaseInput {
  DesignSheet design;
  CostSheet cost;
  bool hasCost = false;
  long runs = 1;
  std::size_t answers = 0;
};

inline CaseInput ReadCase(const json& in) {
  CaseInput c;
  if (const auto it = in.find("design"); it != in.end())
    for (const auto& [name, text] : it->items()) c.design[*FindDesignField(name)] = text.get<std::string>();
  if (const auto it = in.find("options"); it != in.end())
    for (const json& o : *it) c.design.Select(*FindOption(o.get<std::string>()));
  if (const auto it = in.find("cost"); it != in.end()) {
    c.hasCost = true;
    for (const auto& [name, text] : it->items()) c.cost[*FindCostField(name)] = text.get<std::string>();
  }
  if (const auto it = in.find("runs"); it != in.end()) c.runs = it->get<long>();
  if (const auto it = in.find("answers"); it != in.end()) c.answers = it->size();
  return c;
}

inline std::string Field(const json& fields, std::string_view name, const std::function<std::string()>& where) {
  const auto it = fields.find(std::string(name));
  if (it == fields.end() || !it->is_string()) Fail("field missing from the result", where() + std::string(name));
  return it->get<std::string>();
}

inline std::vector<std::string> Lines(const json& out, const char* key) {
  const auto it = out.find(key);
  if (it == out.end() || !it->is_array()) Fail(std::string("result has no list ") + key);
  std::vector<std::string> lines;
  for (const json& l : *it) {
    if (!l.is_string()) Fail(std::string("non-text line in ") + key);
    lines.push_back(l.get<std::string>());
  }
  return lines;
}

// Checks one result of RunCaseJson against its case.
inline void CheckResult(const json& in, const std::string& outText) {
  const json out = json::parse(outText, nullptr, false);
  Expect(!out.is_discarded() && out.is_object(), "the result is not a JSON object", outText);
  const CaseInput c = ReadCase(in);
  const auto ctxOf = [&] { return "\ncase: " + in.dump() + "\nresult: " + outText + "\n"; };
  const std::function<std::string()> ctx = ctxOf;

  const std::string outcome = out.value("outcome", "");
  const std::string message = out.value("message", "?");
  Expect(outcome == "fits" || outcome == "does-not-fit" || outcome == "temperature-stop" ||
             outcome == "refused",
         "unknown outcome", ctx);
  Expect((outcome == "refused") == !message.empty(), "message given iff the run was refused", ctx);

  const std::vector<std::string> surface = Lines(out, "surface");
  const std::vector<std::string> report = Lines(out, "report");
  const std::vector<std::string> prompts = Lines(out, "prompts");
  for (const auto* list : {&surface, &report, &prompts})
    for (const std::string& l : *list) Expect(!HasNanOrInf(l), "nan or inf in a line", [&] { return l + ctx(); });
  if (outcome == "fits") Expect(!surface.empty() && surface.back() == "能绕下", "fits ends with 能绕下", ctx);
  if (outcome == "does-not-fit") Expect(!surface.empty() && surface.back() == "绕不下", "does-not-fit ends with 绕不下", ctx);
  if (outcome == "temperature-stop")
    Expect(!surface.empty() && surface.back() == "温升超过150度计算停止", "temperature stop line", ctx);

  // Design fields.
  const json& design = out.at("design");
  Expect(design.size() == kDesignFieldCount, "every design field in the result", ctx);
  const std::string w1 = Field(design, "txtW1", ctx);
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
    const FieldDef& f = DesignFields()[i];
    const std::string text = Field(design, f.name, ctx);
    const std::string& before = c.design.texts[i];
    const auto where = [&] { return std::string(f.name) + " = \"" + text + "\" (was \"" + before + "\")" + ctx(); };
    if (c.runs == 1 && outcome == "refused") {
      Expect(text == before, "a refused run keeps every field", where);
      continue;
    }
    if (text == before) continue;  // as typed or as defaulted
    Expect(!f.Is(kOrder), "order data are never calculated", where);
    if (f.name == "txtRO" && text == kDate) continue;
    if (f.name == "TextN1" && text == w1) continue;  // the engineer's own primary turns
    Expect(!HasNanOrInf(text), "nan or inf in a field", where);
    Expect(IsWrittenNumber(text), "a written field holds a number in the sheet's form", where);
  }

  // Options: the engine never switches one.
  const std::vector<std::string> options = Lines(out, "options");
  Expect(options.size() == kFrameCount, "one option per frame", ctx);
  for (std::size_t fr = 0; fr < kFrameCount; ++fr)
    Expect(options[fr] == Def(c.design.Selected(static_cast<Frame>(fr))).name, "options kept", ctx);

  // Shared values.
  const json& shared = out.at("shared");
  for (const auto& item : shared.items()) {
    const std::string key = item.key();
    const std::string t = item.value().get<std::string>();
    Expect(IsWrittenNumber(t) && ParseSingle(t).has_value(), "shared value in single text form", [&] { return key + "=" + t + ctx(); });
  }
  Expect(shared.size() == 19, "every shared value", ctx);
  if (c.runs == 1 && outcome == "refused") {
    Expect(surface.empty(), "a refused first press leaves no surface line", ctx);
    Expect(report.empty(), "a refused press prints nothing", ctx);
    for (const auto& [key, value] : shared.items())
      Expect(value.get<std::string>() == "0", "a refused first press leaves the shared values at 0", ctx);
  }

  // The design check: present for every press carried out, its items in their order.
  Expect(out.contains("checks") == (outcome != "refused"), "checks iff the last press was carried out", ctx);
  if (outcome != "refused") {
    // The items in the order the output promises, the engine's table of them: the rated
    // point, the build, the mains corners, then what the rectifier loads add. (A list of its
    // own here once ended at the build and failed every seed that reached the corners.)
    static const std::vector<std::string> kOrder = [] {
      std::vector<std::string> names;
      for (const CheckDef& d : CheckDefs()) names.emplace_back(d.name);
      return names;
    }();
    std::size_t next = 0;
    std::vector<std::string> seen;
    for (const json& item : out.at("checks")) {
      const std::string name = item.value("item", "");
      while (next < kOrder.size() && kOrder[next] != name) ++next;
      Expect(next < kOrder.size(), "check items known and in order", ctx);
      ++next;
      seen.push_back(name);
      const std::string verdict = item.value("verdict", "");
      Expect(verdict == "pass" || verdict == "note" || verdict == "fail", "a check verdict", ctx);
      Expect(!HasNanOrInf(item.value("value", "")) && !HasNanOrInf(item.value("limit", "")),
             "nan or inf in a check", ctx);
    }
    if (outcome == "fits")
      for (const char* must : {"K1", "K2", "T3", "efficiency", "I0", "regulation"})
        Expect(std::find(seen.begin(), seen.end(), must) != seen.end(), "a finished run has every check", ctx);
  }

  // Cost sheet.
  Expect(out.contains("cost") == c.hasCost && out.contains("cost_outcome") == c.hasCost,
         "cost keys iff the case has a cost sheet", ctx);
  if (!c.hasCost) return;
  const json& cost = out.at("cost");
  const std::string costOutcome = out.value("cost_outcome", "");
  const std::string costMessage = out.value("cost_message", "?");
  Expect(costOutcome == "done" || costOutcome == "refused", "cost outcome", ctx);
  Expect((costOutcome == "refused") == !costMessage.empty(), "cost message iff refused", ctx);
  Expect(cost.size() == kCostFieldCount, "every cost field in the result", ctx);
  for (std::size_t i = 0; i < kCostFieldCount; ++i) {
    const FieldDef& f = CostFields()[i];
    const std::string text = Field(cost, f.name, ctx);
    const std::string& before = c.cost.texts[i];
    const auto where = [&] { return "cost." + std::string(f.name) + " = \"" + text + "\" (was \"" + before + "\")" + ctx(); };
    if (costOutcome == "refused" || !f.Is(kResult)) {
      Expect(text == before, "a cost field that is not calculated is kept", where);
      continue;
    }
    if (f.name == "txtRO") {
      Expect(text == kDate, "cost date", where);
      continue;
    }
    if (text.empty() && f.name.substr(0, 4) == "txtJ") continue;  // a winding without wire
    Expect(!HasNanOrInf(text), "nan or inf in a cost field", where);
    Expect(IsWrittenNumber(text), "a written cost field holds a number in the sheet's form", where);
  }
}

}  // namespace ei::fuzz
