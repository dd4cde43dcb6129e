/*
 * Corrects a run's figures by four measured factors and puts the correction into words. One table
 * ties each factor's key and wording to its member, and both the validity test and the caption
 * line walk it, so they take the factors in the same order. The corrected figures are built on a
 * copy, and the run's own stay as they were.
 */
#include "design/calibration.h"

#include <cmath>

#include "design/design_check.h"
#include "design/formulas.h"
#include "model/text_form.h"

namespace ei {

std::span<const CalibrationFactor> CalibrationFactors() {
  static constexpr CalibrationFactor kFactors[] = {
      {"resistance", "电阻", &Calibration::resistance},
      {"iron_loss", "铁损", &Calibration::ironLoss},
      {"magnetising", "励磁电流", &Calibration::magnetising},
      {"thermal", "温升", &Calibration::thermal},
  };
  return kFactors;
}

std::optional<std::string> CalibrationProblem(const Calibration& c) {
  for (const CalibrationFactor& f : CalibrationFactors())
    if (const double value = c.*f.member; !std::isfinite(value) || !(value > 0))
      return std::string("calibration.") + f.key + " 必须是大于 0 的有限数";
  return std::nullopt;
}

namespace {

double RuleRise(const AsDesigned& d, double Pm, double Pc) {
  const double X = HeatFigure(Pm, Pc, d.Gc, d.Gw, d.Scoil, d.Score);
  return d.open ? OpenRise(X) : AdapterRise(X);
}

}  // namespace

double RiseAtLosses(const DesignFigures& f, double copper, double iron) {
  if (copper == 1 && iron == 1) return f.T3;
  const AsDesigned& d = f.design;
  const double at = RuleRise(d, f.Pm, f.Pc);
  const double changed = RuleRise(d, f.Pm * copper, f.Pc * iron);
  // Without a finite, nonzero rise at the run's own losses there is no ratio to scale by, so the
  // run's T3 stands.
  if (!std::isfinite(at) || !std::isfinite(changed) || at == 0) return f.T3;
  return f.T3 * (changed / at);
}

DesignFigures Calibrated(const DesignFigures& f, const Calibration& c) {
  if (!c.on) return f;
  DesignFigures g = f;
  g.T3 = RiseAtLosses(f, c.resistance, c.ironLoss) * c.thermal;
  g.Pm = f.Pm * c.resistance;
  g.Pc = f.Pc * c.ironLoss;
  AsDesigned& d = g.design;
  // The resistances are scaled here, so AtMains gets the corrected copper loss from them. The
  // thermal factor is only stored, and AtMains multiplies it into each rise it works out.
  d.R1 = f.design.R1 * c.resistance;
  for (double& r : d.R) r *= c.resistance;
  d.ironLossFactor = c.ironLoss;
  d.magnetisingFactor = c.magnetising;
  d.thermalFactor = c.thermal;
  return g;
}

std::string CalibrationLine(const Calibration& c) {
  std::string line = "已按样品校准：";
  if (!c.name.empty()) line += c.name + "（";
  bool first = true;
  for (const CalibrationFactor& f : CalibrationFactors()) {
    if (!first) line += "，";
    first = false;
    line += f.words;
    line += " ×";
    // Rounded to three decimals: 1.0526 gives Int(1053.1) = 1053, written as 1.053.
    line += FormatDouble(0.001 * Int(1000 * (c.*f.member) + 0.5));
  }
  if (!c.name.empty()) line += "）";
  return line;
}

}  // namespace ei
