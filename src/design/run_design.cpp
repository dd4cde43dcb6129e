#include "design/run_design.h"

#include <cmath>
#include <optional>

#include "design/fill_check.h"
#include "design/losses.h"
#include "design/magnetic.h"
#include "design/read_inputs.h"
#include "design/report.h"
#include "design/catalogue_steps.h"
#include "design/winding_steps.h"
#include "model/constants.h"
#include "model/text_form.h"

namespace ei {

bool AnotherPass(int passesDone, double regulationGap) {
  if (passesDone < kDesignPasses) return true;
  if (passesDone == kDesignPasses) return regulationGap > kFourthPassRegulationGap;
  return false;
}

namespace {

// The core and its stack: chosen from the output power when the size is 0, asked for from
// the stocked stacks when the stack is 0. A stack that is not above 0 cannot be designed.
void SettleCore(RunContext& c) {
  if (c.shared.EI == 0) {
    ChooseCore(c);
    if (c.refused) return;
    c.shared.EI = Single(c, DF::TxtEI);
  }
  AskStack(c);
  if (c.refused) return;
  c.WriteSingle(DF::txtH, c.shared.H);
  if (!(c.shared.H > 0)) c.RefuseRun("铁心迭厚 H 必须大于 0");
}

// One design pass: turns from the assumed regulation, the primary, its currents and the
// iron loss, the secondaries, copper loss and temperature, the window fill, and the
// regulation of S1 that the next pass assumes. Returns the outcome when the run ends here.
std::optional<Outcome> DesignPass(RunContext& c) {
  DesignState& s = c.s;
  if (s.designPass > 0) s.E5 = s.E5new;
  FluxAndTurns(c);
  PrimaryMaterial(c);
  IronLossAndFirstCurrent(c);
  Primary(c);
  if (c.refused) return Outcome::Refused;
  NoLoadAndLoadCondition(c);
  if (c.refused) return Outcome::Refused;
  WritePrimary(c);
  Secondaries(c);
  if (!CopperLossAndTemperature(c)) return c.refused ? Outcome::Refused : Outcome::TemperatureStop;
  if (!WindowFill(c)) return Outcome::DoesNotFit;
  RegulationOfFirstSecondary(c);
  const Winding& s1 = s.w[kFirstSecondary];
  c.Write(DF::txtU22, s1.Uload);
  c.Write(DF::txtU20, s1.U0);
  c.Write(DF::TextK1, s.K1);
  c.Write(DF::TextK2, s.K2);
  c.Write(DF::txtU21, s1.Upct);
  s.E5diff = std::fabs(s.E5 - s.E5new);
  return std::nullopt;
}

// The passes of the run; the outcome of a run that ends early, nothing once it fits.
std::optional<Outcome> DesignPasses(RunContext& c, int& passes) {
  DesignState& s = c.s;
  do {
    ++passes;
    if (std::optional<Outcome> early = DesignPass(c)) return early;
  } while (AnotherPass(++s.designPass, s.E5diff));
  return std::nullopt;
}

// The design fits: the voltages of the other secondaries, the date, and the data report
// when 数据要否打印 is "要".
void FinishDesign(RunContext& c) {
  c.SurfaceLine("能绕下");
  VoltagesOfLaterSecondaries(c);
  if (c.fast) return;  // the date and report are for the engineer
  std::string date = DateOfRun(c);
  if (c.sheet.On(Opt::opt12)) PrintReport(c, date);
}

Outcome Design(RunContext& c, int& passes) {
  // The sheet's inputs, the core and the bobbin, each of which may refuse the run.
  for (void (*step)(RunContext&) : {ReadInputs, OutputPower, SettleCore, CoreWeight, BobbinWindow}) {
    step(c);
    if (c.refused) return Outcome::Refused;
  }
  if (std::optional<Outcome> early = DesignPasses(c, passes)) return *early;
  FinishDesign(c);
  return Outcome::Fits;
}

// The core and windings as the run left them, fixed as they will be wound.
void AsDesignedOf(const RunContext& c, AsDesigned& d) {
  const DesignState& s = c.s;
  d.reached = true;
  d.EI = c.shared.EI;
  d.grade = s.grade;
  d.white = c.sheet.On(Opt::opt3);
  d.pathLen = s.lam.PathLen;
  d.legWidth = s.lam.LegWidth;
  d.H = c.shared.H;
  d.Gc = c.shared.Gc;
  d.U1 = s.U1;
  d.F = s.F;
  d.N1 = s.w[0].N;
  d.R1 = s.w[0].R;
  d.I1 = s.I1;
  d.P2 = s.P2;
  d.hot = c.sheet.On(Opt::Opt5);
  d.Kt = d.hot ? s.Kt : 1;
  d.open = c.sheet.On(Opt::Opt21);
  d.Gw = s.Gw;
  d.Scoil = s.Scoil;
  d.Score = s.Score;
  d.secondaries = 0;
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    const Winding& w = s.w[k];
    if (k > kFirstSecondary && w.U == 0) break;
    const auto i = static_cast<std::size_t>(k - kFirstSecondary);
    d.N[i] = w.N;
    d.I[i] = w.I;
    d.R[i] = w.R;
    d.U[i] = w.U;
    ++d.secondaries;
  }
}

// The figures the design check judges, as the run left them. Every carried-out run has
// reached the temperature block (the only early ends come in or after it); the fill
// factors and the regulation exist once a pass has got past the temperature block, which
// every pass but a first one stopped by the temperature does.
void FiguresOf(const RunContext& c, Outcome outcome, DesignFigures& f) {
  const DesignState& s = c.s;
  const bool pastHeat = outcome != Outcome::TemperatureStop || s.designPass > 0;
  f.fillReached = pastHeat;
  f.K1 = s.K1;
  f.K2 = s.K2;
  f.T3 = s.T3;
  // Bare copper of one round strand, with the program's pi/4.
  auto copper = [](double d) { return kQuarterPi * (d * d); };
  const Winding& primary = s.w[0];
  if (s.U23 == 0) {
    f.windings[0] = {true, s.I1, primary.Np * copper(primary.D)};
  } else {
    // Section 2-3 alone takes the supply at U23 and then carries U1/U23 times the primary
    // current, which is why it is wound with U1/U23 times the copper of section 1-2.
    f.windings[1] = {true, s.I1, copper(s.tap12.D)};
    f.windings[2] = {true, s.I1 * (s.U1 / s.U23), copper(s.tap23.D)};
  }
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    const Winding& w = s.w[k];
    if (k > kFirstSecondary && w.U == 0) break;
    f.windings[static_cast<std::size_t>(k) + 2] = {true, w.I, w.Np * copper(w.D)};
  }
  f.P2 = s.P2;
  f.Pm = s.Pm;
  f.Pc = s.Pc;
  f.I0 = s.I0;
  f.regulationReached = pastHeat;
  f.regulation = s.w[kFirstSecondary].Upct;
  f.enteredRegulation = s.E5entered;
  AsDesignedOf(c, f.design);
  f.automaticCore = !s.fIsText;  // the automatic choice sets the frequency it works with
}

CircuitFigures CircuitOf(const RunContext& c) {
  const DesignState& s = c.s;
  CircuitFigures f;
  f.U1 = s.U1;
  f.F = s.F;
  f.I1 = s.I1;
  f.Imag = s.Imag;
  f.Kt = s.Kt;
  for (std::size_t k = 0; k < kWindingCount; ++k) {
    f.N[k] = s.w[k].N;
    f.R[k] = s.w[k].R;
  }
  return f;
}

// The winding rows into `d`, every field of it written: a fast run fills the same buffer
// run after run.
void WoundOf(const RunContext& c, const AsDesigned& design, WoundDesign& d) {
  const DesignState& s = c.s;
  d.w = s.w;
  d.tap12 = s.tap12;
  d.tap23 = s.tap23;
  d.tapped = s.U23 != 0;
  d.U1 = s.U1;
  d.U23 = s.U23;
  d.F = s.F;
  d.I0 = s.I0;
  // The secondaries were wound up to the first row after S1 without a load voltage.
  d.secondaries = 1;
  while (d.secondaries < kWindingCount - 1 && s.w[static_cast<std::size_t>(d.secondaries) + 1].U != 0)
    ++d.secondaries;
  d.style = BobbinStyleOf(c.sheet);
  d.WindWidth = s.WindWidth;
  d.WindDepth = s.WindDepth;
  d.WindWidthSmall = s.WindWidthSmall;
  d.WindDepthSmall = s.WindDepthSmall;
  d.secondariesInBig = s.secondariesInBig;
  d.grade = windings::GradeOf(c.sheet[DF::Combo25]);
  d.design = design;
}

}  // namespace

RunResult RunDesign(DesignSheet& sheet, DesignShared& shared, Host& host, RunScratch& scratch) {
  const bool fast = scratch.mode == RunMode::Fast;
  if (!fast) scratch.undo.Keep(sheet);
  scratch.shared = shared;
  PendingWrites& pending = scratch.pending;
  pending.kind.fill(PendingWrites::Kind::None);
  if (!fast) pending.listed.fill(false);  // a fast run keeps no list
  pending.dirtyCount = 0;
  RunContext c(sheet, shared, host, pending, scratch.mode);
  c.inputs = &scratch.inputs;
  if (!fast) c.undo = &scratch.undo;
  RunResult result;
  try {
    result.outcome = Design(c, result.passes);
    if (c.refused) {  // refused without throwing: as the refusal caught below
      if (!fast) scratch.undo.Restore(sheet);
      shared = scratch.shared;
      result.outcome = Outcome::Refused;
      result.message = c.refused;
      return result;
    }
    c.FlushAll();
    FiguresOf(c, result.outcome, result.figures);
    result.circuit = CircuitOf(c);
    // The winding rows are for the process sheet and its build check, which a fast run
    // needs only when asked, and then in the scratch's buffer.
    if (result.outcome == Outcome::Fits) {
      if (!fast) WoundOf(c, result.figures.design, result.wound.emplace());
      else if (scratch.keepWound) WoundOf(c, result.figures.design, scratch.wound);
    }
  } catch (Refusal& r) {
    if (!fast) scratch.undo.Restore(sheet);
    shared = scratch.shared;
    result.outcome = Outcome::Refused;
    // A step that went on after a refusal without throwing keeps that first message.
    result.message = c.refused != nullptr ? std::string(c.refused) : std::move(r.message);
  }
  return result;
}

RunResult RunDesign(DesignSheet& sheet, DesignShared& shared, Host& host) {
  RunScratch scratch;
  return RunDesign(sheet, shared, host, scratch);
}

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Fits: return "fits";
    case Outcome::DoesNotFit: return "does-not-fit";
    case Outcome::TemperatureStop: return "temperature-stop";
    case Outcome::Refused: return "refused";
  }
  return "refused";
}

const char* OutcomeWords(Outcome o) {
  switch (o) {
    case Outcome::Fits: return "能绕下";
    case Outcome::DoesNotFit: return "绕不下";
    case Outcome::TemperatureStop: return "温升超限";
    case Outcome::Refused: return "不能计算";
  }
  return "不能计算";
}

std::optional<Outcome> OutcomeNamed(std::string_view name) {
  for (Outcome o : kOutcomes)
    if (name == OutcomeName(o)) return o;
  return std::nullopt;
}

}  // namespace ei

