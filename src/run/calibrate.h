// Calibration from built samples: a sample is a design's case and what its first built
// coils measured. Each sample is run as the window runs it, its predictions set beside the
// measurements, and the ratios of the samples combined into the four factors of a
// calibration (design/calibration.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/calibration.h"
#include "design/design_check.h"

namespace ei::run {

// What a test bench measured on one sample; every reading optional.
struct Measured {
  std::optional<double> ambient;        // °C, of the heat run
  std::map<std::string, double> R;      // winding ("P1", "1-2", "2-3", "S1" ...) -> Ω
  std::optional<double> R_temperature;  // °C the resistances were measured at
  std::optional<double> I0_mA;          // no-load current at rated voltage and frequency
  std::optional<double> P0_W;           // no-load input power there
  std::map<std::string, double> U20;    // open-circuit voltage of a secondary, V
  std::map<std::string, double> U2;     // load voltage of a secondary at its rated current, V
  std::optional<double> rise_K;         // by the resistance method after a heat run
};

// What the program predicts for the same coil, from the same design.
struct Predicted {
  std::map<std::string, double> R20;    // Ω at 20 °C, as the process sheet gives them
  std::map<std::string, double> alpha;  // 1/K of each winding's metal
  double U1 = 0;                        // rated primary voltage, V
  double magnetising = 0, ironLossCurrent = 0, I0 = 0;  // mA
  double Pc = 0;                        // iron loss at rated voltage, W
  double R1 = 0;                        // the primary's resistance at 20 °C, Ω (sections summed)
  double primaryAlpha = 0;              // 1/K of the primary's metal
  std::map<std::string, double> U20, U2;  // V
  DesignFigures figures;                // the run's, for the rise at other losses
};

// One line of the comparison the engineer reads: a prediction beside its measurement.
struct Compared {
  std::string what;  // "R P1 (20 °C)", "I0", "P0 铁损", "U20 S1", "温升"
  double predicted = 0, measured = 0;
  double Ratio() const { return measured / predicted; }
};

// A sample's ratios, measured over predicted, of the four factors it measured.
struct Ratios {
  std::optional<double> resistance, ironLoss, magnetising, thermal;
};

// The resistance measured at `t` °C taken to 20 °C.
double At20(double R, double t, double alpha);

// The ratios of one sample, and the lines of its comparison.
Ratios SampleRatios(const Predicted& p, const Measured& m, std::vector<Compared>* lines = nullptr);

// A factor combined over the samples that measured it: the median of their ratios, with
// their count, their spread (largest less smallest, over the median) and the samples' line
// numbers.
struct FactorFit {
  double value = 1;
  int n = 0;
  double spread = 0;
  std::vector<int> lines;
};
struct Fit {
  std::optional<FactorFit> resistance, ironLoss, magnetising, thermal;
  Calibration AsCalibration() const;
};
Fit Combine(const std::vector<std::pair<int, Ratios>>& samples);

// The predictions of a case (ei-calc's JSON). Throws io::CaseError where the case cannot be
// used, and a std::string reason where its design leaves no winding plan (not "能绕下").
Predicted Predict(std::string_view caseText, const std::string& date);

// A sample line {"case": {...}, "measured": {...}}. Throws a std::string reason.
std::pair<std::string, Measured> ReadSample(std::string_view line);

// ei-calc --calibrate: JSON Lines of samples in, {"calibration": {...}, "fit": {...}} out.
// A line that is not a usable sample goes into `faults` ("第 3 行：…") and is left out.
std::string CalibrateJson(std::string_view lines, const std::string& date, std::vector<std::string>& faults);

}  // namespace ei::run
