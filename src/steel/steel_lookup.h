// Specific iron loss and magnetising force of the lamination steel, from 40 data sets:
// five size groups (EI 28, 35, 41, 48 and every size above 49), four grades (50, 23, 18, 11)
// and two sheet finishes (white, black).
#pragma once

#include "steel/steel_data.h"

namespace ei::steel {

// What a lookup leaves; both live for one calculation and start at 0.
struct SteelState {
  double Ps = 0;  // specific loss at 1.5 T and 50 Hz, W/kg
  double Aw = 0;  // magnetising force at the working flux density, A/cm

  // The last two curve searches: a calculation consults the steel again and again at the
  // same few flux densities (twice in a row at one, and at the same two from pass to pass).
  struct Search {
    const void* curve = nullptr;
    double Bwork = 0;
    unsigned reached = 0;  // steps of the curve that flux density reaches
  };
  Search searches[2];
  // The data set of the last lookup and the size, grade and finish it was found for: they
  // stay the same through a calculation, and finding the set is most of a lookup that
  // meets its flux density among the searches.
  struct Found {
    bool known = false;
    float EI = 0;
    double grade = 0;
    bool white = false;
    bool data = false;  // the size has steel data
    SteelDataSet set{};
    const unsigned char* starts = nullptr;  // where a search of its curve starts, by 0.01 T
  };
  Found found;
};

// One lookup at the working flux density `Bwork` (T). `EI` is the single-precision size;
// `grade` the number of the grade field (23, 18 and 11 select their data, any other number
// grade 50); `white` is true when the white finish "白片" is selected.
// A size outside the groups changes nothing; Aw is overwritten by
// every step the flux density reaches, and kept when it reaches none.
void SteelLookup(float EI, double grade, bool white, double Bwork, SteelState& s);

// Where a flux density lies on a magnetising curve.
enum class OnCurve {
  Step,       // on a step of the data
  BelowFirst, // below the first step: the first step's value continued linearly to 0 at 0 T
  AboveLast,  // above the last step's threshold: the last value, which the steel exceeds
  NoData,     // a size without steel data: no loss, no magnetising force
};

// The steel at flux density B on its own, for a figure away from the design's passes:
// the specific loss Ps (W/kg at 1.5 T and 50 Hz) and the magnetising force Aw (A/cm) of the
// highest step B reaches, and below the first step the straight line from the origin to
// that step, so that a lightly driven core still draws a magnetising current.
struct SteelAt {
  double Ps = 0;
  double Aw = 0;
  OnCurve where = OnCurve::NoData;
};
SteelAt SteelAtFlux(float EI, double grade, bool white, double B);

}  // namespace ei::steel
