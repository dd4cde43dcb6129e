#include "design/magnetic.h"

#include "model/text_form.h"
#include "model/winding_fields.h"

namespace ei {

void CoreWeight(RunContext& c) {
  const CoreLamination* lam = FindCoreLamination(c.shared.EI);
  if (lam == nullptr) Refuse("铁心尺寸 EI-" + c.Text(DF::TxtEI) + " 不在铁心片表中");
  DesignState& s = c.s;
  s.lam = *lam;
  const CoreLamination& L = s.lam;
  const double H = c.shared.H;
  // Lamination face less its two windows, times the stack, times 7.85 g/cm3 (mm3 -> kg).
  double Gc = 0.001 * Int(1000 * ((L.LamHeight * L.LamWidth - 2 * (L.WinWidth * L.WinHeight)) *
                                  H * 7.85 * 1e-6));
  c.shared.Gc = static_cast<float>(Gc);
  c.WriteSingle(DF::txtG11, c.shared.Gc);
}

namespace {

// Default flux density: the smaller the core, the harder it may be driven.
double DefaultFluxDensity(float EI) {
  double B = 0;
  if (EI > 0) B = 1.9;
  if (EI > 34) B = 1.7;
  if (EI > 40) B = 1.55;
  if (EI > 57) B = 1.25;
  return B;
}

}  // namespace

void FluxAndTurns(RunContext& c) {
  DesignState& s = c.s;
  const double H = c.shared.H;
  const double LegWidth = s.lam.LegWidth;
  if (s.B == 0) {
    s.B = DefaultFluxDensity(c.shared.EI);
    s.Bwork = s.B;
    c.Write(DF::txtB, s.B);
  }
  // 4.44 f B A: the rms volts of one turn on the centre leg, with stacking factor 0.96.
  s.Nv = Div(1, 4.44 * s.F * s.B * 0.96 * LegWidth * H, "频率、磁通密度或铁心截面") * 1e6;
  Winding& primary = s.w[0];
  primary.N = Int(s.U1 * s.Nv + 0.5);
  if (s.U23 != 0) {
    s.tap12.N = Int((s.U1 - s.U23) * s.Nv + 0.5);
    s.tap23.N = Int(s.U23 * s.Nv + 0.5);
  }
  bool n1IsText = false;
  if (s.W1 != 0) {
    primary.N = s.W1;
    n1IsText = s.n1IsText;
    s.tap23.N = Int((s.U23 / s.U1) * s.W1 + 0.5);
    s.tap12.N = primary.N - s.tap23.N;
    s.B = 0.001 * Int(1000 * (Div(s.U1, 4.44 * s.F * primary.N * 0.96 * LegWidth * H,
                                  "频率或初级匝数") * 1e6));
    s.Bwork = s.B;
    c.Write(DF::txtB, s.B);
    c.Write(DF::txtN12, s.tap12.N);
    c.Write(DF::txtN23, s.tap23.N);
  }
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    Winding& w = s.w[k];
    w.N = Int(((w.U * primary.N) / s.U1) * (1 + 0.01 * s.E5) + 0.5);
  }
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
