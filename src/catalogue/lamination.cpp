#include "catalogue/lamination.h"

#include <array>
#include <optional>

#include "catalogue/core_sizes.h"

namespace ei {
namespace {

using catalogue::kCoreSizes;
using catalogue::kSizeCount;

// One row per size of the size list, in its order. From EI-48 up the sizes keep the
// standard proportions (centre leg twice the window width, window height three times it);
// the three smaller ones are their own shapes. A size is named by its overall width, so
// LamWidth is the size's number.
constexpr std::array<std::optional<CoreLamination>, kSizeCount> kLaminations = {{
    // LamHeight LegWidth WinWidth WinHeight LamWidth PathLen
    CoreLamination{25,    8,    6,    17,   28,    5.85},
    CoreLamination{29.5,  9.6,  7.7,  19.5, 35,    6.81},
    CoreLamination{33,    13,   8,    21,   41,    8.15},
    CoreLamination{40,    16,   8,    24,   48,    8.91},
    CoreLamination{45,    18,   9,    27,   54,    10},
    CoreLamination{47.5,  19,   9.5,  28.5, 57,    10.58},
    CoreLamination{50,    20,   10,   30,   60,    11.14},
    CoreLamination{55,    22,   11,   33,   66,    12.26},
    CoreLamination{63.5,  25.4, 12.7, 38.1, 76.2,  14.15},
    CoreLamination{71.5,  28.6, 14.3, 42.9, 85.8,  15.93},
    CoreLamination{80,    32,   16,   48,   96,    17.83},
    CoreLamination{87.5,  35,   17.5, 52.5, 105,   19.5},
    CoreLamination{95,    38,   19,   57,   114,   21.17},
    std::nullopt,  // EI-120: no laminations
    CoreLamination{111,   44.4, 22.2, 66.6, 133.2, 24.7},
}};

constexpr bool WidthsAreTheSizes() {
  for (std::size_t i = 0; i < kSizeCount; ++i) {
    if (kLaminations[i] && kLaminations[i]->LamWidth != kCoreSizes[i].ei) return false;
  }
  return true;
}
static_assert(WidthsAreTheSizes(), "a lamination row stands at the place of another size");

constexpr std::size_t kLaminationCount = [] {
  std::size_t n = 0;
  for (const auto& lam : kLaminations) n += lam ? 1 : 0;
  return n;
}();

constexpr std::array<CoreLaminationRow, kLaminationCount> kRows = [] {
  std::array<CoreLaminationRow, kLaminationCount> rows{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kSizeCount; ++i) {
    if (kLaminations[i]) rows[n++] = {kCoreSizes[i].ei, *kLaminations[i]};
  }
  return rows;
}();

}  // namespace

std::span<const CoreLaminationRow> CoreLaminationTable() { return kRows; }

const CoreLamination* FindCoreLamination(float EI) {
  const std::optional<std::size_t> i = catalogue::SizeIndex(EI);
  if (!i || !kLaminations[*i]) return nullptr;
  return &*kLaminations[*i];
}

}  // namespace ei
