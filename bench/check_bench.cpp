// Speed of the design check on the figures of one finished run: the whole list of items
// with their texts (what the panel and ei-calc show), and the verdicts alone (what a caller
// sifting many candidates needs).
#include <benchmark/benchmark.h>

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

void BM_CheckDesignWorstVerdict(benchmark::State& state) {
  const DesignFigures f = FiguresOfTheDefaultSheet();
  const DesignLimits limits;
  for (auto _ : state) benchmark::DoNotOptimize(WorstVerdict(f, limits));
}

}  // namespace

BENCHMARK(BM_CheckDesignItems);
BENCHMARK(BM_CheckDesignWorstVerdict);
