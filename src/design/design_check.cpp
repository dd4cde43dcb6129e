#include "design/design_check.h"

#include <cmath>

#include "model/text_form.h"

namespace ei {
namespace {

// The sheet's captions beside the fill factors ask for "(要求小于0.9)" and "(要求小于0.85)":
// the run itself stops only at 1, where the wire no longer goes in at all, but a coil
// wound above these fills leaves no room for the insulation between layers and windings.
constexpr double kPrimaryFillLimit = 0.9;
constexpr double kSecondaryFillLimit = 0.85;

constexpr const char* kWoundNames[kWoundCount] = {"J1", "J12", "J23", "J2", "J3",
                                                  "J4", "J5",  "J6",  "J7", "J8"};

// Text of a figure; a figure the arithmetic could not give (no copper, no power) is said so.
std::string Shown(double v) { return std::isfinite(v) ? FormatDouble(v) : "不能计算"; }

Verdict FillVerdict(double k, double limit) { return k >= limit ? Verdict::Fail : Verdict::Pass; }

Verdict RiseVerdict(double t3, const DesignLimits& l) {
  return t3 > l.allowedRise ? Verdict::Fail : Verdict::Pass;
}

Verdict DensityVerdict(const std::optional<double>& j, const DesignLimits& l) {
  if (!j) return Verdict::Note;
  return *j < l.currentDensityMin || *j > l.currentDensityMax ? Verdict::Note : Verdict::Pass;
}

// Efficiency in percent, to 0.1 %.
double Efficiency(const DesignFigures& f) {
  return 0.1 * Int(1000 * (f.P2 / (f.P2 + f.Pc + f.Pm)) + 0.5);
}

}  // namespace

std::optional<std::string> LimitsProblem(const DesignLimits& l) {
  auto usable = [](double v) { return std::isfinite(v) && v > 0; };
  if (!usable(l.allowedRise)) return "允许温升必须是正数";
  if (!usable(l.currentDensityMin)) return "电流密度下限必须是正数";
  if (!usable(l.currentDensityMax)) return "电流密度上限必须是正数";
  if (l.currentDensityMin > l.currentDensityMax) return "电流密度下限不能大于上限";
  return std::nullopt;
}

std::optional<double> CurrentDensity(const WindingLoad& w) {
  if (!(w.copperArea > 0)) return std::nullopt;
  const double j = 0.01 * Int(100 * (w.current / w.copperArea) + 0.5);
  if (!std::isfinite(j)) return std::nullopt;
  return j;
}

std::vector<CheckItem> CheckDesign(const DesignFigures& f, const DesignLimits& l) {
  std::vector<CheckItem> items;
  items.reserve(16);
  if (f.fillReached) {
    items.push_back({"K1", Shown(f.K1), FormatDouble(kPrimaryFillLimit), FillVerdict(f.K1, kPrimaryFillLimit)});
    items.push_back({"K2", Shown(f.K2), FormatDouble(kSecondaryFillLimit), FillVerdict(f.K2, kSecondaryFillLimit)});
  }
  items.push_back({"T3", Shown(f.T3), FormatDouble(l.allowedRise), RiseVerdict(f.T3, l)});
  const std::string range = FormatDouble(l.currentDensityMin) + "-" + FormatDouble(l.currentDensityMax);
  for (std::size_t k = 0; k < kWoundCount; ++k) {
    const WindingLoad& w = f.windings[k];
    if (!w.wound) continue;
    const std::optional<double> j = CurrentDensity(w);
    items.push_back({kWoundNames[k], j ? FormatDouble(*j) : "不能计算", range, DensityVerdict(j, l)});
  }
  items.push_back({"efficiency", Shown(Efficiency(f)), "", Verdict::Note});
  items.push_back({"I0", Shown(f.I0), "", Verdict::Note});
  if (f.regulationReached)
    items.push_back({"regulation", Shown(f.regulation), Shown(f.enteredRegulation), Verdict::Note});
  return items;
}

Verdict WorstVerdict(const DesignFigures& f, const DesignLimits& l) {
  Verdict worst = Verdict::Pass;
  auto take = [&](Verdict v) {
    if (v == Verdict::Fail || (v == Verdict::Note && worst == Verdict::Pass)) worst = v;
  };
  if (f.fillReached) {
    take(FillVerdict(f.K1, kPrimaryFillLimit));
    take(FillVerdict(f.K2, kSecondaryFillLimit));
  }
  take(RiseVerdict(f.T3, l));
  for (const WindingLoad& w : f.windings)
    if (w.wound) take(DensityVerdict(CurrentDensity(w), l));
  return worst;
}

JudgedItems JudgeItems(const DesignFigures& f, const DesignLimits& l) {
  JudgedItems j;
  if (f.fillReached) {
    j.K1 = FillVerdict(f.K1, kPrimaryFillLimit);
    j.K2 = FillVerdict(f.K2, kSecondaryFillLimit);
  }
  j.T3 = RiseVerdict(f.T3, l);
  for (const WindingLoad& w : f.windings)
    if (w.wound && DensityVerdict(CurrentDensity(w), l) != Verdict::Pass) j.density = Verdict::Note;
  return j;
}

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Pass: return "pass";
    case Verdict::Note: return "note";
    case Verdict::Fail: return "fail";
  }
  return "note";
}

const char* VerdictText(Verdict v) {
  switch (v) {
    case Verdict::Pass: return "通过";
    case Verdict::Note: return "注意";
    case Verdict::Fail: return "不通过";
  }
  return "注意";
}

}  // namespace ei
