#include "steel/steel_lookup.h"

#include <array>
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
// the curve. A search starts near its answer: for each step of 0.01 T below 2 T a table holds
// how many thresholds of the curve lie wholly below the step, which every flux density of the
// step reaches (with x100 rounded monotonically, a flux density whose x100 reaches the step
// is above every threshold whose x100 falls short of it), and from there the search tests
// the one or two thresholds the step holds. Other flux densities are found by halving without
// branches.
constexpr int kSteps = 200;
using Starts = std::array<unsigned char, kSteps>;

constexpr int StepOf(double B) { return static_cast<int>(B * 100); }  // for 0 <= B * 100 < kSteps

Starts StartsOf(std::span<const CurveStep> curve) {
  Starts starts{};
  std::size_t below = 0;
  for (int step = 0; step < kSteps; ++step) {
    while (below < curve.size() && StepOf(curve[below].threshold) < step) ++below;
    starts[static_cast<std::size_t>(step)] = static_cast<unsigned char>(below);
  }
  return starts;
}

// The table of every data set, made once.
const unsigned char* StartsFor(SizeGroup group, Grade grade, Finish finish) {
  static const auto tables = [] {
    std::array<Starts, kSizeGroupCount * kGradeCount * kFinishCount> t{};
    for (int g = 0; g < kSizeGroupCount; ++g)
      for (int q = 0; q < kGradeCount; ++q)
        for (int f = 0; f < kFinishCount; ++f)
          t[static_cast<std::size_t>((g * kGradeCount + q) * kFinishCount + f)] =
              StartsOf(DataSet(static_cast<SizeGroup>(g), static_cast<Grade>(q), static_cast<Finish>(f)).curve);
    return t;
  }();
  const int g = static_cast<int>(group), q = static_cast<int>(grade), f = static_cast<int>(finish);
  return tables[static_cast<std::size_t>((g * kGradeCount + q) * kFinishCount + f)].data();
}

bool Reached(const CurveStep& step, double B) {
  return step.kind == StepKind::Above ? B > step.threshold : B >= step.threshold;
}

// The flux densities outside the steps, by halving.
std::size_t StepsReachedByHalving(std::span<const CurveStep> curve, double B) {
  std::size_t n = 0;
  for (std::size_t half = std::bit_floor(curve.size()); half > 0; half /= 2)
    if (n + half <= curve.size() && Reached(curve[n + half - 1], B)) n += half;
  return n;
}

std::size_t StepsReached(std::span<const CurveStep> curve, const unsigned char* starts, double B) {
  if (!(B * 100 >= 0 && B * 100 < kSteps)) [[unlikely]] return StepsReachedByHalving(curve, B);
  std::size_t n = starts[StepOf(B)];
  while (n < curve.size() && Reached(curve[n], B)) ++n;
  return n;
}

// The data set found, once in a calculation. Out of line: made part of the lookup, which a
// run calls some ten times, it would have every call save and restore the registers it needs.
[[gnu::noinline]] void Find(float EI, double grade, bool white, SteelState::Found& found) {
  const std::optional<SizeGroup> group = GroupOf(EI);
  const Finish finish = white ? Finish::White : Finish::Black;
  found = {true, EI, grade, white, group.has_value(), group ? DataSet(*group, GradeOf(grade), finish) : SteelDataSet{},
           group ? StartsFor(*group, GradeOf(grade), finish) : nullptr};
}

}  // namespace

void SteelLookup(float EI, double grade, bool white, double Bwork, SteelState& s) {
  SteelState::Found& found = s.found;
  if (!found.known || !(found.EI == EI) || !(found.grade == grade) || found.white != white)
    Find(EI, grade, white, found);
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
    n = StepsReached(curve, found.starts, Bwork);
    s.searches[1] = s.searches[0];
    s.searches[0] = {curve.data(), Bwork, static_cast<unsigned>(n)};
  }
  if (n > 0) s.Aw = curve[n - 1].Aw;
}

SteelAt SteelAtFlux(float EI, double grade, bool white, double B) {
  SteelAt at;
  const std::optional<SizeGroup> group = GroupOf(EI);
  if (!group) return at;
  const Finish finish = white ? Finish::White : Finish::Black;
  const SteelDataSet set = DataSet(*group, GradeOf(grade), finish);
  at.Ps = set.Ps;
  const std::size_t n = StepsReached(set.curve, StartsFor(*group, GradeOf(grade), finish), B);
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
