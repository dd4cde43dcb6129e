#include "design/calibration.h"

#include <cmath>

#include "design/design_check.h"
#include "design/formulas.h"
#include "model/text_form.h"

namespace ei {

std::optional<std::string> CalibrationProblem(const Calibration& c) {
  const struct {
    const char* name;
    double value;
  } factors[] = {{"resistance", c.resistance}, {"iron_loss", c.ironLoss},
                 {"magnetising", c.magnetising}, {"thermal", c.thermal}};
  for (const auto& f : factors)
    if (!std::isfinite(f.value) || !(f.value > 0))
      return std::string("calibration.") + f.name + " 必须是大于 0 的有限数";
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
  const struct {
    const char* name;
    double value;
  } factors[] = {{"电阻", c.resistance}, {"铁损", c.ironLoss}, {"励磁电流", c.magnetising}, {"温升", c.thermal}};
  bool first = true;
  for (const auto& f : factors) {
    if (!first) line += "，";
    first = false;
    line += f.name;
    line += " ×";
    line += FormatDouble(0.001 * Int(1000 * f.value + 0.5));
  }
  if (!c.name.empty()) line += "）";
  return line;
}

}  // namespace ei
