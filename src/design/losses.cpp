#include "design/losses.h"

#include <cmath>

#include "model/text_form.h"
#include "design/winding_steps.h"

namespace ei {
namespace {

void Steel(RunContext& c) {
  steel::SteelLookup(c.shared.EI, c.s.grade, c.sheet.On(Opt::opt3), c.s.Bwork, c.s.steel);
}

// Specific loss at 1.5 T and 50 Hz scaled with b squared and f to the 1.33, in whole mW.
double IronLoss(const RunContext& c, double b) {
  const DesignState& s = c.s;
  const double Gc = c.shared.Gc;
  const double t = b / 1.5;
  return 0.001 * Int(1000 * Finite(s.steel.Ps * Gc * (t * t) * std::pow(s.F / 50, 1.33), "铁损"));
}

// Flux density that the voltage u drives through N1 turns on the centre leg.
double FluxOf(const RunContext& c, double u) {
  const DesignState& s = c.s;
  const double H = c.shared.H;
  return Div(u, 4.44 * s.F * s.N[1] * 0.96 * s.lam.LegWidth * H, "初级匝数") * 1e6;
}

double Hypot(double a, double b) { return Sqrt(a * a + b * b, "初级电流"); }

}  // namespace

void IronLossAndFirstCurrent(RunContext& c) {
  DesignState& s = c.s;
  const double N1 = s.N[1];
  if (N1 == 0) Refuse("初级匝数为零，无法计算");
  s.Iload = (s.N[2] / N1) * s.I[2] + (s.N[3] / N1) * s.I[3] + (s.N[4] / N1) * s.I[4] +
            (s.N[5] / N1) * s.I[5] + (s.N[6] / N1) * s.I[6] + (s.N[7] / N1) * s.I[7] +
            (s.N[8] / N1) * s.I[8];
  if (s.steel.steelPass <= 1) s.Bwork = s.B;
  Steel(c);
  s.Pc = IronLoss(c, s.B);
  c.Write(DF::txtPc, s.Pc);
  if (s.steel.steelPass <= 2) s.I1 = Hypot(s.Iload + s.Pc / s.U1, s.Imag);
  if (s.steel.steelPass <= 2) Steel(c);
}

void NoLoadAndLoadCondition(RunContext& c) {
  DesignState& s = c.s;
  do {
    Steel(c);
    if (++s.noLoadPass == 1) {
      // Magnetising ampere-turns over the path, in mA cut to 0.1 mA.
      s.I0 = 0.1 * Int(10000 * s.steel.Aw * s.lam.PathLen / s.N[1]);
      c.Write(DF::txtI7, s.I0);
    }
    s.Bwork = FluxOf(c, s.U1);
  } while (s.steel.steelPass <= 3);
  do {
    s.E1 = s.U1 - s.I1 * s.R[1];
    s.Bwork = FluxOf(c, s.E1);
    Steel(c);
    s.Imag = s.steel.Aw * s.lam.PathLen / s.N[1];
    s.Pc2 = IronLoss(c, s.Bwork);
    s.I1 = Hypot(s.Iload + s.Pc2 / s.U1, s.Imag);
  } while (s.steel.steelPass <= 4);
}

bool CopperLossAndTemperature(RunContext& c) {
  DesignState& s = c.s;
  const CoreLamination& L = s.lam;
  const double H = c.shared.H;
  const double Gc = c.shared.Gc;
  const bool hot = c.sheet.On(Opt::Opt5);
  if (!hot) s.Kt = 1;
  for (;;) {
    const PerWinding& I = s.I;
    const PerWinding& R = s.R;
    s.Pm = 0.01 * Int(100 * s.Kt *
                      (s.I1 * s.I1 * R[1] + I[2] * I[2] * R[2] + I[3] * I[3] * R[3] +
                       I[4] * I[4] * R[4] + I[5] * I[5] * R[5] + I[6] * I[6] * R[6] +
                       I[7] * I[7] * R[7] + I[8] * I[8] * R[8]));
    c.Write(DF::txtPm, s.Pm);
    // Iron loss falls with the square of the primary's internal voltage.
    double e = (s.U1 - s.I1 * R[1]) / s.U1;
    s.Pc2 = s.Pc * (e * e);
    s.I1 = (s.P2 + s.Pc2 + s.Pm) / s.U1;
    s.Imag = s.steel.Aw * L.PathLen / s.N[1];
    s.I1 = Hypot(s.I1, s.Imag);
    c.Write(DF::txtI1, 0.0001 * Int(10000 * s.I1));
    windings::CorrectedTurns(c);
    e = (s.U1 - s.I1 * R[1]) / s.U1;
    s.Pc2 = s.Pc * (e * e);
    c.Write(DF::TextN2, s.N[2]);
    c.Write(DF::TexTN3, s.N[3]);
    c.Write(DF::TextN4, s.N[4]);
    c.Write(DF::TextN5, s.N[5]);
    c.Write(DF::TexTN6, s.N[6]);
    c.Write(DF::TextN7, s.N[7]);
    c.Write(DF::TextN8, s.N[8]);
    const double G1 = c.shared.G[0], G2 = c.shared.G[1];
    s.Gw = G1 + G2 + s.G[3] + s.G[4] + s.G[5] + s.G[6] + s.G[7] + s.G[8];
    // Cooling surfaces (cm2) of the coil and of the core.
    s.Scoil = 0.02 * ((L.LegWidth + 3.1416 * L.WinWidth) * L.WinHeight + L.LegWidth * L.WinWidth +
                      1.57 * (L.WinWidth * L.WinWidth));
    s.Score = 0.01 * (2 * (L.LamHeight + L.LamWidth) * H - L.LamWidth * H +
                      2 * (L.LamWidth * L.LamHeight - L.WinHeight * (L.LegWidth + 2 * L.WinWidth)));
    double X = Div(600 * (s.Pm + s.Pc2) * (1000 * Gc + 1.1 * s.Gw),
                   (0.59 * s.Gw + 0.48 * 1000 * Gc) * (s.Scoil + s.Score), "铁心与线圈的散热");
    if (c.sheet.On(Opt::Opt21))
      s.T3 = 0.063 * Int(10 * X);
    else
      s.T3 = 0.1 * Int(9.5 * X);  // the closed adapter case runs hotter
    c.Write(DF::txtT3, s.T3);
    if (!c.sheet.On(Opt::Opt21) && s.T3 > 150) {
      c.SurfaceLine("温升超过150度计算停止");
      return false;
    }
    if (!hot) return true;
    // Copper resistance rises by 1/254.5 per degree (234.5 + 20 degrees ambient).
    s.Kt = (254.5 + s.T3) / 254.5;
    if (++s.heatPass >= 4) return true;
  }
}

}  // namespace ei
