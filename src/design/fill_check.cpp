#include "design/fill_check.h"

#include "model/text_form.h"

namespace ei {

bool WindowFill(RunContext& c) {
  DesignState& s = c.s;
  const bool tapped = s.U23 != 0;
  // Sum of overall diameter squared times turns times strands; tap sections one strand each.
  const double SP = tapped ? s.D12o * s.D12o * s.N12 + s.D23o * s.D23o * s.N23
                           : s.Do[1] * s.Do[1] * s.N[1] * s.Np[1];
  double SS = 0;
  for (int w = 2; w <= 8; ++w) SS += s.Do[w] * s.Do[w] * s.N[w] * s.Np[w];
  if (!c.sheet.On(Opt::opt8)) {
    s.K1 = 0.01 * Int(Div(100 * SP, s.PrimaryArea, "初级绕线面积"));
    s.K2 = 0.01 * Int(100 * Div(SS, s.SecondaryArea, "次级绕线面积"));
    if (tapped) {
      c.Write(DF::TextK1, s.K1);
      c.Write(DF::TextK2, s.K2);
    }
  } else {
    // 工字: primary and secondaries share one winding space.
    s.K2 = 0.01 * Int(100 * Div(SP + SS, s.PrimaryArea, "绕线面积"));
    s.K1 = s.K2;
  }
  if (++s.fillPass == 1) return true;
  if (s.K1 >= 1 || s.K2 >= 1) {
    c.SurfaceLine("绕不下");
    c.Write(DF::TextK1, s.K1);
    c.Write(DF::TextK2, s.K2);
    return false;
  }
  return true;
}

}  // namespace ei
