// Window fill: do the windings fit into the bobbin?
#pragma once

#include "design/run_context.h"

namespace ei {

// Fill factors K1 (primary) and K2 (secondaries), cut to 0.01. The factors of the first
// pass are not judged; from the second on a factor of 1 or more prints "绕不下", shows the
// factors and returns false.
bool WindowFill(RunContext& c);

}  // namespace ei
