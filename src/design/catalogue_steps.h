// The steps of a design run that consult the core and bobbin catalogue.
#pragma once

#include "design/run_context.h"

namespace ei {

// Core size 0: frequency 50 Hz for this run, regulation class, and the core chosen from the
// selection tables (written into TxtEI, txtH and sometimes txtB). Refuses above 500 W.
void ChooseCore(RunContext& c);
// A zero stack: ask for it with the list of stocked stacks of the size.
void AskStack(RunContext& c);
// Winding areas, fill share and turn-length constants of the bobbin, with the surface lines
// and prompts of a requested size change and the 王字 slot question.
void BobbinWindow(RunContext& c);

}  // namespace ei
