// Which results of a candidate must hold for it to be taken: the window fill K1 and K2
// below the sheet's captions (0.9 and 0.85), the temperature rise within the allowed rise,
// and, when asked, every winding's current density within its range.
#pragma once

#include "design/design_state.h"
#include "model/sheet_model.h"

namespace ei::advise {

struct Limits {
  double allowedRise = 60;        // K
  double currentDensityMin = 2;   // A/mm2
  double currentDensityMax = 6;
};

struct HardChecks {
  bool K1 = true, K2 = true, T3 = true, J = false;
};

// What rules a completed run out: Check (K1, K2 or a current density), Temperature (the
// rise above the allowed rise), or nothing.
enum class CheckFail : unsigned char { None, Check, Temperature };
CheckFail JudgeRun(const DesignState& s, const DesignShared& shared, const HardChecks& hard,
                   const Limits& limits);

// Current density of a winding: current over the copper section of its strands, A/mm2.
double CurrentDensity(double current, double strands, double diameter);

}  // namespace ei::advise
