#include "windings/graded_wire.h"

#include <array>
#include <cmath>

namespace ei::windings {
namespace {

// One size of the wire table, as the data file enamelled_round_copper_wire.csv gives it.
struct GradedWireRow {
  double d;         // nominal bare diameter, mm
  double tol;       // ± conductor tolerance, mm; 0 where the table gives none
  double od1, od2;  // maximum overall diameter of grade 1 and grade 2, mm
  double rMin, rNom, rMax;  // resistance per metre at 20 °C: least, nominal (0.017241), most; rMin 0 without a tolerance
  int csvLine;      // line of the data file the row was copied from
};

// enamelled_round_copper_wire.csv, every row, by the file's line number. The R20 sizes carry
// the maximum overall diameters of IEC 60317-0-1 Table 1 (GB/T 6109.1) as the makers print
// them; the R40 sizes between them up to 0.5 mm, for which that table is not at hand, carry
// Elektrisola's maximum overall diameters, which equal the IEC values at every R20 size where
// both are given. The resistances are the file's derived columns: nominal 0.017241/(π d²/4),
// least 1/(59 π (d + tol)²/4), most 1/(58 π (d − tol)²/4).
//  d      tol    od1    od2    rMin       rNom      rMax       line
constexpr std::array<GradedWireRow, 59> kRows = {{
    {0.05, 0, 0.06, 0.066, 0, 8.780769, 0, 2},  // R20, IEC max OD
    {0.053, 0, 0.064, 0.07, 0, 7.814853, 0, 3},  // R40, Elektrisola max OD
    {0.056, 0, 0.067, 0.074, 0, 6.999975, 0, 4},  // R20, IEC max OD
    {0.06, 0, 0.072, 0.079, 0, 6.097756, 0, 5},  // R40, Elektrisola max OD
    {0.063, 0, 0.076, 0.083, 0, 5.530845, 0, 6},  // R20, IEC max OD
    {0.067, 0, 0.08, 0.088, 0, 4.890159, 0, 7},  // R40, Elektrisola max OD
    {0.07, 0, 0.083, 0.09, 0, 4.479984, 0, 8},  // R40, Elektrisola max OD
    {0.071, 0.003, 0.084, 0.091, 3.9408932, 4.354676, 4.7474926, 9},  // R20, IEC max OD
    {0.075, 0.003, 0.089, 0.095, 3.547063, 3.902564, 4.2346462, 10},  // R40, Elektrisola max OD
    {0.08, 0.003, 0.094, 0.101, 3.1325782, 3.429988, 3.7025478, 11},  // R20, IEC max OD
    {0.085, 0.003, 0.1, 0.107, 2.7867163, 3.038328, 3.2647838, 12},  // R40, Elektrisola max OD
    {0.09, 0.003, 0.105, 0.113, 2.4951244, 2.710114, 2.9003047, 13},  // R20, IEC max OD
    {0.095, 0.003, 0.111, 0.119, 2.2470149, 2.432346, 2.5936207, 14},  // R40, Elektrisola max OD
    {0.1, 0.003, 0.117, 0.125, 2.0341532, 2.195192, 2.3331285, 15},  // R20, IEC max OD
    {0.106, 0.003, 0.123, 0.132, 1.8163733, 1.953713, 2.0692248, 16},  // R40, Elektrisola max OD
    {0.11, 0.003, 0.128, 0.137, 1.6900565, 1.814209, 1.9174082, 17},  // R40, Elektrisola max OD
    {0.112, 0.003, 0.13, 0.139, 1.6317831, 1.749994, 1.8476901, 18},  // R20, IEC max OD
    {0.118, 0.003, 0.136, 0.145, 1.4739657, 1.576553, 1.6599173, 19},  // R40, Elektrisola max OD
    {0.12, 0.003, 0.138, 0.148, 1.4264215, 1.524439, 1.603653, 20},  // R40, Elektrisola max OD
    {0.125, 0.003, 0.144, 0.154, 1.3171589, 1.404923, 1.4748996, 21},  // R20, IEC max OD
    {0.13, 0.003, 0.15, 0.16, 1.2199859, 1.29893, 1.3610519, 22},  // R40, Elektrisola max OD
    {0.132, 0.003, 0.152, 0.162, 1.184106, 1.259867, 1.3191759, 23},  // R40, Elektrisola max OD
    {0.14, 0.003, 0.16, 0.171, 1.0553245, 1.119996, 1.1696098, 24},  // R20, IEC max OD
    {0.15, 0.003, 0.171, 0.182, 0.9218818, 0.975641, 1.0158918, 25},  // R40, Elektrisola max OD
    {0.16, 0.003, 0.182, 0.194, 0.8122372, 0.857497, 0.8906003, 26},  // R20, IEC max OD
    {0.17, 0.003, 0.194, 0.205, 0.7210509, 0.759582, 0.7871349, 27},  // R40, Elektrisola max OD
    {0.18, 0.003, 0.204, 0.217, 0.6444006, 0.677528, 0.7007056, 28},  // R20, IEC max OD
    {0.19, 0.003, 0.216, 0.228, 0.5793533, 0.608087, 0.6277676, 29},  // R40, Elektrisola max OD
    {0.2, 0.003, 0.226, 0.239, 0.5236801, 0.548798, 0.5656525, 30},  // R20, IEC max OD
    {0.212, 0.003, 0.24, 0.254, 0.4668541, 0.488428, 0.5025619, 31},  // R40, Elektrisola max OD
    {0.224, 0.003, 0.252, 0.266, 0.4187997, 0.437498, 0.4494668, 32},  // R20, IEC max OD
    {0.236, 0.004, 0.267, 0.283, 0.3746585, 0.394138, 0.4078553, 33},  // R40, Elektrisola max OD
    {0.25, 0.004, 0.281, 0.297, 0.3344958, 0.351231, 0.3627538, 34},  // R20, IEC max OD
    {0.265, 0.004, 0.297, 0.314, 0.2982315, 0.312594, 0.3222561, 35},  // R40, Elektrisola max OD
    {0.28, 0.004, 0.312, 0.329, 0.2675601, 0.279999, 0.2881801, 36},  // R20, IEC max OD
    {0.3, 0.004, 0.334, 0.352, 0.2335129, 0.2439103, 0.2505525, 37},  // R40, Elektrisola max OD
    {0.315, 0.004, 0.349, 0.367, 0.2120688, 0.2212338, 0.2269663, 38},  // R20, IEC max OD
    {0.335, 0.004, 0.372, 0.391, 0.1877841, 0.1956064, 0.200367, 39},  // R40, Elektrisola max OD
    {0.355, 0.004, 0.392, 0.411, 0.1674439, 0.1741871, 0.1781837, 40},  // R20, IEC max OD
    {0.375, 0.005, 0.414, 0.434, 0.1494483, 0.1561026, 0.1603536, 41},  // R40, Elektrisola max OD
    {0.4, 0.005, 0.439, 0.459, 0.1315673, 0.1371995, 0.140698, 42},  // R20, IEC max OD
    {0.425, 0.005, 0.466, 0.488, 0.1167135, 0.1215331, 0.1244467, 43},  // R40, Elektrisola max OD
    {0.45, 0.005, 0.491, 0.513, 0.1042402, 0.1084046, 0.1108567, 44},  // R20, IEC max OD
    {0.475, 0.005, 0.519, 0.541, 0.0936646, 0.0972938, 0.0993771, 45},  // R40, Elektrisola max OD
    {0.5, 0.005, 0.544, 0.566, 0.0846205, 0.0878077, 0.0895925, 46},  // R20, IEC max OD
    {0.56, 0.006, 0.606, 0.63, 0.0673636, 0.0699998, 0.0715258, 47},  // R20, IEC max OD
    {0.63, 0.006, 0.679, 0.704, 0.0533512, 0.0553084, 0.0563784, 48},  // R20, IEC max OD
    {0.71, 0.007, 0.762, 0.789, 0.0419778, 0.0435468, 0.0444193, 49},  // R20, IEC max OD
    {0.8, 0.008, 0.855, 0.884, 0.0330549, 0.0342999, 0.0349971, 50},  // R20, IEC max OD
    {0.9, 0.009, 0.959, 0.989, 0.0261174, 0.0271011, 0.027652, 51},  // R20, IEC max OD
    {1, 0.01, 1.062, 1.094, 0.0211551, 0.0219519, 0.0223981, 52},  // R20, IEC max OD
    {1.12, 0.011, 1.184, 1.217, 0.0168707, 0.0174999, 0.0178492, 53},  // R20, IEC max OD
    {1.25, 0.013, 1.316, 1.349, 0.0135286, 0.0140492, 0.0143464, 54},  // R20, IEC max OD
    {1.4, 0.014, 1.468, 1.502, 0.0107934, 0.0112, 0.0114276, 55},  // R20, IEC max OD
    {1.6, 0.016, 1.67, 1.706, 0.0082637, 0.008575, 0.0087493, 56},  // R20, IEC max OD
    {1.8, 0.018, 1.872, 1.909, 0.0065294, 0.0067753, 0.006913, 57},  // R20, IEC max OD
    {2, 0.02, 2.074, 2.112, 0.0052888, 0.005488, 0.0055995, 58},  // R20, IEC max OD
    {2.24, 0.022, 2.316, 2.355, 0.0042177, 0.004375, 0.0044623, 59},  // R20, IEC max OD
    {2.5, 0.025, 2.578, 2.618, 0.0033848, 0.0035123, 0.0035837, 60},  // R20, IEC max OD
}};

constexpr struct {
  std::string_view text;
  WireGrade grade;
} kGrades[] = {{"QZ-1", WireGrade::One}, {"QA-1", WireGrade::One}, {"PEW", WireGrade::One},
               {"UEW", WireGrade::One},  {"QZ-2", WireGrade::Two}, {"QA-2", WireGrade::Two},
               {"PEW2", WireGrade::Two}, {"UEW2", WireGrade::Two}};

// A diameter is a table size when it agrees to a millionth of a millimetre, far below any
// wire tolerance and above the last digits of a size held in single precision (0.12f).
constexpr double kSameSize = 1e-6;

double Overall(const GradedWireRow& r, WireGrade g) { return g == WireGrade::One ? r.od1 : r.od2; }

GradedWire Exact(const GradedWireRow& r, WireGrade g) {
  GradedWire w;
  w.overall = Overall(r, g);
  w.hasSpread = r.tol > 0;
  if (w.hasSpread) {
    w.lowFactor = r.rMin / r.rNom;
    w.highFactor = r.rMax / r.rNom;
  }
  w.csvLine = r.csvLine;
  return w;
}

GradedWire Between(const GradedWireRow& a, const GradedWireRow& b, double d, WireGrade g) {
  const double t = (d - a.d) / (b.d - a.d);
  auto lerp = [t](double x, double y) { return x + t * (y - x); };
  GradedWire w;
  w.overall = d + lerp(Overall(a, g) - a.d, Overall(b, g) - b.d);
  w.hasSpread = a.tol > 0 && b.tol > 0;
  if (w.hasSpread) {
    w.lowFactor = lerp(a.rMin / a.rNom, b.rMin / b.rNom);
    w.highFactor = lerp(a.rMax / a.rNom, b.rMax / b.rNom);
  }
  w.interpolated = true;
  w.csvLine = a.csvLine;
  w.csvLineAbove = b.csvLine;
  return w;
}

}  // namespace

WireGrade GradeOf(std::string_view text) {
  for (const auto& g : kGrades)
    if (g.text == text) return g.grade;
  return WireGrade::Two;
}

std::optional<GradedWire> LookUpGraded(double bare, WireGrade grade) {
  if (!(bare >= kRows.front().d - kSameSize && bare <= kRows.back().d + kSameSize)) return std::nullopt;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const GradedWireRow& r = kRows[i];
    if (std::fabs(bare - r.d) < kSameSize) return Exact(r, grade);
    if (bare < r.d) return Between(kRows[i - 1], r, bare, grade);
  }
  return std::nullopt;
}

}  // namespace ei::windings
