// "计算" of the design sheet: the whole design calculation of one press.
#pragma once

#include <string>

#include "design/host.h"
#include "design/run_context.h"
#include "model/sheet_model.h"

namespace ei {

struct RunResult {
  Outcome outcome = Outcome::Fits;
  std::string message;  // the refusal text shown to the engineer; empty otherwise
  int passes = 0;       // design passes begun (three or four for a completed run)
};

// Runs the design of `sheet`: reads it, computes in the fixed order of steps and writes the
// results back. An early end ("绕不下", the temperature stop) keeps the fields written
// before it; a refused run leaves the sheet and the shared values exactly as they were.
RunResult RunDesign(DesignSheet& sheet, DesignShared& shared, Host& host);

// The same, reusing the caller's scratch copy for the undo of a refusal, so that repeated
// runs allocate nothing.
struct RunScratch {
  DesignSheet sheet;
  DesignShared shared;
};
RunResult RunDesign(DesignSheet& sheet, DesignShared& shared, Host& host, RunScratch& scratch);

const char* OutcomeName(Outcome o);  // "fits", "does-not-fit", "temperature-stop", "refused"

}  // namespace ei
