// Enamelled round copper wire as the wire mill supplies it, by insulation grade: the maximum
// overall diameter of every size from 0.05 to 2.5 mm, and the spread of its resistance per
// metre that the conductor's diameter tolerance allows. The winding room lays its layers
// with these diameters and tests its coils against these spreads; the calculation's own
// enamel table (wire_tables.h) stays for the fill factors K1 and K2.
#pragma once

#include <optional>
#include <string_view>

namespace ei::windings {

// The insulation grade of an order's wire (`Combo25`): QZ-1, QA-1, PEW and UEW are grade 1,
// QZ-2, QA-2, PEW2 and UEW2 grade 2. A text the list does not hold counts as grade 2, the
// thicker coat, so that a build judged with it holds for either grade.
enum class WireGrade { One = 1, Two = 2 };
WireGrade GradeOf(std::string_view wireGradeText);

// A size looked up in the table. A size between two rows takes the insulation increase
// (overall less bare) and the relative resistance spread by linear interpolation in the
// nominal diameter between them, and says so.
struct GradedWire {
  double overall = 0;       // maximum overall diameter of the grade, mm
  bool hasSpread = false;   // the table gives a conductor tolerance for the size
  double lowFactor = 1;     // least resistance over nominal
  double highFactor = 1;    // most resistance over nominal
  bool interpolated = false;
  int csvLine = 0;          // the row taken; the lower neighbour when interpolated
  int csvLineAbove = 0;     // the upper neighbour when interpolated
};
// nullopt for a size outside the table (below 0.05 or above 2.5 mm, or not a number).
std::optional<GradedWire> LookUpGraded(double bare, WireGrade grade);

}  // namespace ei::windings
