#include "advise/advise_check.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <optional>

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

std::uint64_t HardItems(const HardChecks& hard) {
  static_assert(kCheckCount <= 64);
  std::uint64_t items = 0;
  auto must = [&](CheckId id, bool on) { items |= std::uint64_t{on} << static_cast<int>(id); };
  must(CheckId::K1, hard.K1);
  must(CheckId::K2, hard.K2);
  must(CheckId::T3, hard.T3);
  // The current densities all at once, J1 to J8 being one run of the items.
  constexpr std::uint64_t kDensities = (std::uint64_t{2} << static_cast<int>(CheckId::J8)) -
                                       (std::uint64_t{1} << static_cast<int>(CheckId::J1));
  if (hard.J) items |= kDensities;
  must(CheckId::build, hard.build);
  must(CheckId::regulation, hard.regulation);
  must(CheckId::I0, hard.I0);
  must(CheckId::B_max, hard.B_max);
  must(CheckId::I0_max, hard.I0_max);
  must(CheckId::T3_max, hard.T3_max);
  return items;
}

bool MustPass(CheckId item, const HardChecks& hard) { return (HardItems(hard) >> static_cast<int>(item) & 1) != 0; }

double RatedNoLoad(const DesignFigures& f) {
  return NoLoadShown(NoLoad(f.design, f.design.U1, f.design.F));
}

namespace {

// A judged item by its verdict; an item the check only shows by what it is shown against:
// the actual regulation to the one the sheet assumed (the class the engineer entered), the
// rated no-load current to the share of the full-load primary current the limits allow it.
bool HoldsAs(CheckId id, Verdict verdict, const DesignFigures& f, const Limits& limits) {
  if (IsJudged(id)) return verdict == Verdict::Pass;
  switch (id) {
    case CheckId::regulation: return f.regulation <= f.enteredRegulation;
    case CheckId::I0: return RatedNoLoad(f) <= NoLoadLimit(f.design, limits);
    default: return true;
  }
}

}  // namespace

bool Holds(const CheckItem& item, const DesignFigures& f, const Limits& limits) {
  return HoldsAs(item.id, item.verdict, f, limits);
}

std::string HeldTo(const CheckItem& item, const DesignFigures& f, const Limits& limits) {
  return item.id == CheckId::I0 ? FormatDouble(NoLoadLimit(f.design, limits)) : item.limit;
}

CheckFail JudgeRun(const RunResult& run, const HardChecks& hard, const Limits& limits,
                   const process::ProcessSettings& process) {
  return OnJudgedFigures(run.figures, limits.calibration, [&](const DesignFigures& judged) {
    return JudgeRun(run, run.wound ? &*run.wound : nullptr, judged, hard, limits, process);
  });
}

CheckFail JudgeRun(const RunResult& run, const WoundDesign* wound, const DesignFigures& judged,
                   const HardChecks& hard, const Limits& limits, const process::ProcessSettings& process) {
  if (hard.build && !wound) return CheckFail::Check;
  // A run that never worked out its regulation cannot be held to it.
  if (hard.regulation && !run.figures.regulationReached) return CheckFail::Check;
  // The items of the run's check that must pass, in the check's order and each as the check
  // judges it, on the figures it shows them from (a calibration's where one is on). Any
  // failing item but a rise rules the run out whatever else fails, so the first such ends the
  // judgement, and the dearer items (the corner at the highest mains, then the layer build)
  // are worked out only while none has failed and one of theirs must pass.
  bool rise = false;
  auto rulesOut = [&](CheckId id, Verdict verdict) {
    if (HoldsAs(id, verdict, judged, limits)) return false;
    // Too hot at the rated mains or at the highest: the rise rules it out, unless more fails.
    if (id != CheckId::T3 && id != CheckId::T3_max) return true;
    rise = true;
    return false;
  };
  const std::uint64_t must = HardItems(hard);
  auto mustPass = [&](CheckId id) { return (must >> static_cast<int>(id) & 1) != 0; };
  // The figures' items: the fills, the rise and the densities where the list has them; the
  // efficiency and the rated no-load current always; the regulation once worked out.
  constexpr std::uint64_t kFigureItems = (std::uint64_t{2} << static_cast<int>(CheckId::regulation)) - 1;
  for (std::uint64_t left = must & kFigureItems; left != 0; left &= left - 1) {
    const auto id = static_cast<CheckId>(std::countr_zero(left));
    std::optional<Verdict> verdict = Verdict::Note;
    if (IsJudged(id)) {
      const std::optional<ItemFigure> on = FigureOf(id, judged, limits);
      verdict = on ? std::optional(VerdictOn(id, *on)) : std::nullopt;
    } else if (id == CheckId::regulation && !judged.regulationReached) {
      verdict = std::nullopt;
    }
    if (verdict && rulesOut(id, *verdict)) return CheckFail::Check;
  }
  // The corner at the highest mains, where one of its items can still change the verdict.
  const auto cornerCounts = [&](CheckId id) { return mustPass(id) && (id != CheckId::T3_max || !rise); };
  if (CornersApply(judged, limits) && std::any_of(std::begin(kTopItems), std::end(kTopItems), cornerCounts)) {
    const std::optional<MainsPoint> top = TopCorner(judged.design, limits);
    for (CheckId id : kTopItems)
      if (mustPass(id) && rulesOut(id, TopVerdict(id, top, judged.design, limits))) return CheckFail::Check;
  }
  // The layer build, the dearest item to work out, last; its verdict is the one the check's
  // build item gives.
  if (hard.build && !Holds(process::BuildItem(*wound, process, CheckTexts::None), judged, limits))
    return CheckFail::Check;
  return rise ? CheckFail::Temperature : CheckFail::None;
}

}  // namespace ei::advise
