// The lamination sizes the works stock, smallest first, with the stacks each is stocked in:
// the one list of sizes, by which the lamination and bobbin catalogues are laid out.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace ei::catalogue {

struct CoreSize {
  double ei;              // the EI number: the overall width of the lamination, mm
  std::string_view text;  // the number as the sheet writes it
  std::array<double, 8> stocked;  // stocked stacks, mm, in the question's order; 0 after the last
  bool questionNamesSize;  // the stack question names the size ("输入铁芯迭厚EI-54 H=...")

  constexpr std::span<const double> Stacks() const {
    std::size_t n = 0;
    while (n < stocked.size() && stocked[n] != 0) ++n;
    return {stocked.data(), n};
  }
};

// EI-57 and EI-60 are stocked in the same stacks. EI-120 is stocked but has no lamination
// or bobbin data, so it is never chosen and a design on it is refused.
inline constexpr std::size_t kSizeCount = 15;
inline constexpr std::array<CoreSize, kSizeCount> kCoreSizes = {{
    {28, "28", {11.5}, false},
    {35, "35", {11.5, 13.5, 15.5}, false},
    {41, "41", {13.5, 16.5, 20, 24.5, 26.5}, false},
    {48, "48", {16, 21, 23.5, 26.5, 30.5, 34, 40}, false},
    {54, "54", {18, 22, 25}, true},
    {57, "57", {19, 22, 25, 30}, false},
    {60, "60", {19, 22, 25, 30}, false},
    {66, "66", {25, 28, 32, 36, 45, 50}, false},
    {76.2, "76.2", {24, 33, 35.5, 40.5, 42.5, 50.5, 56.5}, false},
    {85.8, "85.8", {42, 45, 50, 57}, false},
    {96, "96", {30, 40, 45, 50, 55, 60, 65}, false},
    {105, "105", {50, 65}, false},
    {114, "114", {40, 50, 60, 70, 80}, false},
    {120, "120", {60, 65, 73}, false},
    {133.2, "133.2", {52, 55, 60, 65, 70, 75, 80, 85}, false},
}};

// The position of EI in the list. The size is a single-precision value, so it matches a
// size rounded to single: "76.2" on the sheet finds EI-76.2, "76" nothing.
constexpr std::optional<std::size_t> SizeIndex(float EI) {
  for (std::size_t i = 0; i < kSizeCount; ++i) {
    if (EI == static_cast<float>(kCoreSizes[i].ei)) return i;
  }
  return std::nullopt;
}

}  // namespace ei::catalogue
