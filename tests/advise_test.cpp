// The design adviser against single presses of "计算" and of the cost sheet's "计算".
#include "advise/advise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "check/run_checks.h"
#include "cost/cost_sheet.h"
#include "design/run_design.h"
#include "model/text_form.h"
#include "process/winding_plan.h"
#include "advise_results.h"
#include "test_host.h"

namespace ei {
namespace {

using advise::Candidate;
using advise::Settings;

// A sheet of 24 V at 2 A with priced wire and steel, and a space small enough to run every
// candidate again by hand: every core, both finishes, the primary's metal, every bobbin and
// a short grid of flux densities.
struct SmallSpace : ::testing::Test {
  Workbook book;
  Settings settings;

  SmallSpace() {
    book.design[DF::cboU2] = "24";
    book.design[DF::cboI2] = "2";
    book.design[DF::cboH50] = "18";  // not the cost sheet's 50: the quote must name it
    book.design[DF::txtd10] = "0.5";  // results of an earlier run: cleared for every candidate
    book.design[DF::txtW1] = "1500";
    book.cost[CF::txtX1] = "62";
    book.cost[CF::txtX2] = "58";
    book.cost[CF::txtY4] = "0.8";
    settings.free = {true, false, true, true, false, true, true};
    settings.grid = {1.3, 1.6, 0.1};
    settings.prices = advise::DefaultPrices(book);
    settings.prices.metal = {"62", "41.5", "23"};
    settings.prices.steel = {"8", "7.2", "11", "9.5", "10", "9", "8.6", "7.7"};
    settings.threads = 3;
    // The flux at the highest mains stands in no field of the sheet, which the runs by hand
    // below are judged from; it is judged against the check in advise_rules_test.cpp.
    settings.hard.B_max = false;
  }
};

// The sheet's own verdict on a run, read from the fields the engineer sees: the fills, the
// rise, and the actual regulation (txtU21) within the one the sheet assumed (cboE5).
bool PassesOnTheSheet(const DesignSheet& s, double allowedRise) {
  return *ParseDouble(s[DF::TextK1]) < 0.9 && *ParseDouble(s[DF::TextK2]) < 0.85 &&
         *ParseDouble(s[DF::txtT3]) <= allowedRise && *ParseDouble(s[DF::txtU21]) <= *ParseDouble(s[DF::cboE5]);
}

// The candidate designed on its own sheet and priced on the cost sheet: outcome, quote text.
struct ByHand {
  Outcome outcome;
  bool passes = false;
  std::string quote;
  DesignSheet sheet;
};
ByHand RunByHand(const Workbook& book, const advise::Space& sp, const Settings& settings, std::uint32_t i) {
  const advise::Choice ch = advise::ChoiceOf(sp, i);
  ByHand h;
  h.sheet = advise::SheetOf(sp, ch);
  DesignShared shared;
  std::deque<std::string> answers;
  if (std::string slot = advise::SlotAnswer(sp, ch); !slot.empty()) answers.push_back(slot);
  test::FakeHost host(answers);
  const RunResult run = RunDesign(h.sheet, shared, host);
  h.outcome = run.outcome;
  if (h.outcome == Outcome::Refused) return h;
  h.passes = h.outcome == Outcome::Fits && PassesOnTheSheet(h.sheet, settings.limits.allowedRise);
  // The layer build as the winding process sheet of the design lays it out, layer by layer.
  if (h.passes && settings.hard.build)
    h.passes = process::CheckBuild(process::PlanWindings(h.sheet, *run.wound, settings.process)).verdict == Verdict::Pass;
  // The corners at the highest mains, where held, as the design check's items judge them.
  if (h.passes && (settings.hard.B_max || settings.hard.T3_max))
    for (const CheckItem& item : check::RunItems(run, settings.limits, settings.process))
      if ((item.id == CheckId::B_max && settings.hard.B_max) || (item.id == CheckId::T3_max && settings.hard.T3_max))
        h.passes = h.passes && item.verdict == Verdict::Pass;
  CostSheet cost = advise::CostSheetOf(book, sp, settings, ch);
  EXPECT_EQ(cost[CF::cboH50], h.sheet[DF::cboH50]);  // the quote names the candidate's grade
  EXPECT_TRUE(cost::RunCost(cost, shared, "").done);
  h.quote = cost[CF::txtQ5];
  return h;
}

// Every candidate of the result's space run alone and judged as the search judges it, for
// what the search itself keeps no copy of.
std::vector<Candidate> Every(const Workbook& book, const advise::Result& r, const Settings& settings) {
  std::vector<Candidate> all;
  DesignSheet sheet;
  DesignShared shared;
  for (std::uint32_t i = 0; i < r.space.count; ++i)
    all.push_back(advise::RunCandidate(book, r.space, settings, i, sheet, shared));
  return all;
}

// The ranking, fronts and exclusions of a search as they follow from every candidate, by
// sorting them all.
struct Reference {
  std::vector<std::uint32_t> best, paretoRise, paretoLoss;
  std::vector<advise::Exclusion> excluded;
  std::uint32_t feasible = 0;
};
Reference Rank(const std::vector<Candidate>& all, const advise::Space& sp, const Settings& settings) {
  Reference ref;
  std::vector<std::uint32_t> feasible;
  for (const Candidate& c : all)
    if (c.Feasible()) feasible.push_back(c.index);
  ref.feasible = static_cast<std::uint32_t>(feasible.size());
  auto key = [&](const Candidate& c) {
    switch (settings.objective) {
      case advise::Objective::Price: return c.price;
      case advise::Objective::Weight: return c.weight;
      case advise::Objective::Loss: return c.loss;
      case advise::Objective::Efficiency: return -c.efficiency;
    }
    return c.price;
  };
  std::vector<std::uint32_t> ranked = feasible;
  std::sort(ranked.begin(), ranked.end(), [&](std::uint32_t a, std::uint32_t b) {
    return std::make_tuple(key(all[a]), all[a].T3, all[a].I0, a) < std::make_tuple(key(all[b]), all[b].T3, all[b].I0, b);
  });
  ranked.resize(std::min<std::size_t>(ranked.size(), static_cast<std::size_t>(settings.bestCount)));
  ref.best = ranked;
  auto front = [&](double Candidate::*value) {
    std::vector<std::uint32_t> order = feasible, f;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return std::make_tuple(all[a].price, all[a].*value, a) < std::make_tuple(all[b].price, all[b].*value, b);
    });
    for (std::uint32_t i : order)
      if (f.empty() || all[i].*value < all[f.back()].*value) f.push_back(i);
    return f;
  };
  ref.paretoRise = front(&Candidate::T3);
  ref.paretoLoss = front(&Candidate::loss);
  for (std::size_t k = 0; k < sp.cores.size(); ++k) {
    const std::uint32_t first = sp.firstOfCore[k], end = first + sp.perCore[k];
    std::uint32_t cheapest = first;
    bool priced = false;
    for (std::uint32_t i = first; i < end; ++i) {
      if (all[i].outcome == Outcome::Refused) continue;
      if (!priced || all[i].price < all[cheapest].price ||
          (all[i].price == all[cheapest].price && all[i].Feasible() && !all[cheapest].Feasible()))
        cheapest = i;
      priced = true;
    }
    const advise::Reason why = priced ? all[cheapest].reason : advise::Reason::Refused;
    if (why != advise::Reason::None) ref.excluded.push_back({static_cast<int>(k), cheapest, why});
  }
  return ref;
}

TEST_F(SmallSpace, BestIsTheCheapestOfEveryCandidateRunOneByOne) {
  const advise::Result r = advise::Advise(book, settings);
  ASSERT_TRUE(r.why.empty()) << r.why;
  ASSERT_GT(r.space.count, 3000u);
  ASSERT_FALSE(r.best.empty());
  double cheapest = 0;
  std::uint32_t cheapestIndex = 0;
  bool any = false;
  int passing = 0;
  struct {
    DesignSheet sheet;
    DesignShared shared;
  } h2;
  for (std::uint32_t i = 0; i < r.space.count; ++i) {
    const ByHand h = RunByHand(book, r.space, settings, i);
    const Candidate c = advise::RunCandidate(book, r.space, settings, i, h2.sheet, h2.shared);
    ASSERT_EQ(c.outcome, h.outcome) << i;
    ASSERT_EQ(c.Feasible(), h.passes) << i;
    if (h.outcome == Outcome::Refused) continue;
    ASSERT_EQ(FormatDouble(c.price), h.quote) << i;
    if (!h.passes) continue;
    ++passing;
    const double price = *ParseDouble(h.quote);
    if (!any || price < cheapest) cheapest = price, cheapestIndex = i;
    any = true;
  }
  EXPECT_GT(passing, 100);
  EXPECT_EQ(r.best.front(), cheapestIndex);
  EXPECT_EQ(FormatDouble(r.Of(r.best.front()).price), FormatDouble(cheapest));
  for (std::size_t k = 1; k < r.best.size(); ++k)
    EXPECT_LE(r.Of(r.best[k - 1]).price, r.Of(r.best[k]).price);
}

TEST_F(SmallSpace, BestTakenIntoTheSheetCostsTheSameAndPasses) {
  const advise::Result r = advise::Advise(book, settings);
  ASSERT_FALSE(r.best.empty());
  const ByHand h = RunByHand(book, r.space, settings, r.best.front());
  EXPECT_EQ(h.outcome, Outcome::Fits);
  EXPECT_TRUE(h.passes);
  EXPECT_EQ(h.quote, FormatDouble(r.Of(r.best.front()).price));
  // The candidate's sheet is the engineer's with only the adviser's choices changed.
  DesignSheet mine = book.design;
  ClearDesignSheet(mine);
  EXPECT_EQ(advise::SheetOf(r.space, advise::ChoiceOf(r.space, 0))[DF::cboU2], "24");
  EXPECT_EQ(advise::SheetOf(r.space, advise::ChoiceOf(r.space, 0))[DF::txtW1], "0");
  EXPECT_EQ(advise::SheetOf(r.space, advise::ChoiceOf(r.space, 0))[DF::cboH50], mine[DF::cboH50]);
}

TEST_F(SmallSpace, HardCurrentDensityKeepsOnlyDesignsWithinTheRange) {
  const std::size_t before = advise::Advise(book, settings).paretoRise.size();
  settings.hard.J = true;
  settings.limits.currentDensityMax = 3.5;
  const advise::Result r = advise::Advise(book, settings);
  ASSERT_FALSE(r.best.empty());
  EXPECT_NE(r.paretoRise.size(), before);
  for (std::uint32_t i : r.best) {
    DesignSheet sheet;
    DesignShared shared;
    // Run alone as "计算" runs it, the candidate comes out as in the search.
    const Candidate alone = advise::RunCandidate(book, r.space, settings, i, sheet, shared);
    EXPECT_EQ(alone.price, r.Of(i).price);
    EXPECT_EQ(alone.reason, r.Of(i).reason);
    const advise::Choice ch = advise::ChoiceOf(r.space, i);
    sheet = advise::SheetOf(r.space, ch);
    std::deque<std::string> answers;
    if (std::string slot = advise::SlotAnswer(r.space, ch); !slot.empty()) answers.push_back(slot);
    test::FakeHost host(answers);
    const RunResult run = RunDesign(sheet, shared, host);
    for (const CheckItem& item : CheckDesign(run.figures, settings.limits))
      if (std::string(CheckName(item.id))[0] == 'J') {
        EXPECT_EQ(item.verdict, Verdict::Pass) << std::string(CheckName(item.id)) << " " << item.value;
      }
  }
}

// The search keeps its best list, fronts and exclusions as the candidates come, each thread
// its own; merged, they are what sorting every candidate gives, whatever the thread count,
// for each objective and for best lists shorter and longer than the feasible set.
TEST_F(SmallSpace, KeptAsTheCandidatesComeIsWhatSortingThemAllGives) {
  settings.threads = 1;
  const advise::Result first = advise::Advise(book, settings);
  const std::vector<Candidate> all = Every(book, first, settings);
  const struct {
    advise::Objective objective;
    int bestCount;
  } cases[] = {{advise::Objective::Price, 20}, {advise::Objective::Weight, 1}, {advise::Objective::Loss, 7},
               {advise::Objective::Efficiency, 100000}, {advise::Objective::Price, 0}};
  for (const auto& t : cases) {
    settings.objective = t.objective;
    settings.bestCount = t.bestCount;
    const Reference ref = Rank(all, first.space, settings);
    ASSERT_GT(ref.paretoRise.size(), 1u);
    settings.threads = 1;
    const advise::Result one = advise::Advise(book, settings);
    EXPECT_EQ(one.feasible, ref.feasible);
    EXPECT_EQ(one.best, ref.best) << t.bestCount;
    EXPECT_EQ(one.paretoRise, ref.paretoRise);
    EXPECT_EQ(one.paretoLoss, ref.paretoLoss);
    ASSERT_EQ(one.excluded.size(), ref.excluded.size());
    for (std::size_t k = 0; k < ref.excluded.size(); ++k) {
      EXPECT_EQ(one.excluded[k].core, ref.excluded[k].core);
      EXPECT_EQ(one.excluded[k].cheapest, ref.excluded[k].cheapest);
      EXPECT_EQ(one.excluded[k].reason, ref.excluded[k].reason);
    }
    // Every feasible candidate at a multiple of the sample's stride, and no more than fit.
    ASSERT_FALSE(one.sample.empty());
    EXPECT_LE(one.sample.size(), advise::kSampleSize);
    for (std::uint32_t i : one.sample) EXPECT_TRUE(all[i].Feasible());
    for (std::uint32_t i : one.best) EXPECT_EQ(one.Of(i).price, all[i].price);
    for (unsigned threads : {2u, 5u, 16u}) {
      settings.threads = threads;
      test::ExpectSameResult(one, advise::Advise(book, settings));
    }
  }
}

// A sample thinned to fit: with a bound below the feasible count the stride grows, and the
// sample is every feasible candidate at its multiples.
TEST_F(SmallSpace, TheChartsSampleIsEveryFeasibleCandidateAtTheStride) {
  const advise::Result r = advise::Advise(book, settings);
  const std::vector<Candidate> all = Every(book, r, settings);
  std::uint32_t stride = 1;
  auto at = [&](std::uint32_t s) {
    std::vector<std::uint32_t> v;
    for (const Candidate& c : all)
      if (c.Feasible() && c.index % s == 0) v.push_back(c.index);
    return v;
  };
  while (at(stride).size() > advise::kSampleSize) stride *= 2;
  EXPECT_EQ(r.sample, at(stride));
}

TEST_F(SmallSpace, ObjectivesRankTheirOwnValue) {
  const struct {
    advise::Objective objective;
    double (*value)(const Candidate&);
  } cases[] = {
      {advise::Objective::Weight, [](const Candidate& c) { return c.weight; }},
      {advise::Objective::Loss, [](const Candidate& c) { return c.loss; }},
      {advise::Objective::Efficiency, [](const Candidate& c) { return -c.efficiency; }},
  };
  for (const auto& t : cases) {
    settings.objective = t.objective;
    const advise::Result r = advise::Advise(book, settings);
    ASSERT_FALSE(r.best.empty());
    for (const Candidate& c : Every(book, r, settings))
      if (c.Feasible()) {
        EXPECT_GE(t.value(c), t.value(r.Of(r.best.front())));
      }
  }
}

TEST_F(SmallSpace, ParetoFrontsHoldNoDominatedCandidate) {
  const advise::Result r = advise::Advise(book, settings);
  ASSERT_GT(r.paretoRise.size(), 1u);
  ASSERT_GT(r.paretoLoss.size(), 1u);
  const std::vector<Candidate> all = Every(book, r, settings);
  for (std::uint32_t f : r.paretoRise) {
    const Candidate& m = r.Of(f);
    for (const Candidate& c : all) {
      if (!c.Feasible()) continue;
      EXPECT_FALSE(c.price <= m.price && c.T3 < m.T3) << f;
      EXPECT_FALSE(c.price < m.price && c.T3 <= m.T3) << f;
    }
  }
  EXPECT_EQ(r.paretoRise.front(), r.best.front());  // the cheapest is on the front
}

TEST_F(SmallSpace, EveryCoreWithoutADesignIsExcludedWithItsReason) {
  const advise::Result r = advise::Advise(book, settings);
  const std::vector<Candidate> all = Every(book, r, settings);
  std::set<int> excluded;
  for (const advise::Exclusion& e : r.excluded) {
    excluded.insert(e.core);
    EXPECT_NE(e.reason, advise::Reason::None);
    EXPECT_EQ(r.Of(e.cheapest).reason, e.reason);
    EXPECT_EQ(all[e.cheapest].reason, e.reason);
  }
  for (std::size_t k = 0; k < r.space.cores.size(); ++k) {
    bool feasible = false;
    for (std::uint32_t i = r.space.firstOfCore[k]; i < r.space.firstOfCore[k] + r.space.perCore[k]; ++i)
      feasible = feasible || all[i].Feasible();
    if (!feasible) {
      EXPECT_TRUE(excluded.count(static_cast<int>(k))) << r.space.cores[k].ei;
    }
  }
  // The smallest cores cannot carry 48 W, the largest are not ruled out.
  EXPECT_TRUE(excluded.count(0));
  EXPECT_FALSE(excluded.count(static_cast<int>(r.space.cores.size()) - 1));
}

// A price left empty is the cost sheet's when the search runs, not a copy taken earlier; an
// entered one holds whatever the cost sheet says; one that is no number stops the search.
TEST_F(SmallSpace, EmptyPricesFollowTheCostSheet) {
  settings.prices = {};
  const advise::Result empty = advise::Advise(book, settings);
  settings.prices = advise::DefaultPrices(book);
  const advise::Result copied = advise::Advise(book, settings);
  test::ExpectSameResult(empty, copied);

  const advise::Prices before = advise::DefaultPrices(book);
  book.cost[CF::txtX1] = "90";  // P1 dearer: every metal but the secondaries' follows it
  settings.prices = {};
  const advise::Result dearer = advise::Advise(book, settings);
  ASSERT_FALSE(dearer.best.empty());
  const std::uint32_t i = dearer.best.front();
  EXPECT_GT(dearer.Of(i).price, empty.Of(empty.best.front()).price);
  settings.prices.metal = before.metal;  // entered: the sheet's 90 no longer counts
  const advise::Result entered = advise::Advise(book, settings);
  test::ExpectSameResult(entered, empty);

  settings.prices.bobbin = "0,8";
  const advise::Result bad = advise::Advise(book, settings);
  EXPECT_TRUE(bad.best.empty() && bad.kept.empty());
  EXPECT_EQ(bad.why, "价格「胶心价格」不是数字");
}

// With the layer build made hard, a candidate is taken exactly when it is taken without it and
// its windings, as "计算" leaves them, come out in the window under the winding settings.
TEST_F(SmallSpace, HardBuildKeepsOnlyDesignsWhoseLayersComeOutInTheWindow) {
  settings.process.interlayerRule.every = 3;  // some designs pass, some do not
  settings.hard.build = false;
  const advise::Result withoutResult = advise::Advise(book, settings);
  const std::vector<Candidate> without = Every(book, withoutResult, settings);
  settings.hard.build = true;
  const advise::Result withResult = advise::Advise(book, settings);
  const std::vector<Candidate> with = Every(book, withResult, settings);
  EXPECT_EQ(withResult.feasible, static_cast<std::uint32_t>(std::count_if(with.begin(), with.end(), [](const Candidate& c) { return c.Feasible(); })));
  ASSERT_EQ(with.size(), without.size());
  int kept = 0, dropped = 0;
  for (std::size_t i = 0; i < with.size(); ++i) {
    if (!without[i].Feasible()) {
      EXPECT_FALSE(with[i].Feasible()) << i;
      continue;
    }
    const advise::Choice ch = advise::ChoiceOf(withResult.space, static_cast<std::uint32_t>(i));
    DesignSheet sheet = advise::SheetOf(withResult.space, ch);
    DesignShared shared;
    std::deque<std::string> answers;
    if (std::string slot = advise::SlotAnswer(withResult.space, ch); !slot.empty()) answers.push_back(slot);
    test::FakeHost host(answers);
    const RunResult run = RunDesign(sheet, shared, host);
    ASSERT_TRUE(run.wound);
    const bool builds = process::BuildItem(*run.wound, settings.process).verdict == Verdict::Pass;
    EXPECT_EQ(with[i].Feasible(), builds) << i;
    EXPECT_EQ(with[i].reason, builds ? advise::Reason::None : advise::Reason::Check) << i;
    (builds ? kept : dropped)++;
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(dropped, 0);
}

TEST(Advise, DefaultSpaceOfTheDefaultSheet) {
  Workbook book;
  Settings settings;  // every price the cost sheet's
  const advise::Result r = advise::Advise(book, settings);
  EXPECT_GE(r.space.count, 100000u);
  EXPECT_EQ(r.space.cores.size(), 66u);
  EXPECT_EQ(r.space.fluxes.size(), 16u);  // the default and 1.0 to 1.7 T
  ASSERT_FALSE(r.best.empty());
  EXPECT_LE(r.best.size(), 20u);
  // The cost sheet's wire is free, so every design of a core and stack costs the same: of
  // equal price the cooler design ranks first, and the best is on the front of price and rise.
  for (std::size_t k = 1; k < r.best.size(); ++k) {
    const Candidate &a = r.Of(r.best[k - 1]), &b = r.Of(r.best[k]);
    EXPECT_TRUE(a.price < b.price || (a.price == b.price && a.T3 <= b.T3)) << k;
  }
  EXPECT_EQ(r.paretoRise.front(), r.best.front());
  // No core is excluded at a price at which one of its designs passes.
  DesignSheet sheet;
  DesignShared shared;
  for (const advise::Exclusion& e : r.excluded) {
    const std::uint32_t first = r.space.firstOfCore[static_cast<std::size_t>(e.core)];
    for (std::uint32_t i = first; i < first + r.space.perCore[static_cast<std::size_t>(e.core)]; ++i) {
      const Candidate c = advise::RunCandidate(book, r.space, settings, i, sheet, shared);
      if (c.Feasible()) {
        EXPECT_GT(c.price, r.Of(e.cheapest).price) << r.space.cores[static_cast<std::size_t>(e.core)].ei;
      }
    }
  }
}

TEST(Advise, CancelledSearchLeavesTheWorkbookAsItWas) {
  Workbook book;
  book.design[DF::cboU2] = "12";
  const Workbook before = book;
  Settings settings;
  settings.prices = advise::DefaultPrices(book);
  advise::Progress progress;
  progress.cancel = true;
  const advise::Result r = advise::Advise(book, settings, &progress);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.best.empty());
  EXPECT_EQ(book.design, before.design);
  EXPECT_EQ(book.cost, before.cost);
  EXPECT_EQ(book.shared, before.shared);
}

TEST(Advise, FixedVariablesStayAsOnTheSheet) {
  Workbook book;
  book.design[DF::TxtEI] = "48";
  book.design[DF::txtH] = "0";  // every stocked stack of EI-48
  book.design[DF::cboH50] = "23";
  book.design.Select(Opt::opt9);
  Settings settings;
  settings.free = {false, false, true, false, false, false, false};
  settings.prices = advise::DefaultPrices(book);
  std::string why;
  const advise::Space sp = advise::BuildSpace(book, settings, why);
  EXPECT_EQ(sp.cores.size(), 7u);
  EXPECT_EQ(sp.grades, std::vector<std::string>{"23"});
  EXPECT_EQ(sp.bobbins.size(), 2u);  // 王字 with both slot answers
  EXPECT_EQ(sp.fluxes, std::vector<std::string>{"0"});
  EXPECT_EQ(sp.count, 7u * 2 * 2);
}

TEST(Advise, ACoreLeftToTheAutomaticChoiceIsTheOneItChooses) {
  Workbook book;  // 9 V at 1 A, core size 0: the 15 % table gives EI-41 with a 26.5 mm stack
  Settings settings;
  settings.free = {false, false, false, false, false, false, false};
  settings.prices = advise::DefaultPrices(book);
  const advise::Result r = advise::Advise(book, settings);
  ASSERT_EQ(r.space.cores.size(), 1u);
  EXPECT_EQ(r.space.cores[0].ei, "41");
  EXPECT_EQ(r.space.cores[0].stack, "26.5");
  ASSERT_EQ(r.space.count, 1u);
  EXPECT_EQ(r.Of(0).outcome, Outcome::Fits);  // kept as the best or as the core's exclusion
}

TEST(Advise, UnusablePricesAndGridsAreNamed) {
  Workbook book;
  Settings settings;
  settings.prices = advise::DefaultPrices(book);
  settings.prices.metal[1] = "abc";
  EXPECT_EQ(advise::Advise(book, settings).why, "价格「铜包铝线单价」不是数字");
  settings.prices = advise::DefaultPrices(book);
  settings.grid = {1.7, 1.0, 0.05};
  EXPECT_FALSE(advise::Advise(book, settings).why.empty());
}

}  // namespace
}  // namespace ei
