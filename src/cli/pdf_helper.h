// ei-calc loads no Qt: the PDF outputs are written by ei-calc-pdf, the same program with
// Qt's PDF writer, which ei-calc runs in its own place (same arguments, same standard
// streams, its exit status the status) when a PDF is asked for. Every other run then maps
// only the C++ runtime, and starts in a fraction of the time.
#pragma once

#include <string>

namespace ei::cli {

// Replaces the process by ei-calc-pdf with `argv`: beside the running program (the build
// tree) or in the program folder it is installed in. Returns only when that fails, with the
// reason.
std::string RunPdfWriter(char** argv);

}  // namespace ei::cli
