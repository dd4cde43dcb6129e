/*
 * Reads a JSON object into process settings, starting from a default ProcessSettings and
 * overwriting only what the object names. Tables pair key names with member pointers, so most keys
 * are handled by lookup; tape keys, built from a prefix and a suffix, go through SetTapeKey.
 * Values are checked for their JSON type as they are stored, and the combined result is checked
 * once at the end. Problems found here leave through Bad as a CaseError, so the caller never gets
 * half-filled settings.
 */
#include "io/process_settings_json.h"

#include "io/case_io.h"

namespace ei::io {
namespace {

using process::Insulation;
using process::ProcessSettings;

// Being noreturn, it lets WordOf end in a call to it without returning a value.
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
// These need a table of their own because the members belong to the nested interlayerRule, which a
// pointer to a ProcessSettings member of type double cannot name.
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
    {"room_temperature_c", &ProcessSettings::roomTemperature},
};
// The dielectric values kept for each insulation kind.
struct PresetKey {
  const char* key;
  process::InsulationKind kind;
  double process::DielectricPreset::*number;
};
// Each key fixes both the kind and the member, so the values of both kinds can be given in one
// case, whichever kind "insulation" selects.
constexpr PresetKey kPresets[] = {
    {"hipot_basic_volts", process::InsulationKind::Basic, &process::DielectricPreset::hipotVolts},
    {"hipot_reinforced_volts", process::InsulationKind::Reinforced, &process::DielectricPreset::hipotVolts},
    {"insulation_resistance_basic_mohm", process::InsulationKind::Basic,
     &process::DielectricPreset::insulationMegohms},
    {"insulation_resistance_reinforced_mohm", process::InsulationKind::Reinforced,
     &process::DielectricPreset::insulationMegohms},
};
// The words of the two choices.
template <typename E>
struct Word {
  const char* word;
  E value;
};
constexpr Word<process::InsulationKind> kInsulationWords[] = {{"basic", process::InsulationKind::Basic},
                                                              {"reinforced", process::InsulationKind::Reinforced}};
constexpr Word<process::TestDuration> kDurationWords[] = {{"routine", process::TestDuration::Routine},
                                                          {"type", process::TestDuration::Type}};
// One entry serves three keys: the prefix "outer" covers "outer_material", "outer_mm" and
// "outer_wraps".
struct TapeKey {
  const char* prefix;
  Insulation ProcessSettings::*tape;
};
constexpr TapeKey kTapes[] = {
    {"interlayer", &ProcessSettings::interlayer},
    {"interwinding", &ProcessSettings::interwinding},
    {"outer", &ProcessSettings::outer},
};

// A literal such as 3.0 is refused too, since nlohmann::json stores it as a floating-point number.
// The range, with 0 and 1000 included, is tested in 64 bits before the cast, so the narrowing to
// int cannot lose anything.
int WholeCount(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number_integer()) Bad("process." + where + " 必须是整数");
  const auto n = v.get<std::int64_t>();
  if (n < 0 || n > 1000) Bad("process." + where + " 必须在 0 到 1000 之间");
  return static_cast<int>(n);
}

// Accepts integers as well as fractions, so 2 and 2.0 read the same. No range is tested here.
double Number(const nlohmann::json& v, const std::string& key) {
  if (!v.is_number()) Bad("process." + key + " 必须是数字");
  return v.get<double>();
}

template <typename E, std::size_t N>
E WordOf(const nlohmann::json& v, const std::string& key, const Word<E> (&words)[N]) {
  // The list for the message grows during the search, so it is complete just when no word has
  // matched. A value that is not a string matches nothing and ends in the same message.
  std::string list;
  for (const Word<E>& w : words) {
    if (v.is_string() && v.get<std::string>() == w.word) return w.value;
    list += (list.empty() ? "\"" : "、\"") + std::string(w.word) + "\"";
  }
  Bad("process." + key + " 必须是 " + list + " 之一");
}

// False means that no prefix and suffix fit and the caller should try its other keys; a fitting
// key with a bad value throws instead. Whole keys are compared, so "interlayer_volts" is not taken
// for a tape key despite its prefix.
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
    // Stays false unless one of the lookups below takes the key, which is how a misspelt key gets
    // reported instead of being ignored.
    bool known = false;
    for (const NumberKey& n : kNumbers)
      if (key == n.key) {
        s.*n.number = Number(it.value(), key);
        known = true;
      }
    for (const PresetKey& n : kPresets)
      if (key == n.key) {
        // The enum's value is the array index, so the order of dielectric has to follow
        // InsulationKind.
        s.dielectric[static_cast<int>(n.kind)].*n.number = Number(it.value(), key);
        known = true;
      }
    if (key == "insulation") {
      s.insulation = WordOf(it.value(), key, kInsulationWords);
      known = true;
    }
    if (key == "test") {
      s.duration = WordOf(it.value(), key, kDurationWords);
      known = true;
    }
    for (const RuleKey& n : kRuleNumbers)
      if (key == n.key) {
        s.interlayerRule.*n.number = Number(it.value(), key);
        known = true;
      }
    if (!known) Bad("\"process\" 没有 \"" + key + "\"");
  }
  // Checking after the loop judges each value together with the defaults and the other keys, so
  // the order of keys does not matter.
  if (std::optional<std::string> problem = process::SettingsProblem(s)) Bad(*problem);
  return s;
}

}  // namespace ei::io
