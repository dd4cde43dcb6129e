// Which items of the design check (设计校核) must pass for a candidate to be taken: by
// default the window fills K1 and K2, the temperature rise, the regulation, the flux density
// and the rise at full load at the highest mains and the layer build of the windings (under
// the workshop's winding settings: a design the winding room cannot wind is no design to
// recommend, whatever its fill factors say); the current densities and the no-load current
// (rated and at the highest mains) when the engineer asks for them. The items and their
// verdicts are those of the run's check, by the check's own rules (FigureOf, TopVerdict);
// the two items the check only shows (I0, regulation) are held to the limit they are shown
// against: the regulation the sheet assumed, the share of the full-load primary current the
// limits allow the no-load current.
#pragma once

#include <cstdint>
#include <span>

#include "check/run_checks.h"
#include "design/design_check.h"
#include "design/run_design.h"
#include "process/winding_plan.h"

namespace ei::advise {

using Limits = DesignLimits;

struct HardChecks {
  bool K1 = true, K2 = true, T3 = true, J = false, build = true;
  bool regulation = true, I0 = false, B_max = true, I0_max = false, T3_max = true;
};

// The hard checks by their keys (as the case format and the dialog name them), each once,
// with the words the adviser's window puts beside its box.
struct HardDef {
  const char* key;
  bool HardChecks::*on;
  const char* words;
};
std::span<const HardDef> HardDefs();

// The items of the design check that must pass under `hard`, bit k for the CheckId k; and
// whether one item must.
std::uint64_t HardItems(const HardChecks& hard);
bool MustPass(CheckId item, const HardChecks& hard);

// The no-load current of a run's figures at their rated mains, mA, as the check shows it.
double RatedNoLoad(const DesignFigures& figures);


// Whether an item of a run's check holds as a hard check, on the run's judged figures, and
// the limit it is held to: a judged item by its verdict against its own limit; the regulation
// against the one the sheet assumed, and the rated no-load current against the share of the
// full-load primary current the limits allow (the limit of I0_max), though the check only
// shows them.
bool Holds(const CheckItem& item, const DesignFigures& judged, const Limits& limits);
std::string HeldTo(const CheckItem& item, const DesignFigures& judged, const Limits& limits);

// What rules a completed run out: Check (K1, K2, a current density, the build, the
// regulation, a no-load current or the flux density at the highest mains), Temperature (the
// rise above the allowed rise, at the rated mains or at the highest), or nothing. The build
// needs the run's winding rows: a hard build rules out a run without them.
enum class CheckFail : unsigned char { None, Check, Temperature };
CheckFail JudgeRun(const RunResult& run, const HardChecks& hard, const Limits& limits,
                   const process::ProcessSettings& process);
// The same on the run's figures as OnJudgedFigures gives them and on winding rows kept apart
// from the result (a fast run's, in its scratch; null where there are none), for a caller
// that has them.
CheckFail JudgeRun(const RunResult& run, const WoundDesign* wound, const DesignFigures& judged,
                   const HardChecks& hard, const Limits& limits, const process::ProcessSettings& process);

}  // namespace ei::advise
