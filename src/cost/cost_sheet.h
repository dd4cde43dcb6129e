// "计算" of the cost sheet: prices the transformer of the last design from unit prices of
// wire and core steel, the bought parts and a labour factor.
#pragma once

#include <array>
#include <string>

#include "model/sheet_model.h"

namespace ei::cost {

struct CostResult {
  bool done = false;
  std::string message;  // why the calculation was refused; empty when done
};

// The prices the cost sheet works from, as numbers: the unit price of each winding's wire
// (元/Kg), the core steel's unit price (元/Kg), the bought parts and the labour factor.
struct PriceInputs {
  std::array<double, 8> wire{};  // windings 1 to 8
  double core = 0;
  double lead = 0, plasticCase = 0, clamp = 0, bobbin = 0;  // txtX12, txtX13, txtV3, txtY4
  double labour = 0;                                        // cboX9
};
struct Quote {
  std::array<double, 8> J{};  // wire price of each winding priced
  int priced = 0;             // windings priced: up to the first one without wire
  double copper = 0, core = 0, S = 0, quote = 0;
};
// The cost sheet's formula on the values a design shares: wire price per winding to the
// cent, core price to the cent, the material subtotal and the quote.
Quote PriceDesign(const DesignShared& shared, const PriceInputs& prices);

// The fields of the cost sheet that show what the design shares, in the order EI, H, Gc,
// the diameters D1-D8 and the weights G1-G8; a priced sheet holds each value's single text.
inline constexpr std::array<CF, 19> kSharedFields = {
    CF::TxtEI,  CF::txtH,   CF::txtG11, CF::txtd10, CF::txtd20, CF::txtd30, CF::txtd40,
    CF::txtd50, CF::txtd60, CF::txtd80, CF::txtd90, CF::txtG1,  CF::txtG2,  CF::txtG3,
    CF::txtG4,  CF::txtG5,  CF::txtG6,  CF::txtG7,  CF::txtG8};
// The shared values in the order of kSharedFields.
std::array<float, 19> SharedValues(const DesignShared& shared);

// Fills the design columns from `shared`, prices the wire of each winding up to the first
// one without wire, the core, the material and the quote. `date` is today's long date.
// Refused, with every field kept, when an entered price or the labour factor is no number.
CostResult RunCost(CostSheet& sheet, const DesignShared& shared, const std::string& date);

}  // namespace ei::cost
