// The working values of one press of "计算": created empty (every number and counter 0),
// shared by every step of the calculation and discarded at its end.
#pragma once

#include <array>

#include "catalogue/lamination.h"
#include "steel/steel_lookup.h"
#include "windings/wire_tables.h"

namespace ei {

// Per-winding arrays are indexed by winding number 1 to 8 (index 0 unused), so that `N[2]`
// reads as the report's N2. Windings 2 to 8 are the secondaries of rows S1 to S7.
using PerWinding = std::array<double, 9>;

struct DesignState {
  // Inputs read as text and converted where used.
  double U1 = 0;   // primary voltage, V
  double U23 = 0;  // voltage of primary section 2-3; 0 for an untapped primary
  PerWinding U{};  // load voltages of the secondaries, V
  PerWinding I{};  // load currents of the secondaries, A
  PerWinding Np{}; // parallel strands
  double E5 = 0;    // assumed regulation of this pass, %
  double F = 0;     // frequency, Hz
  bool fIsText = true;  // false once the automatic core choice has set 50 Hz
  double grade = 0;  // steel grade number
  double B = 0;      // flux density, T
  double W1 = 0;     // primary turns carried into the next pass
  bool n1IsText = false;  // N1 is the primary turns the engineer typed into txtW1
  double Dmax = 0;   // largest bare diameter of one strand, mm
  double D12 = 0, D23 = 0;  // bare diameters of the tap sections, mm
  bool d12IsText = false, d23IsText = false;
  PerWinding D{};    // bare diameters of windings 3 to 8 (1 and 2 are single, shared)
  std::array<bool, 9> dIsText{};

  double P2 = 0;     // output power, W
  CoreLamination lam;

  // Bobbin window.
  double WindWidth = 0, WindDepth = 0, WindWidthSmall = 0, WindDepthSmall = 0;
  double MltBase = 0, MltDeduct = 0;
  double PrimaryArea = 0, SecondaryArea = 0, FillShare = 0;

  // Turns.
  double Nv = 0;      // turns per volt
  PerWinding N{};     // N[1] primary, N[2]..N[8] secondaries
  double N12 = 0, N23 = 0;
  double Bwork = 0;   // flux density at which the steel data are consulted

  steel::SteelState steel;
  windings::WireLookups wire;

  // Wire metal of the primary and of the secondaries: density g/cm3, ohm for 1 m of 1 mm.
  double Kd1 = 0, Kr1 = 0, Kd2 = 0, Kr2 = 0;

  // Winding results.
  PerWinding Do{};    // overall diameters, mm
  PerWinding A{};     // copper cross-sections Do^2 * N * Np, mm2 (A[1] of a tapped primary = A12 + A23)
  PerWinding R{};     // resistances, ohm
  PerWinding G{};     // wire weights of windings 3 to 8, g (1 and 2 are single, shared)
  double D12o = 0, D23o = 0, A12 = 0, A23 = 0, R12 = 0, R23 = 0, G12 = 0, G23 = 0;
  double Eb12 = 0, Eb23 = 0;  // enamel builds of the tap sections' own wires

  // Losses, currents, temperature.
  double Iload = 0, Imag = 0, I1 = 0, E1 = 0, I0 = 0;
  double Pc = 0, Pc2 = 0, Pm = 0;
  double Kt = 0, T3 = 0, Gw = 0, Scoil = 0, Score = 0;
  int noLoadPass = 0, heatPass = 0;

  // Fill check.
  double K1 = 0, K2 = 0;
  int fillPass = 0;

  // Voltages and regulation.
  PerWinding U0{};    // no-load voltages U20..U80 at index 2..8
  PerWinding Uload{}; // load voltages U22..U88
  PerWinding Upct{};  // regulation, %
  double E5new = 0, E5diff = 0;
  int designPass = 0;
};

}  // namespace ei
