// Speed of the design check on one finished run: the items of its figures with their texts,
// and the run's whole list (build included) judged with its texts (/0, as the window shows
// it) and without (/1, the verdicts alone, which is what the adviser does for every
// candidate).
#include <benchmark/benchmark.h>

#include "check/run_checks.h"
#include "design/design_check.h"
#include "design/run_design.h"
#include "design/scripted_host.h"

namespace {

using namespace ei;

DesignFigures FiguresOfTheDefaultSheet() {
  DesignSheet sheet;
  DesignShared shared;
  ScriptedHost host({}, "d");
  return RunDesign(sheet, shared, host).figures;
}

void BM_CheckDesignItems(benchmark::State& state) {
  const DesignFigures f = FiguresOfTheDefaultSheet();
  const DesignLimits limits;
  for (auto _ : state) {
    std::vector<CheckItem> items = CheckDesign(f, limits);
    benchmark::DoNotOptimize(items.data());
  }
}

void BM_CheckRunJudged(benchmark::State& state) {
  DesignSheet sheet;
  DesignShared shared;
  ScriptedHost host({}, "d");
  const RunResult run = RunDesign(sheet, shared, host);
  const DesignLimits limits;
  const process::ProcessSettings settings;
  std::vector<CheckItem> items;
  for (auto _ : state) {
    check::RunItems(run, limits, settings, items, state.range(0) ? CheckTexts::None : CheckTexts::All);
    benchmark::DoNotOptimize(check::Overall(items));
  }
}

}  // namespace

BENCHMARK(BM_CheckDesignItems);
BENCHMARK(BM_CheckRunJudged)->Arg(0)->Arg(1);
