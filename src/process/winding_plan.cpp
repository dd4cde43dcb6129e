#include "process/winding_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/bits.h"
#include "model/text_form.h"
#include "process/test_values.h"
#include "windings/graded_wire.h"

namespace ei::process {
namespace {

using catalogue::BobbinStyle;

// The lead colour fields of the winding-table rows P1, S1 ... S7.
constexpr DF kLeadColours[kWindingCount] = {DF::cboC11,  DF::Combo3,  DF::Combo16, DF::Combo17,
                                            DF::Combo18, DF::Combo19, DF::Combo20, DF::Combo21};

// A width that holds exactly n turns must give n, not n - 1 by the last bit of a division
// such as 6.7 / 0.335: a millionth of a turn is far below anything a winder can lay.
constexpr double kWholeTurnSlack = 1e-6;

std::string MetalOf(const DesignSheet& sheet, Opt copper, Opt clad, Opt aluminium) {
  for (Opt o : {copper, clad, aluminium})
    if (sheet.On(o)) return std::string(Def(o).caption);
  return std::string(Def(copper).caption);
}

// The answers of a pure function of one double and a small tag, the last few kept in each
// thread by the value's bits: the adviser lays out the build of every candidate that fits,
// and their windings take the few sizes the wire rules give, hundreds of thousands of times.
template <typename Answer>
class Remembered {
 public:
  template <typename Work>
  const Answer& Of(double value, int tag, Work work) {
    const auto bits = BitsOf(value);
    // The slot from every bit, multiplied through: a size twice or half another shares its
    // mantissa, and a single-precision value's last 29 bits are 0.
    Slot& s = slots_[((bits ^ static_cast<std::uint64_t>(tag)) * 0x9E3779B97F4A7C15u) >> 56];
    if (!s.filled || s.bits != bits || s.tag != tag) s = {bits, tag, true, work()};
    return s.answer;
  }

 private:
  struct Slot {
    std::uint64_t bits = 0;
    int tag = 0;
    bool filled = false;
    Answer answer{};
  };
  std::array<Slot, 256> slots_{};
};

// A single-precision value as the double its seven-digit text reads back as.
double AsShown(double single) {
  static thread_local Remembered<double> shown;
  return shown.Of(single, 0, [single] {
    return ParseDouble(FormatSingle(static_cast<float>(single))).value_or(single);
  });
}

// The windings of a run in winding order, with the figures the plan takes from it.
struct Row {
  const char* name;
  int row;  // of the sheet's winding table
  double bare, overall, strands, turns, Lw, G, R;
  double lengthTurns;  // the turns the run worked Lw, G and R out on
};
struct Rows {
  std::array<Row, kWindingCount + 1> row;
  int count = 0;
  double voltsPerTurn = 0;  // the primary voltage over the primary's turns
};

constexpr const char* kSecondaryNames[kWindingCount] = {"", "S1", "S2", "S3", "S4", "S5", "S6", "S7"};

Rows RowsOf(const WoundDesign& d) {
  Rows r;
  // A single-precision diameter (the primary's and the first secondary's) as its seven digits
  // read, so that the wire table takes the size the sheet shows.
  auto add = [&r, &d](const char* name, int row, double bare, double overall, double strands, double turns,
                      double Lw, double G, double R, double lengthTurns) {
    if (IsSingleRow(row) && !(d.tapped && row == 0)) bare = AsShown(bare);
    r.row[static_cast<std::size_t>(r.count++)] = {name, row, bare, overall, strands, turns, Lw, G, R, lengthTurns};
  };
  if (d.tapped) {
    // Section 2-3 is wound first and section 1-2 over it, as the run's turn lengths assume.
    for (const auto& [name, t] : {std::pair{"2-3", &d.tap23}, std::pair{"1-2", &d.tap12}})
      add(name, 0, t->D, t->Do, 1, t->N, t->Lw, t->G, t->R, t->N);
  } else {
    const Winding& p = d.w[0];
    add("P1", 0, p.D, p.Do, p.Np, p.N, p.Lw, p.G, p.R, p.NLw);
  }
  for (int k = kFirstSecondary; k <= d.secondaries; ++k) {
    const Winding& w = d.w[static_cast<std::size_t>(k)];
    add(kSecondaryNames[k], k, w.D, w.Do, w.Np, w.N, w.Lw, w.G, w.R, w.NLw);
  }
  const double primaryTurns = d.tapped ? d.tap12.N + d.tap23.N : d.w[0].N;
  r.voltsPerTurn = primaryTurns > 0 ? d.U1 / primaryTurns : 0;
  return r;
}

// The overall diameter the winding room lays a wire with: the wire table's, by the order's
// grade, for the sizes the table holds; the calculation's own beyond them.
struct LaidWire {
  double overall;
  const char* basis;
};
LaidWire LaidWireOf(const Row& r, windings::WireGrade grade) {
  struct InTable {
    bool found;
    LaidWire wire;
  };
  static thread_local Remembered<InTable> table;
  const InTable& t = table.Of(r.bare, static_cast<int>(grade), [&r, grade]() -> InTable {
    if (const std::optional<windings::GradedWire> w = windings::LookUpGraded(r.bare, grade))
      return {true, {w->overall, w->interpolated ? kInterpolated : kFromWireTable}};
    return {false, {}};
  });
  return t.found ? t.wire : LaidWire{r.overall, kFromCalculation};
}

// The wire of a coil of `turnsWound` turns, from `lengthM` of wire worked out on `lengthTurns`
// turns of the same winding (the length of all when `lengthTurns` is not known).
double CoilLength(double lengthM, double lengthTurns, int turnsWound) {
  if (!(lengthTurns > 0) || lengthTurns == turnsWound) return lengthM;
  return lengthM / lengthTurns * turnsWound;
}

// The interlayer tape of a winding of `bare` wire whose adjacent layers differ by up to
// `layerVolts`: after every layer, every n-th layer, or none (0).
int TapeEvery(double bare, double layerVolts, const InterlayerRule& rule) {
  if (bare >= rule.eachLayerFrom || layerVolts > rule.volts) return 1;
  if (bare >= rule.fromBare) return rule.every;
  return 0;
}

// The 工字 bobbin winds everything in one space, the secondaries over the primary. The 套装
// bobbin gives the primary and the secondaries each a space of the catalogue width and depth,
// and the 王字 bobbin its two slots, the primary in the big one unless the engineer answered
// that the secondaries take it.
struct Layout {
  int count = 1;
  const char* name[2] = {"", ""};
  double width[2] = {0, 0};
  double depth[2] = {0, 0};
  int primary = 0, secondary = 0;
  int SpaceOf(const Row& r) const { return r.row == 0 ? primary : secondary; }
};

Layout LayoutOf(const WoundDesign& d) {
  Layout l;
  switch (d.style) {
    case BobbinStyle::Gongzi:
      l = {1, {"绕线区", ""}, {d.WindWidth, 0}, {d.WindDepth, 0}, 0, 0};
      break;
    case BobbinStyle::Taozhuang:
      l = {2, {"初级", "次级"}, {d.WindWidth, d.WindWidth}, {d.WindDepth, d.WindDepth}, 0, 1};
      break;
    case BobbinStyle::Wangzi:
      l = {2, {"大槽", "小槽"}, {d.WindWidth, d.WindWidthSmall}, {d.WindDepth, d.WindDepthSmall},
           d.secondariesInBig ? 1 : 0, d.secondariesInBig ? 0 : 1};
      break;
  }
  return l;
}

// Most turns or strands the plan lays out one by one: far beyond any winding of a small
// mains transformer (tens of thousands of turns at most). A count beyond it, which only a
// sheet of absurd figures reaches, is not laid and leaves its space "无法排线".
constexpr double kMostLaidTurns = 1e6;

bool Layable(double count) { return count >= 0 && count <= kMostLaidTurns; }
int WholeCount(double count) { return Layable(count) ? static_cast<int>(count) : 0; }

// Whole turns of `pitch` (the overall diameter times the strands, which lie side by side)
// across a usable width; 0 when not one fits.
int TurnsPerLayer(double usable, double pitch) {
  const double across = pitch > 0 ? usable / pitch : 0;
  if (!(across > 0)) return 0;
  return static_cast<int>(std::floor(std::min(across, kMostLaidTurns) + kWholeTurnSlack));
}

int LayerCount(int turns, int perLayer) {
  return perLayer > 0 && turns > 0 ? (turns + perLayer - 1) / perLayer : 0;
}

// A winding that cannot be laid: not one turn between the margins, or no turns to lay (a
// tap voltage above the primary voltage leaves section 1-2 with fewer than none).
bool CannotLay(int turns, int perLayer) { return turns < 1 || perLayer == 0; }

// Radial build of `layers` layers: the layers grown by the bulge, and a tape after every
// `tapeEvery`-th layer but the last.
double WindingBuild(int layers, double overall, int tapeEvery, const ProcessSettings& s) {
  if (layers == 0) return 0;
  const int tapes = tapeEvery > 0 ? (layers - 1) / tapeEvery : 0;
  return layers * overall * s.bulge + tapes * s.interlayer.Build();
}

// What the layer plan of one winding comes to in its space.
struct Laid {
  LaidWire wire;
  int perLayer = 0;
  int layers = 0;
  double layerVolts = 0;
  int tapeEvery = 0;
  double build = 0;
};
Laid Lay(const Row& r, double usableWidth, double voltsPerTurn, windings::WireGrade grade,
         const ProcessSettings& s) {
  Laid l;
  l.wire = LaidWireOf(r, grade);
  if (Layable(r.strands) && Layable(r.turns)) l.perLayer = TurnsPerLayer(usableWidth, l.wire.overall * r.strands);
  l.layers = LayerCount(WholeCount(r.turns), l.perLayer);
  l.layerVolts = 2 * l.perLayer * voltsPerTurn;
  l.tapeEvery = TapeEvery(r.bare, l.layerVolts, s.interlayerRule);
  l.build = WindingBuild(l.layers, l.wire.overall, l.tapeEvery, s);
  return l;
}

// The tape under a winding that is not the first of its space: the inter-winding tape, or
// between the two sections of a tapped primary, which are one winding, the interlayer tape.
double TapeUnder(const Row& r, const ProcessSettings& s) {
  return std::string_view(r.name) == "1-2" ? s.interlayer.Build() : s.interwinding.Build();
}

// A space as the build check sees it.
struct SpaceBuild {
  double depth = 0;
  double build = 0;
  bool laid = true;
};

// The item of the spaces: the verdict, and with CheckTexts::All the value and limit shown.
CheckItem Judge(const SpaceBuild* spaces, int count, CheckTexts texts = CheckTexts::All) {
  CheckItem check{CheckId::build, "", "", Verdict::Pass};
  const bool shown = texts == CheckTexts::All;
  const SpaceBuild* fullest = nullptr;
  for (int i = 0; i < count; ++i) {
    const SpaceBuild& space = spaces[i];
    if (!space.laid) {
      if (shown) {
        check.value = "无法排线";
        check.limit = FormatDouble(space.depth);
      }
      check.verdict = Verdict::Fail;
      return check;
    }
    if (fullest == nullptr || space.build * fullest->depth > fullest->build * space.depth) fullest = &space;
  }
  if (fullest == nullptr) return check;
  // Judged as shown, to 0.01 mm: a build that reads as the depth fits.
  const double build = Rounded(fullest->build, 2);
  if (shown) {
    check.value = FormatDouble(build);
    check.limit = FormatDouble(fullest->depth);
  }
  check.verdict = build > fullest->depth ? Verdict::Fail : Verdict::Pass;
  return check;
}

class Planner {
 public:
  Planner(const DesignSheet& sheet, const WoundDesign& d, const ProcessSettings& s, const Calibration& calibration)
      : sheet_(sheet), d_(d), s_(s) {
    plan_.settings = s;
    plan_.frequency = d.F;
    if (calibration.on) plan_.calibration = calibration;
  }

  WindingPlan Make() {
    const Layout layout = LayoutOf(d_);
    for (int i = 0; i < layout.count; ++i) {
      WindingSpace space;
      space.name = layout.name[i];
      space.width = layout.width[i];
      space.depth = layout.depth[i];
      space.usableWidth = space.width - 2 * s_.margin;
      plan_.spaces.push_back(std::move(space));
    }
    const std::string primaryMetal = MetalOf(sheet_, Opt::opt14, Opt::opt15, Opt::opt16);
    const std::string secondaryMetal = MetalOf(sheet_, Opt::opt17, Opt::opt18, Opt::opt19);
    const Rows rows = RowsOf(d_);
    voltsPerTurn_ = rows.voltsPerTurn;
    for (int i = 0; i < rows.count; ++i) {
      const Row& r = rows.row[static_cast<std::size_t>(i)];
      PlannedWinding& w = Add(r, layout.SpaceOf(r), r.row == 0 ? primaryMetal : secondaryMetal);
      const std::string colour = sheet_[kLeadColours[r.row]];
      if (r.row > 0) {
        w.start = {w.name + "头", colour};
        w.finish = {w.name + "尾", colour};
      } else if (!d_.tapped) {
        w.start = {"1", colour};
        w.finish = {"2", colour};
      } else {
        // The primary starts at terminal 3, leaves its tap 2 after the turns of 2-3 and
        // finishes at terminal 1.
        const bool first = w.name == "2-3";
        w.start = {first ? "3" : "2", colour};
        w.finish = {first ? "2" : "1", colour};
        w.tapTurn = WholeCount(d_.tap23.N);
      }
    }
    for (std::size_t i = 0; i < plan_.spaces.size(); ++i)
      if (wound_[i] > 0) plan_.spaces[i].build += s_.outer.Build();
    Tests();
    return std::move(plan_);
  }

 private:
  PlannedWinding& Add(const Row& r, int spaceIndex, const std::string& metal) {
    WindingSpace& space = plan_.spaces[static_cast<std::size_t>(spaceIndex)];
    PlannedWinding w;
    w.name = r.name;
    w.row = r.row;
    w.space = spaceIndex;
    w.metal = metal;
    // The primary's and the first secondary's diameters and weights are single-precision
    // values, shown with their seven digits.
    const bool single = IsSingleRow(r.row) && !(d_.tapped && r.row == 0);
    w.bare = r.bare;
    const Laid laid = Lay(r, space.usableWidth, voltsPerTurn_, d_.grade, s_);
    w.overall = Shown(laid.wire.overall);
    w.overallBasis = laid.wire.basis;
    w.strands = WholeCount(r.strands);
    w.turns = WholeCount(r.turns);
    w.turnsPerLayer = laid.perLayer;
    w.layerVolts = laid.layerVolts;
    w.tapeEvery = laid.tapeEvery;
    if (!Layable(r.strands) || !Layable(r.turns)) space.laid = false;
    for (int left = w.turnsPerLayer > 0 ? w.turns : 0; left > 0; left -= w.turnsPerLayer)
      w.layers.push_back(left < w.turnsPerLayer ? left : w.turnsPerLayer);
    const int n = static_cast<int>(w.layers.size());
    if (n > 0) w.lastLayerFill = static_cast<double>(w.layers.back()) / w.turnsPerLayer;
    if (CannotLay(w.turns, w.turnsPerLayer)) space.laid = false;
    w.build = laid.build;
    if (wound_[static_cast<std::size_t>(spaceIndex)]++ > 0) space.build += TapeUnder(r, s_);
    space.build += w.build;
    w.buildAfter = space.build;
    // The run's length figure is one strand's wire in units of 10 m.
    w.lengthM = r.Lw * 10 * r.strands;
    w.coilLengthM = CoilLength(w.lengthM, r.lengthTurns, w.turns);
    w.weightG = single ? AsShown(r.G) : Shown(r.G);
    // The wire to draw is that of the turns wound, which for a secondary are often a tenth
    // more than its length figure stands for: more than the scrap allowance would cover.
    const double buy = 1 + 0.01 * s_.scrapPercent;
    const double wound = w.lengthM > 0 ? w.coilLengthM / w.lengthM : 1;
    w.buyLengthM = Rounded(w.coilLengthM * buy, 2);
    w.buyWeightG = Rounded(w.weightG * wound * buy, 2);
    w.resistance = Shown(r.R);
    plan_.windings.push_back(std::move(w));
    return plan_.windings.back();
  }

  void Tests() { plan_.tests = PlanTests(plan_.windings, d_, s_, plan_.calibration); }

  const DesignSheet& sheet_;
  const WoundDesign& d_;
  const ProcessSettings& s_;
  WindingPlan plan_;
  double voltsPerTurn_ = 0;
  int wound_[2] = {0, 0};  // windings placed in each space so far
};

bool Usable(double v) { return std::isfinite(v) && v >= 0; }

}  // namespace

bool TapedAfter(const PlannedWinding& w, int layer) {
  const int last = static_cast<int>(w.layers.size()) - 1;
  return w.tapeEvery > 0 && layer < last && (layer + 1) % w.tapeEvery == 0;
}

double Shown(double v) { return ParseDouble(FormatDouble(v)).value_or(v); }

double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return Int(value * scale + 0.5) / scale;
}

std::optional<std::string> SettingsProblem(const ProcessSettings& s) {
  for (const Insulation* i : {&s.interlayer, &s.interwinding, &s.outer}) {
    if (!Usable(i->thickness)) return "绝缘厚度必须是不小于 0 的数";
    if (i->wraps < 0) return "绝缘层数必须是不小于 0 的整数";
  }
  const InterlayerRule& rule = s.interlayerRule;
  if (rule.every < 1) return "层间绝缘间隔层数必须是不小于 1 的整数";
  if (!Usable(rule.fromBare) || !Usable(rule.eachLayerFrom) || !Usable(rule.volts))
    return "层间绝缘的线径和电压界限必须是不小于 0 的数";
  if (!(s.bulge >= 1 && s.bulge < 2)) return "鼓胀系数必须在 1 与 2 之间";
  if (!Usable(s.margin)) return "挡墙余量必须是不小于 0 的数";
  if (!Usable(s.scrapPercent)) return "损耗余量必须是不小于 0 的数";
  if (!Usable(s.resistanceTolerance) || !Usable(s.voltageTolerance) || !Usable(s.noLoadCurrentTolerance))
    return "公差必须是不小于 0 的数";
  if (s.resistanceTolerance >= 100 || s.voltageTolerance >= 100) return "公差必须小于 100%";
  for (const DielectricPreset& p : s.dielectric)
    if (!Usable(p.hipotVolts) || !Usable(p.insulationMegohms)) return "耐压和绝缘电阻必须是不小于 0 的数";
  if (!(s.roomTemperature >= 0 && s.roomTemperature <= 40)) return "测量室温必须在 0 到 40 °C 之间";
  return std::nullopt;
}

WindingPlan PlanWindings(const DesignSheet& sheet, const WoundDesign& wound,
                         const ProcessSettings& settings, const Calibration& calibration) {
  return Planner(sheet, wound, settings, calibration).Make();
}

std::optional<std::string> WhyNoPlan(const RunResult& run) {
  switch (run.outcome) {
    case Outcome::Fits: {
      if (!run.wound) return "设计没有留下绕组数据";
      const Rows rows = RowsOf(*run.wound);
      for (int i = 0; i < rows.count; ++i) {
        const Row& r = rows.row[static_cast<std::size_t>(i)];
        if (r.turns < 1)
          return std::string("绕组 ") + r.name + " 的匝数为 " + FormatDouble(r.turns) + "，不能绕制";
      }
      return std::nullopt;
    }
    case Outcome::DoesNotFit: return "设计绕不下";
    case Outcome::TemperatureStop: return "温升超过150度计算停止";
    case Outcome::Refused: return "计算未进行：" + run.message;
  }
  return "计算未进行";
}

CheckItem CheckBuild(const WindingPlan& plan) {
  SpaceBuild spaces[2];
  const int count = static_cast<int>(std::min<std::size_t>(plan.spaces.size(), 2));
  for (int i = 0; i < count; ++i) {
    const WindingSpace& sp = plan.spaces[static_cast<std::size_t>(i)];
    spaces[i] = {sp.depth, sp.build, sp.laid};
  }
  return Judge(spaces, count);
}

std::optional<std::string> BuildWarning(const WindingPlan& plan) {
  std::string over;
  auto add = [&over](const std::string& what) { over += (over.empty() ? "" : "；") + what; };
  for (std::size_t i = 0; i < plan.spaces.size(); ++i) {
    const WindingSpace& sp = plan.spaces[i];
    if (!sp.laid) {
      for (const PlannedWinding& w : plan.windings)
        if (w.space == static_cast<int>(i) && CannotLay(w.turns, w.turnsPerLayer))
          add(w.name + " 在" + sp.name + "可绕宽度 " + FormatDouble(Rounded(sp.usableWidth, 3)) +
              " mm 内排不下一匝");
      continue;
    }
    const double build = Rounded(sp.build, 2);
    if (!(build > sp.depth)) continue;
    std::string what = sp.name + "叠厚 " + FormatDouble(build) + " mm，超出绕线深度 " + FormatDouble(sp.depth) +
                       " mm 达 " + FormatDouble(Rounded(build - sp.depth, 2)) + " mm";
    // The winding that takes the most of the depth, as the place to look first.
    const PlannedWinding* thickest = nullptr;
    for (const PlannedWinding& w : plan.windings)
      if (w.space == static_cast<int>(i) && (thickest == nullptr || w.build > thickest->build)) thickest = &w;
    if (thickest != nullptr)
      what += "（" + thickest->name + " " + std::to_string(thickest->layers.size()) + " 层，外径 " +
              FormatDouble(Rounded(thickest->overall, 3)) + " mm，厚 " + FormatDouble(Rounded(thickest->build, 2)) +
              " mm）";
    add(what);
  }
  if (over.empty()) return std::nullopt;
  return "按此工艺绕不下：" + over;
}

// The same figures as the plan's, without laying out its texts and layer lists: ei-calc judges
// the build of every design it runs.
CheckItem BuildItem(const WoundDesign& wound, const ProcessSettings& settings, CheckTexts texts) {
  const Layout layout = LayoutOf(wound);
  const Rows rows = RowsOf(wound);
  SpaceBuild spaces[2];
  int placed[2] = {0, 0};
  for (int i = 0; i < layout.count; ++i) spaces[i].depth = layout.depth[i];
  for (int i = 0; i < rows.count; ++i) {
    const Row& r = rows.row[static_cast<std::size_t>(i)];
    const int sp = layout.SpaceOf(r);
    SpaceBuild& space = spaces[sp];
    const Laid laid = Lay(r, layout.width[sp] - 2 * settings.margin, rows.voltsPerTurn, wound.grade, settings);
    if (CannotLay(WholeCount(r.turns), laid.perLayer) || !Layable(r.strands) || !Layable(r.turns)) space.laid = false;
    if (placed[sp]++ > 0) space.build += TapeUnder(r, settings);
    space.build += laid.build;
  }
  for (int i = 0; i < layout.count; ++i)
    if (placed[i] > 0) spaces[i].build += settings.outer.Build();
  return Judge(spaces, layout.count, texts);
}

}  // namespace ei::process
