/*
 * Finds the lamination data and core weight, then settles flux density and turns for each winding.
 * CoreWeight has to run before FluxAndTurns, which takes the leg width from s.lam. Normally B
 * gives the turns per volt and these give the primary turns; a nonzero W1 reverses this, and B
 * follows from the turns.
 */
#include "design/magnetic.h"

#include "design/formulas.h"
#include "model/text_form.h"

namespace ei {

void CoreWeight(RunContext& c) {
  const CoreLamination* lam = FindCoreLamination(c.shared.EI);
  if (lam == nullptr) return c.RefuseRun("铁心尺寸 EI-" + c.Text(DF::TxtEI) + " 不在铁心片表中");
  DesignState& s = c.s;
  s.lam = *lam;
  c.shared.Gc = static_cast<float>(CoreWeightKg(s.lam, c.shared.H));
  c.WriteSingle(DF::txtG11, c.shared.Gc);
}

void FluxAndTurns(RunContext& c) {
  DesignState& s = c.s;
  const double H = c.shared.H;
  const double LegWidth = s.lam.LegWidth;
  if (s.B == 0) {
    s.B = DefaultFluxDensity(c.shared.EI);
    s.Bwork = s.B;
    c.Write(DF::txtB, s.B);
  }
  // One over the rms volts of one turn.
  s.Nv = Div(1, SineEmfProduct(s.F, s.B, LegWidth, H), "频率、磁通密度或铁心截面") * 1e6;
  Winding& primary = s.w[0];
  primary.N = RoundToWhole(s.U1 * s.Nv);
  if (s.U23 != 0) {
    s.tap12.N = RoundToWhole((s.U1 - s.U23) * s.Nv);
    s.tap23.N = RoundToWhole(s.U23 * s.Nv);
  }
  bool n1IsText = false;
  if (s.W1 != 0) {
    primary.N = s.W1;
    n1IsText = s.n1IsText;
    // With U1 = 220, U23 = 100 and W1 = 1000, section 2-3 gets 455 turns and section 1-2 the
    // remaining 545, so the two still add up to N1.
    s.tap23.N = RoundToWhole((s.U23 / s.U1) * s.W1);
    s.tap12.N = primary.N - s.tap23.N;
    s.B = CutToThousandths(Div(s.U1, SineEmfProduct(s.F, primary.N, LegWidth, H), "频率或初级匝数") * 1e6);
    s.Bwork = s.B;
    c.Write(DF::txtB, s.B);
    c.Write(DF::txtN12, s.tap12.N);
    c.Write(DF::txtN23, s.tap23.N);
  }
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    Winding& w = s.w[k];
    // E5 adds turns for the voltage lost under load: 12 V from 1000 turns at 220 V with E5 = 10
    // gives 54.5 * 1.1 = 60.
    w.N = RoundToWhole(((w.U * primary.N) / s.U1) * (1 + 0.01 * s.E5));
  }
  // From here W1 is nonzero, so another call on this state keeps these turns and recomputes B.
  s.W1 = primary.N;
  s.n1IsText = n1IsText;
  if (n1IsText) {
    // The engineer's own primary turns are shown as typed.
    c.WriteText(DF::TextN1, c.Text(DF::txtW1));
  } else {
    c.Write(DF::TextN1, primary.N);
    c.Write(DF::txtW1, s.W1);
  }
}

}  // namespace ei
