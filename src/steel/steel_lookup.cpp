#include "steel/steel_lookup.h"

#include <bit>
#include <utility>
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

// The steps of a curve that flux density B reaches. Every step is tested and the highest one
// reached wins; the thresholds ascend strictly, so the steps reached are a leading run of
// the curve, and its length is found by halving without branches.
std::size_t StepsReached(std::span<const CurveStep> curve, double B) {
  auto reached = [B](const CurveStep& step) {
    return step.kind == StepKind::Above ? B > step.threshold : B >= step.threshold;
  };
  std::size_t n = 0;
  for (std::size_t half = std::bit_floor(curve.size()); half > 0; half /= 2)
    if (n + half <= curve.size() && reached(curve[n + half - 1])) n += half;
  return n;
}

}  // namespace

void SteelLookup(float EI, double grade, bool white, double Bwork, SteelState& s) {
  SteelState::Found& found = s.found;
  if (!found.known || !(found.EI == EI) || !(found.grade == grade) || found.white != white) {
    const std::optional<SizeGroup> group = GroupOf(EI);
    found = {true, EI, grade, white, group.has_value(),
             group ? DataSet(*group, GradeOf(grade), white ? Finish::White : Finish::Black) : SteelDataSet{}};
  }
  if (!found.data) return;
  const SteelDataSet& set = found.set;
  s.Ps = set.Ps;

  // The highest step reached wins; below the first step the value of the previous lookup
  // stays.
  const std::span<const CurveStep> curve = set.curve;
  std::size_t n;  // steps reached
  if (s.searches[0].curve == curve.data() && s.searches[0].Bwork == Bwork) {
    n = s.searches[0].reached;
  } else if (s.searches[1].curve == curve.data() && s.searches[1].Bwork == Bwork) {
    n = s.searches[1].reached;
    std::swap(s.searches[0], s.searches[1]);
  } else {
    n = StepsReached(curve, Bwork);
    s.searches[1] = s.searches[0];
    s.searches[0] = {curve.data(), Bwork, static_cast<unsigned>(n)};
  }
  if (n > 0) s.Aw = curve[n - 1].Aw;
}

SteelAt SteelAtFlux(float EI, double grade, bool white, double B) {
  SteelAt at;
  const std::optional<SizeGroup> group = GroupOf(EI);
  if (!group) return at;
  const SteelDataSet set = DataSet(*group, GradeOf(grade), white ? Finish::White : Finish::Black);
  at.Ps = set.Ps;
  const std::size_t n = StepsReached(set.curve, B);
  const CurveStep& first = set.curve.front();
  const CurveStep& last = set.curve.back();
  if (n == 0) {
    at.Aw = first.Aw * (B / first.threshold);
    at.where = OnCurve::BelowFirst;
  } else {
    at.Aw = set.curve[n - 1].Aw;
    at.where = B > last.threshold ? OnCurve::AboveLast : OnCurve::Step;
  }
  return at;
}

}  // namespace ei::steel
