// The working values of one press of "计算": created empty (every number and counter 0),
// shared by every step of the calculation and discarded at its end.
#pragma once

#include <array>

#include "catalogue/lamination.h"
#include "model/winding_fields.h"
#include "steel/steel_lookup.h"
#include "windings/wire_tables.h"

namespace ei {

// One winding of the design. Rows are indexed as the sheet's winding table and the values
// shared with the cost sheet: row 0 the primary, rows 1 to 7 the secondaries S1 to S7 (the
// report's windings 2 to 8).
struct Winding {
  double U = 0;       // load voltage of a secondary, V (the primary's voltage is U1)
  double I = 0;       // load current of a secondary, A (the primary's current is I1)
  double Np = 0;      // parallel strands
  double D = 0;       // bare diameter, mm
  bool dIsText = false;  // D is still the engineer's text (rows 2 to 7)
  double N = 0;       // turns
  double Do = 0;      // overall diameter, mm
  double A = 0;       // copper cross-section Do^2 * N * Np, mm2 (a tapped primary: A12 + A23)
  double R = 0;       // resistance, ohm
  double G = 0;       // wire weight, g
  double Lw = 0;      // length figure: one strand's wire length in units of 10 m
  double NLw = 0;     // the turns Lw, R and G were worked out on (a secondary's are corrected after)
  double U0 = 0;      // no-load voltage, V
  double Uload = 0;   // load voltage behind the resistive drops, V
  double Upct = 0;    // regulation, %
};

// The primary and the first secondary keep diameter and weight in single precision
// (D1, D2, G1, G2): in those rows D and G are rounded to single the moment they are set.
constexpr bool IsSingleRow(int k) { return k <= kFirstSecondary; }

// One section of a tapped primary: 1-2 (wound outside) or 2-3 (wound first), one strand.
struct TapSection {
  double D = 0;          // bare diameter, mm
  bool dIsText = false;  // D is still the engineer's text
  double Eb = 0;         // enamel build of its own wire, mm
  double Do = 0;         // overall diameter D + Eb, mm
  double N = 0;          // turns
  double A = 0;          // copper cross-section Do^2 * N, mm2
  double R = 0;          // resistance, ohm
  double G = 0;          // wire weight, g
  double Lw = 0;         // length figure: the section's wire length in units of 10 m
};

struct DesignState {
  // Inputs read as text and converted where used.
  double U1 = 0;   // primary voltage, V
  double U23 = 0;  // voltage of primary section 2-3; 0 for an untapped primary
  double E5 = 0;    // assumed regulation of this pass, %
  double E5entered = 0;  // the regulation typed into the sheet, %
  double F = 0;     // frequency, Hz
  bool fIsText = true;  // false once the automatic core choice has set 50 Hz
  double grade = 0;  // steel grade number
  double B = 0;      // flux density, T
  double W1 = 0;     // primary turns carried into the next pass
  bool n1IsText = false;  // N1 is the primary turns the engineer typed into txtW1
  double Dmax = 0;   // largest bare diameter of one strand, mm

  std::array<Winding, kWindingCount> w{};  // w[0] the primary, w[1..7] S1 to S7
  TapSection tap12, tap23;

  double P2 = 0;     // output power, W
  CoreLamination lam;

  // Bobbin window.
  double WindWidth = 0, WindDepth = 0, WindWidthSmall = 0, WindDepthSmall = 0;
  double MltBase = 0, MltDeduct = 0;
  double PrimaryArea = 0, SecondaryArea = 0, FillShare = 0;
  bool secondariesInBig = false;  // 王字: the secondaries took the big slot

  // Turns.
  double Nv = 0;      // turns per volt
  double Bwork = 0;   // flux density at which the steel data are consulted

  steel::SteelState steel;
  windings::WireLookups wire;

  // Wire metal of the primary and of the secondaries: density g/cm3, ohm for 1 m of 1 mm.
  double Kd1 = 0, Kr1 = 0, Kd2 = 0, Kr2 = 0;

  // Losses, currents, temperature.
  double Iload = 0, Imag = 0, I1 = 0, E1 = 0, I0 = 0;
  double Pc = 0, Pc2 = 0, Pm = 0;
  double Kt = 0, T3 = 0, Gw = 0, Scoil = 0, Score = 0;

  // Fill check.
  double K1 = 0, K2 = 0;

  // Regulation.
  double E5new = 0, E5diff = 0;
  int designPass = 0;  // index of the design pass under way: 0 the first
};

}  // namespace ei
