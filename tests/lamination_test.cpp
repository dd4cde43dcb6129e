/*
 * Checks the core lamination table and its lookup by EI size: each key against its row's width,
 * sample rows field by field, and sizes that must find nothing.
 */
#include "catalogue/lamination.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ei {
namespace {

TEST(CoreLamination, FourteenSizesNamedByTheirWidth) {
  ASSERT_EQ(CoreLaminationTable().size(), 14u);
  for (const CoreLaminationRow& row : CoreLaminationTable()) {
    EXPECT_EQ(row.data.LamWidth, row.key);
  }
}

struct LamCase {
  float ei;
  CoreLamination expected;
};

TEST(CoreLamination, RowsOfTheCatalogue) {
  const LamCase cases[] = {
      {28, {25, 8, 6, 17, 28, 5.85}},
      {41, {33, 13, 8, 21, 41, 8.15}},
      {76.2f, {63.5, 25.4, 12.7, 38.1, 76.2, 14.15}},
      {85.8f, {71.5, 28.6, 14.3, 42.9, 85.8, 15.93}},
      {133.2f, {111, 44.4, 22.2, 66.6, 133.2, 24.7}},
  };
  for (const LamCase& c : cases) {
    const CoreLamination* lam = FindCoreLamination(c.ei);
    // Ends the test if the size is missing, since the checks below dereference lam.
    ASSERT_NE(lam, nullptr) << "EI " << c.ei;
    EXPECT_EQ(lam->LamHeight, c.expected.LamHeight);
    EXPECT_EQ(lam->LegWidth, c.expected.LegWidth);
    EXPECT_EQ(lam->WinWidth, c.expected.WinWidth);
    EXPECT_EQ(lam->WinHeight, c.expected.WinHeight);
    EXPECT_EQ(lam->LamWidth, c.expected.LamWidth);
    EXPECT_EQ(lam->PathLen, c.expected.PathLen);
  }
}

TEST(CoreLamination, OnlyExactSinglePrecisionSizesMatch) {
  // One float step above 76.2 or below 41 must already miss, so a lookup with a tolerance fails
  // here.
  for (float ei : {76.0f, 76.3f, std::nextafter(76.2f, 77.0f), std::nextafter(41.0f, 0.0f),
                   120.0f, 0.0f, -41.0f}) {
    EXPECT_EQ(FindCoreLamination(ei), nullptr) << "EI " << ei;
  }
  // The double 76.2 rounds to the same float as 76.2f, so it still matches.
  EXPECT_NE(FindCoreLamination(static_cast<float>(76.2)), nullptr);
}

}  // namespace
}  // namespace ei
