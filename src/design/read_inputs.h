// The start of a run: read every design input, compute and show the output power.
#pragma once

#include "design/run_context.h"

namespace ei {

// Reads every design input of the sheet; refuses the run when one does not hold a number.
void ReadInputs(RunContext& c);
// P2, the sum of load voltage times current of the secondaries, shown in txtP2; refuses a
// design without primary voltage, first secondary or output power.
void OutputPower(RunContext& c);

// The single-precision number a field holds; only for fields checked or written as numbers.
float Single(RunContext& c, DF f);

}  // namespace ei
