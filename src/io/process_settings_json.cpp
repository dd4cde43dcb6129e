#include "io/process_settings_json.h"

#include "io/case_io.h"

namespace ei::io {
namespace {

using process::Insulation;
using process::ProcessSettings;

[[noreturn]] void Bad(std::string reason) { throw CaseError{std::move(reason)}; }

// The settings' keys: numbers, whole counts and texts.
struct NumberKey {
  const char* key;
  double ProcessSettings::*number;
};
struct RuleKey {
  const char* key;
  double process::InterlayerRule::*number;
};
constexpr RuleKey kRuleNumbers[] = {
    {"interlayer_from_mm", &process::InterlayerRule::fromBare},
    {"interlayer_each_layer_from_mm", &process::InterlayerRule::eachLayerFrom},
    {"interlayer_volts", &process::InterlayerRule::volts},
};
constexpr NumberKey kNumbers[] = {
    {"bulge", &ProcessSettings::bulge},
    {"margin_mm", &ProcessSettings::margin},
    {"scrap_percent", &ProcessSettings::scrapPercent},
    {"resistance_tolerance", &ProcessSettings::resistanceTolerance},
    {"voltage_tolerance", &ProcessSettings::voltageTolerance},
    {"no_load_current_tolerance", &ProcessSettings::noLoadCurrentTolerance},
    {"hipot_volts", &ProcessSettings::hipotVolts},
    {"hipot_seconds", &ProcessSettings::hipotSeconds},
};
struct TapeKey {
  const char* prefix;
  Insulation ProcessSettings::*tape;
};
constexpr TapeKey kTapes[] = {
    {"interlayer", &ProcessSettings::interlayer},
    {"interwinding", &ProcessSettings::interwinding},
    {"outer", &ProcessSettings::outer},
};

int WholeCount(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number_integer()) Bad("process." + where + " 必须是整数");
  const auto n = v.get<std::int64_t>();
  if (n < 0 || n > 1000) Bad("process." + where + " 必须在 0 到 1000 之间");
  return static_cast<int>(n);
}

double Number(const nlohmann::json& v, const std::string& key) {
  if (!v.is_number()) Bad("process." + key + " 必须是数字");
  return v.get<double>();
}

bool SetTapeKey(ProcessSettings& s, const std::string& key, const nlohmann::json& v) {
  for (const TapeKey& t : kTapes) {
    Insulation& tape = s.*t.tape;
    const std::string p = t.prefix;
    if (key == p + "_material") {
      if (!v.is_string()) Bad("process." + key + " 必须是字符串");
      tape.material = v.get<std::string>();
    } else if (key == p + "_mm") {
      tape.thickness = Number(v, key);
    } else if (key == p + "_wraps") {
      tape.wraps = WholeCount(v, key);
    } else {
      continue;
    }
    return true;
  }
  return false;
}

}  // namespace

ProcessSettings ParseProcessSettings(const nlohmann::json& v) {
  if (!v.is_object()) Bad("\"process\" 必须是对象");
  ProcessSettings s;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& key = it.key();
    if (SetTapeKey(s, key, it.value())) continue;
    if (key == "interlayer_every") {
      s.interlayerRule.every = WholeCount(it.value(), key);
      continue;
    }
    bool known = false;
    for (const NumberKey& n : kNumbers)
      if (key == n.key) {
        s.*n.number = Number(it.value(), key);
        known = true;
      }
    for (const RuleKey& n : kRuleNumbers)
      if (key == n.key) {
        s.interlayerRule.*n.number = Number(it.value(), key);
        known = true;
      }
    if (!known) Bad("\"process\" 没有 \"" + key + "\"");
  }
  if (std::optional<std::string> problem = process::SettingsProblem(s)) Bad(*problem);
  return s;
}

}  // namespace ei::io
