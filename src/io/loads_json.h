// The rectifier loads of a case (its "loads" key) and what the solving of them gives (the
// result's "loads" key), under the key names the README lists.
#pragma once

#include <nlohmann/json.hpp>

#include "io/json_out.h"
#include "loads/load_solve.h"
#include "loads/rectifier.h"

namespace ei::io {

// The loads named in a case's "loads" object: {"S1": {"rectifier": "bridge", "filter":
// "capacitor", "Vdc": 12, "Idc": 1, "C_uF": 2200, "L_mH": 0, "diode_V": 0.8,
// "ripple_max_V": 1.0}, ...}. Throws CaseError for an unknown winding or key, a value of the
// wrong JSON type, a missing key, or a load that cannot be simulated.
loads::Loads ParseLoads(const nlohmann::json& v);

// The same as a design file keeps them; an empty object for no loads.
nlohmann::ordered_json LoadsJson(const loads::Loads& loads);

// The result's "loads": per loaded winding the voltage and current written, the DC voltage,
// ripple and diode currents reached, the form factor, and the winding's VA against the DC power.
void WriteSolution(JsonOut& o, const loads::Solution& solution);

}  // namespace ei::io
