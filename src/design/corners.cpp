#include "design/corners.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "design/formulas.h"
#include "model/guarded.h"
#include "model/text_form.h"

namespace ei {

double NoLoadLimit(const AsDesigned& d, const DesignLimits& l) {
  return 0.1 * Int(10 * (10 * l.noLoadCurrentMax * d.I1) + 0.5);
}

MainsPoint AtMains(const AsDesigned& d, double U, double F) {
  MainsPoint p;
  p.U = U;
  p.F = F;
  p.noLoad = NoLoad(d, U, F);
  const double Imag = p.noLoad.magnetising / 1000;
  const double Pc = p.noLoad.Pc;
  p.Kt = d.hot ? d.Kt : 1;
  p.I1 = d.I1;
  const int rounds = d.hot ? 4 : 1;
  for (int round = 0; round < rounds; ++round) {
    double IIR = p.I1 * p.I1 * d.R1;
    for (int k = 0; k < d.secondaries; ++k) IIR += d.I[k] * d.I[k] * d.R[k];
    p.Pm = 0.01 * Int(100 * p.Kt * IIR);
    double e = (U - p.I1 * d.R1) / U;
    p.Pc2 = Pc * (e * e);
    const double active = (d.P2 + p.Pc2 + p.Pm) / U;
    p.I1 = Sqrt(active * active + Imag * Imag, "初级电流");
    e = (U - p.I1 * d.R1) / U;
    p.Pc2 = Pc * (e * e);
    const double X = HeatFigure(p.Pm, p.Pc2, d.Gc, d.Gw, d.Scoil, d.Score);
    p.T3 = (d.open ? OpenRise(X) : AdapterRise(X)) * d.thermalFactor;
    if (d.hot) p.Kt = HotResistanceFactor(p.T3);
  }
  // The load voltages behind the primary's drop and each winding's own, at the resistance
  // factor of the rise found.
  for (int k = 0; k < d.secondaries; ++k)
    p.Uload[k] = Int(100 * ((U - p.Kt * p.I1 * d.R1) / d.N1 * d.N[k] - p.Kt * d.I[k] * d.R[k])) * 0.01;
  return p;
}

double HighestMains(const AsDesigned& d, const DesignLimits& l) { return d.U1 * (1 + 0.01 * l.mainsTolerance); }
double LowestMains(const AsDesigned& d, const DesignLimits& l) { return d.U1 * (1 - 0.01 * l.mainsTolerance); }
double LowestFrequency(const AsDesigned& d, const DesignLimits& l) {
  return l.otherFrequency > 0 ? std::min(d.F, l.otherFrequency) : d.F;
}

namespace {

constexpr const char* kNotComputable = "不能计算";

void Shown(double v, std::string& text) {
  if (std::isfinite(v)) FormatDouble(v, text);
  else text = kNotComputable;
}

CheckItem& Add(std::vector<CheckItem>& items, CheckId id) {
  CheckItem& i = items.emplace_back();
  i.id = id;
  i.verdict = Verdict::Note;
  return i;
}

void Judge(CheckItem& i, double value, double limit, CheckTexts texts) {
  i.verdict = ByRule(DefOf(i.id).rule, value, limit);
  if (texts == CheckTexts::All) FormatDouble(limit, i.limit);
}

}  // namespace

void AppendCornerItems(const DesignFigures& f, const DesignLimits& l, std::vector<CheckItem>& items,
                       CheckTexts texts) {
  const AsDesigned& d = f.design;
  // A run stopped by its rise in the first pass has no finished winding to evaluate.
  if (!d.reached || !f.regulationReached || !(l.mainsTolerance > 0)) return;
  const bool written = texts == CheckTexts::All;
  const double high = HighestMains(d, l), low = LowestMains(d, l), slow = LowestFrequency(d, l);
  std::optional<MainsPoint> top, bottom;
  try {
    top = AtMains(d, high, slow);
    // The lowest mains gives the load voltages, which are only shown.
    if (written) bottom = AtMains(d, low, d.F);
  } catch (const Refusal&) {
    // A corner the relations cannot give (no cooling surface, no current): said so below.
  }
  CheckItem& bMax = Add(items, CheckId::B_max);
  if (top) {
    const double B = 0.001 * Int(1000 * top->noLoad.B + 0.5);
    if (written) Shown(B, bMax.value);
    Judge(bMax, B, l.fluxMax, texts);
  } else if (written) {
    bMax.value = kNotComputable;
  }
  CheckItem& i0 = Add(items, CheckId::I0_max);
  if (top) {
    const double shown = NoLoadShown(top->noLoad);
    Judge(i0, shown, NoLoadLimit(d, l), texts);
    if (written) {
      Shown(shown, i0.value);
      i0.remark = CurveRemark(top->noLoad.where);
    }
  } else if (written) {
    i0.value = kNotComputable;
  }
  CheckItem& t3 = Add(items, CheckId::T3_max);
  if (top) {
    if (written) Shown(top->T3, t3.value);
    Judge(t3, top->T3, l.allowedRise, texts);
  } else if (written) {
    t3.value = kNotComputable;
  }
  for (int k = 0; k < d.secondaries; ++k) {
    CheckItem& u = Add(items, static_cast<CheckId>(static_cast<int>(CheckId::U2_min) + k));
    if (!written) continue;
    if (bottom) Shown(bottom->Uload[static_cast<std::size_t>(k)], u.value);
    else u.value = kNotComputable;
    FormatDouble(d.U[static_cast<std::size_t>(k)], u.limit);  // the rated load voltage beside it
  }
}

}  // namespace ei
