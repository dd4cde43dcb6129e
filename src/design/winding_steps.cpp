#include "design/winding_steps.h"

#include <cmath>

#include "model/text_form.h"
#include "model/winding_fields.h"
#include "windings/resistance.h"

namespace ei::windings {
namespace {

Metal MetalOf(const DesignSheet& sheet, Opt copper, Opt clad) {
  if (sheet.On(copper)) return kCopper;
  if (sheet.On(clad)) return kCopperCladAluminium;
  return kAluminium;
}

// Splits the available overall diameter per turn Da into parallel strands no thicker than
// Dmax plus 0.07 mm; returns the strand count and leaves Da as one strand's share.
double StrandSplit(const DesignState& s, double& Da) {
  const double m = s.Dmax + 0.07;
  const double n = Int(Div(Da * Da, m * m, "允许最大线径加0.07") + 1);
  Da = Sqrt(Da * Da / n, "每根导线可用直径");
  return n;
}

// Length of a turn laid directly on the bobbin, mm.
double BaseTurn(const RunContext& c) {
  const double H = c.shared.H;
  return 3 * c.s.MltBase + 2 * H - c.s.MltDeduct;
}

// Mean turn length (cm) of a winding of cross-section A over windings of cross-section S:
// the build of a winding is its cross-section over the winding width.
double MeanTurn(const RunContext& c, double S, double A) {
  return 0.1 * (BaseTurn(c) + Div(3.5 * (2 * S + A), c.s.WindWidth, "胶芯绕线宽度"));
}

}  // namespace

// Resistance of Np parallel strands (0.005 ohm added before cutting to 0.001 ohm) and
// weight: 1.1 times the metal (`metalFactor` 1000 instead of 1100 for section 1-2) plus an
// enamel layer of half the build at 1 g/cm3.
ResistanceWeight Wire(double Lw, double d, double Np, double Eb, Metal m, double metalFactor) {
  ResistanceWeight r;
  r.R = Int(Div(10000 * Lw * m.Kr, Np * (d * d), "并联根数或线径") + 5) * 0.001;
  const double Gl = m.Kd * metalFactor * 0.7854 * (d * d) + 1000 * 3.1416 * 0.5 * Eb * d;
  r.G = Int(Lw * Gl * Np + 0.5) * 0.01;
  return r;
}

namespace {

void UntappedPrimary(RunContext& c) {
  DesignState& s = c.s;
  float& D1 = c.shared.D[0];
  if (D1 == 0) {
    double Da = Sqrt(Div(s.FillShare * s.PrimaryArea, s.N[1], "初级匝数"), "初级可用线径");
    s.Np[1] = StrandSplit(s, Da);
    c.Write(DF::txtNpp, s.Np[1]);
    D1 = static_cast<float>(s.wire.StandardWire(Da));
  }
  const double Eb = s.wire.EnamelBuildSingle(D1);
  const double d1 = D1;
  s.Do[1] = Int(1000 * (d1 + Eb)) * 0.001;
  s.A[1] = s.Do[1] * s.Do[1] * s.N[1] * s.Np[1];
  const double Lw = MeanTurn(c, 0, s.A[1]) * s.N[1] * 0.001;
  ResistanceWeight rw = Wire(Lw, d1, s.Np[1], Eb, {s.Kd1, s.Kr1}, 1100);
  s.R[1] = rw.R;
  c.shared.G[0] = static_cast<float>(rw.G);
}

void TappedPrimary(RunContext& c) {
  DesignState& s = c.s;
  const double ratio = s.U1 / s.U23;
  if (!(s.D12 > 0)) {
    // Section 2-3 gets U1/U23 times the copper area per turn of section 1-2.
    double Da = Sqrt(Div(s.FillShare * s.PrimaryArea, s.N12 + ratio * s.N23, "初级匝数"),
                     "初级可用线径");
    s.D12 = s.wire.StandardWire(Da);
    s.d12IsText = false;
  }
  s.Eb12 = s.wire.EnamelBuild(s.D12);
  s.D12o = s.D12 + s.Eb12;
  if (!(s.D23 > 0)) {
    s.D23 = Int((Sqrt(ratio * (s.D12 * s.D12), "2-3 段线径") + 0.005) * 100) * 0.01;
    s.d23IsText = false;
  }
  s.Eb23 = s.wire.EnamelBuild(s.D23);
  s.D23o = s.D23 + s.Eb23;
  c.WriteValue(DF::txtd12, s.D12, s.d12IsText);
  c.WriteValue(DF::txtd23, s.D23, s.d23IsText);

  const Metal m{s.Kd1, s.Kr1};
  // Section 2-3 is wound first, section 1-2 over it.
  s.A23 = s.D23o * s.D23o * s.N23;
  double Lw = MeanTurn(c, 0, s.A23) * s.N23 * 0.001;
  ResistanceWeight rw23 = Wire(Lw, s.D23, 1, s.Eb23, m, 1100);
  s.R23 = rw23.R;
  s.G23 = rw23.G;
  s.A12 = s.D12o * s.D12o * s.N12;
  Lw = MeanTurn(c, s.A23, s.A12) * s.N12 * 0.001;
  ResistanceWeight rw12 = Wire(Lw, s.D12, 1, s.Eb12, m, 1000);
  s.R12 = rw12.R;
  s.G12 = rw12.G;
  s.A[1] = s.A12 + s.A23;
  s.R[1] = s.R12 + s.R23;
  c.shared.G[0] = static_cast<float>(s.G12 + s.G23);
  c.Write(DF::txtR23, s.R23);
  c.Write(DF::txtR12, s.R12);
  c.Write(DF::txtR1, s.R[1]);
  c.Write(DF::txtG23, s.G23);
  c.Write(DF::txtG12, s.G12);
  c.WriteSingle(DF::txtG1, c.shared.G[0]);
}

// A value handed on to the cost sheet in single precision; one beyond the range of a single
// would reach the cost sheet as infinity, so the run stops there.
float SharedSingle(double v, DF f) {
  const float x = static_cast<float>(v);
  if (!std::isfinite(x)) Refuse("计算结果超出范围：" + FieldWords(Def(f)));
  return x;
}

// Sizes, and works out resistance and weight of, secondary w (2 to 8). Winding 2's
// diameter and weight are the single-precision shared values.
void Secondary(RunContext& c, int w, double S) {
  DesignState& s = c.s;
  const bool single = w == 2;
  double d = single ? static_cast<double>(c.shared.D[1]) : s.D[w];
  if (d == 0) {
    double Da = Sqrt(Div(0.98 * s.FillShare * s.SecondaryArea * s.U[w] * s.I[w], s.P2 * s.N[w],
                         "次级匝数"),
                     "次级可用线径");
    s.Np[w] = StrandSplit(s, Da);
    c.Write(wf::kStrands[w], s.Np[w]);
    d = s.wire.StandardWire(Da);
    if (single) {
      c.shared.D[1] = static_cast<float>(d);
      d = c.shared.D[1];
    } else {
      s.D[w] = d;
      s.dIsText[w] = false;
    }
  }
  if (single) {
    s.wire.EnamelBuildSingle(c.shared.D[1]);
    s.wire.OverallDiameterSingle(c.shared.D[1]);
  } else {
    s.wire.EnamelBuild(d);
    s.wire.OverallDiameter(d);
    c.shared.D[w - 1] = SharedSingle(d, wf::kDiameters[w]);
  }
  s.Do[w] = s.wire.Dov;
  s.A[w] = s.Do[w] * s.Do[w] * s.N[w] * s.Np[w];
  const double Lw = MeanTurn(c, S, s.A[w]) * s.N[w] * 0.001;
  ResistanceWeight rw = Wire(Lw, d, s.Np[w], s.wire.Eb, {s.Kd2, s.Kr2}, 1100);
  s.R[w] = rw.R;
  if (single) {
    c.shared.G[1] = static_cast<float>(rw.G);
    c.WriteSingle(DF::txtd20, c.shared.D[1]);
    c.Write(DF::TextR2, s.R[2]);
    c.WriteSingle(DF::txtG2, c.shared.G[1]);
  } else {
    s.G[w] = rw.G;
    c.shared.G[w - 1] = SharedSingle(rw.G, wf::kWeights[w]);
    c.WriteValue(wf::kDiameters[w], s.D[w], s.dIsText[w]);
    c.Write(wf::kResistances[w], s.R[w]);
    c.Write(wf::kWeights[w], s.G[w]);
  }
}

// No-load voltage, load voltage and regulation of secondary w, cut to 0.01.
void Voltages(RunContext& c, int w) {
  DesignState& s = c.s;
  const double N1 = s.N[1];
  s.U0[w] = Int(100 * (s.U1 * s.N[w] / N1)) * 0.01;
  s.Uload[w] = Int(100 * ((s.U1 - s.Kt * s.I1 * s.R[1]) / N1 * s.N[w] - s.Kt * s.I[w] * s.R[w])) * 0.01;
  s.Upct[w] = Int(100 * Div((s.U0[w] - s.Uload[w]) * 100, s.U0[w], "空载电压")) * 0.01;
}

}  // namespace

void PrimaryMaterial(RunContext& c) {
  Metal m = MetalOf(c.sheet, Opt::opt14, Opt::opt15);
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
  c.WriteSingle(DF::txtd10, c.shared.D[0]);
  c.Write(DF::txtR1, c.s.R[1]);
  c.WriteSingle(DF::txtG1, c.shared.G[0]);
}

void Secondaries(RunContext& c) {
  DesignState& s = c.s;
  Metal m = MetalOf(c.sheet, Opt::opt17, Opt::opt18);
  s.Kd2 = m.Kd;
  s.Kr2 = m.Kr;
  // With the 工字 bobbin the secondaries are wound over the primary.
  const bool overPrimary = c.sheet.On(Opt::opt8);
  double below = 0;
  for (int w = 2; w <= 8; ++w) {
    if (w >= 3 && s.U[w] == 0) break;
    // From the second pass on the diameter is the text of its field again. The field holds
    // the catalogue size chosen in the first pass or the engineer's entry, both of which
    // read back as the very same number, so only the value's kind changes.
    if (w >= 3 && s.designPass > 0) s.dIsText[w] = true;
    Secondary(c, w, overPrimary ? below + s.A[1] : below);
    below += s.A[w];
  }
}

void CorrectedTurns(RunContext& c) {
  DesignState& s = c.s;
  const double drop = s.U1 - s.Kt * s.I1 * s.R[1];
  for (int w = 2; w <= 8; ++w) {
    if (w >= 3 && s.U[w] == 0) break;
    s.N[w] = Int(Div((s.U[w] + s.Kt * s.I[w] * s.R[w]) * s.N[1], drop, "初级电压扣除压降后") + 0.5);
  }
}

void RegulationOfWinding2(RunContext& c) {
  DesignState& s = c.s;
  Voltages(c, 2);
  s.E5new = Int(Div((s.U0[2] - s.Uload[2]) * 100, s.U0[2], "空载电压") + 0.5);
}

void VoltagesOfLaterWindings(RunContext& c) {
  DesignState& s = c.s;
  for (int w = 3; w <= 8; ++w) {
    if (s.N[w] == 0) break;
    Voltages(c, w);
    c.Write(wf::kComputedLoadVolts[w], s.Uload[w]);
    c.Write(wf::kNoLoadVolts[w], s.U0[w]);
  }
}

}  // namespace ei::windings
