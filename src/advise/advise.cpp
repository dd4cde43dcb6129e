#include "advise/advise.h"

#include <algorithm>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif

#include "advise/slot_host.h"
#include "design/run_design.h"
#include "model/text_form.h"

namespace ei::advise {
namespace {

// One thread's own sheet, scratch and host: candidates share nothing but the space.
struct Worker {
  DesignSheet sheet;
  RunScratch scratch;
  SlotHost host;
};

Candidate Judge(const Space& sp, const Settings& settings, const PriceNumbers& prices,
                const Choice& ch, std::uint32_t index, const RunResult& r, const DesignShared& shared) {
  Candidate c;
  c.index = index;
  c.outcome = r.outcome;
  if (r.outcome == Outcome::Refused) return c;
  const int steel = SteelIndex(sp.grades[ch.grade], sp.finishes[ch.finish] == Opt::opt3);
  c.price = cost::PriceDesign(shared, PriceInputsOf(prices, MetalOf(sp.primaryMetals[ch.primaryMetal]),
                                                    MetalOf(sp.secondaryMetals[ch.secondaryMetal]), steel))
                .quote;
  // Core and wire in grams, to the hundredth of a gram as the wire weights are given.
  double wire = 0;
  for (float g : shared.G) wire += g;
  c.weight = Int((static_cast<double>(shared.Gc) * 1000 + wire) * 100 + 0.5) * 0.01;
  const DesignFigures& f = r.figures;
  c.loss = f.Pc + f.Pm;
  c.efficiency = Efficiency(f);  // the check's figure, so that ranking and check agree
  c.T3 = f.T3;
  c.K1 = f.K1;
  c.K2 = f.K2;
  switch (r.outcome) {
    case Outcome::DoesNotFit: c.reason = Reason::DoesNotFit; break;
    case Outcome::TemperatureStop: c.reason = Reason::Temperature; break;
    default:
      switch (JudgeRun(r, settings.hard, settings.limits, settings.process)) {
        case CheckFail::None: c.reason = Reason::None; break;
        case CheckFail::Check: c.reason = Reason::Check; break;
        case CheckFail::Temperature: c.reason = Reason::Temperature; break;
      }
  }
  return c;
}

Candidate Evaluate(const Space& sp, const Settings& settings, const PriceNumbers& prices, Worker& w,
                   std::uint32_t index) {
  const Choice ch = ChoiceOf(sp, index);
  ApplyChoice(sp, ch, w.sheet);
  w.host.slot = SlotAnswer(sp, ch);
  DesignShared shared;
  const RunResult r = RunDesign(w.sheet, shared, w.host, w.scratch);
  return Judge(sp, settings, prices, ch, index, r, shared);
}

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

// Feasible candidates, none of which another one beats on price and on `value` at once, by
// rising price (ties by the order of the space).
template <typename Value>
std::vector<std::uint32_t> Front(const std::vector<Candidate>& all, const std::vector<std::uint32_t>& feasible,
                                 Value value) {
  std::vector<std::uint32_t> order = feasible;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const Candidate &x = all[a], &y = all[b];
    if (x.price != y.price) return x.price < y.price;
    if (value(x) != value(y)) return value(x) < value(y);
    return a < b;
  });
  std::vector<std::uint32_t> front;
  for (std::uint32_t i : order) {
    if (front.empty() || value(all[i]) < value(all[front.back()])) front.push_back(i);
  }
  return front;
}

void Rank(Result& res, const Settings& settings) {
  const std::vector<Candidate>& all = res.all;
  std::vector<std::uint32_t> feasible;
  for (const Candidate& c : all)
    if (c.Feasible()) feasible.push_back(c.index);
  // Equal on the objective (with wire at one price per kilogram, every design of a core and
  // stack costs the same), the cheaper, then the cooler one first; the order of the space last.
  auto better = [&](std::uint32_t a, std::uint32_t b) {
    const double ka = Key(all[a], settings.objective), kb = Key(all[b], settings.objective);
    if (ka != kb) return ka < kb;
    if (all[a].price != all[b].price) return all[a].price < all[b].price;
    if (all[a].T3 != all[b].T3) return all[a].T3 < all[b].T3;
    return a < b;
  };
  const std::size_t n = std::min<std::size_t>(std::max(settings.bestCount, 0), feasible.size());
  std::vector<std::uint32_t> ranked = feasible;
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(n), ranked.end(), better);
  res.best.assign(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(n));
  res.paretoRise = Front(all, feasible, [](const Candidate& c) { return c.T3; });
  res.paretoLoss = Front(all, feasible, [](const Candidate& c) { return c.loss; });

  // A core's cheapest candidate; of several at that price, one that passes if there is one,
  // so that a core is never excluded at the price at which it is ranked.
  for (std::size_t k = 0; k < res.space.cores.size(); ++k) {
    const std::uint32_t first = res.space.firstOfCore[k], end = first + res.space.perCore[k];
    std::uint32_t cheapest = first;
    bool priced = false;
    for (std::uint32_t i = first; i < end; ++i) {
      if (all[i].outcome == Outcome::Refused) continue;
      const bool cheaper = all[i].price < all[cheapest].price;
      const bool passesAtThePrice = all[i].price == all[cheapest].price && all[i].reason == Reason::None &&
                                    all[cheapest].reason != Reason::None;
      if (!priced || cheaper || passesAtThePrice) cheapest = i;
      priced = true;
    }
    const Reason why = priced ? all[cheapest].reason : Reason::Refused;
    if (why != Reason::None) res.excluded.push_back({static_cast<int>(k), cheapest, why});
  }
}

}  // namespace

unsigned ProcessorCores() {
#ifdef __linux__
  // The cores this process may run on (taskset, a container's share), not all the machine has.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

cost::PriceInputs PricesOf(const Space& sp, const PriceNumbers& prices, const Choice& c) {
  return PriceInputsOf(prices, MetalOf(sp.primaryMetals[c.primaryMetal]),
                       MetalOf(sp.secondaryMetals[c.secondaryMetal]),
                       SteelIndex(sp.grades[c.grade], sp.finishes[c.finish] == Opt::opt3));
}

Result Advise(const Workbook& book, const Settings& settings, Progress* progress) {
  Result res;
  const std::optional<PriceNumbers> prices = ReadPrices(WithCostSheetPrices(settings.prices, book), res.why);
  if (!prices) return res;
  res.space = BuildSpace(book, settings, res.why);
  const Space& sp = res.space;
  const std::uint32_t count = sp.count;
  if (progress) progress->total = count;
  res.all.resize(count);

  constexpr std::uint32_t kChunk = 256;
  unsigned threads = settings.threads ? settings.threads : ProcessorCores();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  threads = 1;  // WebAssembly without threads (Node.js, the page's workers): this one thread
#endif
  threads = std::max(1u, std::min<unsigned>(threads, (count + kChunk - 1) / kChunk));
  std::atomic<std::uint32_t> next{0};
  std::atomic<bool> stopped{false};
  auto work = [&] {
    Worker w;
    w.sheet = sp.start;
    w.scratch.mode = RunMode::Fast;
    w.scratch.keepWound = settings.hard.build;
    for (;;) {
      if (progress && progress->cancel.load(std::memory_order_relaxed)) {
        stopped = true;
        return;
      }
      const std::uint32_t begin = next.fetch_add(kChunk);
      if (begin >= count) return;
      const std::uint32_t end = std::min(count, begin + kChunk);
      for (std::uint32_t i = begin; i < end; ++i) res.all[i] = Evaluate(sp, settings, *prices, w, i);
      if (progress) progress->done.fetch_add(end - begin, std::memory_order_relaxed);
    }
  };
  if (count > 0) {
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
  }
  if (stopped) {
    res.cancelled = true;
    return res;
  }
  Rank(res, settings);
  return res;
}

RunResult RunAlone(const Space& sp, std::uint32_t index, DesignSheet& sheet, DesignShared& shared) {
  const Choice ch = ChoiceOf(sp, index);
  sheet = SheetOf(sp, ch);
  shared = DesignShared{};
  SlotHost host;
  host.slot = SlotAnswer(sp, ch);
  return RunDesign(sheet, shared, host);
}

Candidate RunCandidate(const Workbook& book, const Space& sp, const Settings& settings, std::uint32_t index,
                       DesignSheet& sheet, DesignShared& shared) {
  std::string why;
  const std::optional<PriceNumbers> prices = ReadPrices(WithCostSheetPrices(settings.prices, book), why);
  const RunResult r = RunAlone(sp, index, sheet, shared);
  return Judge(sp, settings, prices ? *prices : PriceNumbers{}, ChoiceOf(sp, index), index, r, shared);
}

CostSheet CostSheetOf(const Workbook& book, const Space& sp, const Settings& settings, const Choice& c) {
  CostSheet cost = book.cost;
  const Prices p = WithCostSheetPrices(settings.prices, book);
  const std::string& primary = p.metal[static_cast<int>(MetalOf(sp.primaryMetals[c.primaryMetal]))];
  const std::string& secondary = p.metal[static_cast<int>(MetalOf(sp.secondaryMetals[c.secondaryMetal]))];
  const CF unit[8] = {CF::txtX1, CF::txtX2, CF::txtX3, CF::txtX4, CF::txtX5, CF::txtX6, CF::txtX7, CF::txtX8};
  cost[unit[0]] = primary;
  for (int k = 1; k < 8; ++k) cost[unit[k]] = secondary;
  cost[CF::cboH50] = sp.grades[c.grade];  // the grade the steel price is for, as the quote shows it
  cost[CF::txtG12] = p.steel[SteelIndex(sp.grades[c.grade], sp.finishes[c.finish] == Opt::opt3)];
  cost[CF::txtY4] = p.bobbin;
  cost[CF::txtV3] = p.clamp;
  cost[CF::txtX12] = p.lead;
  cost[CF::txtX13] = p.plasticCase;
  cost[CF::cboX9] = p.labour;
  return cost;
}

}  // namespace ei::advise
