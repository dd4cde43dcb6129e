// The design at the corners of its mains: the winding as designed (turns, wires and
// resistances fixed) run at the highest mains voltage and the lowest frequency it must
// stand, and at the lowest mains voltage, with the calculation's own steel, loss,
// magnetising and voltage-drop relations. The items B_max, I0_max, T3_max and U2_min …
// U8_min of the design check.
#pragma once

#include <array>
#include <optional>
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

// Whether the check holds the design to its mains corners: a finished winding (a run stopped
// by its rise in the first pass has none), a regulation worked out and a mains tolerance above 0.
bool CornersApply(const DesignFigures& f, const DesignLimits& l);
// The design at the highest mains and the lowest frequency; nullopt where the relations
// cannot give it (no cooling surface, no current).
std::optional<MainsPoint> TopCorner(const AsDesigned& d, const DesignLimits& l);
// The items judged at that corner, in the order of the check.
inline constexpr CheckId kTopItems[] = {CheckId::B_max, CheckId::I0_max, CheckId::T3_max};
// What an item of kTopItems is judged on there and shows: the flux density to the thousandth
// of a tesla against the flux limit, the no-load current as the check shows one against the
// limits' share of the full-load current, the rise against the allowed rise.
ItemFigure TopFigure(CheckId id, const MainsPoint& top, const AsDesigned& d, const DesignLimits& l);
// Its verdict; a corner that cannot be worked out is only noted.
Verdict TopVerdict(CheckId id, const std::optional<MainsPoint>& top, const AsDesigned& d, const DesignLimits& l);

// Appends the corner items to `items` (a mains tolerance of 0 appends none); with
// CheckTexts::None their verdicts alone, and the lowest mains, which is only shown, not
// worked out.
void AppendCornerItems(const DesignFigures& f, const DesignLimits& l, std::vector<CheckItem>& items,
                       CheckTexts texts = CheckTexts::All);

}  // namespace ei
