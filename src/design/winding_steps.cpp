#include "design/winding_steps.h"

#include <cmath>

#include "model/text_form.h"
#include "model/constants.h"
#include "windings/wire_formulas.h"

namespace ei {

// The wire formulas and tables these steps apply.
using namespace windings;

namespace {

Metal MetalData(WireMetal m) {
  if (m == WireMetal::Copper) return kCopper;
  if (m == WireMetal::Clad) return kCopperCladAluminium;
  return kAluminium;
}

double StrandSplit(const DesignState& s, double& Da) { return windings::StrandSplit(s.Dmax, Da); }

double MeanTurn(const RunContext& c, double S, double A) {
  const DesignState& s = c.s;
  return windings::MeanTurn({s.MltBase, s.MltDeduct, c.shared.H, s.WindWidth}, S, A);
}

void UntappedPrimary(RunContext& c) {
  DesignState& s = c.s;
  Winding& p = s.w[0];
  if (p.D == 0) {
    double Da = Sqrt(Div(s.FillShare * s.PrimaryArea, p.N, "初级匝数"), "初级可用线径");
    p.Np = StrandSplit(s, Da);
    c.Write(DF::txtNpp, p.Np);
    c.shared.D[0] = static_cast<float>(s.wire.StandardWire(Da));
    p.D = c.shared.D[0];
  }
  const double Eb = s.wire.EnamelBuildSingle(static_cast<float>(p.D));
  p.Do = CutToThousandths(p.D + Eb);
  p.A = p.Do * p.Do * p.N * p.Np;
  const double Lw = MeanTurn(c, 0, p.A) * p.N * 0.001;
  p.Lw = Lw;
  p.NLw = p.N;
  ResistanceWeight rw = Wire(Lw, p.D, p.Np, Eb, {s.Kd1, s.Kr1}, kWireMetalFactor);
  p.R = rw.R;
  c.shared.G[0] = static_cast<float>(rw.G);
  p.G = c.shared.G[0];
}

void TappedPrimary(RunContext& c) {
  DesignState& s = c.s;
  Winding& p = s.w[0];
  TapSection& t12 = s.tap12;
  TapSection& t23 = s.tap23;
  // A section of less than one turn cannot be wound and leaves its wire without a size: the
  // tap voltage lies between 0 and the primary voltage, or there is no tapped primary.
  if (t12.N < 1 || t23.N < 1) return c.RefuseRun("抽头段匝数不足一匝：抽头电压 U23 须在 0 与初级电压之间");
  const double ratio = s.U1 / s.U23;
  if (!(t12.D > 0)) {
    // Section 2-3 gets U1/U23 times the copper area per turn of section 1-2.
    double Da = Sqrt(Div(s.FillShare * s.PrimaryArea, t12.N + ratio * t23.N, "初级匝数"),
                     "初级可用线径");
    t12.D = s.wire.StandardWire(Da);
    t12.dIsText = false;
  }
  t12.Eb = s.wire.EnamelBuild(t12.D);
  t12.Do = t12.D + t12.Eb;
  if (!(t23.D > 0)) {
    t23.D = CutToHundredths(Sqrt(ratio * (t12.D * t12.D), "2-3 段线径") + 0.005);
    t23.dIsText = false;
  }
  t23.Eb = s.wire.EnamelBuild(t23.D);
  t23.Do = t23.D + t23.Eb;
  c.WriteValue(DF::txtd12, t12.D, t12.dIsText);
  c.WriteValue(DF::txtd23, t23.D, t23.dIsText);

  const Metal m{s.Kd1, s.Kr1};
  // Section 2-3 is wound first, section 1-2 over it.
  t23.A = t23.Do * t23.Do * t23.N;
  double Lw = MeanTurn(c, 0, t23.A) * t23.N * 0.001;
  t23.Lw = Lw;
  ResistanceWeight rw23 = Wire(Lw, t23.D, 1, t23.Eb, m, kWireMetalFactor);
  t23.R = rw23.R;
  t23.G = rw23.G;
  t12.A = t12.Do * t12.Do * t12.N;
  Lw = MeanTurn(c, t23.A, t12.A) * t12.N * 0.001;
  t12.Lw = Lw;
  ResistanceWeight rw12 = Wire(Lw, t12.D, 1, t12.Eb, m, kSection12MetalFactor);
  t12.R = rw12.R;
  t12.G = rw12.G;
  p.A = t12.A + t23.A;
  p.R = t12.R + t23.R;
  c.shared.G[0] = static_cast<float>(t12.G + t23.G);
  p.G = c.shared.G[0];
  c.Write(DF::txtR23, t23.R);
  c.Write(DF::txtR12, t12.R);
  c.Write(DF::txtR1, p.R);
  c.Write(DF::txtG23, t23.G);
  c.Write(DF::txtG12, t12.G);
  c.WriteSingle(DF::txtG1, c.shared.G[0]);
}

// A value handed on to the cost sheet in single precision; one beyond the range of a single
// would reach the cost sheet as infinity, so the run stops there.
float SharedSingle(double v, DF f) {
  const float x = static_cast<float>(v);
  if (!std::isfinite(x)) Refuse("计算结果超出范围：" + FieldWords(Def(f)));
  return x;
}

// Sizes, and works out resistance and weight of, secondary row k (1 to 7). The first
// secondary's diameter and weight are single-precision values.
void Secondary(RunContext& c, int k, double S) {
  DesignState& s = c.s;
  Winding& w = s.w[k];
  const WindingFields& f = kWindingFields[k];
  const bool single = IsSingleRow(k);
  double d = w.D;
  if (d == 0) {
    // Each secondary gets the share of the winding area that its power has of the output.
    double Da = Sqrt(Div(kSecondaryFillShare * s.FillShare * s.SecondaryArea * w.U * w.I,
                         s.P2 * w.N, "次级匝数"),
                     "次级可用线径");
    w.Np = StrandSplit(s, Da);
    c.Write(f.strands, w.Np);
    d = s.wire.StandardWire(Da);
    if (single) {
      c.shared.D[k] = static_cast<float>(d);
      d = c.shared.D[k];
      w.D = d;
    } else {
      w.D = d;
      w.dIsText = false;
    }
  }
  if (single) {
    s.wire.EnamelBuildSingle(static_cast<float>(w.D));
    s.wire.OverallDiameterSingle(static_cast<float>(w.D));
  } else {
    s.wire.EnamelBuild(d);
    s.wire.OverallDiameter(d);
    c.shared.D[k] = SharedSingle(d, f.diameter);
  }
  w.Do = s.wire.Dov;
  w.A = w.Do * w.Do * w.N * w.Np;
  const double Lw = MeanTurn(c, S, w.A) * w.N * 0.001;
  w.Lw = Lw;
  w.NLw = w.N;
  ResistanceWeight rw = Wire(Lw, d, w.Np, s.wire.Eb, {s.Kd2, s.Kr2}, kWireMetalFactor);
  w.R = rw.R;
  if (single) {
    c.shared.G[k] = static_cast<float>(rw.G);
    w.G = c.shared.G[k];
    c.WriteSingle(f.diameter, c.shared.D[k]);
    c.Write(f.resistance, w.R);
    c.WriteSingle(f.weight, c.shared.G[k]);
  } else {
    w.G = rw.G;
    c.shared.G[k] = SharedSingle(rw.G, f.weight);
    c.WriteValue(f.diameter, w.D, w.dIsText);
    c.Write(f.resistance, w.R);
    c.Write(f.weight, w.G);
  }
}

// No-load voltage, load voltage and regulation of secondary row k, cut to 0.01.
void Voltages(RunContext& c, int k) {
  DesignState& s = c.s;
  const Winding& p = s.w[0];
  Winding& w = s.w[k];
  const double N1 = p.N;
  w.U0 = CutToHundredths(s.U1 * w.N / N1);
  w.Uload = CutToHundredths((s.U1 - s.Kt * s.I1 * p.R) / N1 * w.N - s.Kt * w.I * w.R);
  w.Upct = CutToHundredths(Div((w.U0 - w.Uload) * 100, w.U0, "空载电压"));
}

}  // namespace

void PrimaryMaterial(RunContext& c) {
  Metal m = MetalData(PrimaryMetal(c.sheet));
  c.s.Kd1 = m.Kd;
  c.s.Kr1 = m.Kr;
}

void Primary(RunContext& c) {
  if (c.s.U23 != 0)
    TappedPrimary(c);
  else
    UntappedPrimary(c);
}

void WritePrimary(RunContext& c) {
  const Winding& p = c.s.w[0];
  c.WriteSingle(DF::txtd10, static_cast<float>(p.D));
  c.Write(DF::txtR1, p.R);
  c.WriteSingle(DF::txtG1, static_cast<float>(p.G));
}

void Secondaries(RunContext& c) {
  DesignState& s = c.s;
  Metal m = MetalData(SecondaryMetal(c.sheet));
  s.Kd2 = m.Kd;
  s.Kr2 = m.Kr;
  // With the 工字 bobbin the secondaries are wound over the primary.
  const bool overPrimary = BobbinStyleOf(c.sheet) == BobbinStyle::Gongzi;
  double below = 0;
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    Winding& w = s.w[k];
    if (k > kFirstSecondary && w.U == 0) break;
    // From the second pass on the diameter is the text of its field again. The field holds
    // the catalogue size chosen in the first pass or the engineer's entry, both of which
    // read back as the very same number, so only the value's kind changes.
    if (!IsSingleRow(k) && s.designPass > 0) w.dIsText = true;
    Secondary(c, k, overPrimary ? below + s.w[0].A : below);
    below += w.A;
  }
}

void CorrectedTurns(RunContext& c) {
  DesignState& s = c.s;
  const double drop = s.U1 - s.Kt * s.I1 * s.w[0].R;
  if (c.DropRefused(drop)) return;
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    Winding& w = s.w[k];
    if (k > kFirstSecondary && w.U == 0) break;
    w.N = RoundToWhole(Div((w.U + s.Kt * w.I * w.R) * s.w[0].N, drop, "初级电压扣除压降后"));
  }
}

void RegulationOfFirstSecondary(RunContext& c) {
  DesignState& s = c.s;
  Voltages(c, kFirstSecondary);
  const Winding& w = s.w[kFirstSecondary];
  s.E5new = RoundToWhole(Div((w.U0 - w.Uload) * 100, w.U0, "空载电压"));
}

void VoltagesOfLaterSecondaries(RunContext& c) {
  DesignState& s = c.s;
  for (int k = kFirstSecondary + 1; k < kWindingCount; ++k) {
    if (s.w[k].N == 0) break;
    Voltages(c, k);
    c.Write(*kWindingFields[k].loadVolts, s.w[k].Uload);
    c.Write(*kWindingFields[k].noLoadVolts, s.w[k].U0);
  }
}

}  // namespace ei
