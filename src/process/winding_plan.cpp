#include "process/winding_plan.h"

#include <cmath>

#include "model/text_form.h"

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

// The band of a test value, rounded to the decimals the sheet shows the value with.
TestValue Band(std::string winding, std::string condition, double nominal, double tolerance,
               int decimals, std::string unit) {
  TestValue t;
  t.winding = std::move(winding);
  t.condition = std::move(condition);
  t.nominal = nominal;
  t.low = Rounded(nominal * (1 - 0.01 * tolerance), decimals);
  t.high = Rounded(nominal * (1 + 0.01 * tolerance), decimals);
  t.unit = std::move(unit);
  return t;
}

// A single-precision value as the double its seven-digit text reads back as.
double AsShown(double single) {
  return ParseDouble(FormatSingle(static_cast<float>(single))).value_or(single);
}

class Planner {
 public:
  Planner(const DesignSheet& sheet, const WoundDesign& d, const ProcessSettings& s)
      : sheet_(sheet), d_(d), s_(s) {
    plan_.settings = s;
    plan_.frequency = d.F;
  }

  WindingPlan Make() {
    Spaces();
    const std::string primaryMetal = MetalOf(sheet_, Opt::opt14, Opt::opt15, Opt::opt16);
    const std::string secondaryMetal = MetalOf(sheet_, Opt::opt17, Opt::opt18, Opt::opt19);
    const std::string colour = sheet_[kLeadColours[0]];
    if (d_.tapped) {
      // Section 2-3 is wound first and section 1-2 over it, as the run's turn lengths
      // assume: the primary starts at terminal 3, leaves its tap 2 after the turns of 2-3
      // and finishes at terminal 1.
      PlannedWinding& w23 = Add("2-3", 0, primarySpace_, primaryMetal, d_.tap23.D, d_.tap23.Do, 1,
                                d_.tap23.N, d_.tap23.Lw, d_.tap23.G, d_.tap23.R);
      w23.start = {"3", colour};
      w23.finish = {"2", colour};
      w23.tapTurn = static_cast<int>(d_.tap23.N);
      PlannedWinding& w12 = Add("1-2", 0, primarySpace_, primaryMetal, d_.tap12.D, d_.tap12.Do, 1,
                                d_.tap12.N, d_.tap12.Lw, d_.tap12.G, d_.tap12.R);
      w12.start = {"2", colour};
      w12.finish = {"1", colour};
      w12.tapTurn = static_cast<int>(d_.tap23.N);
    } else {
      const Winding& p = d_.w[0];
      PlannedWinding& w = Add("P1", 0, primarySpace_, primaryMetal, p.D, p.Do, p.Np, p.N, p.Lw, p.G, p.R);
      w.start = {"1", colour};
      w.finish = {"2", colour};
    }
    for (int k = kFirstSecondary; k <= d_.secondaries; ++k) {
      const Winding& s = d_.w[static_cast<std::size_t>(k)];
      const std::string name = "S" + std::to_string(k);
      PlannedWinding& w =
          Add(name, k, secondarySpace_, secondaryMetal, s.D, s.Do, s.Np, s.N, s.Lw, s.G, s.R);
      const std::string c = sheet_[kLeadColours[k]];
      w.start = {name + "头", c};
      w.finish = {name + "尾", c};
    }
    for (std::size_t i = 0; i < plan_.spaces.size(); ++i)
      if (wound_[i] > 0) plan_.spaces[i].build += s_.outer.Build();
    Tests();
    return std::move(plan_);
  }

 private:
  void Space(std::string name, double width, double depth) {
    WindingSpace space;
    space.name = std::move(name);
    space.width = width;
    space.depth = depth;
    space.usableWidth = width - 2 * s_.margin;
    plan_.spaces.push_back(std::move(space));
  }

  // The 工字 bobbin winds everything in one space, the secondaries over the primary. The
  // 套装 bobbin gives the primary and the secondaries each a space of the catalogue width
  // and depth, and the 王字 bobbin its two slots, the primary in the big one unless the
  // engineer answered that the secondaries take it.
  void Spaces() {
    switch (d_.style) {
      case BobbinStyle::Gongzi:
        Space("绕线区", d_.WindWidth, d_.WindDepth);
        primarySpace_ = secondarySpace_ = 0;
        break;
      case BobbinStyle::Taozhuang:
        Space("初级", d_.WindWidth, d_.WindDepth);
        Space("次级", d_.WindWidth, d_.WindDepth);
        primarySpace_ = 0;
        secondarySpace_ = 1;
        break;
      case BobbinStyle::Wangzi:
        Space("大槽", d_.WindWidth, d_.WindDepth);
        Space("小槽", d_.WindWidthSmall, d_.WindDepthSmall);
        primarySpace_ = d_.secondariesInBig ? 1 : 0;
        secondarySpace_ = d_.secondariesInBig ? 0 : 1;
        break;
    }
  }

  PlannedWinding& Add(std::string name, int row, int spaceIndex, const std::string& metal, double bare,
                      double overall, double strands, double turns, double Lw, double G, double R) {
    WindingSpace& space = plan_.spaces[static_cast<std::size_t>(spaceIndex)];
    PlannedWinding w;
    w.name = std::move(name);
    w.row = row;
    w.space = spaceIndex;
    w.metal = metal;
    const bool tapSection = d_.tapped && row == 0;
    // The primary's and the first secondary's diameters and weights are single-precision
    // values, shown with their seven digits.
    const bool single = IsSingleRow(row) && !tapSection;
    w.bare = single ? AsShown(bare) : bare;
    w.overall = overall;
    w.strands = static_cast<int>(strands);
    w.turns = static_cast<int>(turns);
    // The strands of one turn lie side by side.
    const double pitch = overall * strands;
    const double across = pitch > 0 ? space.usableWidth / pitch : 0;
    w.turnsPerLayer = across > 0 ? static_cast<int>(std::floor(across + kWholeTurnSlack)) : 0;
    if (w.turnsPerLayer > 0) {
      for (int left = w.turns; left > 0; left -= w.turnsPerLayer)
        w.layers.push_back(left < w.turnsPerLayer ? left : w.turnsPerLayer);
      const int n = static_cast<int>(w.layers.size());
      w.lastLayerFill = n > 0 ? static_cast<double>(w.layers.back()) / w.turnsPerLayer : 0;
      // A tape after every `interlayerEvery` layers, none over the last one.
      w.build = n * overall + ((n - 1) / s_.interlayerEvery) * s_.interlayer.Build();
    } else if (w.turns > 0) {
      space.laid = false;
    }
    // Between two windings of a space the inter-winding tape; between the two sections of a
    // tapped primary, which are one winding, the interlayer tape.
    const bool first = wound_[static_cast<std::size_t>(spaceIndex)]++ == 0;
    const bool secondSection = !first && w.name == "1-2";
    if (!first) space.build += secondSection ? s_.interlayer.Build() : s_.interwinding.Build();
    space.build += w.build;
    w.buildAfter = space.build;
    // The run's length figure is one strand's wire in units of 10 m.
    w.lengthM = Lw * 10 * strands;
    w.weightG = single ? AsShown(G) : G;
    const double buy = 1 + 0.01 * s_.scrapPercent;
    w.buyLengthM = Rounded(w.lengthM * buy, 2);
    w.buyWeightG = Rounded(w.weightG * buy, 2);
    w.resistance = R;
    plan_.windings.push_back(std::move(w));
    return plan_.windings.back();
  }

  void Tests() {
    TestPlan& t = plan_.tests;
    const double tol = s_.resistanceTolerance;
    const std::string at20 = "20 °C 直流电阻";
    for (const PlannedWinding& w : plan_.windings)
      t.resistance.push_back(Band(w.name, at20, w.resistance, tol, 3, "Ω"));
    if (d_.tapped) t.resistance.push_back(Band("1-3", at20, d_.w[0].R, tol, 3, "Ω"));
    const std::string supply = "初级加 " + FormatDouble(d_.U1) + " V " + FormatDouble(d_.F) + " Hz";
    for (int k = kFirstSecondary; k <= d_.secondaries; ++k) {
      const Winding& s = d_.w[static_cast<std::size_t>(k)];
      const std::string name = "S" + std::to_string(k);
      t.noLoadVoltage.push_back(Band(name, supply + "，次级开路", s.U0, s_.voltageTolerance, 2, "V"));
      t.loadVoltage.push_back(Band(name, supply + "，负载 " + FormatDouble(s.I) + " A", s.Uload,
                                   s_.voltageTolerance, 2, "V"));
    }
    t.noLoadCurrent = Band("P1", supply + "，次级全部开路", d_.I0, s_.noLoadCurrentTolerance, 1, "mA");
    t.noLoadCurrent.low = 0;  // a maximum only: less magnetising current is never a fault
    t.hipotVolts = s_.hipotVolts;
    t.hipotSeconds = s_.hipotSeconds;
  }

  const DesignSheet& sheet_;
  const WoundDesign& d_;
  const ProcessSettings& s_;
  WindingPlan plan_;
  int primarySpace_ = 0;
  int secondarySpace_ = 0;
  int wound_[2] = {0, 0};  // windings placed in each space so far
};

bool Usable(double v) { return std::isfinite(v) && v >= 0; }

}  // namespace

double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return Int(value * scale + 0.5) / scale;
}

std::optional<std::string> SettingsProblem(const ProcessSettings& s) {
  for (const Insulation* i : {&s.interlayer, &s.interwinding, &s.outer}) {
    if (!Usable(i->thickness)) return "绝缘厚度必须是不小于 0 的数";
    if (i->wraps < 0) return "绝缘层数必须是不小于 0 的整数";
  }
  if (s.interlayerEvery < 1) return "层间绝缘间隔层数必须是不小于 1 的整数";
  if (!Usable(s.margin)) return "挡墙余量必须是不小于 0 的数";
  if (!Usable(s.scrapPercent)) return "损耗余量必须是不小于 0 的数";
  if (!Usable(s.resistanceTolerance) || !Usable(s.voltageTolerance) || !Usable(s.noLoadCurrentTolerance))
    return "公差必须是不小于 0 的数";
  if (s.resistanceTolerance >= 100 || s.voltageTolerance >= 100) return "公差必须小于 100%";
  if (!Usable(s.hipotVolts) || !Usable(s.hipotSeconds)) return "耐压和时间必须是不小于 0 的数";
  return std::nullopt;
}

WindingPlan PlanWindings(const DesignSheet& sheet, const WoundDesign& wound,
                         const ProcessSettings& settings) {
  return Planner(sheet, wound, settings).Make();
}

std::optional<std::string> WhyNoPlan(const RunResult& run) {
  switch (run.outcome) {
    case Outcome::Fits:
      if (run.wound) return std::nullopt;
      return "设计没有留下绕组数据";
    case Outcome::DoesNotFit: return "设计绕不下";
    case Outcome::TemperatureStop: return "温升超过150度计算停止";
    case Outcome::Refused: return "计算未进行：" + run.message;
  }
  return "计算未进行";
}

CheckItem CheckBuild(const WindingPlan& plan) {
  CheckItem check{"build", "", "", Verdict::Pass};
  const WindingSpace* fullest = nullptr;
  for (const WindingSpace& space : plan.spaces) {
    if (!space.laid) {
      check.value = "无法排线";
      check.limit = FormatDouble(space.depth);
      check.verdict = Verdict::Fail;
      return check;
    }
    if (fullest == nullptr || space.build * fullest->depth > fullest->build * space.depth) fullest = &space;
  }
  if (fullest == nullptr) return check;
  // Judged as shown, to 0.01 mm: a build that reads as the depth fits.
  const double build = Rounded(fullest->build, 2);
  check.value = FormatDouble(build);
  check.limit = FormatDouble(fullest->depth);
  check.verdict = build > fullest->depth ? Verdict::Fail : Verdict::Pass;
  return check;
}

CheckItem BuildItem(const WoundDesign& wound, const ProcessSettings& settings) {
  static const DesignSheet kAnySheet;
  return CheckBuild(PlanWindings(kAnySheet, wound, settings));
}

}  // namespace ei::process
