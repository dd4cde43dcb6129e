// Generated design cases like the fixtures': a primary with or without a tap, one to seven
// secondaries, the core automatic, given, or given without a stack (a stack prompt answered,
// or left unanswered and so cancelled), the options of every frame, one to three presses of
// 计算, a cost sheet with prices on about half of them, the engineer's limits on some, and a
// few unusable texts that the run refuses. The same seed gives the same cases on every
// machine (mt19937 and integer picks only; the numbers are written by snprintf).
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace ei::bench {

inline std::vector<std::string> GeneratedCases(std::size_t n, std::uint32_t seed = 20261225) {
  using nlohmann::json;
  std::mt19937 rng(seed);
  auto below = [&](std::uint32_t k) { return static_cast<std::uint32_t>(rng() % k); };
  auto pick = [&](std::initializer_list<const char*> from) {
    return std::string(from.begin()[below(static_cast<std::uint32_t>(from.size()))]);
  };
  // Numbers in steps of a thousandth of the range, so that the text is the same everywhere.
  auto number = [&](double lo, double hi) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", lo + (hi - lo) * below(1001) / 1000.0);
    return std::string(buf);
  };
  const char* volts[] = {"cboU2", "cboU3", "cboU4", "cboU5", "cboU6", "cboU7", "cboU8"};
  const char* amps[] = {"cboI2", "cboI3", "cboI4", "cboI5", "cboI6", "cboI11", "cboI12"};
  const char* prices[] = {"txtX1", "txtX2", "txtX3", "txtX4", "txtX5", "txtX6", "txtX7", "txtX8"};
  std::vector<std::string> cases;
  cases.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    json c = json::object();
    json& d = c["design"];
    d["cboU1"] = pick({"110", "220", "230", "240", "380"});
    if (below(4) == 0) d["txtU23"] = pick({"110", "115", "20"});
    const std::uint32_t secondaries = 1 + (below(3) == 0 ? below(7) : below(2));
    const std::uint32_t core = below(4);
    const double most = core == 0 ? 4.0 : 1.2;  // a given core is small against a large load
    for (std::uint32_t s = 0; s < secondaries; ++s) {
      d[volts[s]] = number(3, 36);
      d[amps[s]] = number(0.05, s == 0 ? most : 0.4);
    }
    d["cboE5"] = pick({"5", "10", "15", "20"});
    json answers = json::array();
    switch (core) {
      case 0: break;  // automatic core and stack
      case 1:
        d["TxtEI"] = pick({"41", "48", "57", "66"});
        d["txtH"] = pick({"16", "20", "26.5", "32", "40"});
        break;
      case 2:  // a size without a stack: the stack prompt, answered or not
        d["TxtEI"] = pick({"41", "48", "57", "66"});
        d["txtH"] = "0";
        if (below(10) != 0) answers.push_back(below(12) == 0 ? "abc" : pick({"20", "26.5", "32"}));
        break;
      default:
        d["TxtEI"] = pick({"41", "48", "57"});
        d["txtH"] = pick({"20", "26.5"});
        if (below(2)) d["cboH50"] = pick({"23", "27", "35", "50"});
        if (below(3) == 0) d["cboF1"] = pick({"50", "60"});
        break;
    }
    if (below(50) == 0) d[pick({"cboU1", "cboI2", "TxtEI"})] = pick({"abc", "", "0", "1e400"});
    json options = json::array({pick({"opt14", "opt15", "opt16"}), pick({"opt17", "opt18", "opt19"}),
                                pick({"opt3", "opt4"}), pick({"Opt5", "Opt6"}), pick({"Opt21", "Opt22"}),
                                pick({"opt7", "opt8"}), pick({"opt11", "opt12"})});
    if (below(10) == 0) {  // the 王字 bobbin: which slot takes the primary
      options.push_back("opt9");
      answers.push_back(pick({"0", "1"}));
    } else if (below(6) == 0) {
      options.push_back("opt10");  // the bobbin resized: its six prompts answered
      for (const char* a : {"32", "15.5", "8.5", "13.4", "8.5", "1"}) answers.push_back(a);
    }
    c["options"] = options;
    if (!answers.empty()) c["answers"] = answers;
    if (below(3) == 0) c["runs"] = 1 + below(3);
    if (below(2)) {
      json& cost = c["cost"];
      const std::uint32_t priced = 1 + below(8);
      for (std::uint32_t p = 0; p < priced; ++p) cost[prices[p]] = number(40, 80);
      if (below(2)) cost["txtY4"] = number(0.5, 1.5);
      if (below(3) == 0) cost["cboX9"] = pick({"1.5", "2", ""});
    }
    if (below(5) == 0)
      c["limits"] = {{"allowed_rise", 40 + 10 * static_cast<int>(below(5))},
                     {"current_density_max", 4 + static_cast<int>(below(4))}};
    cases.push_back(c.dump());
  }
  return cases;
}

}  // namespace ei::bench
