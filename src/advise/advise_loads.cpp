#include "advise/advise_loads.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "advise/advise_gather.h"
#include "parallel/parallel.h"

namespace ei::advise {
namespace {

// The listed candidates, each once, by index.
std::vector<std::uint32_t> Listed(const Result& res) {
  std::set<std::uint32_t> all(res.best.begin(), res.best.end());
  all.insert(res.paretoRise.begin(), res.paretoRise.end());
  all.insert(res.paretoLoss.begin(), res.paretoLoss.end());
  return {all.begin(), all.end()};
}

Candidate& KeptOf(Result& res, std::uint32_t index) {
  return res.kept[static_cast<std::size_t>(&res.Of(index) - res.kept.data())];
}

// A front drawn again on the candidates' figures: by price, each kept whose value is below
// that of every one before it, as the search draws it.
template <typename Value>
void DrawFront(const Result& res, std::vector<std::uint32_t>& front, Value value) {
  std::sort(front.begin(), front.end(), [&](std::uint32_t a, std::uint32_t b) {
    const Candidate &ca = res.Of(a), &cb = res.Of(b);
    if (ca.price != cb.price) return ca.price < cb.price;
    if (value(ca) != value(cb)) return value(ca) < value(cb);
    return a < b;
  });
  std::vector<std::uint32_t> drawn;
  for (std::uint32_t i : front)
    if (drawn.empty() || value(res.Of(i)) < value(res.Of(drawn.back()))) drawn.push_back(i);
  front = std::move(drawn);
}

Warning Said(Warning::Kind kind, std::string text) {
  Warning w;
  w.kind = kind;
  w.text = std::move(text);
  return w;
}

// Each listed candidate run under the loads, on the search's threads: a candidate takes some
// presses and simulations, tens of milliseconds, and each is run on its own.
std::vector<Candidate> RunLoaded(const Workbook& book, const Settings& settings, const Result& res,
                                 const std::vector<std::uint32_t>& listed) {
  std::vector<Candidate> loaded(listed.size());
  std::atomic<std::size_t> next{0};
  parallel::RunOnThreads(parallel::ThreadsFor(settings.threads, listed.size()), [&](unsigned) {
    DesignSheet sheet;
    DesignShared shared;
    for (std::size_t k; (k = next.fetch_add(1)) < listed.size();)
      loaded[k] = RunCandidate(book, res.space, settings, listed[k], sheet, shared);
  });
  return loaded;
}

}  // namespace

void SolveListedLoads(const Workbook& book, const Settings& settings, Result& res) {
  if (!loads::AnyLoad(settings.loads) || res.cancelled || !res.why.empty()) return;
  const std::vector<std::uint32_t> listed = Listed(res);
  const std::vector<Candidate> loaded = RunLoaded(book, settings, res, listed);
  std::set<std::uint32_t> failed;
  std::vector<std::uint32_t> passed;
  for (const Candidate& c : loaded) {
    KeptOf(res, c.index) = c;
    if (c.Feasible()) passed.push_back(c.index);
    else failed.insert(c.index);
  }
  const bool hadBest = !res.best.empty();
  for (std::vector<std::uint32_t>* list : {&res.best, &res.sample})
    std::erase_if(*list, [&](std::uint32_t i) { return failed.contains(i); });
  std::sort(res.best.begin(), res.best.end(), [&](std::uint32_t a, std::uint32_t b) {
    return RanksBefore(res.Of(a), res.Of(b), settings.objective);
  });
  // The fronts over every listed candidate that passes: the best list's too, so that a front
  // whose own members failed is drawn on what is known to hold.
  res.paretoRise = passed;
  res.paretoLoss = passed;
  DrawFront(res, res.paretoRise, [](const Candidate& c) { return c.T3; });
  DrawFront(res, res.paretoLoss, [](const Candidate& c) { return c.loss; });
  res.feasible -= static_cast<std::uint32_t>(failed.size());

  res.warnings.push_back(Said(
      Warning::Kind::LoadsListedOnly,
      "整流负载只对列出的 " + std::to_string(listed.size()) +
          " 个方案（最佳列表与两条前沿上的）求解并校核：搜索按设计单上次级填写的电压与电流计算每个方案，"
          "列出的方案再按负载求解，数值是负载下的；其中 " + std::to_string(failed.size()) +
          " 个在负载下校核不通过（纹波超限或硬性校核项不通过），已去掉。未列出的方案与可行方案数没有按负载核过。"));
  if (hadBest && res.best.empty())
    res.warnings.push_back(Said(Warning::Kind::LoadsNonePass,
                                "最佳列表中的方案在整流负载下都校核不通过，没有可推荐的方案：请放宽纹波限值、"
                                "加大滤波电容，或增加列出的方案数再找。"));
}

}  // namespace ei::advise
