// The design at the corners of its mains: the winding as designed (turns, wires and
// resistances fixed) run at the highest mains voltage and the lowest frequency it must
// stand, and at the lowest mains voltage, with the calculation's own steel, loss,
// magnetising and voltage-drop relations. The items B_max, I0_max, T3_max and U2_min …
// U8_min of the design check.
#pragma once

#include <array>
#include <vector>

#include "design/design_check.h"
#include "design/no_load.h"

namespace ei {

// The design's state at mains voltage U and frequency F at rated load.
struct MainsPoint {
  double U = 0, F = 0;
  NoLoadCurrent noLoad;   // flux density, no-load current and iron loss at U and F
  double I1 = 0;          // primary current at rated load, A
  double Pm = 0;          // copper loss, W
  double Pc2 = 0;         // iron loss under load, W
  double Kt = 1;          // resistance factor the rise gives (1 for cold resistances)
  double T3 = 0;          // temperature rise, K
  std::array<double, 7> Uload{};  // load voltage of each wound secondary, V
};

// The design run at U and F: the loss, current and rise relations of a design pass with
// the turns, wires and resistances as designed (four rounds of the hot resistances, one for
// cold ones, starting from the design's own current and resistance factor), then the load
// voltages behind the resistive drops. Refuses (model/guarded.h) where the numbers give out.
MainsPoint AtMains(const AsDesigned& d, double U, double F);

// The highest and lowest mains voltage of the limits, and the lowest frequency.
double HighestMains(const AsDesigned& d, const DesignLimits& l);
double LowestMains(const AsDesigned& d, const DesignLimits& l);
double LowestFrequency(const AsDesigned& d, const DesignLimits& l);

// The no-load current the limits allow, mA: their share of the full-load primary current.
double NoLoadLimit(const AsDesigned& d, const DesignLimits& l);

// Appends the corner items to `items` (a mains tolerance of 0 appends none); with
// CheckTexts::None their verdicts alone, and the lowest mains, which is only shown, not
// worked out.
void AppendCornerItems(const DesignFigures& f, const DesignLimits& l, std::vector<CheckItem>& items,
                       CheckTexts texts = CheckTexts::All);

}  // namespace ei
