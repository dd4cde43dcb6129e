// Bobbin ("胶芯") window data of the catalogued EI sizes (those with laminations) and three
// styles.
#pragma once

#include <span>

#include "model/sheet_model.h"

namespace ei::catalogue {

using BobbinStyle = ei::BobbinStyle;  // 套装, 工字, 王字, as the sheet's 胶心形状 chooses

struct BobbinData {
  double MltBase = 0;    // mean-turn-length constants of the size, mm
  double MltDeduct = 0;
  double WindWidth = 0;  // free winding width (王字: the big slot), mm
  double WindDepth = 0;  // free winding depth (王字: the big slot), mm
  double WindWidthSmall = 0;  // 王字 only: the small slot, which has the big slot's depth
};

// One catalogue row: the mean-turn constants and the free window of each style (mm).
struct BobbinRow {
  double MltBase;
  double MltDeduct;
  double taozhuangDepth, taozhuangWidth;
  double gongziDepth, gongziWidth;
  double wangziDepth, wangziBigWidth, wangziSmallWidth;
  double wangziMltDeduct;  // 0: the same MltDeduct as the other styles
};

// Catalogue values of EI (matched as SizeIndex does) for a style; false when the size has
// no bobbin (every value then 0).
bool FindBobbin(float EI, BobbinStyle style, BobbinData& out);

}  // namespace ei::catalogue
