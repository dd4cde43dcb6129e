// Iron and copper loss, primary currents and the temperature rise, in three parts that each
// design pass enters: before the primary is sized, once its resistance is known, and after
// the secondaries.
#pragma once

#include "design/run_context.h"

namespace ei {

// Before the primary is sized: load current referred to the primary, iron loss at B, and
// in the first pass the first current estimate.
void IronLossAndFirstCurrent(RunContext& c);
// Once the primary's resistance is known: no-load current (first pass only) and the flux
// density under load. Refuses where the primary's drop reaches U1 (RunContext::DropRefused).
void NoLoadAndLoadCondition(RunContext& c);
// After the secondaries: copper loss, primary current, corrected secondary turns and the
// temperature rise, repeated for hot resistances. Returns false when the adapter limit stops the
// run, or when a fast run is refused (RunContext::refused set).
bool CopperLossAndTemperature(RunContext& c);

}  // namespace ei
