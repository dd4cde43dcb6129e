// A secondary that feeds a rectifier and its filter, as the customer states it ("12 V DC,
// 1 A"), and the steady state of that circuit when a winding drives it: the winding's RMS
// current (the pulses of a capacitor-input filter make it well above the DC current), the
// DC voltage and ripple reached, the diode currents.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ei::loads {

enum class Rectifier { Bridge, CentreTap, HalfWave };
enum class Filter { Capacitor, Choke, None };

// One rectifier load. The load itself is a resistor Vdc / Idc.
struct Load {
  Rectifier rectifier = Rectifier::Bridge;
  Filter filter = Filter::Capacitor;
  double Vdc = 0;     // DC voltage wanted at the load, V (the mean over a cycle)
  double Idc = 0;     // DC current at that voltage, A
  double C_uF = 0;    // reservoir capacitor, µF (the capacitor filter; after the choke, or 0)
  double L_mH = 0;    // choke, mH (the choke filter)
  double diodeV = 0;  // forward drop of one diode, V
  std::optional<double> rippleMaxV;  // the largest peak-to-peak ripple allowed, V

  bool operator==(const Load&) const = default;
};

// The loads of the secondaries S1 to S7 (index 0 is S1); a secondary without a load is a
// plain AC winding, as the sheet takes it.
inline constexpr int kLoadRows = 7;
using Loads = std::array<std::optional<Load>, kLoadRows>;
// Whether any secondary has a load.
bool AnyLoad(const Loads& loads);

// The names of the case and the result.
std::string_view RectifierName(Rectifier r);  // "bridge", "centre-tap", "half-wave"
std::string_view FilterName(Filter f);        // "capacitor", "choke", "none"
std::optional<Rectifier> RectifierNamed(std::string_view name);
std::optional<Filter> FilterNamed(std::string_view name);
// What the engineer reads: 桥式, 中心抽头全波, 半波; 电容滤波, 电感滤波, 无滤波.
std::string_view RectifierText(Rectifier r);
std::string_view FilterText(Filter f);

// Diodes in the current's path at any moment: two in a bridge, one otherwise.
int DiodesInPath(Rectifier r);

// Why a load cannot be simulated (a voltage or current not above 0, a capacitor filter
// without a capacitor, a choke filter without a choke, a negative or non-finite value), or
// nullopt when it can. The text names the winding `row` ("S1") and is for the engineer.
std::optional<std::string> LoadProblem(const Load& load, std::string_view row);

// What drives the rectifier: a sinusoidal EMF (RMS) behind a resistance; for a centre-tapped
// winding, one half of it.
struct Source {
  double emf = 0;         // V rms
  double resistance = 0;  // ohm, above 0
  double frequency = 0;   // Hz
};

// The periodic steady state of the circuit.
struct Steady {
  double Vdc = 0;          // mean load voltage, V
  double Idc = 0;          // mean load current, A
  double rippleV = 0;      // peak-to-peak load voltage, V
  double windingRms = 0;   // RMS current of the winding (of each half of a centre tap), A
  double diodePeak = 0;    // peak current of a diode, A
  double diodeAvg = 0;     // mean current of a diode, A
  double conductionDeg = 0;  // electrical degrees (of the mains cycle) a diode conducts per cycle
  // The state at the start of the period (load voltage, choke current), to start the next
  // simulation of a nearby circuit from.
  std::array<double, 2> start{};
};

// A circuit whose filter is so small against its resistances that its fastest time constant
// is a tiny share of a cycle: no filter of a mains rectifier, and not simulated.
struct SimulationError {
  std::string reason;
};

// Simulates the circuit in the time domain (a fixed step of a few thousand a cycle, the
// diodes ideal switches with a constant drop) and returns its periodic steady state.
// `from` starts the search from an earlier steady state of a nearby circuit. Throws
// SimulationError.
Steady Simulate(const Load& load, const Source& source, const std::optional<Steady>& from = std::nullopt);

// The source EMF at which the load's mean voltage is `load.Vdc`, and the steady state there.
struct Operating {
  double emf = 0;
  Steady steady;
};
Operating OperatingPoint(const Load& load, double resistance, double frequency,
                         const std::optional<Steady>& from = std::nullopt);

}  // namespace ei::loads
