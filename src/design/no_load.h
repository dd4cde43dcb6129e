// The design as wound, and its no-load current at any mains voltage and frequency: the
// magnetising component from the steel's magnetising curve and the iron-loss component
// (the iron loss drawn from the mains as an in-phase current), as the engine's own steel
// and loss relations give them. A plain calculation: it changes nothing and may be called
// for any voltage and frequency.
#pragma once

#include <array>

#include "steel/steel_lookup.h"

namespace ei {

// The core and the winding a finished run leaves: turns, wires and resistances fixed, which
// is what the design is once it is wound, whatever the mains does.
struct AsDesigned {
  bool reached = false;   // the run got as far as its losses and temperature
  float EI = 0;           // size, as the steel data are chosen by it
  double grade = 0;       // steel grade number
  bool white = false;     // white sheet ("白片")
  double pathLen = 0;     // mean magnetic path, cm
  double legWidth = 0;    // centre leg, mm
  double H = 0;           // stack, mm
  double Gc = 0;          // core weight, kg
  double U1 = 0, F = 0;   // rated mains voltage (V) and frequency (Hz)
  double N1 = 0;          // primary turns (both sections of a tapped primary)
  double R1 = 0;          // primary resistance, Ω
  double I1 = 0;          // full-load primary current, A
  double P2 = 0;          // output, W
  double Kt = 1;          // the resistances' temperature factor the design ended with
  bool hot = false;       // resistances taken hot (the test method "热态")
  bool open = false;      // open construction ("开放") rather than the adapter case
  double Gw = 0;          // wire weight, g
  double Scoil = 0, Score = 0;  // cooling surfaces, cm²
  int secondaries = 0;    // S1 ... wound
  std::array<double, 7> N{}, I{}, R{}, U{};  // turns, load current (A), resistance (Ω), rated load voltage (V)
  // What built samples of the design's family measured over what the relations predict
  // (design/calibration.h); 1 where nothing is calibrated. The resistances above already
  // carry theirs.
  double ironLossFactor = 1, magnetisingFactor = 1, thermalFactor = 1;
};

// The flux density (T) that the voltage U (V) at frequency F (Hz) drives through the primary.
double FluxAt(const AsDesigned& d, double U, double F);

struct NoLoadCurrent {
  double B = 0;            // flux density, T
  double magnetising = 0;  // mA, from the magnetising curve
  double ironLoss = 0;     // mA, the iron loss over the voltage
  double total = 0;        // mA, the two at right angles
  double Pc = 0;           // iron loss, W
  steel::OnCurve where = steel::OnCurve::NoData;
};

// The no-load current of the design at mains voltage U (V) and frequency F (Hz). Below the
// first step of the magnetising curve the curve is continued linearly through the origin
// (`where` says so), so that the current is never 0 for a core that carries flux.
NoLoadCurrent NoLoad(const AsDesigned& d, double U, double F);

// The no-load current to 0.1 mA as the check shows it.
double NoLoadShown(const NoLoadCurrent& i0);

// What a figure off the steel's data says of itself; "" on the data.
const char* CurveRemark(steel::OnCurve where);

}  // namespace ei
