// The loaded secondaries of a sheet solved with its design: the AC voltage and RMS current
// at which each winding, with the resistance the design gives it, drives its rectifier load
// to the DC voltage asked for. The two figures are written into the winding's voltage and
// current fields, so that the press that follows calculates the sheet as typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/host.h"
#include "design/run_design.h"
#include "loads/rectifier.h"
#include "model/sheet_model.h"

namespace ei::loads {

// The host of the solving presses: each prompt is put to `inner` once and its answer
// given again at the same place of every later press, so that the engineer (or a case's
// answer list) answers once however often the design is pressed. The report lines of the
// solving presses are dropped; with `passReport` they go on to `inner` (for the press that
// follows the solving, when it uses this host).
class ReplayHost final : public Host {
 public:
  explicit ReplayHost(Host& inner) : inner_(inner) {}
  void Rewind() { next_ = 0; }
  std::optional<std::string> Prompt(std::string_view text) override;
  void ReportLine(std::string_view line) override {
    if (passReport) inner_.ReportLine(line);
  }
  std::string LongDate() override { return inner_.LongDate(); }

  bool passReport = false;

 private:
  Host& inner_;
  std::vector<std::pair<std::string, std::string>> said_;  // prompt and answer, in order
  std::size_t next_ = 0;
};

// One loaded winding as solved.
struct SolvedLoad {
  int row = 0;  // 1 to 7: S1 to S7
  Load load;
  double U = 0;       // AC voltage at rated load written into the voltage field, V
  double I = 0;       // RMS current written into the current field, A
  double emf = 0;     // open-circuit EMF of the whole winding in the design, V rms
  double resistance = 0;  // resistance the rectifier sees (of one half of a centre tap), ohm
  double frequency = 0;   // the mains frequency the design ran at, Hz
  Steady steady;      // the rectifier's steady state on the design's winding
  double formFactor = 0;  // RMS winding current over DC current
  double VA = 0;          // U * I
  double Pdc = 0;         // DC power reached, W
  double dcAmpereTurns = 0;          // half-wave: the winding's DC ampere-turns
  double magnetisingAmpereTurns = 0;  // the peak ampere-turns of the primary's magnetising current
};

struct Solution {
  std::vector<SolvedLoad> rows;  // the loaded windings, S1 first
  int presses = 0;               // design presses the solving took
  std::optional<std::string> refusal;  // why the loads cannot be solved; the sheet is unchanged
};

// Solves the loads with the design of `sheet` and writes the voltages and currents into the
// sheet; a refusal leaves the sheet as it was. The design's own prompts go to `prompts`.
Solution SolveLoads(DesignSheet& sheet, const DesignShared& shared, ReplayHost& prompts, const Loads& loads);

// One press of "计算" on a sheet with loads: the loads solved (the design's prompts put to
// `host` once), their voltages and currents written, then the sheet's own press, which
// calculates the sheet exactly as if the engineer had typed those figures. Without loads it
// is the plain press. A refused solving refuses the press and leaves the sheet as it was.
struct LoadedPress {
  RunResult result;
  Solution solution;
};
LoadedPress PressWithLoads(DesignSheet& sheet, DesignShared& shared, Host& host, const Loads& loads,
                           RunScratch& scratch);

// A half-wave winding carries its DC current through the core: more DC ampere-turns than the
// peak of the primary's magnetising ampere-turns shift the flux by more than its swing and
// saturate the core on every other half cycle.
inline constexpr double kMostDcShareOfMagnetising = 1.0;

}  // namespace ei::loads
