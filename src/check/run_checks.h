// A run's whole design check, made in one place for every place that shows or filters a
// verdict: the items of the figures (fills, rise, current densities, efficiency, no-load
// current, regulation), the layer build of a design that fits under the workshop's winding
// settings, and the design at the corners of its mains. And the one judgement of such a list.
#pragma once

#include <vector>

#include "design/design_check.h"
#include "design/run_design.h"
#include "design/wound_design.h"
#include "loads/load_solve.h"
#include "process/winding_plan.h"

namespace ei::check {

// Every item of a run carried out, in the order of the check, into `items` (what it held is
// replaced; its texts keep their buffers). `wound` is the design's winding rows, null where
// the run did not end "能绕下" (no build item then). With CheckTexts::None the items come
// without texts, their verdicts the same.
void RunItems(const DesignFigures& figures, const WoundDesign* wound, const DesignLimits& limits,
              const process::ProcessSettings& settings, std::vector<CheckItem>& items,
              CheckTexts texts = CheckTexts::All);
void RunItems(const RunResult& run, const DesignLimits& limits, const process::ProcessSettings& settings,
              std::vector<CheckItem>& items, CheckTexts texts = CheckTexts::All);
// The same from figures that already carry the limits' calibration (Calibrated), for a caller
// that judges them itself and so has them at hand.
void JudgedItems(const DesignFigures& judged, const WoundDesign* wound, const DesignLimits& limits,
                 const process::ProcessSettings& settings, std::vector<CheckItem>& items, CheckTexts texts);
std::vector<CheckItem> RunItems(const RunResult& run, const DesignLimits& limits,
                                const process::ProcessSettings& settings);
// The whole check of a press on a sheet with rectifier loads: the run's items, then those of
// the loads as the press solved them (ripple, the DC voltage at the lowest mains). With no
// loads solved it is RunItems.
void LoadedItems(const DesignFigures& figures, const WoundDesign* wound, const loads::Solution& solved,
                 const DesignLimits& limits, const process::ProcessSettings& settings, std::vector<CheckItem>& items);
void LoadedItems(const RunResult& run, const loads::Solution& solved, const DesignLimits& limits,
                 const process::ProcessSettings& settings, std::vector<CheckItem>& items);

// The verdict of a list: the worst verdict of its judged items (an item only shown does not
// count). Pass for a list without judged items.
Verdict Overall(const std::vector<CheckItem>& items);

}  // namespace ei::check
