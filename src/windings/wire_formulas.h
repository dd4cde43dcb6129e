// The formulas of a winding's wire: strands, mean turn length, resistance and weight. Numbers
// in, numbers out; a value no field may show refuses the run (model/guarded.h).
#pragma once

namespace ei::windings {

struct Metal {
  double Kd;  // density, g/cm3
  double Kr;  // resistance of 1 m of 1 mm bare wire, ohm
};
inline constexpr Metal kCopper{8.9, 0.025};
inline constexpr Metal kCopperCladAluminium{3.1, 0.0339848};
inline constexpr Metal kAluminium{2.5, 0.0363364};  // density as the works take it, not 2.7

// Splits the available overall diameter per turn Da into parallel strands no thicker than
// Dmax plus the strand margin; returns the strand count and leaves Da as one strand's share.
double StrandSplit(double Dmax, double& Da);

// The bobbin's turn constants and the stack, which fix the length of a turn.
struct TurnGeometry {
  double MltBase;    // mm
  double MltDeduct;  // mm
  double H;          // stack, mm
  double WindWidth;  // free winding width, mm
};
// Mean turn length (cm) of a winding of cross-section A over windings of cross-section S:
// the build of a winding is its cross-section over the winding width.
double MeanTurn(const TurnGeometry& g, double S, double A);

struct ResistanceWeight {
  double R;  // ohm
  double G;  // g
};

// Resistance of Np parallel strands (0.005 ohm added before cutting to 0.001 ohm) and
// weight: the metal times `metalFactor` (kWireMetalFactor, kSection12MetalFactor for
// section 1-2) plus an enamel layer of half the build at 1 g/cm3. Lw is the length of one
// strand in units of 10 m; d the bare diameter and Eb the enamel build (mm).
ResistanceWeight Wire(double Lw, double d, double Np, double Eb, Metal m, double metalFactor);

}  // namespace ei::windings
