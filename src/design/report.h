// The end of a completed run: the date, and the printed data report when "要" is on.
#pragma once

#include "design/run_context.h"

namespace ei {

// Writes today's long date into txtRO and returns it.
std::string DateOfRun(RunContext& c);
// Prints the data report, line by line, to the host's print document.
void PrintReport(RunContext& c, const std::string& date);

}  // namespace ei
