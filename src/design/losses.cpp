#include "design/losses.h"

#include <cmath>

#include "design/formulas.h"
#include "model/text_form.h"
#include "design/winding_steps.h"

namespace ei {
namespace {

void Steel(RunContext& c) {
  steel::SteelLookup(c.shared.EI, c.s.grade, c.sheet.On(Opt::opt3), c.s.Bwork, c.s.steel);
}

double IronLossAt(const RunContext& c, double b) {
  return IronLoss(c.s.steel.Ps, c.shared.Gc, b, c.s.F);
}

// Flux density that the voltage u drives through N1 turns on the centre leg.
double FluxOf(const RunContext& c, double u) {
  const DesignState& s = c.s;
  const double H = c.shared.H;
  return Div(u, SineEmfProduct(s.F, s.w[0].N, s.lam.LegWidth, H), "初级匝数") * 1e6;
}

double Hypot(double a, double b) { return Sqrt(a * a + b * b, "初级电流"); }

}  // namespace

void IronLossAndFirstCurrent(RunContext& c) {
  DesignState& s = c.s;
  const double N1 = s.w[0].N;
  if (N1 == 0) Refuse("初级匝数为零，无法计算");
  // The secondaries' load currents referred to the primary by their turns ratios.
  s.Iload = (s.w[1].N / N1) * s.w[1].I;
  for (int k = 2; k < kWindingCount; ++k) s.Iload += (s.w[k].N / N1) * s.w[k].I;
  const bool firstPass = s.designPass == 0;
  if (firstPass) s.Bwork = s.B;
  Steel(c);
  s.Pc = IronLossAt(c, s.B);
  c.Write(DF::txtPc, s.Pc);
  if (firstPass) {
    // No magnetising current is known yet: the first estimate of I1 takes the load and the
    // iron loss alone, and the steel is consulted again at the same flux density.
    s.I1 = Hypot(s.Iload + s.Pc / s.U1, s.Imag);
    Steel(c);
  }
}

void NoLoadAndLoadCondition(RunContext& c) {
  DesignState& s = c.s;
  const bool firstPass = s.designPass == 0;
  // No load: in the first pass the steel is consulted twice, at the flux density B for the
  // no-load current, then at the flux density the primary voltage drives through
  // N1 turns; later passes consult it once at the latter.
  const int noLoadLookups = firstPass ? 2 : 1;
  for (int lookup = 0; lookup < noLoadLookups; ++lookup) {
    Steel(c);
    if (firstPass && lookup == 0) {
      // Magnetising ampere-turns over the path, in mA cut to 0.1 mA.
      s.I0 = 0.1 * Int(10000 * s.steel.Aw * s.lam.PathLen / s.w[0].N);
      c.Write(DF::txtI7, s.I0);
    }
    s.Bwork = FluxOf(c, s.U1);
  }
  // Under load: the flux density of the internal voltage E1 behind the primary's drop.
  s.E1 = s.U1 - s.I1 * s.w[0].R;
  if (c.DropRefused(s.E1)) return;
  s.Bwork = FluxOf(c, s.E1);
  Steel(c);
  s.Imag = s.steel.Aw * s.lam.PathLen / s.w[0].N;
  s.Pc2 = IronLossAt(c, s.Bwork);
  s.I1 = Hypot(s.Iload + s.Pc2 / s.U1, s.Imag);
}

bool CopperLossAndTemperature(RunContext& c) {
  DesignState& s = c.s;
  const CoreLamination& L = s.lam;
  const double H = c.shared.H;
  const double Gc = c.shared.Gc;
  const bool hot = c.sheet.On(Opt::Opt5);
  const bool open = c.sheet.On(Opt::Opt21);
  if (!hot) s.Kt = 1;
  // The hot test repeats the losses with the resistances at the temperature found: four
  // rounds in the first pass, one in each later pass, which starts from the last Kt.
  const int rounds = s.designPass == 0 ? 4 : 1;
  // The cooling surfaces of the coil and the core, the same in every round.
  const double Scoil = CoilSurface(L), Score = CoreSurface(L, H);
  for (int round = 1;; ++round) {
    const auto& w = s.w;
    const double R1 = w[0].R;
    // I^2 R of the primary at its current I1 and of each secondary at its load current.
    double IIR = s.I1 * s.I1 * R1;
    for (int k = kFirstSecondary; k < kWindingCount; ++k) IIR += w[k].I * w[k].I * w[k].R;
    s.Pm = 0.01 * Int(100 * s.Kt * IIR);
    c.Write(DF::txtPm, s.Pm);
    // Iron loss falls with the square of the primary's internal voltage.
    double e = (s.U1 - s.I1 * R1) / s.U1;
    s.Pc2 = s.Pc * (e * e);
    s.I1 = (s.P2 + s.Pc2 + s.Pm) / s.U1;
    s.Imag = s.steel.Aw * L.PathLen / w[0].N;
    s.I1 = Hypot(s.I1, s.Imag);
    c.Write(DF::txtI1, CutToTenThousandths(s.I1));
    CorrectedTurns(c);
    if (c.refused) return false;
    e = (s.U1 - s.I1 * R1) / s.U1;
    s.Pc2 = s.Pc * (e * e);
    for (int k = kFirstSecondary; k < kWindingCount; ++k) c.Write(kWindingFields[k].turns, w[k].N);
    s.Gw = w[0].G;
    for (int k = 1; k < kWindingCount; ++k) s.Gw += w[k].G;
    s.Scoil = Scoil;
    s.Score = Score;
    const double X = HeatFigure(s.Pm, s.Pc2, Gc, s.Gw, s.Scoil, s.Score);
    s.T3 = open ? OpenRise(X) : AdapterRise(X);
    c.Write(DF::txtT3, s.T3);
    if (!open && s.T3 > kAdapterRiseLimit) {
      c.SurfaceLine("温升超过150度计算停止");
      return false;
    }
    if (!hot) return true;
    s.Kt = HotResistanceFactor(s.T3);
    if (round >= rounds) return true;
  }
}

}  // namespace ei
