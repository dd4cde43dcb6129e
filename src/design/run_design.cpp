#include "design/run_design.h"

#include <cmath>

#include "design/fill_check.h"
#include "design/losses.h"
#include "design/magnetic.h"
#include "design/read_inputs.h"
#include "design/report.h"
#include "design/catalogue_steps.h"
#include "design/winding_steps.h"

namespace ei {
namespace {

// One design pass (steps 9.1 to 9.11). Returns false when the run ends early.
bool DesignPass(RunContext& c, Outcome& early) {
  DesignState& s = c.s;
  if (s.designPass > 0) s.E5 = s.E5new;
  FluxAndTurns(c);
  windings::PrimaryMaterial(c);
  IronLossAndFirstCurrent(c);
  windings::Primary(c);
  NoLoadAndLoadCondition(c);
  windings::WritePrimary(c);
  windings::Secondaries(c);
  if (!CopperLossAndTemperature(c)) {
    early = Outcome::TemperatureStop;
    return false;
  }
  if (!WindowFill(c)) {
    early = Outcome::DoesNotFit;
    return false;
  }
  windings::RegulationOfFirstSecondary(c);
  const Winding& s1 = s.w[kFirstSecondary];
  c.Write(DF::txtU22, s1.Uload);
  c.Write(DF::txtU20, s1.U0);
  c.Write(DF::TextK1, s.K1);
  c.Write(DF::TextK2, s.K2);
  c.Write(DF::txtU21, s1.Upct);
  s.E5diff = std::fabs(s.E5 - s.E5new);
  return true;
}

// Step 9.12: three passes at least (the steel lookups count five in the first pass and
// three in each later one), a fourth while the regulation is still off by more than 0.7 %.
bool AnotherPass(DesignState& s) {
  ++s.designPass;
  if (s.designPass > 3) return false;
  if (s.steel.steelPass < 10) return true;
  return s.E5diff > 0.7;
}

Outcome Design(RunContext& c, int& passes) {
  DesignState& s = c.s;
  ReadInputs(c);                                       // 1
  OutputPower(c);                                      // 2
  if (c.shared.EI == 0) catalogue::ChooseCore(c);      // 3
  c.shared.EI = Single(c, DF::TxtEI);                  // 4
  catalogue::AskStack(c);                              // 5
  c.WriteSingle(DF::txtH, c.shared.H);
  if (!(c.shared.H > 0)) Refuse("铁心迭厚 H 必须大于 0");
  CoreWeight(c);                                       // 6, 7 (E5given is cboE5 as typed)
  catalogue::BobbinWindow(c);                          // 8
  Outcome early = Outcome::Fits;                       // 9
  do {
    ++passes;
    if (!DesignPass(c, early)) return early;
  } while (AnotherPass(s));
  c.SurfaceLine("能绕下");                             // 10
  windings::VoltagesOfLaterSecondaries(c);             // 11
  if (c.fast) return Outcome::Fits;                    // the date and report are for the engineer
  std::string date = DateOfRun(c);                     // 12
  if (c.sheet.On(Opt::opt12)) PrintReport(c, date);    // 13
  return Outcome::Fits;
}

}  // namespace

RunResult RunDesign(DesignSheet& sheet, DesignShared& shared, Host& host, RunScratch& scratch) {
  const bool fast = scratch.mode == RunMode::Fast;
  if (!fast) scratch.sheet = sheet;
  scratch.shared = shared;
  PendingWrites& pending = scratch.pending;
  pending.kind.fill(PendingWrites::Kind::None);
  pending.listed.fill(false);
  pending.dirtyCount = 0;
  RunContext c(sheet, shared, host, pending, scratch.mode);
  c.inputs = &scratch.inputs;
  RunResult result;
  try {
    result.outcome = Design(c, result.passes);
    c.FlushAll();
  } catch (Refusal& r) {
    if (!fast) sheet = scratch.sheet;
    shared = scratch.shared;
    result.outcome = Outcome::Refused;
    result.message = std::move(r.message);
  }
  if (fast) scratch.state = c.s;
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

}  // namespace ei

