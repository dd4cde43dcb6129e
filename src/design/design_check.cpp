#include "design/design_check.h"

#include <cmath>

#include "model/text_form.h"

namespace ei {
namespace {

// The sheet's captions beside the fill factors ask for "(要求小于0.9)" and "(要求小于0.85)":
// the run itself stops only at 1, where the wire no longer goes in at all, but a coil
// wound above these fills leaves no room for the insulation between layers and windings.
constexpr double kPrimaryFillLimit = 0.9;
constexpr double kSecondaryFillLimit = 0.85;

// The density items in the order of the windings.
constexpr CheckId DensityId(std::size_t wound) {
  return static_cast<CheckId>(static_cast<std::size_t>(CheckId::J1) + wound);
}
static_assert(DensityId(kWoundCount - 1) == CheckId::J8);

// Text of a figure; a figure the arithmetic could not give (no copper, no power) is said so.
constexpr const char* kNotComputable = "不能计算";
void Shown(double v, std::string& text) {
  if (std::isfinite(v)) FormatDouble(v, text);
  else text = kNotComputable;
}

}  // namespace

double Efficiency(const DesignFigures& f) {
  return 0.1 * Int(1000 * (f.P2 / (f.P2 + f.Pc + f.Pm)) + 0.5);
}

std::span<const LimitDef> LimitDefs() {
  static constexpr LimitDef kLimits[] = {
      {"allowed_rise", &DesignLimits::allowedRise},
      {"current_density_min", &DesignLimits::currentDensityMin},
      {"current_density_max", &DesignLimits::currentDensityMax},
      {"mains_tolerance", &DesignLimits::mainsTolerance},
      {"other_frequency", &DesignLimits::otherFrequency},
      {"flux_max", &DesignLimits::fluxMax},
      {"no_load_current_max", &DesignLimits::noLoadCurrentMax},
  };
  return kLimits;
}

std::optional<std::string> LimitsProblem(const DesignLimits& l) {
  auto usable = [](double v) { return std::isfinite(v) && v > 0; };
  if (!usable(l.allowedRise)) return "允许温升必须是正数";
  if (!usable(l.currentDensityMin)) return "电流密度下限必须是正数";
  if (!usable(l.currentDensityMax)) return "电流密度上限必须是正数";
  if (l.currentDensityMin > l.currentDensityMax) return "电流密度下限不能大于上限";
  if (!(std::isfinite(l.mainsTolerance) && l.mainsTolerance >= 0 && l.mainsTolerance < 50))
    return "电网电压波动必须在 0 到 50 之间（不含 50）";
  if (!(std::isfinite(l.otherFrequency) && l.otherFrequency >= 0)) return "另一电网频率必须是正数";
  if (!usable(l.fluxMax)) return "磁密上限必须是正数";
  if (!usable(l.noLoadCurrentMax)) return "空载电流上限必须是正数";
  return std::nullopt;
}

std::optional<double> CurrentDensity(const WindingLoad& w) {
  if (!(w.copperArea > 0)) return std::nullopt;
  const double j = 0.01 * Int(100 * (w.current / w.copperArea) + 0.5);
  if (!std::isfinite(j)) return std::nullopt;
  return j;
}

std::optional<ItemFigure> FigureOf(CheckId id, const DesignFigures& f, const DesignLimits& l) {
  switch (id) {
    case CheckId::K1: return f.fillReached ? std::optional(ItemFigure{f.K1, kPrimaryFillLimit}) : std::nullopt;
    case CheckId::K2: return f.fillReached ? std::optional(ItemFigure{f.K2, kSecondaryFillLimit}) : std::nullopt;
    case CheckId::T3: return ItemFigure{f.T3, l.allowedRise};
    default: break;
  }
  const auto k = static_cast<std::size_t>(id) - static_cast<std::size_t>(CheckId::J1);
  if (id < CheckId::J1 || k >= kWoundCount || !f.windings[k].wound) return std::nullopt;
  const std::optional<double> j = CurrentDensity(f.windings[k]);
  return ItemFigure{j ? *j : std::nan(""), l.currentDensityMin, l.currentDensityMax};
}

std::vector<CheckItem> CheckDesign(const DesignFigures& f, const DesignLimits& l) {
  std::vector<CheckItem> items;
  CheckDesign(f, l, items);
  return items;
}

void CheckDesign(const DesignFigures& f, const DesignLimits& l, std::vector<CheckItem>& items, CheckTexts texts) {
  // Every text is written into the item's own strings, so that a list judged again keeps
  // their buffers; the fill limits are constants, their texts made once.
  static const std::string kPrimaryFill = FormatDouble(kPrimaryFillLimit);
  static const std::string kSecondaryFill = FormatDouble(kSecondaryFillLimit);
  const bool written = texts == CheckTexts::All;
  items.reserve(16);
  std::size_t count = 0;
  auto next = [&](CheckId id, Verdict verdict) -> CheckItem& {
    if (count == items.size()) items.emplace_back();
    CheckItem& i = items[count++];
    i.id = id;
    i.verdict = verdict;
    i.remark.clear();
    if (!written) {
      i.value.clear();
      i.limit.clear();
    }
    return i;
  };
  // An item of the figures judged, its value shown (a figure the arithmetic could not give
  // said so); the limit's text is the caller's.
  auto judged = [&](CheckId id, const ItemFigure& on) -> CheckItem& {
    CheckItem& i = next(id, VerdictOn(id, on));
    if (written) Shown(on.value, i.value);
    return i;
  };
  if (const std::optional<ItemFigure> k1 = FigureOf(CheckId::K1, f, l)) {
    CheckItem& i = judged(CheckId::K1, *k1);
    if (written) i.limit = kPrimaryFill;
  }
  if (const std::optional<ItemFigure> k2 = FigureOf(CheckId::K2, f, l)) {
    CheckItem& i = judged(CheckId::K2, *k2);
    if (written) i.limit = kSecondaryFill;
  }
  CheckItem& t3 = judged(CheckId::T3, *FigureOf(CheckId::T3, f, l));
  if (written) FormatDouble(l.allowedRise, t3.limit);
  std::size_t firstDensity = 0;  // the item that holds the range text "min-max" once made
  for (std::size_t k = 0; k < kWoundCount; ++k) {
    const std::optional<ItemFigure> j = FigureOf(DensityId(k), f, l);
    if (!j) continue;
    CheckItem& density = judged(DensityId(k), *j);
    if (!written) continue;
    if (firstDensity) {
      density.limit = items[firstDensity - 1].limit;
    } else {
      FormatDouble(l.currentDensityMin, density.limit);
      density.limit += '-';
      density.limit += FormatDouble(l.currentDensityMax);
      firstDensity = count;
    }
  }
  // The efficiency and the no-load current are only shown: without texts, not worked out.
  CheckItem& efficiency = next(CheckId::efficiency, Verdict::Note);
  if (written) Shown(Efficiency(f), efficiency.value);
  efficiency.limit.clear();
  // The no-load current at the rated mains, both its components.
  CheckItem& noLoad = next(CheckId::I0, Verdict::Note);
  if (written) {
    const NoLoadCurrent i0 = NoLoad(f.design, f.design.U1, f.design.F);
    Shown(NoLoadShown(i0), noLoad.value);
    noLoad.limit.clear();
    noLoad.remark = CurveRemark(i0.where);
  }
  if (f.regulationReached) {
    CheckItem& r = next(CheckId::regulation, Verdict::Note);
    if (written) {
      Shown(f.regulation, r.value);
      Shown(f.enteredRegulation, r.limit);
    }
  }
  items.resize(count);
}

namespace {

// Width of a text in a fixed-pitch font: a Chinese character (or other wide sign) takes two
// columns, a Latin letter one.
std::size_t Columns(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    n += len >= 3 ? 2 : 1;
    i += len;
  }
  return n;
}

void Pad(std::string& line, const std::string& text, std::size_t width) {
  line += text;
  for (std::size_t c = Columns(text); c < width; ++c) line += ' ';
}

}  // namespace

std::vector<std::string> CheckReportLines(const std::vector<CheckItem>& items) {
  constexpr std::size_t kCaption = 34, kValue = 12, kLimit = 10;
  std::vector<std::string> lines;
  lines.emplace_back("设计校核");
  lines.emplace_back();
  std::string head;
  Pad(head, "项目", kCaption);
  Pad(head, "数值", kValue);
  Pad(head, "限值", kLimit);
  head += "结论";
  lines.push_back(head);
  lines.emplace_back(std::string(kCaption + kValue + kLimit + 6, '-'));
  for (const CheckItem& i : items) {
    std::string line;
    Pad(line, CheckCaption(i.id), kCaption);
    Pad(line, i.value, kValue);
    Pad(line, i.limit, kLimit);
    line += VerdictText(i.verdict);
    lines.push_back(std::move(line));
  }
  return lines;
}

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Pass: return "pass";
    case Verdict::Note: return "note";
    case Verdict::Fail: return "fail";
  }
  return "note";
}

const char* VerdictText(Verdict v) {
  switch (v) {
    case Verdict::Pass: return "通过";
    case Verdict::Note: return "注意";
    case Verdict::Fail: return "不通过";
  }
  return "注意";
}

}  // namespace ei
