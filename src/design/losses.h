// Iron and copper loss, primary currents and the temperature rise, in three blocks that each
// design pass enters: A before the primary is sized, B once its resistance is known, C after
// the secondaries.
#pragma once

#include "design/run_context.h"

namespace ei {

// Block A: load current referred to the primary, iron loss at B, the first current estimate.
void IronLossAndFirstCurrent(RunContext& c);
// Block B: no-load current (first pass only) and the flux density under load.
void NoLoadAndLoadCondition(RunContext& c);
// Block C: copper loss, primary current, corrected secondary turns and the temperature
// rise, repeated for hot resistances. Returns false when the adapter limit stops the run.
bool CopperLossAndTemperature(RunContext& c);

}  // namespace ei
