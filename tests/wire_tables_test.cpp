#include "windings/wire_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace ei::windings {
namespace {

TEST(WireTables, CatalogueSizes) {
  EXPECT_EQ(StandardWireRules().size(), 97u);
  EXPECT_EQ(EnamelBuildRules().size(), 35u);
  EXPECT_EQ(OverallDiameterRows().size(), 81u);
  EXPECT_EQ(kStrictStandardWireRules, 7u);
}

struct WireCase {
  double in;
  double expected;
};

TEST(StandardWire, StrictThenAtOrAboveThresholds) {
  const WireCase cases[] = {
      {0.049, 0.045},                       // strict: on the 0.05 threshold is not enough
      {std::nextafter(0.049, 1.0), 0.05},
      {0.094, 0.07},                        // last strict rule
      {std::nextafter(0.094, 1.0), 0.08},
      {std::nextafter(0.105, 0.0), 0.08},
      {0.105, 0.09},                        // at-or-above from here on
      {0.565, 0.5},
      {0.575, 0.51},                        // a size the overall-diameter rows skip
      {1.1, 1},
      {2.6, 2.5},
      {50, 2.5},
  };
  for (const WireCase& c : cases) {
    WireLookups w;
    EXPECT_EQ(w.StandardWire(c.in), c.expected) << "Da " << c.in;
    EXPECT_EQ(w.Dstd, c.expected);
  }
}

TEST(StandardWire, NothingAvailableLeavesThePreviousSize) {
  for (double Da : {0.0, -0.3}) {
    WireLookups w;
    EXPECT_EQ(w.StandardWire(Da), 0);
    w.StandardWire(0.3);
    EXPECT_EQ(w.StandardWire(Da), 0.26) << "Da " << Da;
  }
}

TEST(EnamelBuild, LastRuleReachedWins) {
  const WireCase cases[] = {
      {0.05, 0.01},   {0.056, 0.01},  {0.0629, 0.01}, {0.063, 0.011}, {0.5, 0.044},
      {0.6999, 0.049}, {0.7, 0.052},  {2.507, 0.078}, {3, 0.078},
  };
  for (const WireCase& c : cases) {
    WireLookups w;
    EXPECT_EQ(w.EnamelBuild(c.in), c.expected) << "d " << c.in;
  }
}

TEST(EnamelBuild, BelowTheFirstRuleKeepsThePreviousBuild) {
  WireLookups w;
  EXPECT_EQ(w.EnamelBuild(0.045), 0);
  w.EnamelBuild(0.3);
  EXPECT_EQ(w.EnamelBuild(0.045), 0.032);
  EXPECT_EQ(w.EnamelBuild(std::nextafter(0.05, 0.0)), 0.032);
}

struct OverallCase {
  double d;
  double Dstd;
  double Dov;
};

TEST(OverallDiameter, FirstRowAtOrAboveWins) {
  const OverallCase cases[] = {
      {0.001, 0.045, 0.06}, {0.045, 0.045, 0.06}, {0.0451, 0.05, 0.064},
      {0.09, 0.09, 0.107},  {0.094, 0.09, 0.107}, {0.5, 0.5, 0.544},
      {0.51, 0.5, 0.544},   {0.52, 0.5, 0.544},   {0.521, 0.53, 0.574},
      {0.57, 0.53, 0.574},  {2.55, 2.5, 2.578},
      // From 0.53 mm up the thresholds lie 0.04 mm above the size; where the next size
      // is no further away, that size takes the row under it.
      {0.55, 0.53, 0.574},  {0.64, 0.6, 0.649},   {0.7, 0.67, 0.722},
      {1, 1, 1.062},
  };
  for (const OverallCase& c : cases) {
    WireLookups w;
    w.OverallDiameter(c.d);
    EXPECT_EQ(w.Dstd, c.Dstd) << "d " << c.d;
    EXPECT_EQ(w.Dov, c.Dov) << "d " << c.d;
  }
}

TEST(OverallDiameter, OnlyThe0056RowSetsTheBuild) {
  WireLookups w;
  EXPECT_EQ(w.EnamelBuild(0.056), 0.01);
  w.OverallDiameter(0.056);
  EXPECT_EQ(w.Dov, 0.07);
  EXPECT_EQ(w.Eb, 0.015);

  w.EnamelBuild(0.3);
  w.OverallDiameter(0.3);
  EXPECT_EQ(w.Eb, 0.032);
  EXPECT_EQ(w.Dov, 0.334);
}

TEST(OverallDiameter, AboveTheCatalogueLeavesAllThree) {
  WireLookups fresh;
  fresh.OverallDiameter(2.6);
  EXPECT_EQ(fresh.Dstd, 0);
  EXPECT_EQ(fresh.Dov, 0);
  EXPECT_EQ(fresh.Eb, 0);

  WireLookups w;
  w.EnamelBuild(0.3);
  w.OverallDiameter(0.3);
  w.OverallDiameter(std::nextafter(2.55, 3.0));
  EXPECT_EQ(w.Dstd, 0.3);
  EXPECT_EQ(w.Dov, 0.334);
  EXPECT_EQ(w.Eb, 0.032);
}

// The catalogue's rules as it reads them, scanned in the precision of the diameter (each
// threshold rounded to it): the enamel build by the last rule reached, then the first
// overall-diameter row at or above the diameter, over the working values `want` holds.
template <typename T>
double ScannedEnamelBuild(T d, double eb) {
  for (const WireRule& r : EnamelBuildRules())
    if (d >= static_cast<T>(r.threshold)) eb = r.value;
  return eb;
}
template <typename T>
void ScannedOverallDiameter(T d, WireLookups& want) {
  for (const OverallDiameterRow& r : OverallDiameterRows())
    if (d <= static_cast<T>(r.threshold)) {
      want.Dstd = r.Dstd, want.Dov = r.Dov;
      if (r.Eb != 0) want.Eb = r.Eb;
      break;
    }
}
void ExpectSameRow(const WireLookups& got, const WireLookups& want, double d) {
  EXPECT_EQ(got.Dstd, want.Dstd) << "d " << d;
  EXPECT_EQ(got.Dov, want.Dov) << "d " << d;
  EXPECT_EQ(got.Eb, want.Eb) << "d " << d;
}

// The lookups start from a table by steps of 0.01 mm and fall back to bisection outside it.
// Against a scan of every rule as the catalogue reads (each rule applied in turn, the last
// one reached wins; the first row at or above the diameter), at every threshold and its
// neighbours, at every step edge and its neighbours, on random diameters, and outside the
// range (negative, large, not a number), each starting from working values already set.
TEST(WireLookups, AgreeWithAScanOfEveryRule) {
  std::vector<double> ds = {0.0, -0.0, -0.3, 2.62, 2.6199999999999997, 3, 50, 1e300,
                            std::numeric_limits<double>::infinity(), std::nan("")};
  auto around = [&ds](double x) {
    ds.push_back(x);
    ds.push_back(std::nextafter(x, -1.0));
    ds.push_back(std::nextafter(x, 9.0));
  };
  for (const WireRule& r : StandardWireRules()) around(r.threshold);
  for (const WireRule& r : EnamelBuildRules()) around(r.threshold);
  for (const OverallDiameterRow& r : OverallDiameterRows()) around(r.threshold);
  for (int k = 0; k <= 263; ++k) around(k / 100.0);
  std::mt19937_64 rng(3);
  for (int k = 0; k < 20000; ++k) ds.push_back(std::uniform_real_distribution<double>(-0.1, 2.8)(rng));

  const auto standard = StandardWireRules();
  for (double d : ds) {
    WireLookups want;
    want.Dstd = 7, want.Eb = 8, want.Dov = 9;
    WireLookups got = want;
    for (std::size_t i = 0; i < standard.size(); ++i)
      if (i < kStrictStandardWireRules ? d > standard[i].threshold : d >= standard[i].threshold)
        want.Dstd = standard[i].value;
    EXPECT_EQ(got.StandardWire(d), want.Dstd) << "Da " << d;
    want.Eb = ScannedEnamelBuild(d, want.Eb);
    EXPECT_EQ(got.EnamelBuild(d), want.Eb) << "d " << d;
    ScannedOverallDiameter(d, want);
    got.OverallDiameter(d);
    ExpectSameRow(got, want, d);
  }
}

// The lookups of a single-precision diameter start from tables of their own steps: against a
// scan of every rule with the thresholds rounded to single, at every such threshold and the
// floats beside it, at every step edge in single and beside it, on random diameters, and
// outside the range, each starting from working values already set.
TEST(SinglePrecision, AgreesWithAScanOfEveryRuleInSingle) {
  std::vector<float> ds = {0.0f, -0.0f, -0.3f, 2.62f, 3, 50, 1e30f, std::numeric_limits<float>::infinity(),
                           std::nanf("")};
  auto around = [&ds](float x) {
    float down = x, up = x;
    for (int k = 0; k < 3; ++k) {
      ds.push_back(down);
      ds.push_back(up);
      down = std::nextafter(down, -1.0f);
      up = std::nextafter(up, 9.0f);
    }
  };
  for (const WireRule& r : EnamelBuildRules()) around(static_cast<float>(r.threshold));
  for (const OverallDiameterRow& r : OverallDiameterRows()) around(static_cast<float>(r.threshold));
  for (int k = 0; k <= 263; ++k) {
    around(static_cast<float>(k / 100.0));
    around(k / 100.0f);
  }
  std::mt19937 rng(5);
  for (int k = 0; k < 20000; ++k) ds.push_back(std::uniform_real_distribution<float>(-0.1f, 2.8f)(rng));

  for (float d : ds) {
    WireLookups want;
    want.Dstd = 7, want.Eb = 8, want.Dov = 9;
    WireLookups got = want;
    want.Eb = ScannedEnamelBuild(d, want.Eb);
    EXPECT_EQ(got.EnamelBuildSingle(d), want.Eb) << "d " << d;
    ScannedOverallDiameter(d, want);
    got.OverallDiameterSingle(d);
    ExpectSameRow(got, want, d);
  }
}

// D1 and D2 are held in single precision; compared in double, 0.7f is below 0.7 and
// 0.045f above 0.045, so they would miss their own rows.
TEST(SinglePrecision, StandardSizeMatchesItsOwnRow) {
  WireLookups w;
  EXPECT_EQ(w.EnamelBuildSingle(0.7f), 0.052);
  EXPECT_EQ(w.EnamelBuild(static_cast<double>(0.7f)), 0.049);

  w.OverallDiameterSingle(0.045f);
  EXPECT_EQ(w.Dstd, 0.045);
  EXPECT_EQ(w.Dov, 0.06);
  w.OverallDiameter(static_cast<double>(0.045f));
  EXPECT_EQ(w.Dstd, 0.05);
  EXPECT_EQ(w.Dov, 0.064);

  w.OverallDiameterSingle(0.056f);
  EXPECT_EQ(w.Eb, 0.015);
}

TEST(SinglePrecision, EveryThresholdInSingleFindsItsRow) {
  for (const OverallDiameterRow& row : OverallDiameterRows()) {
    WireLookups w;
    w.OverallDiameterSingle(static_cast<float>(row.threshold));
    EXPECT_EQ(w.Dstd, row.Dstd) << "d " << row.threshold;
    EXPECT_EQ(w.Dov, row.Dov) << "d " << row.threshold;
  }
  for (const WireRule& rule : EnamelBuildRules()) {
    WireLookups w;
    EXPECT_EQ(w.EnamelBuildSingle(static_cast<float>(rule.threshold)), rule.value)
        << "d " << rule.threshold;
  }
}

}  // namespace
}  // namespace ei::windings
