// What a search keeps of its candidates, gathered by several workers and merged, against one
// gatherer that takes every candidate in the space's order: the best list, the fronts, each
// core's exclusion and the chart's sample must not depend on how the candidates were shared
// out nor on the order of the merges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "advise/advise_gather.h"
#include "advise_results.h"

namespace ei::advise {
namespace {

constexpr std::uint32_t kPerCore = 1000;  // candidates of one core, in the space's order
constexpr std::uint32_t kChunk = 256;     // as the search hands them out

int CoreOf(std::uint32_t index) { return static_cast<int>(index / kPerCore); }

// Candidates with ties on price, rise and loss (a few values each), one in 17 refused where
// `refusals` says so, the others ruled out unless `feasible(i)` says they pass.
template <typename Feasible>
std::vector<Candidate> Candidates(std::uint32_t n, std::uint32_t seed, bool refusals, Feasible feasible) {
  std::mt19937 rng(seed);
  std::vector<Candidate> all(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    Candidate& c = all[i];
    c.index = i;
    if (refusals && rng() % 17 == 0) continue;  // refused: outcome and reason stay Refused
    c.outcome = Outcome::Fits;
    c.price = 3 + 0.05 * (rng() % 40);
    c.T3 = 30 + rng() % 25;
    c.loss = 1 + 0.5 * (rng() % 12);
    c.weight = 100 + rng() % 50;
    c.efficiency = 80 + 0.1 * (rng() % 100);
    c.I0 = 10 + rng() % 7;
    c.reason = feasible(i, rng) ? Reason::None : static_cast<Reason>(1 + rng() % 3);
  }
  return all;
}

Result Finished(const Gatherer& g, std::size_t cores) {
  Result r;
  for (std::uint32_t k = 0; k < cores; ++k) r.space.firstOfCore.push_back(k * kPerCore);
  g.Finish(r);
  return r;
}

// The chart's sample as defined: every feasible candidate at the multiples of the smallest
// power of two that leaves at most kSampleSize of them.
std::vector<std::uint32_t> SampleOf(const std::vector<Candidate>& all) {
  for (std::uint32_t stride = 1;; stride *= 2) {
    std::vector<std::uint32_t> at;
    for (const Candidate& c : all)
      if (c.Feasible() && c.index % stride == 0) at.push_back(c.index);
    if (at.size() <= kSampleSize) return at;
  }
}

// The order of the merges; in Skewed, the first part takes one chunk in ten and the others
// share the rest, and then every part is merged into the first: a small sample, at a finer
// stride, takes in the large ones.
enum class Order { OneByOne, Reversed, Pairwise, Skewed };

// The candidates in chunks handed to `workers` gatherers in a shuffled order, then merged.
Result Shared(const std::vector<Candidate>& all, unsigned workers, Order order, std::uint32_t seed) {
  const std::size_t cores = all.size() / kPerCore + 1;
  std::vector<Gatherer> parts(workers, Gatherer(Objective::Price, 20, cores));
  std::vector<std::uint32_t> chunks;
  for (std::uint32_t b = 0; b < all.size(); b += kChunk) chunks.push_back(b);
  std::mt19937 rng(seed);
  std::shuffle(chunks.begin(), chunks.end(), rng);
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    const unsigned to = order != Order::Skewed ? rng() % workers : rng() % 10 == 0 ? 0 : 1 + rng() % (workers - 1);
    Gatherer& g = parts[to];
    for (std::uint32_t i = chunks[k]; i < std::min<std::size_t>(all.size(), chunks[k] + kChunk); ++i)
      g.Take(all[i], CoreOf(i));
  }
  switch (order) {
    case Order::OneByOne:
    case Order::Skewed:
      for (unsigned t = 1; t < workers; ++t) parts[0].Merge(parts[t]);
      break;
    case Order::Reversed:
      for (unsigned t = workers - 1; t > 0; --t) parts[t - 1].Merge(parts[t]);
      break;
    case Order::Pairwise:
      for (unsigned step = 1; step < workers; step *= 2)
        for (unsigned t = 0; t + step < workers; t += 2 * step) parts[t].Merge(parts[t + step]);
      break;
  }
  return Finished(parts[0], cores);
}

TEST(AdviseGather, MergedPartsKeepWhatOneGathererKeeps) {
  const struct {
    const char* name;
    std::vector<Candidate> all;
  } spaces[] = {
      // About a third feasible: the sample is thinned several times, in each part and merged.
      {"random", Candidates(40000, 7, true, [](std::uint32_t, std::mt19937& r) { return r() % 3 == 0; })},
      // Exactly twice the sample's size feasible and at every index from 0: at stride 2 the
      // merged sample is exactly full, which must not thin it once more.
      {"full at stride 2", Candidates(6000, 11, false, [](std::uint32_t, std::mt19937&) { return true; })},
      // Fewer feasible than the sample holds: never thinned.
      {"sparse", Candidates(20000, 13, true, [](std::uint32_t i, std::mt19937&) { return i % 11 == 0; })},
  };
  for (const auto& s : spaces) {
    const std::size_t cores = s.all.size() / kPerCore + 1;
    Gatherer one(Objective::Price, 20, cores);
    for (const Candidate& c : s.all) one.Take(c, CoreOf(c.index));
    const Result ref = Finished(one, cores);
    EXPECT_EQ(ref.sample, SampleOf(s.all)) << s.name;
    ASSERT_FALSE(ref.best.empty());
    for (unsigned workers : {2u, 3u, 7u, 15u})
      for (Order order : {Order::OneByOne, Order::Reversed, Order::Pairwise, Order::Skewed}) {
        SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(workers) + " workers, order " +
                     std::to_string(static_cast<int>(order)));
        test::ExpectSameResult(ref, Shared(s.all, workers, order, workers * 31 + static_cast<unsigned>(order)));
      }
  }
}

}  // namespace
}  // namespace ei::advise
