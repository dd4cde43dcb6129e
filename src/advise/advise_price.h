// The adviser's price model: the cost sheet's formula with a unit price for each wire metal
// and for each steel grade and finish, and the cost sheet's bought parts and labour factor.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cost/cost_sheet.h"
#include "model/sheet_model.h"

namespace ei::advise {

using Metal = WireMetal;  // 铜, 铜包铝, 铝
inline constexpr int kMetalCount = 3;
const char* MetalWords(Metal m);
const char* MetalKey(Metal m);  // "copper", "clad", "aluminium"

// The grades of cboH50's list and the two finishes, the order of the steel prices.
inline constexpr std::array<const char*, 4> kGrades = {"50", "11", "18", "23"};
inline constexpr int kSteelCount = 8;
// The row of a grade text among the steel prices ("50", "11", "18", "23": 0 to 3; any other
// number is priced as grade 50, as the steel data read it).
int GradeRow(const std::string& grade);
// Index of a grade's row and finish (white first, then black) among the steel prices.
constexpr int SteelIndex(int gradeRow, bool white) { return gradeRow * 2 + (white ? 0 : 1); }
std::string SteelKey(int index);    // "50/white", "11/black", ...
std::string SteelWords(int index);  // "H50 白片", "H11 黑片", ... (what the engineer reads)

// Every price as the engineer typed it (元/Kg for metals and steel, 元 for the parts). An
// empty price is not entered: it is the cost sheet's (see DefaultPrices), whatever that sheet
// holds when the search runs, so it follows the cost sheet instead of a copy of it.
struct Prices {
  std::array<std::string, kMetalCount> metal{};
  std::array<std::string, kSteelCount> steel{};
  std::string bobbin, clamp, lead, plasticCase, labour;
};

// The cost sheet's unit-price row that gives a metal its price: S1's for the secondaries'
// metal where the primary's is another, P1's for every other metal (the primary's, and one
// used by neither). The adviser's note on the prices says it from this.
CF PriceRowOf(const Workbook& book, Metal m);
// The prices the cost sheet holds: each metal at the price of its row (PriceRowOf); every
// grade and finish at the core unit price; the parts and labour factor as entered.
Prices DefaultPrices(const Workbook& book);
// The prices a search uses: those entered, and the cost sheet's for every one left empty.
Prices WithCostSheetPrices(Prices entered, const Workbook& book);

// The prices as numbers; nullopt, with the price that is no number named in `why`.
struct PriceNumbers {
  std::array<double, kMetalCount> metal{};
  std::array<double, kSteelCount> steel{};
  double bobbin = 0, clamp = 0, lead = 0, plasticCase = 0, labour = 0;
};
std::optional<PriceNumbers> ReadPrices(const Prices& p, std::string& why);

// The unit prices of one design: the primary's metal for winding 1, the secondaries' for
// windings 2 to 8, the steel of its grade and finish.
cost::PriceInputs PriceInputsOf(const PriceNumbers& p, Metal primary, Metal secondary, int steel);

}  // namespace ei::advise
