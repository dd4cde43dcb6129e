// "计算" of the design sheet: the whole design calculation of one press.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "design/design_check.h"
#include "design/host.h"
#include "design/run_context.h"
#include "design/wound_design.h"
#include "model/sheet_model.h"

namespace ei {

// The electrical figures of the windings as the last pass left them: what a rectifier load
// on a secondary sees of the transformer (its EMF, the resistances behind it, the core's
// magnetising current). Zero for a refused run.
struct CircuitFigures {
  double U1 = 0;    // primary voltage, V
  double F = 0;     // frequency the run designed for, Hz
  double I1 = 0;    // primary current at full load, A
  double Imag = 0;  // magnetising current, A
  double Kt = 1;    // hot-resistance factor the resistances are multiplied by
  std::array<double, kWindingCount> N{};  // turns, row 0 the primary
  std::array<double, kWindingCount> R{};  // cold resistance, ohm
};

struct RunResult {
  Outcome outcome = Outcome::Fits;
  std::string message;  // the refusal text shown to the engineer; empty otherwise
  int passes = 0;       // design passes begun (three or four for a completed run)
  // The figures of the design check (设计校核) of a run that was carried out.
  DesignFigures figures;
  // The windings and bobbin window of a run that ended "能绕下"; empty otherwise.
  std::optional<WoundDesign> wound;
  CircuitFigures circuit;
};

// Runs the design of `sheet`: reads it, computes in the fixed order of steps and writes the
// results back. An early end ("绕不下", the temperature stop) keeps the fields written
// before it; a refused run leaves the sheet and the shared values exactly as they were.
RunResult RunDesign(DesignSheet& sheet, DesignShared& shared, Host& host);

// The same, reusing the caller's scratch copy for the undo of a refusal, so that repeated
// runs allocate nothing. In `RunMode::Fast` (see run_context.h) the sheet's texts are not
// kept up to date: the run's numbers are in `pending` (the fields written, by number) and in
// the result's figures, the result has no winding rows (a fast run that fits leaves them in
// the scratch when asked), and the sheet of a refused fast run is left as the run left it;
// the shared values are put back in both modes.
struct RunScratch {
  RunMode mode = RunMode::Window;
  SheetUndo undo;
  DesignShared shared;
  PendingWrites pending;
  InputCache inputs;
  // A fast run that ends "能绕下" leaves its winding rows in `wound` (for the layer build
  // check), the one buffer filled run after run; what it holds after any other end is stale.
  bool keepWound = false;
  WoundDesign wound;

  // The text a field of the sheet shows after a fast run: its pending number in the sheet's
  // text form, or the text the sheet holds.
  std::string FastText(const DesignSheet& sheet, DF f) const {
    std::optional<std::string> t = pending.TextOf(f);
    return t ? *std::move(t) : sheet[f];
  }
};
RunResult RunDesign(DesignSheet& sheet, DesignShared& shared, Host& host, RunScratch& scratch);

// A run makes three design passes, and a fourth while the regulation found in the third
// differs from the one it assumed by more than 0.7 %.
inline constexpr int kDesignPasses = 3;
inline constexpr double kFourthPassRegulationGap = 0.7;  // %
// Whether a run that has completed `passesDone` passes goes on to another.
bool AnotherPass(int passesDone, double regulationGap);

const char* OutcomeName(Outcome o);  // "fits", "does-not-fit", "temperature-stop", "refused"
const char* OutcomeWords(Outcome o);  // as the sheets say it: 能绕下, 绕不下, 温升超限, 不能计算
// The outcome OutcomeName calls `name`; nullopt for any other text.
std::optional<Outcome> OutcomeNamed(std::string_view name);
inline constexpr Outcome kOutcomes[] = {Outcome::Fits, Outcome::DoesNotFit, Outcome::TemperatureStop,
                                        Outcome::Refused};

}  // namespace ei
