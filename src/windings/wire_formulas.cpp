/*
 * Closed formulas with no shared state that give a winding's strands and turn length, then its
 * wire's resistance and weight.
 */
#include "windings/wire_formulas.h"

#include "model/constants.h"
#include "model/guarded.h"
#include "model/text_form.h"

namespace ei::windings {

double StrandSplit(double Dmax, double& Da) {
  const double m = Dmax + kStrandMargin;
  // An exact fit still adds a strand: Da at twice m gives 4 + 1 = 5, so each share stays below m.
  const double n = Int(Div(Da * Da, m * m, "允许最大线径加0.07") + 1);
  Da = Sqrt(Da * Da / n, "每根导线可用直径");
  return n;
}

double MeanTurn(const TurnGeometry& g, double S, double A) {
  // A turn laid directly on the bobbin, mm.
  const double base = 3 * g.MltBase + 2 * g.H - g.MltDeduct;
  return 0.1 * (base + Div(kBuildPerArea * (2 * S + A), g.WindWidth, "胶芯绕线宽度"));
}

ResistanceWeight Wire(double Lw, double d, double Np, double Eb, Metal m, double metalFactor) {
  ResistanceWeight r;
  const double milliohm = Div(10000 * Lw * m.Kr, Np * (d * d), "并联根数或线径");
  r.R = Int(milliohm + kResistanceAllowance) * 0.001;
  const double Gl = m.Kd * metalFactor * kQuarterPi * (d * d) + kEnamelFactor * kPi * 0.5 * Eb * d;
  // Gl is in mg per metre and Lw in tens of metres, so the rounded product counts steps of 0.01 g.
  r.G = RoundToWhole(Lw * Gl * Np) * 0.01;
  return r;
}

}  // namespace ei::windings
