#include "advise/advise_check.h"

#include "design/calibration.h"
#include "design/corners.h"
#include "design/no_load.h"
#include "model/text_form.h"

namespace ei::advise {

std::span<const HardDef> HardDefs() {
  static constexpr HardDef kHard[] = {
      {"K1", &HardChecks::K1, "K1 小于 0.9"},
      {"K2", &HardChecks::K2, "K2 小于 0.85"},
      {"T3", &HardChecks::T3, "温升不超过"},
      {"J", &HardChecks::J, "电流密度在范围内"},
      {"build", &HardChecks::build, "绕组叠厚绕得下（按绕线工艺设置）"},
      {"regulation", &HardChecks::regulation, "电压调整率不超过所填调整率"},
      {"I0", &HardChecks::I0, "空载电流不超过上限"},
      {"B_max", &HardChecks::B_max, "最高电网电压时磁密不超过上限"},
      {"I0_max", &HardChecks::I0_max, "最高电网电压时空载电流不超过上限"},
      {"T3_max", &HardChecks::T3_max, "最高电网电压时温升不超过允许温升"},
  };
  return kHard;
}

bool MustPass(CheckId item, const HardChecks& hard) {
  switch (item) {
    case CheckId::K1: return hard.K1;
    case CheckId::K2: return hard.K2;
    case CheckId::T3: return hard.T3;
    case CheckId::build: return hard.build;
    case CheckId::regulation: return hard.regulation;
    case CheckId::I0: return hard.I0;
    case CheckId::B_max: return hard.B_max;
    case CheckId::I0_max: return hard.I0_max;
    case CheckId::T3_max: return hard.T3_max;
    case CheckId::J1: case CheckId::J12: case CheckId::J23: case CheckId::J2: case CheckId::J3:
    case CheckId::J4: case CheckId::J5: case CheckId::J6: case CheckId::J7: case CheckId::J8:
      return hard.J;
    default: return false;
  }
}

double RatedNoLoad(const DesignFigures& f) {
  return NoLoadShown(NoLoad(f.design, f.design.U1, f.design.F));
}

// A judged item by its verdict; an item the check only shows by what it is shown against:
// the actual regulation to the one the sheet assumed (the class the engineer entered), the
// rated no-load current to the share of the full-load primary current the limits allow it.
bool Holds(const CheckItem& item, const DesignFigures& f, const Limits& limits) {
  if (IsJudged(item.id)) return item.verdict == Verdict::Pass;
  switch (item.id) {
    case CheckId::regulation: return f.regulation <= f.enteredRegulation;
    case CheckId::I0: return RatedNoLoad(f) <= NoLoadLimit(f.design, limits);
    default: return true;
  }
}

std::string HeldTo(const CheckItem& item, const DesignFigures& f, const Limits& limits) {
  return item.id == CheckId::I0 ? FormatDouble(NoLoadLimit(f.design, limits)) : item.limit;
}

CheckFail JudgeRun(const RunResult& run, const HardChecks& hard, const Limits& limits,
                   const process::ProcessSettings& process) {
  DesignFigures calibrated;
  return JudgeRun(run, run.wound ? &*run.wound : nullptr, JudgedOn(run.figures, limits.calibration, calibrated), hard,
                  limits, process);
}

CheckFail JudgeRun(const RunResult& run, const WoundDesign* wound, const DesignFigures& judged,
                   const HardChecks& hard, const Limits& limits, const process::ProcessSettings& process) {
  if (hard.build && !wound) return CheckFail::Check;
  // A run that never worked out its regulation cannot be held to it.
  if (hard.regulation && !run.figures.regulationReached) return CheckFail::Check;
  // Every item of the figures and the corners, the shown ones too, judged on the figures the
  // check shows them from (a calibration's where one is on); the build comes below.
  static thread_local std::vector<CheckItem> items;  // reused from candidate to candidate
  check::JudgedItems(judged, nullptr, limits, process, items, CheckTexts::None);  // the verdicts are all it reads
  bool rise = false;
  for (const CheckItem& i : items) {
    if (!MustPass(i.id, hard) || Holds(i, judged, limits)) continue;
    // Too hot at the rated mains or at the highest: the rise rules it out.
    if (i.id != CheckId::T3 && i.id != CheckId::T3_max) return CheckFail::Check;
    rise = true;
  }
  // The layer build, the dearest item to work out, last: only a run that nothing else has
  // ruled out needs it, and its verdict is the one the check's build item gives.
  if (hard.build && !Holds(process::BuildItem(*wound, process, CheckTexts::None), judged, limits))
    return CheckFail::Check;
  return rise ? CheckFail::Temperature : CheckFail::None;
}

}  // namespace ei::advise
