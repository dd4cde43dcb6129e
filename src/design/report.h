// The end of a completed run: the date, and the printed data report when "要" is on.
#pragma once

#include "design/run_context.h"

namespace ei {

// Writes today's long date into txtRO and returns it.
std::string DateOfRun(RunContext& c);
// Prints the data report, line by line, to the host's print document.
void PrintReport(RunContext& c, const std::string& date);

// A report value: a number between one blank before (or its minus sign) and one blank
// after; a value that is still the engineer's text exactly as typed.
std::string ReportNumber(double v);
std::string ReportSingle(float v);

}  // namespace ei
