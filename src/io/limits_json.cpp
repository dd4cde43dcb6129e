/*
 * Builds the "limits" and "calibration" objects by walking the tables of definitions, so the keys
 * come out in table order and a new table entry is written without a change here.
 */
#include "io/limits_json.h"

namespace ei::io {

nlohmann::ordered_json LimitsJson(const DesignLimits& limits) {
  nlohmann::ordered_json kept = nlohmann::ordered_json::object();
  for (const LimitDef& d : LimitDefs())
    if (d.member != &DesignLimits::otherFrequency || limits.otherFrequency > 0) kept[d.key] = limits.*d.member;
  return kept;
}

nlohmann::ordered_json CalibrationJson(const Calibration& calibration) {
  nlohmann::ordered_json factors = nlohmann::ordered_json::object();
  for (const CalibrationFactor& f : CalibrationFactors()) factors[f.key] = calibration.*f.member;
  return factors;
}

}  // namespace ei::io
