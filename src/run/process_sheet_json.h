// The winding process sheet in JSON (ei-calc --process-sheet-json), under the key names the
// README lists.
#pragma once

#include <string>

#include "model/sheet_model.h"
#include "process/winding_plan.h"

namespace ei::run {

// The process sheet of the design on `sheet`: order data, core and bobbin, insulation, every
// winding in winding order with its layers, the test values and the build check.
std::string ProcessSheetJson(const DesignSheet& sheet, const DesignShared& shared,
                             const process::WindingPlan& plan);

}  // namespace ei::run
