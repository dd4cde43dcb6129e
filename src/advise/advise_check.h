// Which items of the design check (设计校核) must pass for a candidate to be taken: by
// default the window fills K1 and K2 and the temperature rise; the current densities and the
// layer build of the windings (under the workshop's winding settings) when the engineer asks
// for them (the check itself only notes a density outside its range). The items and their
// verdicts are the run's whole check (check::RunItems), as everywhere else.
#pragma once

#include "check/run_checks.h"
#include "design/design_check.h"
#include "design/run_design.h"
#include "process/winding_plan.h"

namespace ei::advise {

using Limits = DesignLimits;

struct HardChecks {
  bool K1 = true, K2 = true, T3 = true, J = false, build = false;
};

// Whether the design check's item must pass under `hard`.
bool MustPass(CheckId item, const HardChecks& hard);

// What rules a completed run out: Check (K1, K2, a current density or the build),
// Temperature (the rise above the allowed rise), or nothing. The build needs the run's
// winding rows.
enum class CheckFail : unsigned char { None, Check, Temperature };
CheckFail JudgeRun(const RunResult& run, const HardChecks& hard, const Limits& limits,
                   const process::ProcessSettings& process);

}  // namespace ei::advise
