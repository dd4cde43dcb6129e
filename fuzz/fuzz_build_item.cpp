// Fuzz target: the build item of the design check, computed straight from a run's windings,
// against the build check of the full layer plan. The bytes choose generated cases (of the
// benchmarks' kind) and the workshop's winding settings; every case that ends 能绕下 must
// give the same value, limit and verdict both ways.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "case_gen.h"
#include "differential.h"
#include "invariants.h"
#include "run/case_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint32_t seed = in.ConsumeIntegral<std::uint32_t>();
  const ei::process::ProcessSettings settings =
      ei::fuzz::SettingsOf([&](std::uint32_t n) { return in.ConsumeIntegralInRange<std::uint32_t>(0, n - 1); });
  for (const std::string& text : ei::bench::GeneratedCases(8, seed)) {
    const ei::run::CaseRun run = ei::run::RunCase(text, ei::fuzz::kDate);
    if (!run.result.wound || run.result.outcome != ei::Outcome::Fits) continue;
    const std::string differs = ei::fuzz::BuildItemDiffers(run.book.design, *run.result.wound, settings);
    ei::fuzz::Expect(differs.empty(), "the build item is the plan's build check", [&] { return differs + "\n" + text; });
  }
  return 0;
}
