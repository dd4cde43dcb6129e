// ei-calc --process-sheet-json and --process-sheet-pdf FILE: the winding process sheet of a
// case's last press of "计算".
#pragma once

#include <string>

#include "io/case_io.h"
#include "run/case_run.h"

namespace ei::cli {

// Prints the process sheet as JSON (when `json`) and writes it as a PDF to `pdfPath` (when
// not empty). A design that did not fit, stopped, or was refused exports nothing: the
// reason goes to standard error and the status is 1, as it is when the PDF cannot be
// written. 0 otherwise.
int ProcessSheetOutputs(const run::CaseRun& run, bool json, const std::string& pdfPath);

}  // namespace ei::cli
