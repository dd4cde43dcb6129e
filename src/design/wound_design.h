// What a run that ended "能绕下" leaves of its windings and bobbin window: the winding rows
// as the last pass left them, for the winding process sheet. A read-only copy of the run's
// own numbers, so that the layer plan winds exactly the wires, turns and lengths the sheet
// was calculated with.
#pragma once

#include <array>

#include "catalogue/bobbin.h"
#include "design/design_state.h"
#include "design/no_load.h"
#include "windings/graded_wire.h"

namespace ei {

struct WoundDesign {
  std::array<Winding, kWindingCount> w{};  // w[0] the primary, w[1..7] S1 to S7
  TapSection tap12, tap23;                 // the sections of a tapped primary
  bool tapped = false;
  int secondaries = 0;  // rows S1, S2, ... that were wound (1 to 7)
  double U1 = 0;
  double U23 = 0;
  double F = 0;   // frequency the run worked with (50 Hz after an automatic core choice), Hz
  double I0 = 0;  // no-load current, mA
  catalogue::BobbinStyle style = catalogue::BobbinStyle::Taozhuang;
  double WindWidth = 0, WindDepth = 0;            // 王字: the big slot
  double WindWidthSmall = 0, WindDepthSmall = 0;  // 王字: the small slot
  bool secondariesInBig = false;                  // 王字: the answer "次级大=1"
  windings::WireGrade grade = windings::WireGrade::One;  // of the order's wire (Combo25)
  AsDesigned design;  // the core and winding as designed, for the no-load current
};

}  // namespace ei
