#include "windings/wire_tables.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace ei::windings {
namespace {

// Available overall diameter per turn -> standard bare diameter. The thresholds leave room
// for the enamel of the size they give; the seven finest sizes are reached only strictly
// above their threshold.
constexpr std::array<WireRule, 97> kStandardWire = {{
    {0, 0.045},     {0.049, 0.05},  {0.055, 0.056}, {0.067, 0.06},  {0.076, 0.063},
    {0.085, 0.07},  {0.094, 0.08},  {0.105, 0.09},  {0.117, 0.1},   {0.132, 0.11},
    {0.143, 0.12},  {0.148, 0.125}, {0.154, 0.13},  {0.164, 0.14},  {0.175, 0.15},
    {0.187, 0.16},  {0.202, 0.17},  {0.212, 0.18},  {0.225, 0.19},  {0.235, 0.2},
    {0.247, 0.21},  {0.258, 0.22},  {0.269, 0.23},  {0.279, 0.24},  {0.289, 0.25},
    {0.299, 0.26},  {0.311, 0.27},  {0.321, 0.28},  {0.332, 0.29},  {0.342, 0.3},
    {0.353, 0.31},  {0.364, 0.32},  {0.374, 0.33},  {0.387, 0.34},  {0.396, 0.35},
    {0.411, 0.36},  {0.421, 0.37},  {0.431, 0.38},  {0.445, 0.39},  {0.46, 0.4},
    {0.47, 0.41},   {0.48, 0.42},   {0.496, 0.43},  {0.507, 0.44},  {0.512, 0.45},
    {0.522, 0.46},  {0.532, 0.47},  {0.543, 0.48},  {0.554, 0.49},  {0.565, 0.5},
    {0.575, 0.51},  {0.595, 0.53},  {0.617, 0.55},  {0.64, 0.57},   {0.66, 0.59},
    {0.671, 0.6},   {0.691, 0.62},  {0.701, 0.63},  {0.711, 0.64},  {0.72, 0.65},
    {0.74, 0.67},   {0.76, 0.69},   {0.767, 0.7},   {0.777, 0.71},  {0.797, 0.72},
    {0.817, 0.74},  {0.82, 0.75},   {0.84, 0.77},   {0.873, 0.8},   {0.925, 0.85},
    {0.977, 0.9},   {1.03, 0.95},   {1.1, 1},       {1.14, 1.04},   {1.18, 1.08},
    {1.21, 1.1},    {1.26, 1.15},   {1.307, 1.2},   {1.357, 1.25},  {1.41, 1.3},
    {1.46, 1.35},   {1.51, 1.4},    {1.56, 1.45},   {1.61, 1.5},    {1.67, 1.56},
    {1.71, 1.6},    {1.73, 1.62},   {1.79, 1.68},   {1.81, 1.7},    {1.85, 1.74},
    {1.91, 1.8},    {2.01, 1.9},    {2.12, 2},      {2.24, 2.12},   {2.36, 2.24},
    {2.49, 2.36},   {2.6, 2.5},
}};

// Bare diameter -> enamel build. Nothing below 0.05 mm: the finest wire keeps the build
// of whatever wire was looked up before it.
constexpr std::array<WireRule, 35> kEnamelBuild = {{
    {0.05, 0.01},   {0.063, 0.011}, {0.071, 0.013}, {0.089, 0.014}, {0.099, 0.015},
    {0.111, 0.017}, {0.123, 0.018}, {0.14, 0.019},  {0.148, 0.02},  {0.165, 0.021},
    {0.176, 0.022}, {0.188, 0.024}, {0.21, 0.026},  {0.231, 0.028}, {0.259, 0.031},
    {0.289, 0.032}, {0.323, 0.034}, {0.36, 0.037},  {0.403, 0.039}, {0.449, 0.041},
    {0.5, 0.044},   {0.6, 0.046},   {0.627, 0.049}, {0.7, 0.052},   {0.783, 0.055},
    {0.909, 0.059}, {0.985, 0.062}, {1.093, 0.064}, {1.215, 0.066}, {1.352, 0.068},
    {1.519, 0.07},  {1.721, 0.072}, {1.923, 0.074}, {2.135, 0.076}, {2.507, 0.078},
}};

// Bare diameter -> catalogue size and its maximum overall diameter. The thresholds sit a
// little above each size, so a bare diameter between two sizes takes the next row up.
// The 0.056 mm wire has a thicker enamel than its build rule gives.
constexpr std::array<OverallDiameterRow, 81> kOverallDiameter = {{
    {0.045, 0.045, 0.06, 0},  {0.05, 0.05, 0.064, 0},   {0.056, 0.056, 0.07, 0.015},
    {0.06, 0.06, 0.075, 0},   {0.063, 0.063, 0.078, 0}, {0.07, 0.07, 0.085, 0},
    {0.08, 0.08, 0.097, 0},   {0.094, 0.09, 0.107, 0},  {0.104, 0.1, 0.117, 0},
    {0.114, 0.11, 0.128, 0},  {0.124, 0.12, 0.138, 0},  {0.129, 0.125, 0.143, 0},
    {0.134, 0.13, 0.15, 0},   {0.144, 0.14, 0.159, 0},  {0.154, 0.15, 0.171, 0},
    {0.164, 0.16, 0.182, 0},  {0.175, 0.17, 0.194, 0},  {0.185, 0.18, 0.204, 0},
    {0.195, 0.19, 0.216, 0},  {0.205, 0.2, 0.226, 0},   {0.215, 0.21, 0.238, 0},
    {0.225, 0.22, 0.248, 0},  {0.235, 0.23, 0.261, 0},  {0.245, 0.24, 0.271, 0},
    {0.255, 0.25, 0.281, 0},  {0.265, 0.26, 0.291, 0},  {0.275, 0.27, 0.302, 0},
    {0.285, 0.28, 0.312, 0},  {0.295, 0.29, 0.324, 0},  {0.305, 0.3, 0.334, 0},
    {0.315, 0.31, 0.344, 0},  {0.325, 0.32, 0.354, 0},  {0.335, 0.33, 0.366, 0},
    {0.345, 0.34, 0.376, 0},  {0.355, 0.35, 0.387, 0},  {0.365, 0.36, 0.397, 0},
    {0.375, 0.37, 0.409, 0},  {0.385, 0.38, 0.419, 0},  {0.395, 0.39, 0.429, 0},
    {0.405, 0.4, 0.439, 0},   {0.415, 0.41, 0.449, 0},  {0.425, 0.42, 0.459, 0},
    {0.435, 0.43, 0.469, 0},  {0.445, 0.44, 0.479, 0},  {0.455, 0.45, 0.491, 0},
    {0.465, 0.46, 0.501, 0},  {0.475, 0.47, 0.511, 0},  {0.485, 0.48, 0.521, 0},
    {0.495, 0.49, 0.531, 0},  {0.52, 0.5, 0.544, 0},    {0.57, 0.53, 0.574, 0},
    {0.59, 0.55, 0.596, 0},   {0.64, 0.6, 0.649, 0},    {0.66, 0.62, 0.669, 0},
    {0.67, 0.63, 0.679, 0},   {0.68, 0.64, 0.689, 0},   {0.69, 0.65, 0.702, 0},
    {0.71, 0.67, 0.722, 0},   {0.74, 0.7, 0.746, 0},    {0.75, 0.71, 0.756, 0},
    {0.79, 0.75, 0.798, 0},   {0.84, 0.8, 0.852, 0},    {0.89, 0.85, 0.904, 0},
    {0.94, 0.9, 0.956, 0},    {0.99, 0.95, 1.008, 0},   {1.04, 1, 1.062, 0},
    {1.14, 1.1, 1.164, 0},    {1.19, 1.15, 1.214, 0},   {1.24, 1.2, 1.266, 0},
    {1.34, 1.3, 1.368, 0},    {1.44, 1.4, 1.468, 0},    {1.54, 1.5, 1.57, 0},
    {1.64, 1.6, 1.67, 0},     {1.74, 1.7, 1.772, 0},    {1.84, 1.8, 1.872, 0},
    {1.94, 1.9, 1.974, 0},    {2.05, 2, 2.074, 0},      {2.17, 2.12, 2.196, 0},
    {2.29, 2.24, 2.316, 0},   {2.41, 2.36, 2.438, 0},   {2.55, 2.5, 2.578, 0},
}};

// A lookup starts near its answer: the diameters looked up lie below 2.62 mm, and for each
// step of 0.01 mm a table holds how many thresholds lie wholly below the step, which every
// diameter of the step passes. From there a lookup scans the one to three thresholds the step
// holds. (With x100 rounded monotonically, a diameter whose x100 reaches the step is above
// every threshold whose x100 falls short of it.)
// A diameter held in single precision (D1, D2) meets each threshold rounded to single, and
// takes its step from its x100 in single, which rounds monotonically as well; its tables
// count the thresholds so rounded.
constexpr int kSteps = 262;  // steps of 0.01 mm from 0 to 2.62 mm

constexpr int StepOf(double d) { return static_cast<int>(d * 100); }  // for 0 <= d < 2.62
constexpr int StepOf(float d) { return static_cast<int>(d * 100.0f); }  // for 0 <= d * 100 < 262

template <typename T, typename Table>
constexpr std::array<unsigned char, kSteps> StepStarts(const Table& table) {
  std::array<unsigned char, kSteps> starts{};
  std::size_t below = 0;
  for (int step = 0; step < kSteps; ++step) {
    while (below < table.size() && StepOf(static_cast<T>(table[below].threshold)) < step) ++below;
    starts[static_cast<std::size_t>(step)] = static_cast<unsigned char>(below);
  }
  return starts;
}
constexpr auto kStandardWireStarts = StepStarts<double>(kStandardWire);
constexpr auto kEnamelBuildStarts = StepStarts<double>(kEnamelBuild);
constexpr auto kOverallDiameterStarts = StepStarts<double>(kOverallDiameter);
constexpr auto kEnamelBuildSingleStarts = StepStarts<float>(kEnamelBuild);
constexpr auto kOverallDiameterSingleStarts = StepStarts<float>(kOverallDiameter);

bool InSteps(double d) { return d >= 0 && d < kSteps / 100.0; }
bool InSteps(float d) { return d >= 0 && d * 100.0f < kSteps; }

// The number of leading entries of `table` for which `passes` holds (it holds for a leading
// run, the thresholds ascending): by steps for a diameter in range, else by bisection.
template <typename T, typename Table, typename Passes>
std::size_t LeadingRun(const Table& table, const std::array<unsigned char, kSteps>& starts,
                       T d, Passes passes) {
  if (InSteps(d)) {
    std::size_t i = starts[static_cast<std::size_t>(StepOf(d))];
    while (i < table.size() && passes(i)) ++i;
    return i;
  }
  std::size_t lo = 0, hi = table.size();  // the first entry not passed lies in [lo, hi]
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (passes(mid)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Every build rule is applied; the last one reached wins. A single-precision diameter
// (D1, D2) meets each threshold rounded to single, so that a standard size held in a float
// still matches its own row.
void ApplyEnamelBuild(double d, double& Eb) {
  const std::size_t reached =
      LeadingRun(kEnamelBuild, kEnamelBuildStarts, d, [d](std::size_t i) { return d >= kEnamelBuild[i].threshold; });
  if (reached > 0) Eb = kEnamelBuild[reached - 1].value;
}
void ApplyEnamelBuild(float d, double& Eb) {
  const std::size_t reached = LeadingRun(kEnamelBuild, kEnamelBuildSingleStarts, d, [d](std::size_t i) {
    return d >= static_cast<float>(kEnamelBuild[i].threshold);
  });
  if (reached > 0) Eb = kEnamelBuild[reached - 1].value;
}

void SetOverallDiameter(const OverallDiameterRow& row, WireLookups& w) {
  w.Dstd = row.Dstd;
  w.Dov = row.Dov;
  if (row.Eb != 0) w.Eb = row.Eb;
}

// The first row at or above d ends the lookup; past the 2.5 mm row nothing changes.
void ApplyOverallDiameter(double d, WireLookups& w) {
  if (!(d <= kOverallDiameter.back().threshold)) return;
  SetOverallDiameter(kOverallDiameter[LeadingRun(kOverallDiameter, kOverallDiameterStarts, d,
                         [d](std::size_t i) { return !(d <= kOverallDiameter[i].threshold); })], w);
}
void ApplyOverallDiameter(float d, WireLookups& w) {
  if (!(d <= static_cast<float>(kOverallDiameter.back().threshold))) return;
  SetOverallDiameter(kOverallDiameter[LeadingRun(kOverallDiameter, kOverallDiameterSingleStarts, d,
                         [d](std::size_t i) { return !(d <= static_cast<float>(kOverallDiameter[i].threshold)); })],
                     w);
}

}  // namespace

std::span<const WireRule> StandardWireRules() { return kStandardWire; }
std::span<const WireRule> EnamelBuildRules() { return kEnamelBuild; }
std::span<const OverallDiameterRow> OverallDiameterRows() { return kOverallDiameter; }

double WireLookups::StandardWire(double Da) {
  // Every rule is applied in order and the last one passed wins; with ascending thresholds
  // the rules passed are a leading run of the table.
  auto passes = [Da](std::size_t i) {
    const double t = kStandardWire[i].threshold;
    return i < kStrictStandardWireRules ? Da > t : Da >= t;
  };
  const std::size_t passed = LeadingRun(kStandardWire, kStandardWireStarts, Da, passes);
  if (passed > 0) Dstd = kStandardWire[passed - 1].value;
  return Dstd;
}

double WireLookups::EnamelBuild(double d) {
  ApplyEnamelBuild(d, Eb);
  return Eb;
}

double WireLookups::EnamelBuildSingle(float d) {
  ApplyEnamelBuild(d, Eb);
  return Eb;
}

void WireLookups::OverallDiameter(double d) { ApplyOverallDiameter(d, *this); }

void WireLookups::OverallDiameterSingle(float d) { ApplyOverallDiameter(d, *this); }

}  // namespace ei::windings
