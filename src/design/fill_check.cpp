#include "design/fill_check.h"

#include "model/text_form.h"

namespace ei {

bool WindowFill(RunContext& c) {
  DesignState& s = c.s;
  const bool tapped = s.U23 != 0;
  // Sum of overall diameter squared times turns times strands; tap sections one strand each.
  const Winding& p = s.w[0];
  const double SP = tapped ? s.tap12.Do * s.tap12.Do * s.tap12.N + s.tap23.Do * s.tap23.Do * s.tap23.N
                           : p.Do * p.Do * p.N * p.Np;
  double SS = 0;
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    const Winding& w = s.w[k];
    SS += w.Do * w.Do * w.N * w.Np;
  }
  if (BobbinStyleOf(c.sheet) != BobbinStyle::Gongzi) {
    s.K1 = 0.01 * Int(Div(100 * SP, s.PrimaryArea, "初级绕线面积"));
    s.K2 = CutToHundredths(Div(SS, s.SecondaryArea, "次级绕线面积"));
    if (tapped) {
      c.Write(DF::TextK1, s.K1);
      c.Write(DF::TextK2, s.K2);
    }
  } else {
    // 工字: primary and secondaries share one winding space.
    s.K2 = CutToHundredths(Div(SP + SS, s.PrimaryArea, "绕线面积"));
    s.K1 = s.K2;
  }
  // The first pass only works the factors out; from the second pass on they are judged.
  if (s.designPass == 0) return true;
  if (s.K1 >= 1 || s.K2 >= 1) {
    c.SurfaceLine("绕不下");
    c.Write(DF::TextK1, s.K1);
    c.Write(DF::TextK2, s.K2);
    return false;
  }
  return true;
}

}  // namespace ei
