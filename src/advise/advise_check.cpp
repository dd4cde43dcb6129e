#include "advise/advise_check.h"

namespace ei::advise {

bool MustPass(const std::string& item, const HardChecks& hard) {
  if (item == "K1") return hard.K1;
  if (item == "K2") return hard.K2;
  if (item == "T3") return hard.T3;
  if (item == "build") return hard.build;
  return IsJudged(item) && hard.J;  // the current densities
}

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
