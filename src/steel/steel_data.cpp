/*
 * Holds the built-in steel tables and hands out one data set at a time. A size group, grade and
 * finish pick one loss figure and one stepped curve through the same three indices, so both tables
 * must keep the enumerators' order. The curves are constant arrays of different lengths, and the
 * returned set only views them. The lookup code counts the steps a flux density reaches and reads
 * the Aw of the last one, which works only while thresholds ascend strictly within each curve.
 */
#include "steel/steel_data.h"

#include <array>

namespace ei::steel {
namespace {

// Inclusive step: a flux density equal to the threshold already takes the new value.
constexpr StepKind GE = StepKind::AtOrAbove;
// Exclusive step, used by four entries in all: two in EI 35 grade 50 white and the first step of
// both large-size grade 11 curves.
constexpr StepKind GT = StepKind::Above;

// Specific loss in W/kg at 1.5 T and 50 Hz, [size group][grade 50, 23, 18, 11][white, black].
// EI 28 grade 23 is the one set whose black sheet loses more than its white sheet.
constexpr double kPs[kSizeGroupCount][kGradeCount][kFinishCount] = {
    {{8.4, 7.14}, {7, 7.8}, {5.6, 4.76}, {2, 1.5}},          // EI 28
    {{8.1, 6.9}, {6.75, 5.74}, {5.4, 4.59}, {2.4, 1.75}},    // EI 35
    {{8.1, 6.9}, {6.75, 5.74}, {5.4, 4.59}, {3.2, 2.4}},     // EI 41
    {{6.6, 5.61}, {5.5, 4.68}, {4.4, 3.74}, {2.2, 1.5}},     // EI 48
    {{6.42, 5.46}, {5.35, 4.55}, {4.28, 3.67}, {2.1, 1.4}},  // Every size above EI 49
};

// Magnetising curves: {kind, threshold in T, Aw in A/cm}, thresholds ascending. A step
// overrides the ones below it once the flux density reaches it; above the last step the
// curve stays flat. The first step is at 1.0 T except for EI 28 grade 50 (1.02 T).

// Size group EI 28.

constexpr std::array<CurveStep, 20> kEi28Grade50White = {{
    {GE, 1.02, 4.6}, {GE, 1.245, 5.04}, {GE, 1.32, 5.8}, {GE, 1.37, 6.4}, {GE, 1.395, 6.6},
    {GE, 1.42, 6.7}, {GE, 1.445, 6.8}, {GE, 1.47, 7}, {GE, 1.495, 7.2}, {GE, 1.52, 7.5},
    {GE, 1.545, 8}, {GE, 1.57, 8.5}, {GE, 1.595, 9}, {GE, 1.62, 10}, {GE, 1.645, 11},
    {GE, 1.67, 11.5}, {GE, 1.695, 12.2}, {GE, 1.72, 13}, {GE, 1.77, 15}, {GE, 1.9, 30},
}};

// Thresholds are uneven and differ from the white curve's, so the two cannot be compared entry by
// entry. 1.545 and 1.551 T lie only 0.006 T apart: 1.548 T gives 6, 1.551 T gives 6.2.
constexpr std::array<CurveStep, 21> kEi28Grade50Black = {{
    {GE, 1.02, 2.2}, {GE, 1.251, 2.5}, {GE, 1.31, 3}, {GE, 1.351, 3.4}, {GE, 1.395, 3.6},
    {GE, 1.42, 3.8}, {GE, 1.43, 4.2}, {GE, 1.451, 4.4}, {GE, 1.495, 5}, {GE, 1.51, 5.2},
    {GE, 1.545, 6}, {GE, 1.551, 6.2}, {GE, 1.595, 7}, {GE, 1.62, 7.5}, {GE, 1.645, 9},
    {GE, 1.67, 9.5}, {GE, 1.695, 10.5}, {GE, 1.72, 11}, {GE, 1.745, 12}, {GE, 1.77, 12.5},
    {GE, 1.9, 25},
}};

// Ends at 1.7 T, so 19 A/cm holds for every higher flux density. The black curve gets to 19 only
// at 1.751 T; at 1.72 T it still gives 16.
constexpr std::array<CurveStep, 12> kEi28Grade23White = {{
    {GE, 1.0, 4}, {GE, 1.225, 5.2}, {GE, 1.275, 5.9}, {GE, 1.325, 6.6}, {GE, 1.375, 7.5},
    {GE, 1.425, 8.4}, {GE, 1.475, 9.7}, {GE, 1.525, 11}, {GE, 1.575, 12.7}, {GE, 1.625, 14.5},
    {GE, 1.675, 16.5}, {GE, 1.7, 19},
}};

// The last threshold is 1.751, not 1.75, so a flux density of exactly 1.75 T still gives 16.
constexpr std::array<CurveStep, 13> kEi28Grade23Black = {{
    {GE, 1.0, 2.5}, {GE, 1.225, 2.9}, {GE, 1.275, 3.3}, {GE, 1.325, 3.7}, {GE, 1.375, 4.3},
    {GE, 1.425, 4.9}, {GE, 1.475, 5.7}, {GE, 1.525, 6.7}, {GE, 1.575, 8}, {GE, 1.625, 10},
    {GE, 1.675, 12.5}, {GE, 1.71, 16}, {GE, 1.751, 19},
}};

// Asks for more force than grade 23 white except from 1.7 T to just below 1.71 T (18 against 19),
// although its loss is lower (5.6 against 7 W/kg). A lower loss therefore doesn't imply a lower
// Aw.
constexpr std::array<CurveStep, 13> kEi28Grade18White = {{
    {GE, 1.0, 5}, {GE, 1.225, 5.8}, {GE, 1.275, 6.6}, {GE, 1.325, 7.4}, {GE, 1.375, 8.3},
    {GE, 1.425, 9.2}, {GE, 1.475, 10.5}, {GE, 1.525, 11.8}, {GE, 1.575, 13.5}, {GE, 1.625, 15.6},
    {GE, 1.675, 18}, {GE, 1.71, 20}, {GE, 1.751, 22},
}};

// Identical to grade 23 black up to 1.375 T, where the two part: 4.2 here, 4.3 there.
constexpr std::array<CurveStep, 13> kEi28Grade18Black = {{
    {GE, 1.0, 2.5}, {GE, 1.225, 2.9}, {GE, 1.275, 3.3}, {GE, 1.325, 3.7}, {GE, 1.375, 4.2},
    {GE, 1.425, 4.7}, {GE, 1.475, 5.5}, {GE, 1.525, 6.3}, {GE, 1.575, 7.4}, {GE, 1.625, 9},
    {GE, 1.675, 11}, {GE, 1.725, 14}, {GE, 1.751, 18},
}};

// From 1.225 T on the thresholds are 0.05 T apart, which puts round values mid-step: 1.5 T falls
// in the step from 1.475 T and gives 8.5.
constexpr std::array<CurveStep, 13> kEi28Grade11White = {{
    {GE, 1.0, 3.5}, {GE, 1.225, 4}, {GE, 1.275, 4.8}, {GE, 1.325, 5.5}, {GE, 1.375, 6.8},
    {GE, 1.425, 7.5}, {GE, 1.475, 8.5}, {GE, 1.525, 9.8}, {GE, 1.575, 11.3}, {GE, 1.625, 12.5},
    {GE, 1.675, 14.5}, {GE, 1.725, 16}, {GE, 1.775, 17.8},
}};

// Shares its thresholds with the white curve, so a flux density reaches equally many steps in
// both: 1.6 T reaches nine, giving 7.3 here and 11.3 for white.
constexpr std::array<CurveStep, 13> kEi28Grade11Black = {{
    {GE, 1.0, 1.8}, {GE, 1.225, 2.2}, {GE, 1.275, 2.7}, {GE, 1.325, 3.3}, {GE, 1.375, 3.8},
    {GE, 1.425, 4.7}, {GE, 1.475, 5.4}, {GE, 1.525, 6.2}, {GE, 1.575, 7.3}, {GE, 1.625, 8.3},
    {GE, 1.675, 9.5}, {GE, 1.725, 10.7}, {GE, 1.775, 12.7},
}};

// Size group EI 35.

// Dips from 8.3 at 1.475 T to 8.2 at 1.5 T before rising again; the steps at 1.525 and
// 1.551 T take effect only strictly above their thresholds.
constexpr std::array<CurveStep, 19> kEi35Grade50White = {{
    {GE, 1.0, 3}, {GE, 1.225, 3.6}, {GE, 1.275, 4.2}, {GE, 1.325, 4.7}, {GE, 1.375, 5.8},
    {GE, 1.41, 6}, {GE, 1.425, 6.2}, {GE, 1.451, 6.5}, {GE, 1.475, 8.3}, {GE, 1.5, 8.2},
    {GT, 1.525, 8.7}, {GT, 1.551, 9.4}, {GE, 1.575, 10}, {GE, 1.61, 10.5}, {GE, 1.625, 11.5},
    {GE, 1.651, 12}, {GE, 1.675, 14}, {GE, 1.71, 15}, {GE, 1.751, 17.9},
}};

// Unlike the white curve, every step here is inclusive, and the tenth starts at 1.51 instead of
// 1.5 T. At exactly 1.525 T this curve gives 6.3, while white still gives the 8.2 of its previous
// step.
constexpr std::array<CurveStep, 19> kEi35Grade50Black = {{
    {GE, 1.0, 1.8}, {GE, 1.225, 2.2}, {GE, 1.275, 2.5}, {GE, 1.325, 2.8}, {GE, 1.375, 3.2},
    {GE, 1.41, 3.7}, {GE, 1.425, 4}, {GE, 1.451, 4.4}, {GE, 1.475, 5}, {GE, 1.51, 5.3},
    {GE, 1.525, 6.3}, {GE, 1.551, 6.7}, {GE, 1.575, 8}, {GE, 1.61, 8.7}, {GE, 1.625, 9.5},
    {GE, 1.651, 10}, {GE, 1.675, 11.2}, {GE, 1.71, 12}, {GE, 1.751, 15},
}};

// The last two steps are 0.05 T apart: 1.73 T gives 14.5, and 16 applies from exactly 1.75 T.
constexpr std::array<CurveStep, 13> kEi35Grade23White = {{
    {GE, 1.0, 3.2}, {GE, 1.225, 3.7}, {GE, 1.275, 4.2}, {GE, 1.325, 4.7}, {GE, 1.375, 5.2},
    {GE, 1.425, 5.8}, {GE, 1.475, 6.6}, {GE, 1.525, 7.5}, {GE, 1.575, 8.5}, {GE, 1.625, 10},
    {GE, 1.675, 12}, {GE, 1.7, 14.5}, {GE, 1.75, 16},
}};

// The first five steps equal those of grade 50 black; the curves part at 1.41 T, where grade 50
// has an extra step.
constexpr std::array<CurveStep, 13> kEi35Grade23Black = {{
    {GE, 1.0, 1.8}, {GE, 1.225, 2.2}, {GE, 1.275, 2.5}, {GE, 1.325, 2.8}, {GE, 1.375, 3.2},
    {GE, 1.425, 3.6}, {GE, 1.475, 4.2}, {GE, 1.525, 4.7}, {GE, 1.575, 5.4}, {GE, 1.625, 6.5},
    {GE, 1.675, 8}, {GE, 1.725, 10.5}, {GE, 1.75, 14},
}};

// Has no step at 1.675 T, unlike its black counterpart, so the 15.5 from 1.625 T holds right up to
// 1.7 T: 1.68 T gives 15.5.
constexpr std::array<CurveStep, 12> kEi35Grade18White = {{
    {GE, 1.0, 4.6}, {GE, 1.225, 5.2}, {GE, 1.275, 6}, {GE, 1.325, 6.7}, {GE, 1.375, 7.7},
    {GE, 1.425, 8.7}, {GE, 1.475, 10}, {GE, 1.525, 11.5}, {GE, 1.575, 13.4}, {GE, 1.625, 15.5},
    {GE, 1.7, 18}, {GE, 1.751, 20},
}};

// From 1.8 T on this curve asks for 21, more than the 20 at which the white one has flattened;
// below that it stays under the white curve.
constexpr std::array<CurveStep, 14> kEi35Grade18Black = {{
    {GE, 1.0, 2}, {GE, 1.225, 2.8}, {GE, 1.275, 3.2}, {GE, 1.325, 3.5}, {GE, 1.375, 4},
    {GE, 1.425, 4.5}, {GE, 1.475, 5.2}, {GE, 1.525, 5.8}, {GE, 1.575, 7}, {GE, 1.625, 8.6},
    {GE, 1.675, 11}, {GE, 1.725, 14.5}, {GE, 1.775, 17}, {GE, 1.8, 21},
}};

// The closing step is only 0.025 T wide: 1.79 T gives 14.5 and 1.8 T gives 18.
constexpr std::array<CurveStep, 14> kEi35Grade11White = {{
    {GE, 1.0, 2.5}, {GE, 1.225, 3.3}, {GE, 1.275, 3.7}, {GE, 1.325, 4.4}, {GE, 1.375, 5},
    {GE, 1.425, 5.7}, {GE, 1.475, 6.4}, {GE, 1.525, 7.3}, {GE, 1.575, 8.3}, {GE, 1.625, 9.5},
    {GE, 1.675, 11}, {GE, 1.725, 12.5}, {GE, 1.775, 14.5}, {GE, 1.8, 18},
}};

// Its first step, 1.2 A/cm, is the lowest value of all the curves. SteelAtFlux scales it down
// below 1.0 T: 0.5 T gives 1.2 * 0.5 / 1.0 = 0.6.
constexpr std::array<CurveStep, 14> kEi35Grade11Black = {{
    {GE, 1.0, 1.2}, {GE, 1.225, 1.8}, {GE, 1.275, 2.3}, {GE, 1.325, 2.7}, {GE, 1.375, 3},
    {GE, 1.425, 3.6}, {GE, 1.475, 4.3}, {GE, 1.525, 4.8}, {GE, 1.575, 5.7}, {GE, 1.625, 6.5},
    {GE, 1.675, 7.8}, {GE, 1.725, 9.4}, {GE, 1.775, 10.8}, {GE, 1.8, 12.5},
}};

// Size group EI 41.

constexpr std::array<CurveStep, 18> kEi41Grade50White = {{
    {GE, 1.0, 3}, {GE, 1.225, 4}, {GE, 1.275, 4.8}, {GE, 1.31, 5.2}, {GE, 1.375, 6.2},
    {GE, 1.41, 6.6}, {GE, 1.425, 6.8}, {GE, 1.451, 7}, {GE, 1.475, 7.3}, {GE, 1.51, 7.5},
    {GE, 1.525, 8}, {GE, 1.55, 8.5}, {GE, 1.575, 9.5}, {GE, 1.6, 10.2}, {GE, 1.625, 12},
    {GE, 1.65, 13}, {GE, 1.7, 17}, {GE, 1.751, 18.5},
}};

// Thresholds are close to the white curve's but not equal: at exactly 1.55 T white has moved to
// 8.5, while this curve stays at 6.7 until 1.551 T.
constexpr std::array<CurveStep, 19> kEi41Grade50Black = {{
    {GE, 1.0, 1.8}, {GE, 1.225, 2.2}, {GE, 1.275, 2.5}, {GE, 1.324, 2.8}, {GE, 1.375, 3.3},
    {GE, 1.41, 3.7}, {GE, 1.425, 4.1}, {GE, 1.451, 4.4}, {GE, 1.475, 5.3}, {GE, 1.51, 5.5},
    {GE, 1.525, 6.7}, {GE, 1.551, 7}, {GE, 1.575, 8}, {GE, 1.61, 8.5}, {GE, 1.625, 10},
    {GE, 1.651, 11}, {GE, 1.675, 12.5}, {GE, 1.7, 13.7}, {GE, 1.75, 17},
}};

// Steepens sharply near the end: 1.64 T gives 13.5, 1.66 T already 18.
constexpr std::array<CurveStep, 13> kEi41Grade23White = {{
    {GE, 1.0, 3}, {GE, 1.225, 4}, {GE, 1.275, 4.5}, {GE, 1.325, 5.2}, {GE, 1.375, 6},
    {GE, 1.425, 6.8}, {GE, 1.475, 8}, {GE, 1.525, 9.4}, {GE, 1.575, 11.4}, {GE, 1.625, 13.5},
    {GE, 1.65, 18}, {GE, 1.7, 22}, {GE, 1.75, 25},
}};

constexpr std::array<CurveStep, 13> kEi41Grade23Black = {{
    {GE, 1.0, 1.5}, {GE, 1.225, 2.2}, {GE, 1.275, 2.5}, {GE, 1.325, 2.8}, {GE, 1.375, 3.3},
    {GE, 1.425, 3.7}, {GE, 1.475, 4.4}, {GE, 1.525, 5.3}, {GE, 1.575, 6.7}, {GE, 1.625, 8.5},
    {GE, 1.675, 10.5}, {GE, 1.7, 13.5}, {GE, 1.75, 18},
}};

// Has the thresholds of grade 23 white, and from 1.7 T on the same values too (22, then 25).
constexpr std::array<CurveStep, 13> kEi41Grade18White = {{
    {GE, 1.0, 3.5}, {GE, 1.225, 4.3}, {GE, 1.275, 4.9}, {GE, 1.325, 5.5}, {GE, 1.375, 6.3},
    {GE, 1.425, 7.2}, {GE, 1.475, 8.4}, {GE, 1.525, 9.7}, {GE, 1.575, 11.3}, {GE, 1.625, 14},
    {GE, 1.65, 17.5}, {GE, 1.7, 22}, {GE, 1.75, 25},
}};

// Follows the white curve's thresholds, not those of grade 23 black: at 1.66 T it gives 14, where
// grade 23 black gives 8.5.
constexpr std::array<CurveStep, 13> kEi41Grade18Black = {{
    {GE, 1.0, 2}, {GE, 1.225, 2.4}, {GE, 1.275, 2.8}, {GE, 1.325, 3.2}, {GE, 1.375, 3.7},
    {GE, 1.425, 4.3}, {GE, 1.475, 5}, {GE, 1.525, 6.2}, {GE, 1.575, 7.5}, {GE, 1.625, 9.5},
    {GE, 1.65, 14}, {GE, 1.7, 17.5}, {GE, 1.75, 20},
}};

// The step to 19 starts at 1.71 T, so 1.7 T itself still gives 16.5.
constexpr std::array<CurveStep, 13> kEi41Grade11White = {{
    {GE, 1.0, 3}, {GE, 1.225, 4}, {GE, 1.275, 4.8}, {GE, 1.325, 5.5}, {GE, 1.375, 6.7},
    {GE, 1.425, 7.7}, {GE, 1.475, 9}, {GE, 1.525, 10.5}, {GE, 1.575, 12.7}, {GE, 1.625, 14},
    {GE, 1.675, 16.5}, {GE, 1.71, 19}, {GE, 1.75, 22},
}};

// Its step at 1.7 T comes 0.01 T before the white curve's at 1.71 T, so in between the two nearly
// meet: 16 here, 16.5 for white.
constexpr std::array<CurveStep, 13> kEi41Grade11Black = {{
    {GE, 1.0, 2}, {GE, 1.225, 2.7}, {GE, 1.275, 3}, {GE, 1.325, 3.5}, {GE, 1.375, 4},
    {GE, 1.425, 4.7}, {GE, 1.475, 5.5}, {GE, 1.525, 6.5}, {GE, 1.575, 8}, {GE, 1.625, 10},
    {GE, 1.675, 12.5}, {GE, 1.7, 16}, {GE, 1.75, 18},
}};

// Size group EI 48.

constexpr std::array<CurveStep, 19> kEi48Grade50White = {{
    {GE, 1.0, 2}, {GE, 1.225, 2.8}, {GE, 1.275, 3}, {GE, 1.325, 3.4}, {GE, 1.351, 3.8},
    {GE, 1.41, 4.4}, {GE, 1.425, 4.7}, {GE, 1.451, 4.9}, {GE, 1.475, 5.6}, {GE, 1.51, 6.1},
    {GE, 1.525, 6.3}, {GE, 1.551, 6.5}, {GE, 1.575, 7.2}, {GE, 1.61, 7.5}, {GE, 1.625, 8.2},
    {GE, 1.651, 8.5}, {GE, 1.675, 9.2}, {GE, 1.71, 10}, {GE, 1.75, 12.5},
}};

// Carries on past the white curve's last threshold: 1.76 T gives 9.5, and 12 applies from 1.775 T,
// where white has been flat at 12.5 since 1.75 T.
constexpr std::array<CurveStep, 21> kEi48Grade50Black = {{
    {GE, 1.0, 1.5}, {GE, 1.225, 2.1}, {GE, 1.251, 2.3}, {GE, 1.31, 2.6}, {GE, 1.351, 2.7},
    {GE, 1.41, 3.2}, {GE, 1.425, 3.44}, {GE, 1.451, 3.5}, {GE, 1.475, 3.75}, {GE, 1.51, 3.8},
    {GE, 1.525, 4.2}, {GE, 1.551, 4.5}, {GE, 1.575, 4.9}, {GE, 1.61, 5.2}, {GE, 1.625, 5.9},
    {GE, 1.65, 6.3}, {GE, 1.675, 7}, {GE, 1.71, 7.5}, {GE, 1.725, 9}, {GE, 1.751, 9.5},
    {GE, 1.775, 12},
}};

// The step to 15 is only 0.025 T wide: 1.74 T gives 15, 1.75 T gives 18.
constexpr std::array<CurveStep, 13> kEi48Grade23White = {{
    {GE, 1.0, 2.8}, {GE, 1.225, 3.3}, {GE, 1.275, 3.6}, {GE, 1.325, 4.1}, {GE, 1.375, 4.7},
    {GE, 1.425, 5.3}, {GE, 1.475, 6.1}, {GE, 1.525, 7}, {GE, 1.575, 8.1}, {GE, 1.625, 9.7},
    {GE, 1.675, 11.7}, {GE, 1.725, 15}, {GE, 1.75, 18},
}};

// Takes its step to 10.5 at 1.7 T, before white's next one at 1.725 T: at 1.71 T the values are
// 10.5 and 11.7.
constexpr std::array<CurveStep, 13> kEi48Grade23Black = {{
    {GE, 1.0, 1.5}, {GE, 1.225, 2.2}, {GE, 1.275, 2.6}, {GE, 1.325, 2.8}, {GE, 1.375, 3.2},
    {GE, 1.425, 3.7}, {GE, 1.475, 4.2}, {GE, 1.525, 4.7}, {GE, 1.575, 5.6}, {GE, 1.625, 6.5},
    {GE, 1.675, 8}, {GE, 1.7, 10.5}, {GE, 1.75, 15},
}};

// 22 applies only from 1.775 T; 1.76 T gives 19.
constexpr std::array<CurveStep, 13> kEi48Grade18White = {{
    {GE, 1.0, 3.5}, {GE, 1.225, 4.1}, {GE, 1.275, 4.7}, {GE, 1.325, 5.3}, {GE, 1.375, 6},
    {GE, 1.425, 6.7}, {GE, 1.475, 7.7}, {GE, 1.525, 8.8}, {GE, 1.575, 10}, {GE, 1.625, 12},
    {GE, 1.675, 16}, {GE, 1.725, 19}, {GE, 1.775, 22},
}};

constexpr std::array<CurveStep, 13> kEi48Grade18Black = {{
    {GE, 1.0, 2.4}, {GE, 1.225, 2.7}, {GE, 1.275, 3.1}, {GE, 1.325, 3.4}, {GE, 1.375, 3.8},
    {GE, 1.425, 4.4}, {GE, 1.475, 4.7}, {GE, 1.525, 5.6}, {GE, 1.575, 6.8}, {GE, 1.625, 9},
    {GE, 1.675, 11}, {GE, 1.7, 14}, {GE, 1.75, 18},
}};

// A flux density of 1.5 T, at which the losses are quoted, falls in the step from 1.475 T and
// gives 5.8.
constexpr std::array<CurveStep, 13> kEi48Grade11White = {{
    {GE, 1.0, 2.4}, {GE, 1.225, 2.8}, {GE, 1.275, 3.3}, {GE, 1.325, 3.8}, {GE, 1.375, 4.6},
    {GE, 1.425, 5.2}, {GE, 1.475, 5.8}, {GE, 1.525, 6.7}, {GE, 1.575, 7.8}, {GE, 1.625, 9.3},
    {GE, 1.675, 11}, {GE, 1.725, 13.5}, {GE, 1.775, 15.7},
}};

constexpr std::array<CurveStep, 13> kEi48Grade11Black = {{
    {GE, 1.0, 1.7}, {GE, 1.225, 1.9}, {GE, 1.275, 2.3}, {GE, 1.325, 2.7}, {GE, 1.375, 3},
    {GE, 1.425, 3.5}, {GE, 1.475, 4.2}, {GE, 1.525, 4.8}, {GE, 1.575, 5.7}, {GE, 1.625, 6.7},
    {GE, 1.675, 8}, {GE, 1.725, 9.7}, {GE, 1.775, 12.3},
}};

// Size group: every size above EI 49.

constexpr std::array<CurveStep, 21> kAbove49Grade50White = {{
    {GE, 1.0, 2}, {GE, 1.215, 2.6}, {GE, 1.25, 2.8}, {GE, 1.31, 3.2}, {GE, 1.325, 3.5},
    {GE, 1.351, 3.75}, {GE, 1.41, 3.9}, {GE, 1.425, 4.2}, {GE, 1.451, 4.4}, {GE, 1.475, 4.7},
    {GE, 1.51, 4.9}, {GE, 1.525, 5.3}, {GE, 1.551, 5.5}, {GE, 1.575, 5.8}, {GE, 1.61, 6.2},
    {GE, 1.625, 6.8}, {GE, 1.651, 7}, {GE, 1.675, 7.7}, {GE, 1.71, 8}, {GE, 1.725, 8.7},
    {GE, 1.751, 9},
}};

// Meets the white curve at 9 from 1.751 T and passes it at 1.775 T, where this one rises to 11 and
// white stays at 9.
constexpr std::array<CurveStep, 21> kAbove49Grade50Black = {{
    {GE, 1.0, 1.8}, {GE, 1.225, 2}, {GE, 1.275, 2.2}, {GE, 1.325, 2.4}, {GE, 1.375, 2.8},
    {GE, 1.41, 3}, {GE, 1.425, 3.1}, {GE, 1.451, 3.2}, {GE, 1.475, 3.3}, {GE, 1.51, 3.4},
    {GE, 1.525, 3.7}, {GE, 1.55, 3.9}, {GE, 1.575, 4.2}, {GE, 1.61, 4.5}, {GE, 1.625, 5.3},
    {GE, 1.65, 5.7}, {GE, 1.675, 6.5}, {GE, 1.71, 7}, {GE, 1.725, 8.2}, {GE, 1.751, 9},
    {GE, 1.775, 11},
}};

// Stays at 12 from 1.725 T until 1.775 T, so 1.76 T gives 12.
constexpr std::array<CurveStep, 13> kAbove49Grade23White = {{
    {GE, 1.0, 2.4}, {GE, 1.225, 2.6}, {GE, 1.275, 3}, {GE, 1.325, 3.4}, {GE, 1.375, 3.8},
    {GE, 1.425, 4.3}, {GE, 1.475, 4.8}, {GE, 1.525, 5.7}, {GE, 1.575, 6.7}, {GE, 1.625, 8},
    {GE, 1.675, 9.7}, {GE, 1.725, 12}, {GE, 1.775, 16},
}};

// Its last step comes at 1.75 T, before white's at 1.775 T, so between those two black asks for
// more: 1.76 T gives 15 against 12.
constexpr std::array<CurveStep, 13> kAbove49Grade23Black = {{
    {GE, 1.0, 1.6}, {GE, 1.225, 1.8}, {GE, 1.275, 2}, {GE, 1.325, 2.3}, {GE, 1.375, 2.6},
    {GE, 1.425, 2.9}, {GE, 1.475, 3.3}, {GE, 1.525, 3.9}, {GE, 1.575, 4.6}, {GE, 1.625, 5.4},
    {GE, 1.675, 6.8}, {GE, 1.725, 9}, {GE, 1.75, 15},
}};

// Climbs much faster than grade 23 white above 1.525 T: 1.65 T gives 14 here and 8 there.
constexpr std::array<CurveStep, 13> kAbove49Grade18White = {{
    {GE, 1.0, 2.8}, {GE, 1.225, 3.2}, {GE, 1.275, 3.6}, {GE, 1.325, 4.2}, {GE, 1.375, 4.9},
    {GE, 1.425, 5.3}, {GE, 1.475, 6}, {GE, 1.525, 7.5}, {GE, 1.575, 10}, {GE, 1.625, 14},
    {GE, 1.675, 18}, {GE, 1.725, 22}, {GE, 1.75, 24},
}};

// Equals the white curve from 1.475 T to just below 1.525 T: at 1.5 T both give 6.
constexpr std::array<CurveStep, 13> kAbove49Grade18Black = {{
    {GE, 1.0, 2.1}, {GE, 1.225, 2.5}, {GE, 1.275, 2.9}, {GE, 1.325, 3.4}, {GE, 1.375, 4.1},
    {GE, 1.425, 4.9}, {GE, 1.475, 6}, {GE, 1.525, 6.7}, {GE, 1.575, 7.7}, {GE, 1.625, 9},
    {GE, 1.675, 10.7}, {GE, 1.725, 13}, {GE, 1.775, 18},
}};

// Both grade 11 curves of the large sizes start strictly above 1.0 T: at exactly 1.0 T
// no step applies.
constexpr std::array<CurveStep, 13> kAbove49Grade11White = {{
    {GT, 1.0, 2.5}, {GE, 1.225, 2.8}, {GE, 1.275, 3.3}, {GE, 1.325, 3.8}, {GE, 1.375, 4},
    {GE, 1.425, 5.2}, {GE, 1.475, 6}, {GE, 1.525, 7}, {GE, 1.575, 8.4}, {GE, 1.625, 10},
    {GE, 1.675, 12.2}, {GE, 1.725, 14.5}, {GE, 1.775, 16},
}};

// At exactly 1.0 T SteelLookup leaves the earlier Aw in place, while SteelAtFlux continues the
// first step linearly and returns 1.7 * (1.0 / 1.0) = 1.7, marked BelowFirst.
constexpr std::array<CurveStep, 13> kAbove49Grade11Black = {{
    {GT, 1.0, 1.7}, {GE, 1.225, 2}, {GE, 1.275, 2.2}, {GE, 1.325, 2.6}, {GE, 1.375, 3},
    {GE, 1.425, 3.5}, {GE, 1.475, 4}, {GE, 1.525, 4.7}, {GE, 1.575, 5.5}, {GE, 1.625, 6.5},
    {GE, 1.675, 7.7}, {GE, 1.725, 10}, {GE, 1.775, 14},
}};

// [size group][grade 50, 23, 18, 11][white, black].
constexpr std::span<const CurveStep> kCurves[kSizeGroupCount][kGradeCount][kFinishCount] = {
    {{kEi28Grade50White, kEi28Grade50Black},
     {kEi28Grade23White, kEi28Grade23Black},
     {kEi28Grade18White, kEi28Grade18Black},
     {kEi28Grade11White, kEi28Grade11Black}},
    {{kEi35Grade50White, kEi35Grade50Black},
     {kEi35Grade23White, kEi35Grade23Black},
     {kEi35Grade18White, kEi35Grade18Black},
     {kEi35Grade11White, kEi35Grade11Black}},
    {{kEi41Grade50White, kEi41Grade50Black},
     {kEi41Grade23White, kEi41Grade23Black},
     {kEi41Grade18White, kEi41Grade18Black},
     {kEi41Grade11White, kEi41Grade11Black}},
    {{kEi48Grade50White, kEi48Grade50Black},
     {kEi48Grade23White, kEi48Grade23Black},
     {kEi48Grade18White, kEi48Grade18Black},
     {kEi48Grade11White, kEi48Grade11Black}},
    {{kAbove49Grade50White, kAbove49Grade50Black},
     {kAbove49Grade23White, kAbove49Grade23Black},
     {kAbove49Grade18White, kAbove49Grade18Black},
     {kAbove49Grade11White, kAbove49Grade11Black}},
};

}  // namespace

// Reads both tables at one position: EI 41, grade 18, black is [2][2][1], giving 4.59 W/kg and
// kEi41Grade18Black. The indices aren't range-checked, so the arguments must be real enumerators;
// a size without data has to be sorted out before the call, as GroupOf does by returning no group.
SteelDataSet DataSet(SizeGroup group, Grade grade, Finish finish) {
  // Scoped enumerators don't convert to an index by themselves; their values count from 0 in
  // declaration order, so reordering an enum means reordering both tables.
  const int g = static_cast<int>(group);
  const int q = static_cast<int>(grade);
  const int f = static_cast<int>(finish);
  // The span refers to an array with static storage, so it stays valid after the return, and
  // repeated calls for one set yield the same data pointer. SteelLookup relies on that pointer to
  // recognise a curve it has already searched, so each set needs an array of its own.
  return {kPs[g][q][f], kCurves[g][q][f]};
}

}  // namespace ei::steel
