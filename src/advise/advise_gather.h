// What a search keeps of its candidates as they are run, each worker on its own: the best
// list as a bounded heap, the two Pareto fronts, each core's cheapest candidate, the count of
// feasible ones and a thinned sample for the chart. The workers' parts are merged once all
// candidates are run; the merge gives the same result however the candidates were shared
// out, and nothing kept grows with the number of candidates.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "advise/advise.h"

namespace ei::advise {

// Whether `a` ranks before `b` in the best list under `objective`.
bool RanksBefore(const Candidate& a, const Candidate& b, Objective objective);

class Gatherer {
 public:
  Gatherer(Objective objective, int bestCount, std::size_t cores);

  // Takes a candidate of core `core` as it comes from its run.
  void Take(const Candidate& c, int core);
  // Adds the other worker's part to this one.
  void Merge(const Gatherer& other);
  // Writes the best list, fronts, exclusions, sample and kept candidates into `res`.
  void Finish(Result& res) const;

 private:
  // Candidates ordered for a front: by price, then the front's value, then the index.
  struct ByPriceThenRise {
    bool operator()(const Candidate& a, const Candidate& b) const;
  };
  struct ByPriceThenLoss {
    bool operator()(const Candidate& a, const Candidate& b) const;
  };
  template <typename Front, typename Value>
  static void AddToFront(Front& front, const Candidate& c, Value value);
  bool Better(const Candidate& a, const Candidate& b) const;
  void AddToBest(const Candidate& c);
  void AddToSample(const Candidate& c);
  void ThinSample();

  Objective objective_;
  std::size_t bestCount_;
  std::vector<Candidate> best_;  // a heap with the worst of the best on top
  std::set<Candidate, ByPriceThenRise> rise_;
  std::set<Candidate, ByPriceThenLoss> loss_;
  std::vector<Candidate> cheapest_;  // of each core; outcome Refused while none was priced
  std::vector<Candidate> sample_;
  std::uint32_t stride_ = 1;  // a power of two
  std::uint32_t feasible_ = 0;
};

}  // namespace ei::advise
