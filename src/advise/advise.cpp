#include "advise/advise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "advise/advise_gather.h"
#include "advise/advise_loads.h"
#include "advise/slot_host.h"
#include "design/calibration.h"
#include "design/run_design.h"
#include "loads/load_check.h"
#include "model/text_form.h"
#include "parallel/parallel.h"

namespace ei::advise {
namespace {

// One thread's own sheet, scratch and host: candidates share nothing but the space.
struct Worker {
  explicit Worker(const Settings& settings, const Space& sp)
      : kept(settings.objective, settings.bestCount, sp.cores.size()) {}
  DesignSheet sheet;
  RunScratch scratch;
  SlotHost host;
  Gatherer kept;
};

// `wound`: the run's winding rows, null where it has none.
Candidate Judge(const Space& sp, const Settings& settings, const PriceNumbers& prices, const Choice& ch,
                std::uint32_t index, const RunResult& r, const WoundDesign* wound, const DesignShared& shared) {
  Candidate c;
  c.index = index;
  c.outcome = r.outcome;
  if (r.outcome == Outcome::Refused) return c;
  const int steel = SteelOf(sp, ch);
  c.price = cost::PriceDesign(shared, PriceInputsOf(prices, MetalOfOption(sp.primaryMetals[ch.primaryMetal]),
                                                    MetalOfOption(sp.secondaryMetals[ch.secondaryMetal]), steel))
                .quote;
  // Core and wire in grams, to the hundredth of a gram as the wire weights are given.
  double wire = 0;
  for (float g : shared.G) wire += g;
  c.weight = Int((static_cast<double>(shared.Gc) * 1000 + wire) * 100 + 0.5) * 0.01;
  // Judged as the samples of a calibration predict it, where one is on; the price is the
  // sheet's.
  OnJudgedFigures(r.figures, settings.limits.calibration, [&](const DesignFigures& f) {
    c.loss = f.Pc + f.Pm;
    c.efficiency = Efficiency(f);  // the check's figure, so that ranking and check agree
    c.T3 = f.T3;
    c.K1 = f.K1;
    c.K2 = f.K2;
    switch (r.outcome) {
      case Outcome::DoesNotFit: c.reason = Reason::DoesNotFit; break;
      case Outcome::TemperatureStop: c.reason = Reason::Temperature; break;
      default:
        switch (JudgeRun(r, wound, f, settings.hard, settings.limits, settings.process)) {
          case CheckFail::None: c.reason = Reason::None; break;
          case CheckFail::Check: c.reason = Reason::Check; break;
          case CheckFail::Temperature: c.reason = Reason::Temperature; break;
        }
    }
    if (c.reason == Reason::None) {
      // Breaks ties in the ranking; one that cannot be worked out ranks after every number.
      c.I0 = RatedNoLoad(f);
      if (!std::isfinite(c.I0)) c.I0 = std::numeric_limits<double>::infinity();
    }
  });
  return c;
}

Candidate RunOne(const Space& sp, const Settings& settings, const PriceNumbers& prices, Worker& w,
                 std::uint32_t index, const Choice& ch) {
  ApplyChoice(sp, ch, w.sheet);
  w.host.slot = SlotAnswer(sp, ch);
  DesignShared shared;
  const RunResult r = RunDesign(w.sheet, shared, w.host, w.scratch);
  const bool wound = r.outcome == Outcome::Fits && w.scratch.keepWound;  // then in the scratch
  return Judge(sp, settings, prices, ch, index, r, wound ? &w.scratch.wound : nullptr, shared);
}

void Evaluate(const Space& sp, const Settings& settings, const PriceNumbers& prices, Worker& w,
              std::uint32_t index) {
  const Choice ch = ChoiceOf(sp, index);
  w.kept.Take(RunOne(sp, settings, prices, w, index, ch), ch.core);
}

void StartWorker(Worker& w, const Settings& settings, const Space& sp) {
  w.sheet = sp.start;
  w.scratch.mode = RunMode::Fast;
  w.scratch.keepWound = settings.hard.build;
}

// What the workers kept, merged as they end: a worker that ends merges what another left
// with its own until none is left for it, and leaves the sum, so that the merges run side by
// side while the last workers still run instead of one after the other once all have ended.
// The merge gives the same result in any order.
class Gathering {
 public:
  void Add(Gatherer kept) {
    for (;;) {
      std::optional<Gatherer> other;
      {
        const std::lock_guard<std::mutex> lock(m_);
        if (!left_) {
          left_ = std::move(kept);
          return;
        }
        other.swap(left_);
      }
      kept.Merge(*other);
    }
  }
  // The search's result from the sum (none where no worker ran).
  void Finish(const Settings& settings, const Space& sp, Result& res) {
    if (!left_) left_.emplace(settings.objective, settings.bestCount, sp.cores.size());
    left_->Finish(res);
  }

 private:
  std::mutex m_;
  std::optional<Gatherer> left_;
};

// The prices of a search, with its space and its notes on the prices put into `res`; nullopt,
// `res.why` saying why, where the prices cannot be read.
std::optional<PriceNumbers> StartResult(const Workbook& book, const Settings& settings, Result& res) {
  std::optional<PriceNumbers> prices = ReadPrices(WithCostSheetPrices(settings.prices, book), res.why);
  if (!prices) return prices;
  res.space = BuildSpace(book, settings, res.why);
  res.warnings = PriceWarnings(book, settings, res.space);
  return prices;
}

}  // namespace

cost::PriceInputs PricesOf(const Space& sp, const PriceNumbers& prices, const Choice& c) {
  return PriceInputsOf(prices, MetalOfOption(sp.primaryMetals[c.primaryMetal]),
                       MetalOfOption(sp.secondaryMetals[c.secondaryMetal]),
                       SteelOf(sp, c));
}

int SteelOf(const Space& sp, const Choice& c) {
  return SteelIndex(sp.gradeRows[static_cast<std::size_t>(c.grade)], sp.finishes[c.finish] == Opt::opt3);
}

Result Advise(const Workbook& book, const Settings& settings, Progress* progress) {
  Result res;
  const std::optional<PriceNumbers> prices = StartResult(book, settings, res);
  if (!prices) return res;
  const Space& sp = res.space;
  const std::uint32_t count = sp.count;
  if (progress) progress->total = count;

  constexpr std::uint32_t kChunk = 256;
  const unsigned threads = parallel::ThreadsFor(settings.threads, (count + kChunk - 1) / kChunk);
  std::atomic<std::uint32_t> next{0};
  std::atomic<bool> stopped{false};
  Gathering gathering;
  // Each thread's worker is made, filled and freed on that thread: its memory comes from
  // that thread's own heap and goes back there, while the others still run.
  auto work = [&] {
    Worker w(settings, sp);
    StartWorker(w, settings, sp);
    for (;;) {
      if (progress && progress->cancel.load(std::memory_order_relaxed)) {
        stopped = true;
        return;
      }
      const std::uint32_t begin = next.fetch_add(kChunk);
      if (begin >= count) break;
      const std::uint32_t end = std::min(count, begin + kChunk);
      for (std::uint32_t i = begin; i < end; ++i) Evaluate(sp, settings, *prices, w, i);
      if (progress) progress->done.fetch_add(end - begin, std::memory_order_relaxed);
    }
    gathering.Add(std::move(w.kept));
  };
  if (count > 0) parallel::RunOnThreads(threads, [&](unsigned) { work(); });
  if (stopped) {
    res.cancelled = true;
    return res;
  }
  gathering.Finish(settings, sp, res);
  SolveListedLoads(book, settings, res);
  return res;
}

std::vector<Candidate> AdviseShare(const Workbook& book, const Settings& settings, std::uint32_t begin,
                                   std::uint32_t end, std::string& why) {
  std::vector<Candidate> share;
  const std::optional<PriceNumbers> prices = ReadPrices(WithCostSheetPrices(settings.prices, book), why);
  if (!prices) return share;
  const Space sp = BuildSpace(book, settings, why);
  Worker w(settings, sp);
  StartWorker(w, settings, sp);
  end = std::min(end, sp.count);
  for (std::uint32_t i = begin; i < end; ++i) share.push_back(RunOne(sp, settings, *prices, w, i, ChoiceOf(sp, i)));
  return share;
}

Result AdviseFromShares(const Workbook& book, const Settings& settings, std::vector<Candidate> all) {
  Result res;
  if (!StartResult(book, settings, res)) return res;
  std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.index < b.index; });
  bool whole = all.size() == res.space.count;
  for (std::uint32_t i = 0; whole && i < all.size(); ++i) whole = all[i].index == i;
  if (!whole) throw std::invalid_argument("advise::AdviseFromShares: the shares do not cover the space once");
  Gatherer kept(settings.objective, settings.bestCount, res.space.cores.size());
  for (const Candidate& c : all) kept.Take(c, ChoiceOf(res.space, c.index).core);
  kept.Finish(res);
  SolveListedLoads(book, settings, res);
  return res;
}

const Candidate& Result::Of(std::uint32_t index) const {
  auto at = std::lower_bound(kept.begin(), kept.end(), index,
                             [](const Candidate& c, std::uint32_t i) { return c.index < i; });
  if (at == kept.end() || at->index != index) throw std::out_of_range("advise::Result::Of: a candidate not kept");
  return *at;
}

RunResult RunAlone(const Space& sp, std::uint32_t index, DesignSheet& sheet, DesignShared& shared) {
  return PressAlone(sp, index, {}, sheet, shared).result;
}

loads::LoadedPress PressAlone(const Space& sp, std::uint32_t index, const loads::Loads& loads, DesignSheet& sheet,
                              DesignShared& shared) {
  const Choice ch = ChoiceOf(sp, index);
  sheet = SheetOf(sp, ch);
  shared = DesignShared{};
  SlotHost host;
  host.slot = SlotAnswer(sp, ch);
  RunScratch scratch;
  return loads::PressWithLoads(sheet, shared, host, loads, scratch);
}

Candidate RunCandidate(const Workbook& book, const Space& sp, const Settings& settings, std::uint32_t index,
                       DesignSheet& sheet, DesignShared& shared) {
  std::string why;
  const std::optional<PriceNumbers> prices = ReadPrices(WithCostSheetPrices(settings.prices, book), why);
  const loads::LoadedPress p = PressAlone(sp, index, settings.loads, sheet, shared);
  Candidate c = Judge(sp, settings, prices ? *prices : PriceNumbers{}, ChoiceOf(sp, index), index, p.result,
                      p.result.wound ? &*p.result.wound : nullptr, shared);
  if (c.Feasible()) {
    // The loads' own items hold as hard checks: a ripple above the load's limit fails the design.
    std::vector<CheckItem> items;
    loads::AddLoadItems(p.solution, settings.limits.mainsTolerance, items);
    for (const CheckItem& i : items)
      if (i.verdict == Verdict::Fail) c.reason = Reason::Check;
  }
  return c;
}

CostSheet CostSheetOf(const Workbook& book, const Space& sp, const Settings& settings, const Choice& c) {
  CostSheet cost = book.cost;
  const Prices p = WithCostSheetPrices(settings.prices, book);
  const std::string& primary = p.metal[static_cast<int>(MetalOfOption(sp.primaryMetals[c.primaryMetal]))];
  const std::string& secondary = p.metal[static_cast<int>(MetalOfOption(sp.secondaryMetals[c.secondaryMetal]))];
  const CF unit[8] = {CF::txtX1, CF::txtX2, CF::txtX3, CF::txtX4, CF::txtX5, CF::txtX6, CF::txtX7, CF::txtX8};
  cost[unit[0]] = primary;
  for (int k = 1; k < 8; ++k) cost[unit[k]] = secondary;
  cost[CF::cboH50] = sp.grades[c.grade];  // the grade the steel price is for, as the quote shows it
  cost[CF::txtG12] = p.steel[SteelOf(sp, c)];
  cost[CF::txtY4] = p.bobbin;
  cost[CF::txtV3] = p.clamp;
  cost[CF::txtX12] = p.lead;
  cost[CF::txtX13] = p.plasticCase;
  cost[CF::cboX9] = p.labour;
  return cost;
}

}  // namespace ei::advise
