// Resistance and weight of a winding's wire, from its length and the wire metal.
#pragma once

namespace ei::windings {

struct Metal {
  double Kd;  // density, g/cm3
  double Kr;  // resistance of 1 m of 1 mm bare wire, ohm
};
inline constexpr Metal kCopper{8.9, 0.025};
inline constexpr Metal kCopperCladAluminium{3.1, 0.0339848};
inline constexpr Metal kAluminium{2.5, 0.0363364};  // density as the works take it, not 2.7

struct ResistanceWeight {
  double R;  // ohm
  double G;  // g
};

// Lw is the length of one strand in units of 10 m; d the bare diameter and Eb the enamel
// build (mm); `metalFactor` 1100 (1000 for primary section 1-2).
ResistanceWeight Wire(double Lw, double d, double Np, double Eb, Metal m, double metalFactor);

}  // namespace ei::windings
