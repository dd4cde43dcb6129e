// Speed of the winding process sheet of the default sheet: the whole plan (layers, leads,
// wire, test values: what the exports lay out) and the design check's build item alone (what
// ei-calc adds to every result that fits).
#include <benchmark/benchmark.h>

#include "design/run_design.h"
#include "design/scripted_host.h"
#include "process/winding_plan.h"

namespace {

using namespace ei;

struct Ran {
  DesignSheet sheet;
  WoundDesign wound;
};

Ran TheDefaultSheet() {
  Ran r;
  DesignShared shared;
  ScriptedHost host({}, "d");
  r.wound = *RunDesign(r.sheet, shared, host).wound;
  return r;
}

void BM_ProcessPlan(benchmark::State& state) {
  const Ran r = TheDefaultSheet();
  const process::ProcessSettings settings;
  for (auto _ : state) {
    process::WindingPlan plan = process::PlanWindings(r.sheet, r.wound, settings);
    benchmark::DoNotOptimize(plan.windings.data());
  }
}

void BM_ProcessBuildItem(benchmark::State& state) {
  const Ran r = TheDefaultSheet();
  const process::ProcessSettings settings;
  for (auto _ : state) {
    CheckItem item = process::BuildItem(r.wound, settings);
    benchmark::DoNotOptimize(item.value.data());
  }
}

}  // namespace

BENCHMARK(BM_ProcessPlan);
BENCHMARK(BM_ProcessBuildItem);
