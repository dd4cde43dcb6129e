// Cases of the core comparison shared by its tests.
#pragma once

namespace ei::test {

// A 15 V, 1 A bridge and reservoir load held to a tight ripple: solved on each core, the
// ripple grows with the core as the winding's resistance falls (1.65 V on EI-96 x 30, 1.73 V
// on x 40), and fails on cores that pass on the typed 15 V, 1.5 A alone.
constexpr const char* kTightRipple = R"({"design":{"cboU2":"15","cboI2":"1.5"},
  "limits":{"allowed_rise":80},
  "loads":{"S1":{"rectifier":"bridge","filter":"capacitor","Vdc":15,"Idc":1,"C_uF":4700,
                 "diode_V":0.8,"ripple_max_V":1.7}}})";

}  // namespace ei::test
