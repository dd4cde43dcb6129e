/*
 * Turns the unit prices of wire, steel, fittings and labour from text into the numbers a design is
 * costed with. Fields left empty are filled from the workbook's cost sheet, the completed texts
 * are parsed as one set, and the numbers for one pairing of winding metals and one steel are then
 * picked out. Filling works on text, so it has to come before parsing. Metals and steels are plain
 * array indices throughout.
 */
#include "advise/advise_price.h"

#include "model/text_form.h"

namespace ei::advise {

const char* MetalWords(Metal m) {
  switch (m) {
    case Metal::Copper: return "铜";
    case Metal::Clad: return "铜包铝";
    case Metal::Aluminium: return "铝";
  }
  return "铜";
}

const char* MetalKey(Metal m) {
  switch (m) {
    case Metal::Copper: return "copper";
    case Metal::Clad: return "clad";
    case Metal::Aluminium: return "aluminium";
  }
  return "copper";
}

int GradeRow(const std::string& grade) {
  // Row 0 stands for every grade not matched below, text that is no number included.
  int g = 0;
  // As the steel data read the grade: 11, 18 and 23 by number, every other number is 50.
  if (std::optional<double> v = ParseDouble(grade)) {
    for (int i = 1; i < 4; ++i)
      if (*v == *ParseDouble(kGrades[i])) g = i;
  }
  return g;
}

// Two indices to a grade, even white and odd black: index 5 gives kGrades[2] with "/black".
std::string SteelKey(int index) {
  return std::string(kGrades[index / 2]) + (index % 2 == 0 ? "/white" : "/black");
}

std::string SteelWords(int index) {
  return std::string("H") + kGrades[index / 2] + " " + std::string(Def(index % 2 == 0 ? Opt::opt3 : Opt::opt4).caption);
}

// The secondary's row serves only a metal the primary does not share; a metal in neither winding
// falls back to the primary's row.
CF PriceRowOf(const Workbook& book, Metal m) {
  const Metal primary = PrimaryMetal(book.design);
  const Metal secondary = SecondaryMetal(book.design);
  return m == secondary && m != primary ? CF::txtX2 : CF::txtX1;
}

Prices DefaultPrices(const Workbook& book) {
  const CostSheet& cost = book.cost;
  Prices p;
  for (int m = 0; m < kMetalCount; ++m) p.metal[m] = cost[PriceRowOf(book, static_cast<Metal>(m))];
  // The cost sheet has one steel price, so every grade and finish starts from it.
  for (std::string& s : p.steel) s = cost[CF::txtG12];
  p.bobbin = cost[CF::txtY4];
  p.clamp = cost[CF::txtV3];
  p.lead = cost[CF::txtX12];
  p.plasticCase = cost[CF::txtX13];
  p.labour = cost[CF::cboX9];
  return p;
}

Prices WithCostSheetPrices(Prices entered, const Workbook& book) {
  const Prices cost = DefaultPrices(book);
  auto fill = [](std::string& text, const std::string& from) {
    if (text.empty()) text = from;
  };
  for (int m = 0; m < kMetalCount; ++m) fill(entered.metal[m], cost.metal[m]);
  for (int s = 0; s < kSteelCount; ++s) fill(entered.steel[s], cost.steel[s]);
  fill(entered.bobbin, cost.bobbin);
  fill(entered.clamp, cost.clamp);
  fill(entered.lead, cost.lead);
  fill(entered.plasticCase, cost.plasticCase);
  fill(entered.labour, cost.labour);
  return entered;
}

std::optional<PriceNumbers> ReadPrices(const Prices& p, std::string& why) {
  PriceNumbers n;
  bool ok = true;
  auto read = [&](const std::string& text, double& out, const std::string& name) {
    std::optional<double> v = ParseDouble(text);
    if (!v) {
      // Only the first bad price is named, though reading goes on; one failure rejects the whole
      // set.
      if (ok) why = "价格「" + name + "」不是数字";
      ok = false;
      return;
    }
    out = *v;
  };
  for (int m = 0; m < kMetalCount; ++m)
    read(p.metal[m], n.metal[m], std::string(MetalWords(static_cast<Metal>(m))) + "线单价");
  for (int s = 0; s < kSteelCount; ++s)
    read(p.steel[s], n.steel[s], "铁心单价 H" + SteelKey(s));
  read(p.bobbin, n.bobbin, "胶心价格");
  read(p.clamp, n.clamp, "牛夹价格");
  read(p.lead, n.lead, "引出线价");
  read(p.plasticCase, n.plasticCase, "塑壳价");
  read(p.labour, n.labour, "人工系数");
  if (!ok) return std::nullopt;
  return n;
}

// `steel` is the index SteelKey takes and is not range-checked here.
cost::PriceInputs PriceInputsOf(const PriceNumbers& p, Metal primary, Metal secondary, int steel) {
  cost::PriceInputs in;
  in.wire[0] = p.metal[static_cast<int>(primary)];
  // Wire 0 is the primary; 1 to 7 share the secondary's metal.
  for (int k = 1; k < 8; ++k) in.wire[k] = p.metal[static_cast<int>(secondary)];
  in.core = p.steel[steel];
  in.lead = p.lead;
  in.plasticCase = p.plasticCase;
  in.clamp = p.clamp;
  in.bobbin = p.bobbin;
  in.labour = p.labour;
  return in;
}

}  // namespace ei::advise
