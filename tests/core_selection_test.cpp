/*
 * Checks how a core is picked from the load power and the regulation. RegulationClass turns a
 * percentage into one of the classes 10 to 30, SelectionTable holds the rows of a class sorted by
 * power bound, and SelectCore takes the first row whose bound reaches the power, falling to the
 * next lower class when a table runs out. One row names no core and asks a question instead; its
 * two answers are the constants kPromptAnswer48 and kPromptAnswerOther. The sizes are also held
 * against the lamination data, since the later calculation looks them up there.
 */
#include "catalogue/core_selection.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "catalogue/lamination.h"

namespace ei::catalogue {
namespace {

TEST(RegulationClass, FirstClassAtOrAboveAndTenAbove30) {
  const std::pair<double, int> cases[] = {
      {-5, 10}, {0, 10},  {10, 10}, {10.01, 15}, {12, 15}, {15, 15}, {15.5, 20},
      {20, 20}, {25, 25}, {29, 30}, {30, 30},    {30.01, 10}, {35, 10},
  };
  for (auto [r, cls] : cases) EXPECT_EQ(RegulationClass(r), cls) << "r " << r;
}

TEST(SelectionTables, SizesBoundsAndFluxDensityRows) {
  const std::pair<int, std::size_t> sizes[] = {{10, 51}, {15, 18}, {20, 13}, {25, 11}, {30, 8}};
  for (auto [cls, n] : sizes) {
    const auto table = SelectionTable(cls);
    ASSERT_EQ(table.size(), n) << cls << " %";
    // Strictly rising bounds make the first row that reaches the power the tightest one; a
    // repeated or lower bound would leave its row unreachable.
    for (std::size_t i = 1; i < table.size(); ++i) {
      EXPECT_LT(table[i - 1].bound, table[i].bound) << cls << " % row " << i;
    }
    for (const SelectionRow& row : table) {
      // Only the 10 % rows from 60 W up fix the flux density.
      EXPECT_EQ(!row.b.empty(), cls == 10 && row.bound >= 60) << cls << " % " << row.bound;
      // The match on 13.1 is exact, so the bound has to be held in double precision.
      EXPECT_EQ(row.prompt, cls == 10 && row.bound == 13.1);
      EXPECT_EQ(row.ei.empty(), row.prompt);
      EXPECT_EQ(row.h.empty(), row.prompt);
    }
  }
  // The fall through the classes ends in this table, so its last bound is the ceiling for every
  // class.
  EXPECT_EQ(SelectionTable(10).back().bound, 500);
}

// Every size the selection writes must be one the rest of the calculation knows, and in
// the sheet's text form ("41", not "41.0").
TEST(SelectionTables, ChosenSizesAreCataloguedLaminations) {
  const std::set<std::string> expected = {"28", "35",   "41",   "48",  "57",  "66",
                                          "76.2", "85.8", "96", "105", "114", "133.2"};
  std::set<std::string> used;
  for (int cls : {10, 15, 20, 25, 30}) {
    for (const SelectionRow& row : SelectionTable(cls)) {
      if (row.prompt) continue;
      used.emplace(row.ei);
      float ei = 0;
      auto [end, ec] = std::from_chars(row.ei.data(), row.ei.data() + row.ei.size(), ei);
      ASSERT_EQ(ec, std::errc{});
      EXPECT_NE(FindCoreLamination(ei), nullptr) << row.ei;
    }
  }
  // The answers stand outside the tables, so they are added by hand to be covered too.
  for (const SelectionRow& answer : {kPromptAnswer48, kPromptAnswerOther}) used.emplace(answer.ei);
  // Equality works both ways: a size that is new to the tables fails as surely as one that has
  // dropped out.
  EXPECT_EQ(used, expected);
}

// P2 is in watts and cls in percent; an empty b means the row leaves the flux density open.
struct SelectCase {
  double P2;
  int cls;
  const char* ei;
  const char* h;
  const char* b;
};

TEST(SelectCore, ScanAndFallThrough) {
  // The class matters as much as the power: 5 W gives 41 x 13.5 in class 30, but a regulation of
  // 35 % maps to class 10 and gives 48 x 16.
  const SelectCase cases[] = {
      {0, 10, "28", "11.5", ""},
      {0, 15, "28", "11.5", ""},
      {0, 20, "28", "11.5", ""},
      {0, 25, "28", "11.5", ""},
      {0, 30, "28", "11.5", ""},
      {60, 10, "76.2", "24", "1.55"},  // on the bound takes the row
      {std::nextafter(60.0, 61.0), 10, "76.2", "33", "1.55"},
      {5, RegulationClass(35), "48", "16", ""},
      {5, 30, "41", "13.5", ""},
      {12, RegulationClass(12), "48", "21", ""},
      {16, 30, "41", "26.5", ""},
      {19, 30, "41", "26.5", ""},
      {19.5, 30, "48", "23.5", ""},  // past 30 % and 25 %, into 20 %
      {25, 30, "57", "22", ""},      // down to 15 %
      {40, 20, "66", "32", ""},      // down to 10 %
      {127, 10, "85.8", "50", "1.55"},
      {355, 10, "133.2", "55", "1.25"},
      {370, 10, "114", "80", "1.2"},
      {500, 10, "133.2", "85", "1.15"},
      {500, 15, "133.2", "85", "1.15"},
      {500, 20, "133.2", "85", "1.15"},
      {500, 25, "133.2", "85", "1.15"},
      {500, 30, "133.2", "85", "1.15"},
  };
  for (const SelectCase& c : cases) {
    const SelectionRow* row = SelectCore(c.P2, c.cls);
    ASSERT_NE(row, nullptr) << c.P2 << " W, " << c.cls << " %";
    EXPECT_FALSE(row->prompt);
    EXPECT_EQ(row->ei, c.ei) << c.P2 << " W, " << c.cls << " %";
    EXPECT_EQ(row->h, c.h) << c.P2 << " W, " << c.cls << " %";
    EXPECT_EQ(row->b, c.b) << c.P2 << " W, " << c.cls << " %";
  }
}

TEST(SelectCore, NothingAbove500W) {
  for (int cls : {10, 15, 20, 25, 30}) {
    // The next double above 500 already gets null, not the largest core, so a caller has to test
    // the pointer before using the row.
    EXPECT_EQ(SelectCore(std::nextafter(500.0, 501.0), cls), nullptr) << cls << " %";
    EXPECT_EQ(SelectCore(1000, cls), nullptr) << cls << " %";
  }
}

TEST(SelectCore, PromptRowOfTheTenPercentClass) {
  // The prompt row covers powers above 11.3 W up to and including 13.1 W; the checks below step
  // just outside both ends.
  for (double P2 : {std::nextafter(11.3, 12.0), 12.0, 13.1}) {
    const SelectionRow* row = SelectCore(P2, 10);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->prompt) << P2 << " W";
  }
  EXPECT_FALSE(SelectCore(11.3, 10)->prompt);
  EXPECT_EQ(SelectCore(std::nextafter(13.1, 14.0), 10)->ei, "57");
  EXPECT_FALSE(SelectCore(12, 20)->prompt);

  EXPECT_EQ(kPromptAnswer48.ei, "48");
  EXPECT_EQ(kPromptAnswer48.h, "30.5");
  EXPECT_EQ(kPromptAnswerOther.ei, "57");
  EXPECT_EQ(kPromptAnswerOther.h, "19");
  EXPECT_TRUE(kPromptAnswer48.b.empty() && kPromptAnswerOther.b.empty());
}

}  // namespace
}  // namespace ei::catalogue
