#include "steel/steel_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "steel/steel_data.h"

namespace ei::steel {
namespace {

constexpr bool kWhite = true;
constexpr bool kBlack = false;

struct LookupCase {
  float EI;
  double grade;
  bool white;
  double Bwork;
  double Ps;
  double Aw;
};

::testing::AssertionResult Matches(const SteelState& s, const LookupCase& c) {
  if (s.Ps == c.Ps && s.Aw == c.Aw) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "EI " << c.EI << " grade " << c.grade << (c.white ? " white" : " black") << " B "
         << c.Bwork << ": Ps " << s.Ps << " (want " << c.Ps << "), Aw " << s.Aw << " (want " << c.Aw
         << ")";
}

// First lookup of a calculation: Ps of the data set and Aw of the highest step reached.
TEST(SteelLookup, PicksDataSetAndHighestStepReached) {
  const LookupCase cases[] = {
      // On an at-or-above threshold the step applies; just below it does not.
      {41, 50, kWhite, 1.225, 8.1, 4},
      {41, 50, kWhite, 1.2249, 8.1, 3},
      // EI 35 grade 50 white: the dip at 1.5 T, then two strictly-above steps.
      {35, 50, kWhite, 1.475, 8.1, 8.3},
      {35, 50, kWhite, 1.5, 8.1, 8.2},
      {35, 50, kWhite, 1.525, 8.1, 8.2},
      {35, 50, kWhite, 1.53, 8.1, 8.7},
      {35, 50, kWhite, 1.551, 8.1, 8.7},
      {35, 50, kWhite, 1.56, 8.1, 9.4},
      // Large sizes, grade 11: the first step applies just above 1.0 T.
      {54, 11, kWhite, 1.0000001, 2.1, 2.5},
      {54, 11, kBlack, 1.0000001, 1.4, 1.7},
      // Beyond the last step the curve stays flat.
      {28, 50, kWhite, 2.0, 8.4, 30},
      {48, 50, kBlack, 3.0, 5.61, 12},
      // Every size above 49 uses the large-size group.
      {49.5f, 50, kWhite, 1.2, 6.42, 2},
      {54, 18, kWhite, 1.6, 4.28, 10},
      {133.2f, 23, kBlack, 1.6, 4.55, 4.6},
      // Any grade number but 23, 18 and 11 uses grade 50; 11.0 is grade 11.
      {48, 35, kWhite, 1.5, 6.6, 5.6},
      {41, 0, kBlack, 1.6, 6.9, 8},
      {41, 18.5, kWhite, 1.0, 8.1, 3},
      {35, 11.0, kWhite, 1.8, 2.4, 18},
      // Black finish; EI 28 grade 23 black loses more than white.
      {28, 23, kBlack, 1.3, 7.8, 3.3},
      {28, 23, kWhite, 1.3, 7, 5.9},
      {48, 18, kBlack, 1.0, 3.74, 2.4},
  };
  for (const LookupCase& c : cases) {
    SteelState s;
    SteelLookup(c.EI, c.grade, c.white, c.Bwork, s);
    EXPECT_TRUE(Matches(s, c));
  }
}

// Below the first step (or on a strictly-above first step) Aw is left alone: 0 on the first lookup
// of a calculation, the previous lookup's value on a later one. Ps is set.
TEST(SteelLookup, NoStepReachedKeepsPreviousAw) {
  const LookupCase cases[] = {
      {28, 50, kWhite, 0.95, 8.4, 0},
      {28, 50, kBlack, 1.01, 7.14, 0},  // EI 28 grade 50 starts at 1.02 T
      {41, 23, kWhite, 0.95, 6.75, 0},
      {54, 11, kWhite, 1.0, 2.1, 0},
      {76.2f, 11, kBlack, 1.0, 1.4, 0},
  };
  for (const LookupCase& c : cases) {
    SteelState first;
    SteelLookup(c.EI, c.grade, c.white, c.Bwork, first);
    EXPECT_TRUE(Matches(first, c));

    SteelState later;
    SteelLookup(35, 18, kBlack, 1.8, later);  // leaves Aw 21
    SteelLookup(c.EI, c.grade, c.white, c.Bwork, later);
    EXPECT_TRUE(Matches(later, {c.EI, c.grade, c.white, c.Bwork, c.Ps, 21}));
  }
}

TEST(SteelLookup, SizeWithoutDataChangesNothing) {
  const float sizes[] = {49, 30, 0, 48.5f, 41.00001f, std::nextafter(49.0f, 0.0f)};
  for (const float ei : sizes) {
    SteelState s;
    s.Ps = 1.25;
    s.Aw = 3.5;
    SteelLookup(ei, 50, kWhite, 1.5, s);
    EXPECT_EQ(s.Ps, 1.25) << "EI " << ei;
    EXPECT_EQ(s.Aw, 3.5) << "EI " << ei;
  }
}

TEST(SteelLookup, PsDoesNotDependOnFluxDensity) {
  for (const double b : {0.0, 0.95, 1.3, 1.75, 2.5}) {
    SteelState s;
    SteelLookup(48, 18, kBlack, b, s);
    EXPECT_EQ(s.Ps, 3.74) << "B " << b;
  }
}

// ---- Shape of the built-in data ----

constexpr SizeGroup kGroups[] = {SizeGroup::Ei28, SizeGroup::Ei35, SizeGroup::Ei41, SizeGroup::Ei48,
                                 SizeGroup::Above49};
constexpr Grade kGrades[] = {Grade::G50, Grade::G23, Grade::G18, Grade::G11};
constexpr Finish kFinishes[] = {Finish::White, Finish::Black};

TEST(SteelData, CurvesHaveTheirStepCountsAndAscend) {
  // [size group][grade 50, 23, 18, 11][white, black]
  constexpr int kSteps[5][4][2] = {
      {{20, 21}, {12, 13}, {13, 13}, {13, 13}},  // EI 28
      {{19, 19}, {13, 13}, {12, 14}, {14, 14}},  // EI 35
      {{18, 19}, {13, 13}, {13, 13}, {13, 13}},  // EI 41
      {{19, 21}, {13, 13}, {13, 13}, {13, 13}},  // EI 48
      {{21, 21}, {13, 13}, {13, 13}, {13, 13}},  // above 49
  };
  for (int g = 0; g < 5; ++g)
    for (int q = 0; q < 4; ++q)
      for (int f = 0; f < 2; ++f) {
        const SteelDataSet d = DataSet(kGroups[g], kGrades[q], kFinishes[f]);
        SCOPED_TRACE(::testing::Message() << "group " << g << " grade " << q << " finish " << f);
        EXPECT_EQ(static_cast<int>(d.curve.size()), kSteps[g][q][f]);
        const double first = (g == 0 && q == 0) ? 1.02 : 1.0;
        ASSERT_FALSE(d.curve.empty());
        EXPECT_EQ(d.curve.front().threshold, first);
        for (std::size_t i = 1; i < d.curve.size(); ++i)
          EXPECT_LT(d.curve[i - 1].threshold, d.curve[i].threshold) << "step " << i;
      }
}

TEST(SteelData, StrictlyAboveStepsAreExactlyTheMarkedOnes) {
  struct Marked {
    SizeGroup group;
    Grade grade;
    Finish finish;
    double threshold;
  };
  const Marked expected[] = {
      {SizeGroup::Ei35, Grade::G50, Finish::White, 1.525},
      {SizeGroup::Ei35, Grade::G50, Finish::White, 1.551},
      {SizeGroup::Above49, Grade::G11, Finish::White, 1.0},
      {SizeGroup::Above49, Grade::G11, Finish::Black, 1.0},
  };
  int found = 0;
  for (const SizeGroup g : kGroups)
    for (const Grade q : kGrades)
      for (const Finish f : kFinishes)
        for (const CurveStep& step : DataSet(g, q, f).curve) {
          if (step.kind != StepKind::Above) continue;
          ++found;
          bool listed = false;
          for (const Marked& m : expected)
            listed = listed || (m.group == g && m.grade == q && m.finish == f &&
                                m.threshold == step.threshold);
          EXPECT_TRUE(listed) << "unexpected strictly-above step at " << step.threshold;
        }
  EXPECT_EQ(found, 4);
}

// The lookup finds the highest step reached by halving, which holds only while every
// curve's thresholds ascend strictly.
TEST(SteelData, ThresholdsAscendStrictly) {
  for (const SizeGroup g : kGroups)
    for (const Grade q : kGrades)
      for (const Finish f : kFinishes) {
        const auto curve = DataSet(g, q, f).curve;
        for (std::size_t i = 1; i < curve.size(); ++i)
          EXPECT_LT(curve[i - 1].threshold, curve[i].threshold)
              << "group " << static_cast<int>(g) << " grade " << static_cast<int>(q) << " step " << i;
      }
}

// Every step of every curve, approached from below, at and just above its threshold, every
// edge of the 0.01 T steps a search starts from and its neighbours, random flux densities,
// and those outside the steps (negative, 2 T and above, not a number): the Aw the lookup
// leaves is the one of the last step a scan of all steps reaches.
TEST(SteelLookup, AgreesWithScanOfEveryStep) {
  std::vector<double> more = {-0.0, -0.5, 1.9999999999999998, 2, 2.5, 1e300, std::nan("")};
  for (int k = 0; k <= 201; ++k)
    for (double B : {k / 100.0, std::nextafter(k / 100.0, 0.0), std::nextafter(k / 100.0, 9.0)}) more.push_back(B);
  std::mt19937 rng(13);
  for (int k = 0; k < 300; ++k) more.push_back(std::uniform_real_distribution<double>(0.5, 2.1)(rng));
  const std::pair<SizeGroup, float> sizes[] = {{SizeGroup::Ei28, 28}, {SizeGroup::Ei35, 35},
      {SizeGroup::Ei41, 41}, {SizeGroup::Ei48, 48}, {SizeGroup::Above49, 66}};
  const std::pair<Grade, double> grades[] = {{Grade::G50, 50}, {Grade::G23, 23}, {Grade::G18, 18}, {Grade::G11, 11}};
  for (const auto& [g, EI] : sizes)
    for (const auto& [q, grade] : grades)
      for (const Finish f : kFinishes) {
        const auto curve = DataSet(g, q, f).curve;
        std::vector<double> fluxes = more;
        for (const CurveStep& at : curve)
          for (double B : {std::nextafter(at.threshold, 0.0), at.threshold, std::nextafter(at.threshold, 9.0)})
            fluxes.push_back(B);
        for (double B : fluxes) {
          double expected = -1;
          for (const CurveStep& step : curve)
            if (step.kind == StepKind::Above ? B > step.threshold : B >= step.threshold) expected = step.Aw;
          SteelState s;
          s.Aw = -1;
          SteelLookup(EI, grade, f == Finish::White, B, s);
          EXPECT_EQ(s.Aw, expected) << "EI " << EI << " grade " << grade << " B " << B;
          // The figure away from the passes takes the same step where one is reached.
          if (expected >= 0) {
            EXPECT_EQ(SteelAtFlux(EI, grade, f == Finish::White, B).Aw, expected) << "B " << B;
          }
        }
      }
}

// One calculation's state through a long run of lookups that come back to the same few flux
// densities, on data sets that change under it: every lookup leaves what a lookup on its
// own would leave (the searches it remembers are only a shortcut).
TEST(SteelLookup, RepeatedFluxDensitiesGiveTheSameAsFreshSearches) {
  std::mt19937 rng(11);
  const float sizes[] = {28, 35, 41, 48, 66};
  const double grades[] = {50, 23, 18, 11};
  const double fluxes[] = {0.9, 1.0, 1.2, 1.525, 1.55, 1.7};
  SteelState kept;
  for (int k = 0; k < 5000; ++k) {
    const float EI = sizes[rng() % 2 == 0 ? 0 : rng() % 5];
    const double grade = grades[rng() % 4];
    const bool white = rng() % 2;
    const double B = fluxes[rng() % 6];
    SteelState fresh = kept;
    fresh.searches[0] = fresh.searches[1] = {};
    fresh.found = {};
    SteelLookup(EI, grade, white, B, kept);
    SteelLookup(EI, grade, white, B, fresh);
    ASSERT_EQ(kept.Ps, fresh.Ps) << k;
    ASSERT_EQ(kept.Aw, fresh.Aw) << "lookup " << k << " EI " << EI << " grade " << grade << " B " << B;
  }
}

TEST(SteelData, SpotValues) {
  struct Spot {
    SizeGroup group;
    Grade grade;
    Finish finish;
    double Ps;
    std::size_t step;
    double threshold;
    double Aw;
  };
  using enum SizeGroup;
  using enum Grade;
  using enum Finish;
  const Spot spots[] = {
      {Ei28, G50, White, 8.4, 1, 1.245, 5.04},    {Ei28, G50, Black, 7.14, 20, 1.9, 25},
      {Ei28, G23, White, 7, 11, 1.7, 19},         {Ei28, G23, Black, 7.8, 12, 1.751, 19},
      {Ei35, G50, White, 8.1, 8, 1.475, 8.3},     {Ei35, G50, White, 8.1, 9, 1.5, 8.2},
      {Ei35, G50, White, 8.1, 18, 1.751, 17.9},   {Ei35, G18, Black, 4.59, 13, 1.8, 21},
      {Ei41, G50, Black, 6.9, 3, 1.324, 2.8},     {Ei41, G11, White, 3.2, 11, 1.71, 19},
      {Ei48, G50, Black, 5.61, 6, 1.425, 3.44},   {Ei48, G11, Black, 1.5, 12, 1.775, 12.3},
      {Above49, G50, White, 6.42, 1, 1.215, 2.6}, {Above49, G18, Black, 3.67, 12, 1.775, 18},
      {Above49, G11, White, 2.1, 0, 1.0, 2.5},
  };
  for (const Spot& s : spots) {
    const SteelDataSet d = DataSet(s.group, s.grade, s.finish);
    SCOPED_TRACE(::testing::Message() << "Ps " << s.Ps << " step " << s.step);
    EXPECT_EQ(d.Ps, s.Ps);
    ASSERT_LT(s.step, d.curve.size());
    EXPECT_EQ(d.curve[s.step].threshold, s.threshold);
    EXPECT_EQ(d.curve[s.step].Aw, s.Aw);
  }
}

}  // namespace
}  // namespace ei::steel
