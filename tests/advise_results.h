// Two searches' results compared as the windows and ei-calc read them: the counts, the
// best list, the fronts, the chart's sample, the exclusions and every candidate kept.
#pragma once

#include <gtest/gtest.h>

#include "advise/advise.h"

namespace ei::test {

inline void ExpectSameResult(const advise::Result& a, const advise::Result& b) {
  EXPECT_EQ(a.feasible, b.feasible);
  EXPECT_EQ(a.best, b.best);
  EXPECT_EQ(a.paretoRise, b.paretoRise);
  EXPECT_EQ(a.paretoLoss, b.paretoLoss);
  EXPECT_EQ(a.sample, b.sample);
  ASSERT_EQ(a.excluded.size(), b.excluded.size());
  for (std::size_t i = 0; i < a.excluded.size(); ++i) {
    EXPECT_EQ(a.excluded[i].core, b.excluded[i].core);
    EXPECT_EQ(a.excluded[i].cheapest, b.excluded[i].cheapest);
    EXPECT_EQ(a.excluded[i].reason, b.excluded[i].reason);
  }
  ASSERT_EQ(a.kept.size(), b.kept.size());
  for (std::size_t i = 0; i < a.kept.size(); ++i) {
    const advise::Candidate &x = a.kept[i], &y = b.kept[i];
    ASSERT_TRUE(x.index == y.index && x.outcome == y.outcome && x.reason == y.reason && x.price == y.price &&
                x.weight == y.weight && x.loss == y.loss && x.T3 == y.T3 && x.I0 == y.I0 && x.K1 == y.K1 &&
                x.K2 == y.K2)
        << i;
  }
}

}  // namespace ei::test
