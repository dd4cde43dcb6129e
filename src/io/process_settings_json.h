// The workshop's settings of the winding process sheet as a case names them (its "process"
// key), under the key names the README lists.
#pragma once

#include <nlohmann/json.hpp>

#include "process/winding_plan.h"

namespace ei::io {

// The settings named in a case's "process" object over the defaults. Throws CaseError for
// an unknown key, a value of the wrong JSON type, or settings that cannot be used.
process::ProcessSettings ParseProcessSettings(const nlohmann::json& v);

}  // namespace ei::io
