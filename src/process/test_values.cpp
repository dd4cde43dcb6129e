#include "process/test_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/no_load.h"
#include "model/text_form.h"
#include "windings/graded_wire.h"

namespace ei::process {
namespace {

// Resistivities at 20 °C and the temperature coefficients of IEC 60851-5 (test 1, for taking
// a resistance measured between 15 and 25 °C to 20 °C), from conductor_constants.csv:
// copper 0.017241 Ω·mm²/m (IEC 60028, the row "copper (annealed, IEC 60028 / IACS 100%)"),
// α 0.00396/K (the row "copper, temperature coefficient for correcting measured R");
// aluminium 0.028264 Ω·mm²/m (the row "aluminium (conductor grade, as used vs copper)"),
// α 0.00407/K (the row "aluminium, temperature coefficient for correcting measured R").
constexpr double kCopperResistivity = 0.017241;
constexpr double kCopperAlpha = 0.00396;
constexpr double kAluminiumResistivity = 0.028264;
constexpr double kAluminiumAlpha = 0.00407;
// Copper-clad aluminium of 15 % copper by volume (the rows "CCA 15 % Cu by volume", UniElect),
// the kind whose resistance the calculation's own constant for 铜包铝 stands for: 0.02676
// Ω·mm²/m. The data give it no temperature coefficient; the skin and the core carry the
// current side by side, so the coefficient is theirs weighted by the share each conducts
// (the copper's: 15 % of the section at copper's conductivity over the whole wire's).
constexpr double kCladResistivity = 0.02676;
constexpr double kCladCopperVolume = 0.15;
constexpr double kCladCopperShare = kCladCopperVolume * kCladResistivity / kCopperResistivity;
constexpr double kCladAlpha = kCladCopperShare * kCopperAlpha + (1 - kCladCopperShare) * kAluminiumAlpha;

constexpr Conductor kConductors[] = {
    {"铜", kCopperResistivity, kCopperAlpha},
    {"铜包铝", kCladResistivity, kCladAlpha},
    {"铝", kAluminiumResistivity, kAluminiumAlpha},
};

// Dielectric test durations, from dielectric_tests.csv: IEC 61558's production (routine)
// test of 1 s (the row "IEC 61558 (per Voltech)"), and the 60 s that many transformer
// specifications ask of a type test (the row "transformer specifications generally").
constexpr struct {
  TestDuration duration;
  const char* name;
  double seconds;
} kDurations[] = {{TestDuration::Routine, "出厂试验", 1}, {TestDuration::Type, "型式试验", 60}};

constexpr struct {
  InsulationKind kind;
  const char* name;
} kInsulations[] = {{InsulationKind::Basic, "基本绝缘"}, {InsulationKind::Reinforced, "双重或加强绝缘"}};

// Four significant digits, as a meter's reading is compared: 301.3 Ω, 1.234 Ω, 0.01234 Ω.
double Significant(double v) {
  if (!(v > 0) || !std::isfinite(v)) return v;
  const int decimals = std::max(0, 3 - static_cast<int>(std::floor(std::log10(v))));
  return Rounded(v, decimals);
}

TestValue Band(std::string winding, std::string condition, double nominal, double tolerance,
               int decimals, std::string unit) {
  TestValue t;
  t.winding = std::move(winding);
  t.condition = std::move(condition);
  t.nominal = Shown(nominal);
  t.low = Rounded(nominal * (1 - 0.01 * tolerance), decimals);
  t.high = Rounded(nominal * (1 + 0.01 * tolerance), decimals);
  t.unit = std::move(unit);
  return t;
}

// A winding's resistance at 20 °C with the spread its wire allows: the wire table's least and
// most resistance per metre of the size, or the engineer's tolerance where the table gives
// the size none.
struct Spread {
  double r20 = 0, low = 0, high = 0;
  double resistivity = 0;
  double alpha = 0;
  std::string remark;
};

Spread SpreadOf(const PlannedWinding& w, const ProcessSettings& s, double factor) {
  const Conductor& c = ConductorOf(w.metal);
  Spread r;
  r.r20 = ResistanceAt20(w.coilLengthM, w.bare, w.strands, c) * factor;
  r.resistivity = c.resistivity;
  r.alpha = c.alpha;
  const std::optional<windings::GradedWire> wire = windings::LookUpGraded(w.bare, windings::WireGrade::One);
  if (wire && wire->hasSpread) {
    r.low = r.r20 * wire->lowFactor;
    r.high = r.r20 * wire->highFactor;
    r.remark = wire->interpolated ? "公差按线规表相邻两档插值" : "公差按线规表";
  } else {
    r.low = r.r20 * (1 - 0.01 * s.resistanceTolerance);
    r.high = r.r20 * (1 + 0.01 * s.resistanceTolerance);
    r.remark = "线规表无此线径公差，按设定 ±" + FormatDouble(s.resistanceTolerance) + "%";
  }
  return r;
}

ResistanceTest Measured(const std::string& winding, const Spread& r, double celsius) {
  const double k = 1 + r.alpha * (celsius - 20);
  ResistanceTest t;
  t.value.winding = winding;
  t.value.condition = FormatDouble(celsius) + " °C 直流电阻";
  t.value.nominal = Significant(r.r20 * k);
  t.value.low = Significant(r.low * k);
  t.value.high = Significant(r.high * k);
  t.value.unit = "Ω";
  t.value.remark = r.remark;
  t.at20 = Significant(r.r20);
  t.resistivity = r.resistivity;
  return t;
}

}  // namespace

const Conductor& ConductorOf(std::string_view metal) {
  for (const Conductor& c : kConductors)
    if (c.metal == metal) return c;
  return kConductors[0];
}

double ResistanceAt20(double lengthM, double bare, int strands, const Conductor& c) {
  if (strands < 1) return 0;
  const double area = std::numbers::pi / 4 * bare * bare;
  return c.resistivity * (lengthM / strands) / (strands * area);
}

const char* InsulationName(InsulationKind k) {
  for (const auto& i : kInsulations)
    if (i.kind == k) return i.name;
  return "";
}
const char* DurationName(TestDuration d) {
  for (const auto& t : kDurations)
    if (t.duration == d) return t.name;
  return "";
}
double DurationSeconds(TestDuration d) {
  for (const auto& t : kDurations)
    if (t.duration == d) return t.seconds;
  return 0;
}

TestPlan PlanTests(const std::vector<PlannedWinding>& windings, const WoundDesign& d, const ProcessSettings& s,
                   const Calibration& calibration) {
  const double resistanceFactor = calibration.on ? calibration.resistance : 1;
  TestPlan t;
  t.temperature = s.roomTemperature;
  Spread whole;  // 1-3: the two sections of a tapped primary in series
  for (const PlannedWinding& w : windings) {
    const Spread r = SpreadOf(w, s, resistanceFactor);
    t.resistance.push_back(Measured(w.name, r, s.roomTemperature));
    if (w.row == 0) {
      whole.r20 += r.r20;
      whole.low += r.low;
      whole.high += r.high;
      whole.resistivity = r.resistivity;
      whole.alpha = r.alpha;
    }
  }
  if (d.tapped) {
    whole.remark = "两段之和";
    t.resistance.push_back(Measured("1-3", whole, s.roomTemperature));
  }
  const std::string supply = "初级加 " + FormatDouble(d.U1) + " V " + FormatDouble(d.F) + " Hz";
  for (int k = kFirstSecondary; k <= d.secondaries; ++k) {
    const Winding& sec = d.w[static_cast<std::size_t>(k)];
    const std::string name = "S" + std::to_string(k);
    t.noLoadVoltage.push_back(Band(name, supply + "，次级开路", sec.U0, s.voltageTolerance, 2, "V"));
    t.loadVoltage.push_back(Band(name, supply + "，负载 " + FormatDouble(sec.I) + " A", sec.Uload,
                                 s.voltageTolerance, 2, "V"));
  }
  // The no-load current with both its components: the magnetising current of the steel's
  // curve (continued through the origin below its first step) and the iron loss drawn as an
  // in-phase current. A maximum only: less is never a fault.
  AsDesigned design = d.design;
  if (calibration.on) {
    design.ironLossFactor = calibration.ironLoss;
    design.magnetisingFactor = calibration.magnetising;
  }
  const NoLoadCurrent i0 = NoLoad(design, d.U1, d.F);
  t.noLoadCurrent = Band("P1", supply + "，次级全部开路", NoLoadShown(i0), s.noLoadCurrentTolerance, 1, "mA");
  t.noLoadCurrent.low = 0;
  t.noLoadCurrent.remark = CurveRemark(i0.where);
  t.magnetising = Rounded(i0.magnetising, 1);
  t.ironLoss = Rounded(i0.ironLoss, 1);
  const DielectricPreset& preset = s.dielectric[static_cast<int>(s.insulation)];
  t.dielectric = {s.insulation,         s.duration,           preset.hipotVolts, DurationSeconds(s.duration),
                  kInsulationTestVolts, preset.insulationMegohms};
  return t;
}

}  // namespace ei::process
