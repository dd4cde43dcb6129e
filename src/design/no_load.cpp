/*
 * Works out the no-load current of a finished design from one flux density. That flux picks the
 * steel data, which give the magnetising current and the iron loss, and the two currents are then
 * combined.
 */
#include "design/no_load.h"

#include <cmath>

#include "design/formulas.h"
#include "model/text_form.h"

namespace ei {

double FluxAt(const AsDesigned& d, double U, double F) {
  return U / SineEmfProduct(F, d.N1, d.legWidth, d.H) * 1e6;
}

NoLoadCurrent NoLoad(const AsDesigned& d, double U, double F) {
  NoLoadCurrent i0;
  i0.B = FluxAt(d, U, F);
  // Zero voltage gives a finite B of 0 but would divide by zero below; the negated test also stops
  // a NaN. The result then keeps total 0 and NoData.
  if (!std::isfinite(i0.B) || !(U > 0)) return i0;  // no turns, voltage or frequency to speak of
  const steel::SteelAt at = steel::SteelAtFlux(d.EI, d.grade, d.white, i0.B);
  i0.where = at.where;
  // Ampere-turns per cm over the path, through the primary's turns.
  i0.magnetising = 1000 * (at.Aw * d.pathLen / d.N1) * d.magnetisingFactor;
  i0.Pc = IronLoss(at.Ps, d.Gc, i0.B, F) * d.ironLossFactor;
  // 2.2 W at 220 V is 10 mA.
  i0.ironLoss = 1000 * (i0.Pc / U);
  i0.total = std::sqrt(i0.magnetising * i0.magnetising + i0.ironLoss * i0.ironLoss);
  return i0;
}

// 12.34 becomes Int(123.9) = 123, shown as 12.3.
double NoLoadShown(const NoLoadCurrent& i0) { return 0.1 * Int(10 * i0.total + 0.5); }

const char* CurveRemark(steel::OnCurve where) {
  switch (where) {
    case steel::OnCurve::Step: return "";
    case steel::OnCurve::BelowFirst: return "磁密低于磁化曲线第一级：按过原点的直线延伸";
    case steel::OnCurve::AboveLast: return "磁密高于磁化曲线最后一级：按最后一级取值，实际更大";
    case steel::OnCurve::NoData: return "此铁心尺寸没有硅钢片数据";
  }
  return "";
}

}  // namespace ei
