// Speed of the design adviser: the default space of the default sheet (every core and stack,
// grade, finish, wire metal and bobbin, the default flux density and 1.0 to 1.7 T in steps
// of 0.05), on every processor core the process may use.
#include <benchmark/benchmark.h>

#include "advise/advise.h"

namespace {

using namespace ei;

void BM_AdviseDefaultSpace(benchmark::State& state) {
  Workbook book;
  advise::Settings settings;
  settings.prices = advise::DefaultPrices(book);
  settings.threads = static_cast<unsigned>(state.range(0));
  std::size_t candidates = 0;
  for (auto _ : state) {
    advise::Result r = advise::Advise(book, settings);
    candidates = r.space.count;
    benchmark::DoNotOptimize(r.best.data());
  }
  state.counters["candidates"] = static_cast<double>(candidates);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * candidates));
}

}  // namespace

// 0: one thread per processor core the process may run on.
BENCHMARK(BM_AdviseDefaultSpace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
