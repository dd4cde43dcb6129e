// Throughput of ei-calc --batch on one thread, on random sheets (each case a random design:
// primary and tap, one to seven secondaries, core automatic or given, any options) and on
// generated ones: each read from its JSON text, calculated and written as a result line
// into the output buffer, as the batch does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "case_gen.h"
#include "io/case_io.h"
#include "run/case_run.h"

namespace {

using nlohmann::json;

std::vector<std::string> RandomCases(std::size_t n) {
  std::mt19937 rng(20261222);
  auto pick = [&](std::initializer_list<const char*> from) {
    return std::string(from.begin()[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)]);
  };
  auto number = [&](double lo, double hi) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", std::uniform_real_distribution<double>(lo, hi)(rng));
    return std::string(buf);
  };
  std::vector<std::string> cases;
  for (std::size_t k = 0; k < n; ++k) {
    json c;
    json& d = c["design"];
    d["cboU1"] = pick({"110", "220", "230", "380"});
    if (rng() % 4 == 0) d["txtU23"] = pick({"110", "115", "20"});
    const char* volts[] = {"cboU2", "cboU3", "cboU4", "cboU5", "cboU6", "cboU7", "cboU8"};
    const char* amps[] = {"cboI2", "cboI3", "cboI4", "cboI5", "cboI6", "cboI11", "cboI12"};
    const int secondaries = 1 + static_cast<int>(rng() % 7);
    for (int s = 0; s < secondaries; ++s) {
      d[volts[s]] = number(3, 48);
      d[amps[s]] = number(0.05, s == 0 ? 4 : 0.8);
    }
    d["cboE5"] = pick({"5", "10", "15", "20"});
    if (rng() % 2) {
      d["TxtEI"] = pick({"35", "41", "48", "57", "66", "76"});
      d["txtH"] = pick({"16", "20", "26.5", "32", "40"});
    }
    c["options"] = json::array({pick({"opt14", "opt15", "opt16"}), pick({"opt17", "opt18", "opt19"}),
                                pick({"opt3", "opt4"}), pick({"Opt5", "Opt6"}), pick({"Opt21", "Opt22"}),
                                pick({"opt7", "opt8"})});
    cases.push_back(c.dump());
  }
  return cases;
}

// Every case through one writer, as one thread of the batch takes them.
void RunCases(benchmark::State& state, const std::vector<std::string>& cases) {
  const std::string date = "2026年12月22日星期二";
  std::string out;
  out.reserve(2u << 20);
  ei::run::ResultWriter writer(out);
  std::size_t i = 0, bytes = 0;
  for (auto _ : state) {
    try {
      writer.Result(cases[i++ % cases.size()], date);
    } catch (const ei::io::CaseError& e) {
      writer.Error(e.reason);
    }
    out += '\n';
    if (out.size() > (1u << 20)) {  // the batch writes its output in blocks of about 1 MiB
      bytes += out.size();
      out.clear();
    }
  }
  bytes += out.size();
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_BatchRandomSheets(benchmark::State& state) { RunCases(state, RandomCases(1000)); }

// The sheets ei-gen-cases writes, like the fixtures': prompts answered and cancelled, cost
// sheets, limits, up to three presses, a few unusable texts.
void BM_BatchGeneratedCases(benchmark::State& state) { RunCases(state, ei::bench::GeneratedCases(4000)); }

}  // namespace

BENCHMARK(BM_BatchRandomSheets);
BENCHMARK(BM_BatchGeneratedCases);

namespace {

// The output alone: the result line of each random sheet written again into the buffer after
// it was read and calculated, the time of that writing only.
void BM_BatchOutputOnly(benchmark::State& state) {
  const std::vector<std::string> cases = RandomCases(1000);
  const std::string date = "2026年12月22日星期二";
  std::string out;
  out.reserve(2u << 20);
  ei::run::ResultWriter writer(out);
  std::size_t i = 0, bytes = 0;
  for (auto _ : state) {
    bool read = true;
    try {
      writer.Result(cases[i++ % cases.size()], date);
    } catch (const ei::io::CaseError&) {
      read = false;
    }
    out.clear();
    const auto start = std::chrono::steady_clock::now();
    if (read) writer.RepeatLast();
    out += '\n';
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bytes += out.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_BatchOutputOnly)->UseManualTime();
