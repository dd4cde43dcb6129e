#include "loads/rectifier.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace ei::loads {

std::string_view RectifierName(Rectifier r) {
  switch (r) {
    case Rectifier::Bridge: return "bridge";
    case Rectifier::CentreTap: return "centre-tap";
    case Rectifier::HalfWave: return "half-wave";
  }
  return "bridge";
}

std::string_view FilterName(Filter f) {
  switch (f) {
    case Filter::Capacitor: return "capacitor";
    case Filter::Choke: return "choke";
    case Filter::None: return "none";
  }
  return "none";
}

std::optional<Rectifier> RectifierNamed(std::string_view name) {
  for (Rectifier r : {Rectifier::Bridge, Rectifier::CentreTap, Rectifier::HalfWave})
    if (RectifierName(r) == name) return r;
  return std::nullopt;
}

std::optional<Filter> FilterNamed(std::string_view name) {
  for (Filter f : {Filter::Capacitor, Filter::Choke, Filter::None})
    if (FilterName(f) == name) return f;
  return std::nullopt;
}

std::string_view RectifierText(Rectifier r) {
  switch (r) {
    case Rectifier::Bridge: return "桥式";
    case Rectifier::CentreTap: return "中心抽头全波";
    case Rectifier::HalfWave: return "半波";
  }
  return "桥式";
}

std::string_view FilterText(Filter f) {
  switch (f) {
    case Filter::Capacitor: return "电容滤波";
    case Filter::Choke: return "电感滤波";
    case Filter::None: return "无滤波";
  }
  return "无滤波";
}

bool AnyLoad(const Loads& loads) {
  for (const std::optional<Load>& l : loads)
    if (l) return true;
  return false;
}

int DiodesInPath(Rectifier r) { return r == Rectifier::Bridge ? 2 : 1; }

namespace {

// Bounds that keep a load a circuit of a small mains transformer and its simulation finite.
constexpr double kMostVdc = 10000;     // V
constexpr double kMostIdc = 1000;      // A
constexpr double kMostC_uF = 1e7;      // 10 F
constexpr double kMostL_mH = 1e6;      // 1000 H
constexpr double kMostDiodeV = 10;     // V

bool In(double v, double lowest, double most) { return std::isfinite(v) && v >= lowest && v <= most; }

}  // namespace

std::optional<std::string> LoadProblem(const Load& l, std::string_view row) {
  const std::string of = std::string(row) + " 的负载：";
  if (!(std::isfinite(l.Vdc) && l.Vdc > 0 && l.Vdc <= kMostVdc)) return of + "直流电压必须大于 0 且不超过 10000 V";
  if (!(std::isfinite(l.Idc) && l.Idc > 0 && l.Idc <= kMostIdc)) return of + "直流电流必须大于 0 且不超过 1000 A";
  if (!In(l.C_uF, 0, kMostC_uF)) return of + "电容必须在 0 到 1e7 µF 之间";
  if (!In(l.L_mH, 0, kMostL_mH)) return of + "电感必须在 0 到 1e6 mH 之间";
  if (!In(l.diodeV, 0, kMostDiodeV)) return of + "二极管压降必须在 0 到 10 V 之间";
  if (l.rippleMaxV && !(std::isfinite(*l.rippleMaxV) && *l.rippleMaxV > 0)) return of + "允许纹波必须大于 0";
  if (l.filter == Filter::Capacitor && !(l.C_uF > 0)) return of + "电容滤波的电容必须大于 0";
  if (l.filter == Filter::Choke && !(l.L_mH > 0)) return of + "电感滤波的电感必须大于 0";
  return std::nullopt;
}

namespace {

// The simulated period is the output's: half a mains cycle behind a full-wave rectifier.
// It is cut into `steps` equal steps, at least kLeastSteps and enough that the fastest time
// constant of the circuit spans kStepsPerTau steps; a circuit that would need more than
// kMostSteps (a capacitor or choke far too small for a filter) is not simulated.
constexpr int kLeastSteps = 4096;
constexpr int kMostSteps = 1 << 18;
constexpr double kStepsPerTau = 8;
// The periodic state is found when one period changes it by less than this share of the
// peak voltage (or of the peak current's scale).
constexpr double kPeriodicTolerance = 1e-10;
constexpr int kMostNewtonSteps = 60;

struct Circuit {
  Filter filter;
  bool fullWave;
  double Rs, RL, C, L;  // ohm, ohm, F, H
  double drop;          // diodes in the path times the drop of one, V
  double peak;          // peak EMF, V
  double period;        // simulated period, s
  int steps;
  std::vector<double> sine;  // |sin| or sin at every half step of the period

  // The rectifier's open-circuit output at half step j: the EMF rectified, less the diodes.
  double U(int j) const { return peak * sine[static_cast<std::size_t>(j)] - drop; }
};

using State = std::array<double, 2>;  // capacitor: {v}; choke: {i, v}; choke alone: {i}

int Dimension(const Circuit& k) {
  if (k.filter == Filter::Capacitor) return 1;
  if (k.filter == Filter::Choke) return k.C > 0 ? 2 : 1;
  return 0;
}

// The derivative of the state at half step j.
State Derivative(const Circuit& k, const State& x, int j) {
  const double u = k.U(j);
  if (k.filter == Filter::Capacitor) {
    const double charge = u > x[0] ? (u - x[0]) / k.Rs : 0;
    return {(charge - x[0] / k.RL) / k.C, 0};
  }
  const double i = x[0];
  if (k.C > 0) {
    const double v = x[1];
    const double di = (i > 0 || u > v) ? (u - k.Rs * i - v) / k.L : 0;
    return {di, (i - v / k.RL) / k.C};
  }
  const double di = (i > 0 || u > 0) ? (u - (k.Rs + k.RL) * i) / k.L : 0;
  return {di, 0};
}

// The load voltage and the rectifier's current at half step j with state x.
void Outputs(const Circuit& k, const State& x, int j, double& v, double& i) {
  const double u = k.U(j);
  switch (k.filter) {
    case Filter::Capacitor:
      v = x[0];
      i = u > v ? (u - v) / k.Rs : 0;
      return;
    case Filter::Choke:
      i = std::max(0.0, x[0]);
      v = k.C > 0 ? x[1] : k.RL * i;
      return;
    case Filter::None:
      i = u > 0 ? u / (k.Rs + k.RL) : 0;
      v = k.RL * i;
      return;
  }
}

// What one period yields, sampled at the start of every step.
struct Sums {
  double v = 0, vMax = -1e300, vMin = 1e300, i = 0, ii = 0, iMax = 0;
  int conducting = 0;
};

// One period from state x by the classical Runge-Kutta rule; x becomes the state at its end.
void Period(const Circuit& k, State& x, Sums* sums) {
  const double h = k.period / k.steps;
  for (int n = 0; n < k.steps; ++n) {
    const int j = 2 * n;
    if (sums != nullptr) {
      double v = 0, i = 0;
      Outputs(k, x, j, v, i);
      sums->v += v;
      sums->vMax = std::max(sums->vMax, v);
      sums->vMin = std::min(sums->vMin, v);
      sums->i += i;
      sums->ii += i * i;
      sums->iMax = std::max(sums->iMax, i);
      if (i > 0) ++sums->conducting;
    }
    if (k.filter == Filter::None) continue;
    auto at = [&](const State& base, const State& d, double f) {
      return State{base[0] + f * d[0], base[1] + f * d[1]};
    };
    const State d1 = Derivative(k, x, j);
    const State d2 = Derivative(k, at(x, d1, h / 2), j + 1);
    const State d3 = Derivative(k, at(x, d2, h / 2), j + 1);
    const State d4 = Derivative(k, at(x, d3, h), j + 2);
    for (int m = 0; m < 2; ++m) x[m] += h / 6 * (d1[m] + 2 * d2[m] + 2 * d3[m] + d4[m]);
    // A diode does not conduct backwards: the choke's current stops at zero.
    if (k.filter == Filter::Choke) x[0] = std::max(0.0, x[0]);
  }
}

State PeriodMap(const Circuit& k, State x) {
  Period(k, x, nullptr);
  return x;
}

// The state that one period leaves as it is: Newton's method on the period map with a
// difference Jacobian, a plain period where a Newton step does not bring the state closer.
State PeriodicState(const Circuit& k, State x, const State& scale) {
  const int dim = Dimension(k);
  auto gap = [&](const State& s, State& g) {
    const State e = PeriodMap(k, s);
    double worst = 0;
    for (int m = 0; m < dim; ++m) {
      g[m] = e[m] - s[m];
      worst = std::max(worst, std::fabs(g[m]) / scale[m]);
    }
    return worst;
  };
  State g{};
  double worst = gap(x, g);
  for (int round = 0; round < kMostNewtonSteps && worst > kPeriodicTolerance; ++round) {
    // Jacobian of the gap, column by column.
    double J[2][2] = {{0, 0}, {0, 0}};
    for (int c = 0; c < dim; ++c) {
      State xc = x;
      const double dx = 1e-6 * scale[c];
      xc[c] += dx;
      State gc{};
      gap(xc, gc);
      for (int r = 0; r < dim; ++r) J[r][c] = (gc[r] - g[r]) / dx;
    }
    State step{};
    if (dim == 1) {
      if (J[0][0] != 0) step[0] = -g[0] / J[0][0];
    } else {
      const double det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
      if (det != 0) {
        step[0] = -(J[1][1] * g[0] - J[0][1] * g[1]) / det;
        step[1] = -(-J[1][0] * g[0] + J[0][0] * g[1]) / det;
      }
    }
    // The map is piecewise smooth (a diode starts or stops conducting): a full step from a
    // state without conduction can overshoot into one with it, so shorter steps are tried.
    bool closer = false;
    for (double share = 1; share >= 1.0 / 64 && !closer; share /= 2) {
      State next{x[0] + share * step[0], x[1] + share * step[1]};
      if (k.filter == Filter::Choke) next[0] = std::max(0.0, next[0]);
      State gn{};
      const double worstNext = gap(next, gn);
      if (std::isfinite(worstNext) && worstNext < worst) {
        x = next;
        g = gn;
        worst = worstNext;
        closer = true;
      }
    }
    if (!closer) {
      x = PeriodMap(k, x);  // a plain period always brings a stable circuit closer
      worst = gap(x, g);
    }
  }
  return x;
}

Circuit MakeCircuit(const Load& l, const Source& s) {
  Circuit k;
  k.filter = l.filter;
  k.fullWave = l.rectifier != Rectifier::HalfWave;
  k.Rs = s.resistance;
  k.RL = l.Vdc / l.Idc;
  k.C = l.C_uF * 1e-6;
  k.L = l.L_mH * 1e-3;
  k.drop = DiodesInPath(l.rectifier) * l.diodeV;
  k.peak = std::numbers::sqrt2 * s.emf;
  k.period = (k.fullWave ? 0.5 : 1.0) / s.frequency;
  // The fastest time constant: the capacitor charging through the source, the choke against
  // the resistances, the choke with the capacitor.
  double tau = k.period;
  if (k.filter == Filter::Capacitor) tau = k.C * (k.Rs * k.RL / (k.Rs + k.RL));
  if (k.filter == Filter::Choke) {
    tau = k.L / (k.Rs + k.RL);
    if (k.C > 0) tau = std::min({k.L / k.Rs, std::sqrt(k.L * k.C), k.C * k.RL});
  }
  const double wanted = kStepsPerTau * k.period / tau;
  if (!(wanted <= kMostSteps)) throw SimulationError{"滤波电容或电感太小，无法计算整流负载"};
  k.steps = kLeastSteps;
  while (k.steps < wanted) k.steps *= 2;
  k.sine.resize(static_cast<std::size_t>(2 * k.steps + 1));
  const double w = 2 * std::numbers::pi * s.frequency;
  for (int j = 0; j <= 2 * k.steps; ++j) {
    const double sn = std::sin(w * (k.period * j / (2.0 * k.steps)));
    k.sine[static_cast<std::size_t>(j)] = k.fullWave ? std::fabs(sn) : sn;
  }
  return k;
}

}  // namespace

Steady Simulate(const Load& load, const Source& source, const std::optional<Steady>& from) {
  const Circuit k = MakeCircuit(load, source);
  const State scale = k.filter == Filter::Capacitor ? State{k.peak, 1}
                                                     : State{k.peak / (k.Rs + k.RL), k.peak};
  State x = from ? from->start : State{};
  if (!from) {
    if (k.filter == Filter::Capacitor) x = {std::max(0.0, k.peak - k.drop), 0};
    if (k.filter == Filter::Choke) x = {load.Idc, load.Vdc};
  }
  if (k.filter != Filter::None) x = PeriodicState(k, x, scale);
  Steady r;
  r.start = x;
  Sums s;
  Period(k, x, &s);
  const double n = k.steps;
  r.Vdc = s.v / n;
  r.Idc = r.Vdc / k.RL;
  r.rippleV = s.vMax - s.vMin;
  const double meanSquare = s.ii / n;
  // Behind a full-wave rectifier each half cycle's pulse flows through the whole winding
  // (a bridge) or through one half of it (a centre tap), and through one diode pair or diode.
  const bool centreTap = load.rectifier == Rectifier::CentreTap;
  r.windingRms = std::sqrt(centreTap ? meanSquare / 2 : meanSquare);
  r.diodeAvg = k.fullWave ? s.i / n / 2 : s.i / n;
  r.diodePeak = s.iMax;
  r.conductionDeg = (k.fullWave ? 180.0 : 360.0) * s.conducting / n;
  return r;
}

Operating OperatingPoint(const Load& load, double resistance, double frequency,
                         const std::optional<Steady>& from) {
  const double target = load.Vdc;
  const double drop = DiodesInPath(load.rectifier) * load.diodeV;
  // A first EMF from the textbook ratios: the peak for a capacitor, the mean of the
  // rectified sine (0.9 or 0.45 of the RMS value) for a choke or a resistor.
  const bool fullWave = load.rectifier != Rectifier::HalfWave;
  const double resistiveDrop = resistance * load.Idc;
  double emf = load.filter == Filter::Capacitor
                   ? (target + drop + resistiveDrop) / std::numbers::sqrt2
                   : (target + drop + resistiveDrop) / (fullWave ? 0.9 : 0.45);
  Source s{emf, resistance, frequency};
  Steady a = Simulate(load, s, from);
  double emfA = emf;
  double emfB = emf * (a.Vdc < target ? 1.02 : 0.98);
  s.emf = emfB;
  Steady b = Simulate(load, s, a);
  // The mean voltage rises with the EMF, nearly in proportion: the secant method.
  for (int step = 0; step < 60 && std::fabs(b.Vdc - target) > 1e-9 * target; ++step) {
    const double slope = (b.Vdc - a.Vdc) / (emfB - emfA);
    double next = slope > 0 ? emfB + (target - b.Vdc) / slope : emfB * 1.1;
    if (!(next > 0)) next = emfB / 2;
    a = b;
    emfA = emfB;
    emfB = next;
    s.emf = emfB;
    b = Simulate(load, s, a);
  }
  return {emfB, b};
}

}  // namespace ei::loads
