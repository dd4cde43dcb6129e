// Which items of the design check (设计校核) must pass for a candidate to be taken: by
// default the window fills K1 and K2 and the temperature rise; the current densities when
// the engineer asks for it (the check itself only notes a density outside its range).
#pragma once

#include "design/design_check.h"

namespace ei::advise {

using Limits = DesignLimits;

struct HardChecks {
  bool K1 = true, K2 = true, T3 = true, J = false;
};

// What rules a completed run out: Check (K1, K2 or a current density), Temperature (the
// rise above the allowed rise), or nothing.
enum class CheckFail : unsigned char { None, Check, Temperature };
CheckFail JudgeRun(const DesignFigures& figures, const HardChecks& hard, const Limits& limits);

}  // namespace ei::advise
