/*
 * Pins the bobbin lookup from three sides: known rows compared value by value, sizes that must
 * miss, and a sweep over the core-size table. The sweep takes the lamination lookup as its
 * reference, so a size added to one catalogue but not the other fails here.
 */
#include "catalogue/bobbin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/core_sizes.h"
#include "catalogue/lamination.h"

namespace ei::catalogue {
namespace {

struct BobbinCase {
  float ei;
  BobbinStyle style;
  BobbinData expected;
};

TEST(Bobbin, CatalogueValuesPerStyle) {
  using enum BobbinStyle;
  const BobbinCase cases[] = {
      // MltBase, MltDeduct, WindWidth, WindDepth, WindWidthSmall
      {41, Taozhuang, {15.5, 13.5, 7.7, 5.8, 0}},
      {41, Gongzi, {15.5, 13.5, 19, 6.25, 0}},
      {41, Wangzi, {15.5, 13.5, 9, 6.6, 8.5}},
      {48, Wangzi, {18.8, 16.6, 11, 7, 9.2}},
      {28, Taozhuang, {10.3, 8.5, 6.2, 4.55, 0}},
      {76.2f, Gongzi, {29, 26.5, 34.6, 10.7, 0}},
      {96, Wangzi, {35.7, 33, 21.5, 14.25, 21}},
      {133.2f, Taozhuang, {50, 40, 28, 16, 0}},
      {133.2f, Gongzi, {50, 40, 61, 19, 0}},
      {133.2f, Wangzi, {50, 45.5, 29, 16.5, 29}},
  };
  for (const BobbinCase& c : cases) {
    BobbinData d;
    // Fatal on a miss, since comparing the fields of a failed lookup would only add noise.
    ASSERT_TRUE(FindBobbin(c.ei, c.style, d)) << "EI " << c.ei;
    EXPECT_EQ(d.MltBase, c.expected.MltBase) << "EI " << c.ei;
    EXPECT_EQ(d.MltDeduct, c.expected.MltDeduct) << "EI " << c.ei;
    EXPECT_EQ(d.WindWidth, c.expected.WindWidth) << "EI " << c.ei;
    EXPECT_EQ(d.WindDepth, c.expected.WindDepth) << "EI " << c.ei;
    EXPECT_EQ(d.WindWidthSmall, c.expected.WindWidthSmall) << "EI " << c.ei;
  }
}

TEST(Bobbin, UnknownSizeClearsEverything) {
  // 76.0 lies close to the listed 76.2, and the nextafter value is one float step below 133.2f, so
  // a lookup with a tolerance or nearest match would fail.
  for (float ei : {76.0f, std::nextafter(133.2f, 0.0f), 120.0f, 0.0f}) {
    // Starts non-zero so that the zeros below prove the failed lookup wrote every field.
    BobbinData d{1, 2, 3, 4, 5};
    EXPECT_FALSE(FindBobbin(ei, BobbinStyle::Wangzi, d)) << "EI " << ei;
    EXPECT_EQ(d.MltBase, 0);
    EXPECT_EQ(d.MltDeduct, 0);
    EXPECT_EQ(d.WindWidth, 0);
    EXPECT_EQ(d.WindDepth, 0);
    EXPECT_EQ(d.WindWidthSmall, 0);
  }
}

// The bobbin catalogue covers exactly the lamination sizes, for every style.
TEST(Bobbin, EveryLaminationSizeHasABobbin) {
  for (const CoreSize& size : kCoreSizes) {
    const float ei = static_cast<float>(size.ei);
    const bool laminations = FindCoreLamination(ei) != nullptr;
    for (BobbinStyle style : {BobbinStyle::Taozhuang, BobbinStyle::Gongzi, BobbinStyle::Wangzi}) {
      BobbinData d;
      // Checks both directions: a size without laminations must miss for each style too.
      EXPECT_EQ(FindBobbin(ei, style, d), laminations) << "EI " << size.text;
      if (!laminations) continue;
      EXPECT_GT(d.WindWidth, 0);
      EXPECT_GT(d.WindDepth, 0);
      // Only Wangzi has a second width; it need not be narrower, as 133.2 has 29 for both.
      EXPECT_EQ(d.WindWidthSmall > 0, style == BobbinStyle::Wangzi);
    }
  }
}

}  // namespace
}  // namespace ei::catalogue
