// What a search says of the prices it took without anyone entering them. The cost sheet's
// wire rows start at 0 元/Kg and its one core price stands for every grade and finish; a
// ranking by price over such prices looks sound and is not: a free wire makes every design
// of a core cost the same whatever its turns and wire sizes, and one steel price makes the
// dearer grade as cheap as the plainer one. The engineer is told which prices, and what
// follows for the ranking, rather than left to trust it.
#include <algorithm>

#include "advise/advise.h"
#include "model/text_form.h"

namespace ei::advise {
namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : "、") + w;
  return out;
}

// The wire metals some candidate of the space is wound with, in the order of the prices.
std::vector<Metal> MetalsOf(const Space& sp) {
  std::vector<Metal> used;
  for (const auto* list : {&sp.primaryMetals, &sp.secondaryMetals})
    for (Opt o : *list) used.push_back(MetalOfOption(o));
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  return used;
}

// The steels (grade and finish) some candidate of the space is made of, in price order.
std::vector<int> SteelsOf(const Space& sp) {
  std::vector<int> used;
  for (int row : sp.gradeRows)
    for (Opt finish : sp.finishes) used.push_back(SteelIndex(row, finish == Opt::opt3));
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  return used;
}

std::optional<Warning> FreeWire(const Workbook& book, const Settings& settings, const Space& sp) {
  const Prices cost = DefaultPrices(book);
  Warning w;
  w.kind = Warning::Kind::WireFree;
  w.price = "0";
  std::vector<std::string> words;
  const std::vector<Metal> used = MetalsOf(sp);
  for (Metal m : used) {
    const int k = static_cast<int>(m);
    if (!settings.prices.metal[k].empty()) continue;  // entered in the adviser
    const std::optional<double> v = ParseDouble(cost.metal[k]);
    if (!v || *v != 0) continue;  // a price on the cost sheet (one that is no number stops the search)
    w.prices.push_back(MetalKey(m));
    words.push_back(std::string(MetalWords(m)) + "线");
  }
  if (w.prices.empty()) return std::nullopt;
  const bool price = settings.objective == Objective::Price;
  w.text = "没有填写" + Joined(words) + "的单价，按成本计算单的 0 元/Kg 计：";
  if (w.prices.size() == used.size()) {
    w.text += price ? "按报价排序时不计导线，导线用多用少报价都一样：同一铁心、迭厚与铁心材料的方案报价相同，"
                      "只按温升、再按空载电流分先后"
                    : "报价与报价—温升前沿都不计导线，导线用多用少报价都一样";
  } else {
    w.text += price ? "用这些导线的方案报价里不含导线，显得便宜而排在前面"
                    : "用这些导线的方案报价里不含导线，在报价—温升前沿上显得便宜";
  }
  w.text += "。";
  return w;
}

std::optional<Warning> OneSteelPrice(const Workbook& book, const Settings& settings, const Space& sp) {
  Warning w;
  w.kind = Warning::Kind::SteelOnePrice;
  w.price = book.cost[CF::txtG12];
  std::vector<std::string> words;
  for (int s : SteelsOf(sp)) {
    if (!settings.prices.steel[s].empty()) continue;
    w.prices.push_back(SteelKey(s));
    words.push_back(SteelWords(s));
  }
  if (w.prices.size() < 2) return std::nullopt;  // one steel has no other to be told from
  w.text = "没有按铁心材料填写单价：" + Joined(words) + " 都按成本计算单的铁心单价 " + w.price +
           " 元/Kg 计，报价分不出这些铁心材料的贵贱";
  if (settings.objective == Objective::Price)
    w.text += "，按报价排序时它们之间只按温升、再按空载电流分先后";
  w.text += "。";
  return w;
}

}  // namespace

const char* WarningKey(Warning::Kind kind) {
  switch (kind) {
    case Warning::Kind::WireFree: return "wire_price_zero";
    case Warning::Kind::SteelOnePrice: return "steel_one_price";
    case Warning::Kind::LoadsListedOnly: return "loads_listed_only";
    case Warning::Kind::LoadsNonePass: return "loads_none_pass";
  }
  return "wire_price_zero";
}

std::vector<Warning> PriceWarnings(const Workbook& book, const Settings& settings, const Space& sp) {
  std::vector<Warning> all;
  if (std::optional<Warning> w = FreeWire(book, settings, sp)) all.push_back(std::move(*w));
  if (std::optional<Warning> w = OneSteelPrice(book, settings, sp)) all.push_back(std::move(*w));
  return all;
}

}  // namespace ei::advise
