// The rectifier simulation against the closed-form analysis of a capacitor-input rectifier
// with series resistance (the conduction angle of a ripple-free output), and the textbook
// figures of the choke-input and resistive rectifiers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "loads/rectifier.h"

namespace ei::loads {
namespace {

using std::numbers::pi;
using std::numbers::sqrt2;

// The ripple-free capacitor-input rectifier: the output holds at Vdc, a diode conducts while
// the source exceeds Vdc plus its drops, over 2*phi about the crest, and the pulse is
// (Vp sin(theta) - Vp cos(phi)) / Rs. The mean of the pulses is the load's current:
//   (Vp cos(phi) - drop) / RL = pulses * Vp / (pi Rs) * (sin(phi) - phi cos(phi)),
// pulses = 2 per cycle for full wave, 1 for half wave.
struct Reference {
  double Vdc, pulseRms, peak, conductionDeg;
};

Reference ConductionAngle(double Vp, double Rs, double RL, double drop, int pulses) {
  auto gap = [&](double phi) {
    return (Vp * std::cos(phi) - drop) / RL - pulses * Vp / (pi * Rs) * (std::sin(phi) - phi * std::cos(phi));
  };
  double lo = 0, hi = pi / 2;  // gap falls from positive to negative
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (gap(mid) > 0 ? lo : hi) = mid;
  }
  const double phi = (lo + hi) / 2, c = std::cos(phi), s = std::sin(phi);
  // Mean square of the pulse train over one cycle: pulses/(2 pi) times the integral of
  // (Vp/Rs)^2 (cos t - cos phi)^2 over -phi..phi.
  const double integral = phi * (1 + 2 * c * c) - 3 * s * c;
  const double meanSquare = pulses / (2 * pi) * (Vp / Rs) * (Vp / Rs) * integral;
  return {Vp * c - drop, std::sqrt(meanSquare), Vp / Rs * (1 - c), 2 * phi * 180 / pi};
}

struct CapCase {
  const char* name;
  Rectifier rectifier;
  double emf, Rs, RL, diodeV;
};

// A very large capacitor leaves a ripple of a few millivolts: the simulation must meet the
// closed form within a few tenths of a per cent.
TEST(Rectifier, LargeCapacitorMeetsTheConductionAngleAnalysis) {
  const CapCase cases[] = {
      {"bridge 12 V 1 A", Rectifier::Bridge, 12, 0.6, 12, 0.8},
      {"bridge 24 V 0.5 A, stiff source", Rectifier::Bridge, 20, 0.2, 48, 1.0},
      {"bridge 5 V 3 A, soft source", Rectifier::Bridge, 6, 0.3, 5.0 / 3, 0.7},
      {"centre tap half 9 V", Rectifier::CentreTap, 9, 0.4, 10, 0.7},
      {"half wave 15 V 0.1 A", Rectifier::HalfWave, 15, 2, 150, 0.7},
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load l;
    l.rectifier = c.rectifier;
    l.filter = Filter::Capacitor;
    l.Idc = 1;
    l.Vdc = c.RL;  // a load of RL ohm
    l.C_uF = 2e6;  // 2 F: omega RL C is several thousand
    l.diodeV = c.diodeV;
    const Steady s = Simulate(l, {c.emf, c.Rs, 50});
    const int pulses = c.rectifier == Rectifier::HalfWave ? 1 : 2;
    const Reference ref = ConductionAngle(sqrt2 * c.emf, c.Rs, c.RL, DiodesInPath(c.rectifier) * c.diodeV, pulses);
    EXPECT_NEAR(s.Vdc, ref.Vdc, 0.002 * ref.Vdc);
    // The winding of a bridge or a half wave carries the pulse train; each half of a centre
    // tap every other pulse.
    const double winding = c.rectifier == Rectifier::CentreTap ? ref.pulseRms / sqrt2 : ref.pulseRms;
    EXPECT_NEAR(s.windingRms, winding, 0.005 * winding);
    EXPECT_NEAR(s.diodePeak, ref.peak, 0.005 * ref.peak);
    EXPECT_NEAR(s.conductionDeg, ref.conductionDeg, 0.5);
    EXPECT_NEAR(s.diodeAvg, s.Idc / pulses, 1e-5 * s.Idc);
  }
}

// The adapter's load: a bridge and a 4700 µF reservoir giving 12 V at 1 A, 0.8 V diodes
// (omega RL C = 2 pi 50 * 12 * 4700e-6 = 17.7).
Load Adapter() {
  Load l;
  l.rectifier = Rectifier::Bridge;
  l.filter = Filter::Capacitor;
  l.Vdc = 12;
  l.Idc = 1;
  l.C_uF = 4700;
  l.diodeV = 0.8;
  return l;
}

// A practical reservoir (a ripple of a volt or so) lowers the mean voltage and narrows the
// pulses against the ripple-free figures: by about 1 % at omega RL C of 18.
TEST(Rectifier, PracticalCapacitorStaysNearTheAnalysis) {
  const Steady s = Simulate(Adapter(), {12, 0.6, 50});
  const Reference ref = ConductionAngle(sqrt2 * 12, 0.6, 12, 1.6, 2);
  EXPECT_NEAR(s.Vdc, ref.Vdc, 0.01 * ref.Vdc);
  EXPECT_NEAR(s.windingRms, ref.pulseRms, 0.02 * ref.pulseRms);
  EXPECT_LT(s.Vdc, ref.Vdc);  // the ripple takes from the mean
  // The ripple of a bridge is about Idc / (2 f C) less the charging time.
  const double rough = 1.0 / (2 * 50 * 4700e-6);
  EXPECT_GT(s.rippleV, 0.6 * rough);
  EXPECT_LT(s.rippleV, rough);
}

// The RMS current of a bridge winding with a reservoir capacitor is 1.6 to 2.2 times the DC
// current; behind a choke above its critical inductance it is the DC current.
TEST(Rectifier, RmsFactorOfCapacitorAndChokeInput) {
  const Load cap = Adapter();
  for (double Rs : {0.3, 0.6, 1.2}) {
    SCOPED_TRACE(Rs);
    const Operating op = OperatingPoint(cap, Rs, 50);
    EXPECT_NEAR(op.steady.Vdc, 12, 1e-6);
    const double factor = op.steady.windingRms / op.steady.Idc;
    EXPECT_GE(factor, 1.6);
    EXPECT_LE(factor, 2.2);
  }
  Load choke = cap;
  choke.filter = Filter::Choke;
  choke.L_mH = 200;  // well above the critical RL / (3 omega) = 13 mH
  choke.C_uF = 1000;
  const double Rs = 0.6;
  const Operating op = OperatingPoint(choke, Rs, 50);
  EXPECT_NEAR(op.steady.windingRms / op.steady.Idc, 1.0, 0.01);
  // The mean of the rectified sine, 2 sqrt2 / pi of the RMS EMF, less the drops.
  const double expected = 2 * sqrt2 / pi * op.emf - 1.6 - Rs * 1;
  EXPECT_NEAR(op.steady.Vdc, expected, 0.01 * expected);
  // Without a filter a bridge's winding carries the rectified sine: RMS pi / (2 sqrt2) times the mean.
  Load bare = cap;
  bare.filter = Filter::None;
  bare.diodeV = 0;
  const Operating plain = OperatingPoint(bare, Rs, 50);
  EXPECT_NEAR(plain.steady.windingRms / plain.steady.Idc, pi / (2 * sqrt2), 0.002);
}

// A centre tap's halves each carry every other pulse; a half wave carries its DC current.
TEST(Rectifier, CentreTapAndHalfWaveCurrents) {
  Load l = Adapter();
  const Steady bridge = Simulate(l, {12, 0.6, 50});
  l.rectifier = Rectifier::CentreTap;
  const Steady tap = Simulate(l, {12, 0.6, 50});
  EXPECT_GT(tap.Vdc, bridge.Vdc);  // one diode drop instead of two
  EXPECT_LT(tap.windingRms, bridge.windingRms);
  l.rectifier = Rectifier::HalfWave;
  const Steady half = Simulate(l, {12, 0.6, 50});
  EXPECT_GT(half.rippleV, 1.5 * bridge.rippleV);  // one pulse a cycle
  EXPECT_NEAR(half.diodeAvg, half.Idc, 1e-5 * half.Idc);
}

TEST(Rectifier, LoadsThatCannotBeSimulatedAreNamed) {
  const Load good = Adapter();
  EXPECT_FALSE(LoadProblem(good, "S1"));
  struct Bad {
    const char* what;
    void (*spoil)(Load&);
  } bad[] = {
      {"no voltage", [](Load& l) { l.Vdc = 0; }},
      {"negative current", [](Load& l) { l.Idc = -1; }},
      {"infinite capacitor", [](Load& l) { l.C_uF = INFINITY; }},
      {"capacitor filter without a capacitor", [](Load& l) { l.C_uF = 0; }},
      {"choke filter without a choke", [](Load& l) { l.filter = Filter::Choke; }},
      {"negative diode drop", [](Load& l) { l.diodeV = -0.1; }},
      {"zero ripple", [](Load& l) { l.rippleMaxV = 0.0; }},
      {"NaN voltage", [](Load& l) { l.Vdc = NAN; }},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    Load l = good;
    b.spoil(l);
    const std::optional<std::string> p = LoadProblem(l, "S2");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rfind("S2 ", 0), 0u) << *p;
  }
  // A capacitor charging in a few nanoseconds is no filter to simulate.
  Load tiny = good;
  tiny.C_uF = 1e-6;
  EXPECT_THROW(Simulate(tiny, {12, 0.01, 50}), SimulationError);
}

}  // namespace
}  // namespace ei::loads
