/*
 * Carries loads between a case's JSON and loads::Loads, and writes their solved figures.
 * ParseLoads matches each key to a winding row and hands its object to ParseLoad, which settles
 * value types, unknown keys and missing keys before LoadProblem judges the whole load; the first
 * problem found ends the parse with a CaseError. LoadsJson goes the other way through the same key
 * table, so reader and writer agree on the names. WriteSolution appends one object to a JsonOut
 * that stands where a value may go.
 */
#include "io/loads_json.h"

#include <cmath>
#include <string>

#include "io/case_io.h"

namespace ei::io {
namespace {

using loads::Filter;
using loads::Load;
using loads::Rectifier;

[[noreturn]] void Bad(std::string reason) { throw CaseError{std::move(reason)}; }

// The number keys of a load; those marked `needed` must be given.
struct NumberKey {
  const char* key;
  double Load::*number;
  bool needed;
};
// Read by both ParseLoad and LoadsJson. An entry's position is also its bit in ParseLoad's `given`
// mask, so the table must not outgrow the bits of an unsigned.
constexpr NumberKey kNumbers[] = {
    {"Vdc", &Load::Vdc, true},       {"Idc", &Load::Idc, true},          {"C_uF", &Load::C_uF, false},
    {"L_mH", &Load::L_mH, false},    {"diode_V", &Load::diodeV, true},
};
constexpr const char* kRippleKey = "ripple_max_V";

double Number(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number()) Bad(where + " 必须是数字");
  return v.get<double>();
}

std::string Text(const nlohmann::json& v, const std::string& where) {
  if (!v.is_string()) Bad(where + " 必须是字符串");
  return v.get<std::string>();
}

Load ParseLoad(const nlohmann::json& v, const std::string& row) {
  const std::string at = "loads." + row;
  if (!v.is_object()) Bad(at + " 必须是对象");
  Load l;
  bool rectifier = false, filter = false;
  unsigned given = 0;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& key = it.key();
    const std::string where = at + "." + key;
    if (key == "rectifier") {
      const std::optional<Rectifier> r = loads::RectifierNamed(Text(it.value(), where));
      if (!r) Bad(where + " 必须是 \"bridge\"、\"centre-tap\" 或 \"half-wave\"");
      l.rectifier = *r;
      rectifier = true;
    } else if (key == "filter") {
      const std::optional<Filter> f = loads::FilterNamed(Text(it.value(), where));
      if (!f) Bad(where + " 必须是 \"capacitor\"、\"choke\" 或 \"none\"");
      l.filter = *f;
      filter = true;
    } else if (key == kRippleKey) {
      l.rippleMaxV = Number(it.value(), where);
    } else {
      bool known = false;
      for (std::size_t n = 0; n < std::size(kNumbers); ++n) {
        if (key != kNumbers[n].key) continue;
        l.*kNumbers[n].number = Number(it.value(), where);
        given |= 1u << n;
        known = true;
      }
      if (!known) Bad("\"" + at + "\" 没有 \"" + key + "\"");
    }
  }
  if (!rectifier) Bad(at + " 缺少 \"rectifier\"");
  if (!filter) Bad(at + " 缺少 \"filter\"");
  // With only Vdc and diode_V given, the mask is 1 + 16 = 17; bit 1 is clear, so Idc is reported
  // missing. C_uF and L_mH may be left out and then keep the value a fresh Load has.
  for (std::size_t n = 0; n < std::size(kNumbers); ++n)
    if (kNumbers[n].needed && !(given & (1u << n))) Bad(at + " 缺少 \"" + kNumbers[n].key + "\"");
  // Comes last because it looks at the load as a whole, which makes sense only once the needed
  // keys are known to be there.
  if (std::optional<std::string> problem = loads::LoadProblem(l, row)) Bad(*problem);
  return l;
}

std::string RowKey(int index) { return "S" + std::to_string(index + 1); }

// Result figures to a tenth of a milli-unit: enough for any check, and stable texts.
double Shown(double x) { return std::round(x * 1e4) / 1e4; }

}  // namespace

loads::Loads ParseLoads(const nlohmann::json& v) {
  if (!v.is_object()) Bad("\"loads\" 必须是对象");
  loads::Loads all;
  for (auto it = v.begin(); it != v.end(); ++it) {
    // Stays -1 when no row has this name, so a mistyped winding is refused rather than dropped.
    int row = -1;
    for (int k = 0; k < loads::kLoadRows; ++k)
      if (it.key() == RowKey(k)) row = k;
    if (row < 0) Bad("\"loads\" 没有绕组 \"" + it.key() + "\"（S1 到 S7）");
    all[static_cast<std::size_t>(row)] = ParseLoad(it.value(), it.key());
  }
  return all;
}

nlohmann::ordered_json LoadsJson(const loads::Loads& all) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (int k = 0; k < loads::kLoadRows; ++k) {
    const std::optional<Load>& l = all[static_cast<std::size_t>(k)];
    if (!l) continue;
    nlohmann::ordered_json one;
    one["rectifier"] = std::string(loads::RectifierName(l->rectifier));
    one["filter"] = std::string(loads::FilterName(l->filter));
    // Writes the optional numbers too, whatever their value; only the ripple limit is left out
    // when unset.
    for (const NumberKey& n : kNumbers) one[n.key] = (*l).*n.number;
    if (l->rippleMaxV) one[kRippleKey] = *l->rippleMaxV;
    out[RowKey(k)] = std::move(one);
  }
  return out;
}

void WriteSolution(JsonOut& o, const loads::Solution& solution) {
  o.BeginObject();
  for (const loads::SolvedLoad& r : solution.rows) {
    // Solved rows count from 1 and RowKey from 0: row 3 passes 2 and gets "S3" back.
    o.Key(RowKey(r.row - 1));
    o.BeginObject();
    o.Key("rectifier");
    o.String(loads::RectifierName(r.load.rectifier));
    o.Key("filter");
    o.String(loads::FilterName(r.load.filter));
    const std::pair<const char*, double> numbers[] = {
        {"U_ac", r.U},
        {"I_rms", r.I},
        {"emf", r.emf},
        {"source_ohm", r.resistance},
        {"Vdc", r.steady.Vdc},
        {"Idc", r.steady.Idc},
        {"ripple_V", r.steady.rippleV},
        {"diode_peak_A", r.steady.diodePeak},
        {"diode_avg_A", r.steady.diodeAvg},
        {"conduction_deg", r.steady.conductionDeg},
        {"form_factor", r.formFactor},
        {"VA", r.VA},
        {"P_dc", r.Pdc},
        {"VA_per_W", r.VA / r.Pdc},
        {"dc_ampere_turns", r.dcAmpereTurns},
        {"magnetising_ampere_turns", r.magnetisingAmpereTurns},
    };
    // Shown keeps four decimals, so 12.34567 is written as 12.3457. A figure that is not finite,
    // as VA_per_W is when P_dc is zero, stays so through the rounding and Number writes null.
    for (const auto& [key, value] : numbers) {
      o.Key(key);
      o.Number(Shown(value));
    }
    o.EndObject();
  }
  o.Key("presses");
  o.Number(solution.presses);
  o.EndObject();
}

}  // namespace ei::io
