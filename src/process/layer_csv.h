// The layer plan as CSV for winding machines and spreadsheets: one row per layer, in winding
// order, UTF-8 with a byte-order mark.
#pragma once

#include <string>

#include "process/winding_plan.h"

namespace ei::process {

std::string LayerCsv(const WindingPlan& plan);

}  // namespace ei::process
