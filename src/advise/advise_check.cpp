#include "advise/advise_check.h"

namespace ei::advise {

CheckFail JudgeRun(const RunResult& run, const HardChecks& hard, const Limits& limits,
                   const process::ProcessSettings& process) {
  const JudgedItems j = JudgeItems(run.figures, limits);
  if (hard.K1 && j.K1 != Verdict::Pass) return CheckFail::Check;
  if (hard.K2 && j.K2 != Verdict::Pass) return CheckFail::Check;
  if (hard.J && j.density != Verdict::Pass) return CheckFail::Check;
  if (hard.build && (!run.wound || process::BuildItem(*run.wound, process).verdict != Verdict::Pass))
    return CheckFail::Check;
  if (hard.T3 && j.T3 != Verdict::Pass) return CheckFail::Temperature;
  return CheckFail::None;
}

}  // namespace ei::advise
