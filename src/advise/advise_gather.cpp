#include "advise/advise_gather.h"

#include <algorithm>
#include <iterator>

namespace ei::advise {
namespace {

// The value the objective ranks by, smaller is better.
double Key(const Candidate& c, Objective o) {
  switch (o) {
    case Objective::Price: return c.price;
    case Objective::Weight: return c.weight;
    case Objective::Loss: return c.loss;
    case Objective::Efficiency: return -c.efficiency;
  }
  return c.price;
}

// A core's cheapest candidate; of several at that price, one that passes if there is one,
// so that a core is never excluded at the price at which it is ranked; the first in the
// space's order last.
bool CheaperForItsCore(const Candidate& a, const Candidate& b) {
  if (a.price != b.price) return a.price < b.price;
  const bool aPasses = a.reason == Reason::None, bPasses = b.reason == Reason::None;
  if (aPasses != bPasses) return aPasses;
  return a.index < b.index;
}

}  // namespace

bool Gatherer::ByPriceThenRise::operator()(const Candidate& a, const Candidate& b) const {
  if (a.price != b.price) return a.price < b.price;
  if (a.T3 != b.T3) return a.T3 < b.T3;
  return a.index < b.index;
}

bool Gatherer::ByPriceThenLoss::operator()(const Candidate& a, const Candidate& b) const {
  if (a.price != b.price) return a.price < b.price;
  if (a.loss != b.loss) return a.loss < b.loss;
  return a.index < b.index;
}

Gatherer::Gatherer(Objective objective, int bestCount, std::size_t cores)
    : objective_(objective), bestCount_(static_cast<std::size_t>(std::max(bestCount, 0))), cheapest_(cores) {
  sample_.reserve(kSampleSize + 1);  // the most it holds: one over, before it is thinned
}

// Equal on the objective (with wire at one price per kilogram, every design of a core, stack
// and steel costs the same), the cooler one first, then the one of the lower no-load current;
// the order of the space last, so that the ranking is a total order and the same however the
// candidates were shared out among the threads.
bool RanksBefore(const Candidate& a, const Candidate& b, Objective objective) {
  const double ka = Key(a, objective), kb = Key(b, objective);
  if (ka != kb) return ka < kb;
  if (a.T3 != b.T3) return a.T3 < b.T3;
  if (a.I0 != b.I0) return a.I0 < b.I0;
  return a.index < b.index;
}

bool Gatherer::Better(const Candidate& a, const Candidate& b) const { return RanksBefore(a, b, objective_); }

void Gatherer::AddToBest(const Candidate& c) {
  auto worse = [this](const Candidate& a, const Candidate& b) { return Better(a, b); };
  if (best_.size() < bestCount_) {
    best_.push_back(c);
    std::push_heap(best_.begin(), best_.end(), worse);
  } else if (bestCount_ > 0 && Better(c, best_.front())) {
    std::pop_heap(best_.begin(), best_.end(), worse);
    best_.back() = c;
    std::push_heap(best_.begin(), best_.end(), worse);
  }
}

// A front holds the candidates whose value is below that of every candidate before them in
// the front's order; its values therefore fall along it. A newcomer beaten by the one before
// it stays out, and those after it that it beats leave.
template <typename Front, typename Value>
void Gatherer::AddToFront(Front& front, const Candidate& c, Value value) {
  auto at = front.lower_bound(c);
  if (at != front.begin() && value(*std::prev(at)) <= value(c)) return;
  while (at != front.end() && value(*at) >= value(c)) at = front.erase(at);
  front.insert(at, c);
}

void Gatherer::AddToSample(const Candidate& c) {
  if (c.index % stride_ != 0) return;
  sample_.push_back(c);
  if (sample_.size() > kSampleSize) ThinSample();
}

// Doubles the stride until the sample fits: the sample is then the feasible candidates at
// multiples of the smallest stride that fits, whichever worker saw them.
void Gatherer::ThinSample() {
  while (sample_.size() > kSampleSize) {
    stride_ *= 2;
    std::erase_if(sample_, [&](const Candidate& k) { return k.index % stride_ != 0; });
  }
}

void Gatherer::Take(const Candidate& c, int core) {
  if (c.outcome != Outcome::Refused) {
    Candidate& cheapest = cheapest_[static_cast<std::size_t>(core)];
    if (cheapest.outcome == Outcome::Refused || CheaperForItsCore(c, cheapest)) cheapest = c;
  }
  if (!c.Feasible()) return;
  ++feasible_;
  AddToBest(c);
  AddToFront(rise_, c, [](const Candidate& k) { return k.T3; });
  AddToFront(loss_, c, [](const Candidate& k) { return k.loss; });
  AddToSample(c);
}

void Gatherer::Merge(const Gatherer& other) {
  feasible_ += other.feasible_;
  for (const Candidate& c : other.best_) AddToBest(c);
  for (const Candidate& c : other.rise_) AddToFront(rise_, c, [](const Candidate& k) { return k.T3; });
  for (const Candidate& c : other.loss_) AddToFront(loss_, c, [](const Candidate& k) { return k.loss; });
  for (std::size_t k = 0; k < cheapest_.size(); ++k) {
    const Candidate& theirs = other.cheapest_[k];
    if (theirs.outcome == Outcome::Refused) continue;
    if (cheapest_[k].outcome == Outcome::Refused || CheaperForItsCore(theirs, cheapest_[k])) cheapest_[k] = theirs;
  }
  // The stride of the merged sample first: doubled until the candidates of both samples at
  // its multiples fit, so that the sample never grows past the room it was made with (a
  // larger block, made and the old one returned while the other threads run, costs more
  // than all the rest of a merge). The sample is the same as thinning the joined one.
  stride_ = std::max(stride_, other.stride_);
  const auto atStride = [this](const std::vector<Candidate>& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [this](const Candidate& k) { return k.index % stride_ == 0; }));
  };
  while (atStride(sample_) + atStride(other.sample_) > kSampleSize) stride_ *= 2;
  std::erase_if(sample_, [&](const Candidate& k) { return k.index % stride_ != 0; });
  for (const Candidate& c : other.sample_)
    if (c.index % stride_ == 0) sample_.push_back(c);
}

void Gatherer::Finish(Result& res) const {
  std::vector<Candidate> kept;
  std::vector<Candidate> best = best_;
  std::sort(best.begin(), best.end(), [this](const Candidate& a, const Candidate& b) { return Better(a, b); });
  for (const Candidate& c : best) res.best.push_back(c.index);
  for (const Candidate& c : rise_) res.paretoRise.push_back(c.index);
  for (const Candidate& c : loss_) res.paretoLoss.push_back(c.index);
  kept.insert(kept.end(), best.begin(), best.end());
  kept.insert(kept.end(), rise_.begin(), rise_.end());
  kept.insert(kept.end(), loss_.begin(), loss_.end());
  std::vector<Candidate> sample = sample_;
  std::sort(sample.begin(), sample.end(), [](const Candidate& a, const Candidate& b) { return a.index < b.index; });
  for (const Candidate& c : sample) res.sample.push_back(c.index);
  kept.insert(kept.end(), sample.begin(), sample.end());
  for (std::size_t k = 0; k < cheapest_.size(); ++k) {
    Candidate cheapest = cheapest_[k];
    if (cheapest.outcome == Outcome::Refused) {
      // No candidate of the core could be calculated: its first stands for it.
      cheapest = Candidate{};
      cheapest.index = res.space.firstOfCore[k];
    }
    if (cheapest.reason == Reason::None) continue;
    res.excluded.push_back({static_cast<int>(k), cheapest.index, cheapest.reason});
    kept.push_back(cheapest);
  }
  std::sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.index < b.index; });
  kept.erase(std::unique(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.index == b.index; }),
             kept.end());
  res.kept = std::move(kept);
  res.feasible = feasible_;
}

}  // namespace ei::advise
