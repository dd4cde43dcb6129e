// Generated cases carrying every key the design check reads besides the sheet: the sheets of
// the benchmarks' generator (tapped primaries, one to seven secondaries, cores automatic and
// given, every option frame, several presses), each with the engineer's limits (every key,
// tight and loose), on most a calibration and the workshop's winding settings, and on a few
// a rectifier load on S1. The same seed gives the same cases on every machine.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "case_gen.h"

namespace ei::test {

inline std::vector<std::string> VariedCases(std::size_t n, std::uint32_t seed, std::size_t loadedEvery = 0) {
  using nlohmann::json;
  std::mt19937 rng(seed);
  auto below = [&](std::uint32_t k) { return static_cast<std::uint32_t>(rng() % k); };
  // In steps of a hundredth of the range, exactly as JSON writes them.
  auto number = [&](double lo, double hi) { return lo + (hi - lo) * below(101) / 100.0; };
  std::vector<std::string> out;
  std::size_t k = 0;
  for (const std::string& text : bench::GeneratedCases(n, seed)) {
    json c = json::parse(text);
    const double densityMin = number(0.5, 3);
    json limits = {{"allowed_rise", number(20, 100)},
                   {"current_density_min", densityMin},
                   {"current_density_max", densityMin + number(0.5, 5)},
                   {"mains_tolerance", 5.0 * below(4)},
                   {"flux_max", number(1.2, 2)},
                   {"no_load_current_max", number(5, 80)}};
    if (below(3) == 0) limits["other_frequency"] = below(2) ? 50 : 60;
    c["limits"] = limits;
    if (below(3) != 0)
      c["calibration"] = {{"resistance", number(0.8, 1.2)}, {"iron_loss", number(0.7, 1.4)},
                          {"magnetising", number(0.7, 1.5)}, {"thermal", number(0.8, 1.3)}};
    // One case in four under loose limits and a lean winding room, where designs pass.
    if (below(4) == 0) {
      c["limits"] = {{"allowed_rise", 100}, {"current_density_min", 0.1}, {"current_density_max", 20},
                     {"mains_tolerance", 0}, {"flux_max", 2.5}};
      c["process"] = {{"bulge", 1}, {"margin_mm", 0}, {"interlayer_wraps", 0}, {"interwinding_wraps", 0},
                      {"outer_wraps", 0}};
    } else if (below(3) != 0) {
      c["process"] = {{"bulge", number(1, 1.2)},
                      {"margin_mm", number(0, 1)},
                      {"interlayer_every", 1 + below(4)},
                      {"interwinding_wraps", below(4)},
                      {"resistance_tolerance", number(2, 20)},
                      {"voltage_tolerance", number(1, 10)},
                      {"no_load_current_tolerance", number(5, 40)},
                      {"room_temperature_c", number(0, 40)}};
    }
    if (loadedEvery != 0 && ++k % loadedEvery == 0)
      c["loads"] = {{"S1", {{"rectifier", below(2) ? "bridge" : "half-wave"}, {"filter", "capacitor"},
                            {"Vdc", number(6, 24)}, {"Idc", number(0.1, 0.8)}, {"C_uF", below(2) ? 2200 : 4700},
                            {"diode_V", 0.8}, {"ripple_max_V", number(0.5, 3)}}}};
    out.push_back(c.dump());
  }
  return out;
}

}  // namespace ei::test
