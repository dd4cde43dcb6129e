// Fuzz target: arbitrary bytes as a case, read by the quick scan where it takes the text and
// by nlohmann's parser alone: both must read the same case or refuse it with the same reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "differential.h"
#include "invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string differs = ei::fuzz::QuickScanDiffers(text);
  ei::fuzz::Expect(differs.empty(), "the quick scan reads what the library reads", differs);
  return 0;
}
