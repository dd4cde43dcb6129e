#include "steel/steel_lookup.h"

#include <optional>

#include "steel/steel_data.h"

namespace ei::steel {
namespace {

// The size is a single-precision value, so it is compared in single precision.
std::optional<SizeGroup> GroupOf(float EI) {
  if (EI == 28.0f) return SizeGroup::Ei28;
  if (EI == 35.0f) return SizeGroup::Ei35;
  if (EI == 41.0f) return SizeGroup::Ei41;
  if (EI == 48.0f) return SizeGroup::Ei48;
  if (EI > 49.0f) return SizeGroup::Above49;
  return std::nullopt;  // EI 49 itself and small sizes without data
}

Grade GradeOf(double grade) {
  if (grade == 23) return Grade::G23;
  if (grade == 18) return Grade::G18;
  if (grade == 11) return Grade::G11;
  return Grade::G50;
}

}  // namespace

void SteelLookup(float EI, double grade, bool white, double Bwork, SteelState& s) {
  const std::optional<SizeGroup> group = GroupOf(EI);
  if (!group) return;

  const SteelDataSet set = DataSet(*group, GradeOf(grade), white ? Finish::White : Finish::Black);
  s.Ps = set.Ps;

  // Every step is tested; the highest one reached wins. Below the first step the value of the
  // previous lookup stays.
  for (const CurveStep& step : set.curve) {
    const bool reached =
        step.kind == StepKind::Above ? Bwork > step.threshold : Bwork >= step.threshold;
    if (reached) s.Aw = step.Aw;
  }
}

}  // namespace ei::steel
