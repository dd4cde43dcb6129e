#include "catalogue/bobbin.h"

#include <array>
#include <optional>

#include "catalogue/core_sizes.h"

namespace ei::catalogue {
namespace {

// The bobbins stocked for each lamination size, one row per size of the size list in its
// order. 套装 and 工字 offer one winding space shared by all windings; 王字 is split into a
// big and a small slot of the same depth, one for the primary and one for the secondaries.
// The mean-turn constants belong to the size, except that the 王字 bobbin of EI-133.2 has
// its own deduction.
constexpr std::array<std::optional<BobbinRow>, kSizeCount> kBobbins = {{
    //    MltBase MltDeduct  套装 d/w     工字 d/w      王字 d / big w / small w   王字 deduct
    BobbinRow{10.3, 8.5,   4.55, 6.2,   4.6, 14.9,   4.4, 7.5, 6.5,      0},     // EI-28
    BobbinRow{12.3, 10.3,  5.5, 7.4,    6.3, 17.4,   6, 8.8, 7.5,        0},     // EI-35
    BobbinRow{15.5, 13.5,  5.8, 7.7,    6.25, 19,    6.6, 9, 8.5,        0},     // EI-41
    BobbinRow{18.8, 16.6,  5.8, 9,      6.8, 21.6,   7, 11, 9.2,         0},     // EI-48
    BobbinRow{21, 18.5,    6.2, 10.2,   7.2, 23.5,   7.5, 11.2, 11.2,    0},     // EI-54
    BobbinRow{21.8, 19.8,  6.9, 11,     7.85, 25.6,  7.5, 13.3, 11.8,    0},     // EI-57
    BobbinRow{22.6, 20.6,  7.3, 11.7,   8.35, 27,    8, 13.5, 12.4,      0},     // EI-60
    BobbinRow{24.5, 22.7,  8.3, 13,     9.15, 30,    8.5, 15.5, 13.4,    0},     // EI-66
    BobbinRow{29, 26.5,    8.9, 15.4,   10.7, 34.6,  10.5, 17.5, 16.1,   0},     // EI-76.2
    BobbinRow{32, 29.3,    11.3, 17.5,  12, 40,      11.3, 19.2, 19.2,   0},     // EI-85.8
    BobbinRow{35.7, 33,    12.45, 20,   12.45, 45,   14.25, 21.5, 21,    0},     // EI-96
    BobbinRow{39, 36,      14, 23,      15.6, 49,    14.5, 23, 23,       0},     // EI-105
    BobbinRow{43, 39.5,    15, 25,      15.9, 52.8,  16, 25.4, 25.4,     0},     // EI-114
    std::nullopt,                                                                 // EI-120
    BobbinRow{50, 40,      16, 28,      19, 61,      16.5, 29, 29,       45.5},  // EI-133.2
}};

}  // namespace

bool FindBobbin(float EI, BobbinStyle style, BobbinData& out) {
  out = BobbinData{};
  const std::optional<std::size_t> i = SizeIndex(EI);
  if (!i || !kBobbins[*i]) return false;
  const BobbinRow& row = *kBobbins[*i];
  out.MltBase = row.MltBase;
  out.MltDeduct = row.MltDeduct;
  switch (style) {
    case BobbinStyle::Taozhuang:
      out.WindDepth = row.taozhuangDepth;
      out.WindWidth = row.taozhuangWidth;
      break;
    case BobbinStyle::Gongzi:
      out.WindDepth = row.gongziDepth;
      out.WindWidth = row.gongziWidth;
      break;
    case BobbinStyle::Wangzi:
      if (row.wangziMltDeduct != 0) out.MltDeduct = row.wangziMltDeduct;
      out.WindDepth = row.wangziDepth;
      out.WindWidth = row.wangziBigWidth;
      out.WindWidthSmall = row.wangziSmallWidth;
      break;
  }
  return true;
}

}  // namespace ei::catalogue
