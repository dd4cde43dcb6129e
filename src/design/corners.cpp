/*
 * Recalculates a finished design at the ends of its mains tolerance and turns the results into
 * check items. The highest voltage with the lowest frequency decides the verdicts on flux density,
 * no-load current and rise; the lowest voltage supplies load voltages that are only shown. A point
 * whose calculation throws a Refusal is left empty, and its items stay as notes. When only
 * verdicts are wanted, the low point and the texts are skipped.
 */
#include "design/corners.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "design/formulas.h"
#include "model/guarded.h"
#include "model/text_form.h"

namespace ei {

double NoLoadLimit(const AsDesigned& d, const DesignLimits& l) {
  // The limit is a percentage of I1 in amperes, given in mA to a tenth: 30 % of 0.25 A is 10 * 30
  // * 0.25 = 75 mA.
  return 0.1 * Int(10 * (10 * l.noLoadCurrentMax * d.I1) + 0.5);
}

MainsPoint AtMains(const AsDesigned& d, double U, double F) {
  MainsPoint p;
  p.U = U;
  p.F = F;
  p.noLoad = NoLoad(d, U, F);
  // From mA to A, to be combined with the active current below.
  const double Imag = p.noLoad.magnetising / 1000;
  const double Pc = p.noLoad.Pc;
  p.Kt = d.hot ? d.Kt : 1;
  p.I1 = d.I1;
  // In a hot design the copper loss sets the rise, and the rise sets the resistance factor that
  // scales the copper loss, so the round is repeated from the run's own Kt and I1. A cold design
  // keeps Kt at 1 and takes one pass.
  const int rounds = d.hot ? 4 : 1;
  for (int round = 0; round < rounds; ++round) {
    double IIR = p.I1 * p.I1 * d.R1;
    for (int k = 0; k < d.secondaries; ++k) IIR += d.I[k] * d.I[k] * d.R[k];
    // Cut, not rounded, to a hundredth of a watt: 3.147 becomes 3.14.
    p.Pm = 0.01 * Int(100 * p.Kt * IIR);
    double e = (U - p.I1 * d.R1) / U;
    // The iron loss follows the square of the voltage left behind the primary's resistive drop: 11
    // V lost of 220 V gives e = 0.95 and 0.9025 of Pc.
    p.Pc2 = Pc * (e * e);
    const double active = (d.P2 + p.Pc2 + p.Pm) / U;
    p.I1 = Sqrt(active * active + Imag * Imag, "初级电流");
    // The drop is taken again with the new I1, so that the rise rests on the iron loss at the
    // current just found.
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
  // Flux density grows as frequency falls, so the lower of the two is the harder case: 50 Hz for a
  // design at 60 Hz with 50 Hz as the other. Zero means there is no other frequency.
  return l.otherFrequency > 0 ? std::min(d.F, l.otherFrequency) : d.F;
}

namespace {

constexpr const char* kNotComputable = "不能计算";

void Shown(double v, std::string& text) {
  if (std::isfinite(v)) FormatDouble(v, text);
  else text = kNotComputable;
}

// The verdict starts as a note, which the load voltages keep. The reference holds only until the
// next Add, since growing the vector can move its items.
CheckItem& Add(std::vector<CheckItem>& items, CheckId id) {
  CheckItem& i = items.emplace_back();
  i.id = id;
  i.verdict = Verdict::Note;
  return i;
}

}  // namespace

bool CornersApply(const DesignFigures& f, const DesignLimits& l) {
  return f.design.reached && f.regulationReached && l.mainsTolerance > 0;
}

std::optional<MainsPoint> TopCorner(const AsDesigned& d, const DesignLimits& l) {
  try {
    return AtMains(d, HighestMains(d, l), LowestFrequency(d, l));
  } catch (const Refusal&) {
    return std::nullopt;  // said so in the items
  }
}

ItemFigure TopFigure(CheckId id, const MainsPoint& top, const AsDesigned& d, const DesignLimits& l) {
  switch (id) {
    // The verdict and the text both take their figure from here, so an item is judged on the
    // rounded flux density it shows: 1.6004 counts as 1.6.
    case CheckId::B_max: return {0.001 * Int(1000 * top.noLoad.B + 0.5), l.fluxMax};
    case CheckId::I0_max: return {NoLoadShown(top.noLoad), NoLoadLimit(d, l)};
    // Stands for T3_max; any other id passed in would also get the rise.
    default: return {top.T3, l.allowedRise};
  }
}

Verdict TopVerdict(CheckId id, const std::optional<MainsPoint>& top, const AsDesigned& d, const DesignLimits& l) {
  return top ? VerdictOn(id, TopFigure(id, *top, d, l)) : Verdict::Note;
}

void AppendCornerItems(const DesignFigures& f, const DesignLimits& l, std::vector<CheckItem>& items,
                       CheckTexts texts) {
  if (!CornersApply(f, l)) return;
  const AsDesigned& d = f.design;
  const bool written = texts == CheckTexts::All;
  const std::optional<MainsPoint> top = TopCorner(d, l);
  // The lowest mains gives the load voltages, which are only shown.
  std::optional<MainsPoint> bottom;
  if (written && top) {
    try {
      bottom = AtMains(d, LowestMains(d, l), d.F);
    } catch (const Refusal&) {
      // said so below
    }
  }
  for (CheckId id : kTopItems) {
    CheckItem& i = Add(items, id);
    // Set before the texts are skipped, so a caller without texts gets the same verdicts.
    i.verdict = TopVerdict(id, top, d, l);
    if (!written) continue;
    if (!top) {
      i.value = kNotComputable;
      continue;
    }
    const ItemFigure on = TopFigure(id, *top, d, l);
    Shown(on.value, i.value);
    FormatDouble(on.limit, i.limit);
    if (id == CheckId::I0_max) i.remark = CurveRemark(top->noLoad.where);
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
