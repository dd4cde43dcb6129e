// Speed of the engine: one press of "计算" on a light and on a heavy sheet, and the
// throughput of ei-calc's case runner.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "compare/core_compare.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "io/case_io.h"
#include "run/case_run.h"

namespace {

using namespace ei;

// Answers every prompt with the next of a fixed cycle, recording nothing.
ScriptedHost CycleHost(std::vector<std::string> answers) {
  ScriptedHost host({answers.begin(), answers.end()}, "2026年12月22日星期二");
  host.cycle = true;
  host.keepLines = false;
  return host;
}

DesignSheet HeavySheet() {
  DesignSheet s;
  const std::pair<DF, const char*> texts[] = {
      {DF::cboU1, "230"},  {DF::txtU23, "115"}, {DF::TxtEI, "66"},   {DF::txtH, "32"},
      {DF::cboU2, "12"},   {DF::cboI2, "1"},    {DF::cboU3, "6"},    {DF::cboI3, "0.5"},
      {DF::cboU4, "24"},   {DF::cboI4, "0.2"},  {DF::cboU5, "5"},    {DF::cboI5, "0.3"},
      {DF::cboU6, "15"},   {DF::cboI6, "0.1"},  {DF::cboU7, "9"},    {DF::cboI11, "0.2"},
      {DF::cboU8, "18"},   {DF::cboI12, "0.1"},
  };
  for (auto& [f, t] : texts) s[f] = t;
  s.Select(Opt::Opt5);
  s.Select(Opt::opt9);
  s.Select(Opt::opt10);
  return s;
}

void RunOn(benchmark::State& state, const DesignSheet& start, std::vector<std::string> answers) {
  ScriptedHost host = CycleHost(std::move(answers));
  DesignSheet sheet = start;
  DesignShared shared;
  RunScratch scratch;
  for (auto _ : state) {
    // Every press starts from the same sheet, as the engineer's first press does.
    sheet.texts = start.texts;
    sheet.surface.clear();
    RunResult r = RunDesign(sheet, shared, host, scratch);
    benchmark::DoNotOptimize(r.outcome);
  }
}

// The same press in the adviser's fast mode: no texts formed, no surface, no undo copy. The
// sheet's texts stay as they are, so every press starts from the same sheet by itself.
void FastOn(benchmark::State& state, const DesignSheet& start, std::vector<std::string> answers) {
  ScriptedHost host = CycleHost(std::move(answers));
  DesignSheet sheet = start;
  DesignShared shared;
  RunScratch scratch;
  scratch.mode = RunMode::Fast;
  for (auto _ : state) {
    RunResult r = RunDesign(sheet, shared, host, scratch);
    benchmark::DoNotOptimize(r.outcome);
  }
}

const std::vector<std::string> kHeavyAnswers = {"15.5", "8.5", "13.4", "8.5", "0"};

void BM_RunDesignDefault(benchmark::State& state) { RunOn(state, DesignSheet{}, {"0"}); }
void BM_RunDesignHeavy(benchmark::State& state) { RunOn(state, HeavySheet(), kHeavyAnswers); }
void BM_RunDesignDefaultFast(benchmark::State& state) { FastOn(state, DesignSheet{}, {"0"}); }
void BM_RunDesignHeavyFast(benchmark::State& state) { FastOn(state, HeavySheet(), kHeavyAnswers); }

void BM_EiCalcCases(benchmark::State& state) {
  const std::string cases[] = {
      "{}",
      R"({"design":{"TxtEI":"48","txtH":"26.5","txtU23":"110"},"options":["opt12"]})",
      R"({"design":{"cboU2":"24","cboI2":"5","cboE5":"20"},"runs":2})",
      R"({"design":{"TxtEI":"66","txtH":"32","cboU2":"15","cboI2":"2"},"options":["opt9"],"answers":["1"],"cost":{"txtX1":"58"}})",
  };
  const std::string date = "2026年12月22日星期二";
  std::size_t i = 0;
  for (auto _ : state) {
    std::string out = run::RunCaseJson(cases[i++ % std::size(cases)], date);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// The whole core comparison of a sheet: some 66 designs.
void BM_CompareCores(benchmark::State& state) {
  Workbook book;
  book.design[DF::cboU2] = "12";
  book.design[DF::cboI2] = "1.5";
  for (auto _ : state) {
    auto options = CompareCores(book);
    benchmark::DoNotOptimize(options.data());
  }
}

}  // namespace

BENCHMARK(BM_CompareCores)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunDesignDefault);
BENCHMARK(BM_RunDesignHeavy);
BENCHMARK(BM_RunDesignDefaultFast);
BENCHMARK(BM_RunDesignHeavyFast);
BENCHMARK(BM_EiCalcCases);
BENCHMARK_MAIN();
