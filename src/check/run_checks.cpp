/*
 * Gathers a run's check items into one list in a fixed order: figures, layer build, mains corners,
 * then any rectifier loads. The overloads lead to one RunItems, which has the calibration applied
 * before JudgedItems fills the list; Overall reduces such a list to a single verdict.
 */
#include "check/run_checks.h"

#include "design/calibration.h"
#include "design/corners.h"
#include "loads/load_check.h"

namespace ei::check {

void RunItems(const DesignFigures& figures, const WoundDesign* wound, const DesignLimits& limits,
              const process::ProcessSettings& settings, std::vector<CheckItem>& items, CheckTexts texts) {
  // What is judged is what the samples of a calibration predict, where one is on.
  OnJudgedFigures(figures, limits.calibration, [&](const DesignFigures& judged) {
    JudgedItems(judged, wound, limits, settings, items, texts);
  });
}

void JudgedItems(const DesignFigures& judged, const WoundDesign* wound, const DesignLimits& limits,
                 const process::ProcessSettings& settings, std::vector<CheckItem>& items, CheckTexts texts) {
  // Must come first: it replaces what the list held, while the steps below add to its end.
  CheckDesign(judged, limits, items, texts);
  // The layers of a design that fits, against the bobbin's depth.
  if (wound) items.push_back(process::BuildItem(*wound, settings, texts));
  // The winding as designed at the highest and lowest mains.
  AppendCornerItems(judged, limits, items, texts);
}

void RunItems(const RunResult& run, const DesignLimits& limits, const process::ProcessSettings& settings,
              std::vector<CheckItem>& items, CheckTexts texts) {
  // The pointer borrows from `run` for the length of the call; it is null when the run holds no
  // winding, which leaves out the build item.
  RunItems(run.figures, run.wound ? &*run.wound : nullptr, limits, settings, items, texts);
}

std::vector<CheckItem> RunItems(const RunResult& run, const DesignLimits& limits,
                                const process::ProcessSettings& settings) {
  std::vector<CheckItem> items;
  RunItems(run, limits, settings, items);
  return items;
}

void LoadedItems(const DesignFigures& figures, const WoundDesign* wound, const loads::Solution& solved,
                 const DesignLimits& limits, const process::ProcessSettings& settings, std::vector<CheckItem>& items) {
  // Has to run before the load items are added, since it replaces the list's contents and would
  // drop them.
  RunItems(figures, wound, limits, settings, items);
  loads::AddLoadItems(solved, limits.mainsTolerance, items);
}

void LoadedItems(const RunResult& run, const loads::Solution& solved, const DesignLimits& limits,
                 const process::ProcessSettings& settings, std::vector<CheckItem>& items) {
  LoadedItems(run.figures, run.wound ? &*run.wound : nullptr, solved, limits, settings, items);
}

Verdict Overall(const std::vector<CheckItem>& items) {
  // Starting from Pass lets a single worse judged item decide the result, wherever it stands in
  // the list.
  Verdict worst = Verdict::Pass;
  for (const CheckItem& i : items)
    if (IsJudged(i.id)) worst = Worse(worst, i.verdict);
  return worst;
}

}  // namespace ei::check
