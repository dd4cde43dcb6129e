// The engineer's limits of the design check and a calibration as a design file keeps them
// (its "limits" and "calibration" keys), for every writer of those keys.
#pragma once

#include <nlohmann/json.hpp>

#include "design/design_check.h"

namespace ei::io {

// Every limit by its key; the other frequency only where one is named.
nlohmann::ordered_json LimitsJson(const DesignLimits& limits);

// Every factor of the calibration by its key (whether or not it is on).
nlohmann::ordered_json CalibrationJson(const Calibration& calibration);

}  // namespace ei::io
