// Calibration from built samples: four factors, each what the samples measured over what the
// program predicted for them, that correct the predictions the design is judged by (the
// design check and its mains corners, the process sheet's test values, the adviser). They
// never touch a field of either sheet: the sheet stays the calculation as defined, and a
// calibration only says how far the workshop's own coils have come out from it.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace ei {

struct DesignFigures;

struct Calibration {
  bool on = false;         // a calibration is switched on (even one whose factors are all 1)
  double resistance = 1;   // winding resistances (wire, bulge, joints, the table's spread)
  double ironLoss = 1;     // iron loss (the steel as delivered, punching, stacking)
  double magnetising = 1;  // magnetising current (air gaps of the EI joint, the curve)
  double thermal = 1;      // temperature rise for given losses (the case, the mounting)
  std::string name;        // the name it is kept under in the library; empty when it has none
};

// The four factors, each named once: its key (in a case, ei-calc --calibrate's answer, the
// library and the window's settings), the words the engineer reads, and its member.
struct CalibrationFactor {
  const char* key;    // "resistance", "iron_loss", "magnetising", "thermal"
  const char* words;  // "电阻", "铁损", "励磁电流", "温升"
  double Calibration::*member;
};
std::span<const CalibrationFactor> CalibrationFactors();

// Why a calibration cannot be used (each factor a positive finite number), or nullopt.
std::optional<std::string> CalibrationProblem(const Calibration& c);

// The rise of a run's design when its copper and iron loss were `copper` and `iron` times
// what the run worked out, by the run's own thermal relation and before any thermal factor:
// the run's rise scaled by the ratio of the rule's rise at the changed losses to its rise at
// the run's, so that factors of 1 give the run's rise exactly.
double RiseAtLosses(const DesignFigures& f, double copper, double iron);

// The run's figures as the calibration predicts them: copper loss and resistances times
// `resistance`, iron loss times `ironLoss`, the no-load current's components times
// `ironLoss` and `magnetising`, the rise from those losses times `thermal`. The same
// figures when the calibration is off.
DesignFigures Calibrated(const DesignFigures& f, const Calibration& c);
// `use` called on the figures a design is judged on, its result returned: the calibration's
// where one is on, made only then, or `f` itself, so that a caller judging run after run
// copies none without one (a DesignFigures is large, and making an unused one costs a tenth
// of judging a run that fails early). The figures' type is a parameter so that the body is
// compiled where the caller has it complete.
template <typename Use, typename Figures = DesignFigures>
decltype(auto) OnJudgedFigures(const Figures& f, const Calibration& c, Use&& use) {
  if (!c.on) return use(f);
  const Figures calibrated = Calibrated(f, c);
  return use(calibrated);
}

// The line every page and export that used a calibration carries: "已按样品校准：电阻 ×1.05，…",
// with the calibration's name first where it has one ("已按样品校准：EI41 样品（电阻 ×1.05，…）").
std::string CalibrationLine(const Calibration& c);

}  // namespace ei
