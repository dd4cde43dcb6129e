// The magnetic design: core lamination data and weight, flux density and turns.
#pragma once

#include "design/run_context.h"

namespace ei {

// Lamination data of the size and the core weight Gc (kg, whole grams), shown in txtG11.
// Refuses a size the lamination table does not know.
void CoreWeight(RunContext& c);
// Default flux density by size, turns per volt, primary and tap turns, the override by the
// primary turns carried in W1, the secondary turns from the assumed regulation E5.
void FluxAndTurns(RunContext& c);

}  // namespace ei
