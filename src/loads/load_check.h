// The design check of the rectifier loads: each loaded winding's ripple against the ripple
// its load allows, and its DC voltage at the lowest mains voltage.
#pragma once

#include <vector>

#include "design/design_check.h"
#include "loads/load_solve.h"

namespace ei::loads {

// Appends to `items`, winding by winding: "ripple_Sn" (the peak-to-peak ripple reached;
// fails above the load's ripple_max_V, left out where the load names none) and "Vdc_Sn_min"
// (the DC voltage with the mains at U1·(1 − tolerance/100), the winding as designed; left out
// for a tolerance of 0).
void AddLoadItems(const Solution& solution, double mainsTolerancePercent, std::vector<CheckItem>& items);

}  // namespace ei::loads
