// "计算" of the cost sheet: prices the transformer of the last design from unit prices of
// wire and core steel, the bought parts and a labour factor.
#pragma once

#include <string>

#include "model/sheet_model.h"

namespace ei::cost {

struct CostResult {
  bool done = false;
  std::string message;  // why the calculation was refused; empty when done
};

// Fills the design columns from `shared`, prices the wire of each winding up to the first
// one without wire, the core, the material and the quote. `date` is today's long date.
// Refused, with every field kept, when an entered price or the labour factor is no number.
CostResult RunCost(CostSheet& sheet, const DesignShared& shared, const std::string& date);

}  // namespace ei::cost
