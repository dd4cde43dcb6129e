// Fuzz target: arbitrary bytes as the text of one ei-calc case. Input that cannot be used
// must end as CaseError; everything else must give a result that keeps the invariants.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/case_io.h"
#include "run/case_run.h"
#include "invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string out;
  try {
    out = ei::run::RunCaseJson(text, ei::fuzz::kDate);
  } catch (const ei::io::CaseError& e) {
    ei::fuzz::Expect(!e.reason.empty(), "a CaseError gives its reason");
    return 0;
  }
  // The case was accepted, so it is a JSON object of known keys.
  const nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
  ei::fuzz::Expect(!in.is_discarded() && in.is_object(), "an accepted case is a JSON object");
  ei::fuzz::CheckResult(in, out);
  return 0;
}
