// What the library keeps of a design besides its case: the order data as typed on the sheet
// and the key results of its last run, as columns that can be searched and sorted.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/sheet_model.h"

namespace ei::library {

struct Summary {
  // Order data, as typed on the sheet.
  std::string customer, contact, phone, fax, orderDate, deliveryDate, quantity, quote;
  // The order date as an ISO day (YYYY-MM-DD) for date ranges; empty when it does not read
  // as a date (the library then takes the day the design entered it).
  std::string orderDay;
  // Key results. `core` is "EI-48" (empty for size 0); `voltages` the primary voltage and
  // those of the secondaries in use ("220/12/6"), `currents` the secondaries' currents
  // ("2/0.5"); `outcome` one of OutcomeName's words, empty when the sheet was not calculated.
  std::string core, voltages, currents, outcome;
  std::optional<double> coreSize, stack, u1, u2, i2;
  std::optional<double> power;       // output power, W
  std::optional<double> k1, k2;      // window fill of primary and secondaries
  std::optional<double> tempRise;    // ℃
  std::optional<double> ironLoss, copperLoss;  // W
  std::optional<double> coreWeight;  // kg, as the sheet's txtG11 holds it
  std::optional<double> wireWeight;  // g, all windings
  std::optional<double> price;       // the cost sheet's quote for this design, yuan

  bool operator==(const Summary&) const = default;
};

// The summary of the sheets as they stand; `outcome` is the result of the run that filled
// them ("" when none). The wire weight and the price come from the values the run left for
// the cost sheet, priced on a copy of the cost sheet; both are left out without a run.
Summary Summarize(const Workbook& book, std::string_view outcome);

// Runs a case once as ei-calc does and summarises the result. Throws io::CaseError.
Summary SummarizeCase(std::string_view caseText);

// The ISO day of an order date typed as yy/mm/dd, yyyy-mm-dd, yyyy/m/d, yyyy.m.d or
// yyyy年m月d日; empty when the text is no such date.
std::string OrderDay(std::string_view text);
// The summary with the day a design entered the library as its order day where its order
// date reads as none.
Summary WithOrderDay(Summary s, const std::string& addedDay);

// The summary's columns, in the order of the table: SQL column name, caption, and the
// member that holds the value (text or number).
struct SummaryColumn {
  std::string_view name;
  std::string_view caption;
  std::string Summary::*text = nullptr;
  std::optional<double> Summary::*number = nullptr;
};
std::span<const SummaryColumn> SummaryColumns();

}  // namespace ei::library
