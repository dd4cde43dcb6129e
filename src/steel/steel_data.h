// The built-in lamination steel data: for every size group, grade and sheet finish, the specific
// loss at 1.5 T / 50 Hz and the stepped magnetising (B-H) curve.
#pragma once

#include <span>

namespace ei::steel {

// Lamination size groups: the four small sizes each have their own data, every size above EI 49
// shares one set.
enum class SizeGroup { Ei28, Ei35, Ei41, Ei48, Above49 };
inline constexpr int kSizeGroupCount = 5;

// Steel grades by the number of the grade field; any number but 23, 18 and 11 is grade 50.
enum class Grade { G50, G23, G18, G11 };
inline constexpr int kGradeCount = 4;

// Sheet finish: white or black sheet.
enum class Finish { White, Black };
inline constexpr int kFinishCount = 2;

// How a curve step compares the working flux density with its threshold.
enum class StepKind {
  AtOrAbove,  // applies when Bwork >= threshold
  Above,      // applies only when Bwork > threshold
};

// One step of a magnetising curve: from `threshold` (T) on, the magnetising force is `Aw`
// (ampere-turns per cm of magnetic path).
struct CurveStep {
  StepKind kind;
  double threshold;
  double Aw;
};

struct SteelDataSet {
  double Ps;                         // specific loss at 1.5 T and 50 Hz, W/kg
  std::span<const CurveStep> curve;  // steps in ascending threshold order
};

SteelDataSet DataSet(SizeGroup group, Grade grade, Finish finish);

}  // namespace ei::steel
