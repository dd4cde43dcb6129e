// The winding process sheet in JSON (ei-calc --process-sheet-json) and the workshop's
// settings of a case (its "process" key), both under the key names the README lists.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "model/sheet_model.h"
#include "process/winding_plan.h"

namespace ei::io {

// The settings named in a case's "process" object over the defaults. Throws CaseError for
// an unknown key, a value of the wrong JSON type, or settings that cannot be used.
process::ProcessSettings ParseProcessSettings(const nlohmann::json& v);

// The process sheet of the design on `sheet`: order data, core and bobbin, insulation, every
// winding in winding order with its layers, the test values and the build check.
std::string ProcessSheetJson(const DesignSheet& sheet, const DesignShared& shared,
                             const process::WindingPlan& plan);

}  // namespace ei::io
