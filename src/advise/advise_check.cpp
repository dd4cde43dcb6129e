#include "advise/advise_check.h"

namespace ei::advise {

bool MustPass(CheckId item, const HardChecks& hard) {
  switch (item) {
    case CheckId::K1: return hard.K1;
    case CheckId::K2: return hard.K2;
    case CheckId::T3: return hard.T3;
    case CheckId::build: return hard.build;
    case CheckId::J1: case CheckId::J12: case CheckId::J23: case CheckId::J2: case CheckId::J3:
    case CheckId::J4: case CheckId::J5: case CheckId::J6: case CheckId::J7: case CheckId::J8:
      return hard.J;
    default: return false;
  }
}

CheckFail JudgeRun(const RunResult& run, const HardChecks& hard, const Limits& limits,
                   const process::ProcessSettings& process) {
  // The build can be judged only with the winding rows, which a run keeps when asked.
  if (hard.build && !run.wound) return CheckFail::Check;
  static thread_local std::vector<CheckItem> items;  // reused from candidate to candidate
  check::RunItems(run, limits, process, items);
  bool rise = false;
  for (const CheckItem& i : items) {
    if (i.verdict == Verdict::Pass || !IsJudged(i.id) || !MustPass(i.id, hard)) continue;
    if (i.id != CheckId::T3) return CheckFail::Check;
    rise = true;
  }
  return rise ? CheckFail::Temperature : CheckFail::None;
}

}  // namespace ei::advise
