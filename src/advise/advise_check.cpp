#include "advise/advise_check.h"

namespace ei::advise {

double CurrentDensity(double current, double strands, double diameter) {
  const double section = strands * 0.7854 * (diameter * diameter);
  return section > 0 ? current / section : 0;
}

namespace {

bool Within(double J, const Limits& l) { return J >= l.currentDensityMin && J <= l.currentDensityMax; }

bool DensitiesWithin(const DesignState& s, const Limits& l) {
  if (s.U23 != 0) {
    // Section 2-3 carries the primary current raised by U1/U23 when fed from the tap.
    if (!Within(CurrentDensity(s.I1, 1, s.tap12.D), l)) return false;
    if (!Within(CurrentDensity(s.I1 * (s.U1 / s.U23), 1, s.tap23.D), l)) return false;
  } else if (!Within(CurrentDensity(s.I1, s.w[0].Np, s.w[0].D), l)) {
    return false;
  }
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    if (k > kFirstSecondary && s.w[k].U == 0) break;
    if (!Within(CurrentDensity(s.w[k].I, s.w[k].Np, s.w[k].D), l)) return false;
  }
  return true;
}

}  // namespace

CheckFail JudgeRun(const DesignState& s, const DesignShared&, const HardChecks& hard, const Limits& limits) {
  if (hard.K1 && !(s.K1 < 0.9)) return CheckFail::Check;
  if (hard.K2 && !(s.K2 < 0.85)) return CheckFail::Check;
  if (hard.J && !DensitiesWithin(s, limits)) return CheckFail::Check;
  if (hard.T3 && !(s.T3 <= limits.allowedRise)) return CheckFail::Temperature;
  return CheckFail::None;
}

}  // namespace ei::advise
