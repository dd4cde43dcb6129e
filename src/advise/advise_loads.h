// The rectifier loads in a search. Solving the loads of a candidate takes several presses and
// a time-domain simulation of each loaded winding, far too slow for every candidate of a
// space; the search therefore runs them on the secondaries' voltages and currents as typed,
// and the candidates it lists (the best list and the fronts, which the engineer reads and
// takes) are pressed again with the loads solved, as 计算 presses them, and judged with the
// loads' items.
#pragma once

#include "advise/advise.h"

namespace ei::advise {

// With the settings' loads: each listed candidate of `res` run again under the loads
// (RunCandidate); one that fails there leaves the best list, the fronts and the sample, and
// the count of feasible candidates; those that pass carry their figures under the loads, the
// best list ranked and the fronts drawn again on them. The warnings say that the loads were
// solved for the listed candidates only, and where none of the best list passes. Without
// loads (or for a cancelled search or an empty space) `res` is left as it is.
void SolveListedLoads(const Workbook& book, const Settings& settings, Result& res);

}  // namespace ei::advise
