#include "cost/cost_sheet.h"

#include <cmath>
#include <optional>

#include "model/text_form.h"

namespace ei::cost {
namespace {

constexpr CF kDiameter[8] = {CF::txtd10, CF::txtd20, CF::txtd30, CF::txtd40,
                             CF::txtd50, CF::txtd60, CF::txtd80, CF::txtd90};
constexpr CF kWeight[8] = {CF::txtG1, CF::txtG2, CF::txtG3, CF::txtG4,
                           CF::txtG5, CF::txtG6, CF::txtG7, CF::txtG8};
constexpr CF kUnitPrice[8] = {CF::txtX1, CF::txtX2, CF::txtX3, CF::txtX4,
                              CF::txtX5, CF::txtX6, CF::txtX7, CF::txtX8};
constexpr CF kWirePrice[8] = {CF::txtJ1, CF::txtJ2, CF::txtJ3, CF::txtJ4,
                              CF::txtJ5, CF::txtJ6, CF::txtJ7, CF::txtJ8};

}  // namespace

CostResult RunCost(CostSheet& result, const DesignShared& shared, const std::string& date) {
  // Worked on a copy, so that a refusal leaves every field as it was.
  CostSheet sheet = result;
  auto fields = CostFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].Is(kInput) && !ParseDouble(sheet.texts[i]))
      return {false, "「" + FieldWords(fields[i]) + "」不是数字"};
  }
  auto num = [&](CF f) { return *ParseDouble(sheet[f]); };

  FormatSingle(shared.Gc, sheet[CF::txtG11]);
  for (int k = 0; k < 8; ++k) FormatSingle(shared.D[k], sheet[kDiameter[k]]);
  sheet[CF::txtRO] = date;
  FormatSingle(shared.H, sheet[CF::txtH]);
  FormatSingle(shared.EI, sheet[CF::TxtEI]);
  for (int k = 0; k < 8; ++k) FormatSingle(shared.G[k], sheet[kWeight[k]]);

  // Wire price per winding, grams times yuan per kg, to the cent, halves up; the windings
  // after the first one without wire are not priced.
  double copper = 0;
  int priced = 0;
  for (; priced < 8 && shared.D[priced] != 0; ++priced) {
    const double G = shared.G[priced];
    const double J = Int((G * num(kUnitPrice[priced]) * 0.001 + 0.005) * 100) * 0.01;
    copper += J;
    FormatDouble(J, sheet[kWirePrice[priced]]);
  }
  for (int k = priced; k < 8; ++k) sheet[kWirePrice[k]].clear();

  // Core weight times unit price to the cent, halves up; 100 * Gc is a single-precision product.
  const float gcCents = 100.0f * shared.Gc;
  const double core = Int(num(CF::txtG12) * gcCents + 0.5) * 0.01;
  FormatDouble(core, sheet[CF::txtG13]);
  // Material subtotal: the sum cut to the cent, plus 0.05 yuan.
  const double S = Int((core + copper + num(CF::txtX12) + num(CF::txtX13) + num(CF::txtV3) +
                        num(CF::txtY4)) * 100 + 5) * 0.01;
  const double quote = S * num(CF::cboX9);
  if (!std::isfinite(copper) || !std::isfinite(S) || !std::isfinite(quote))
    return {false, "价格超出计算范围"};
  FormatDouble(quote, sheet[CF::txtQ5]);
  result = std::move(sheet);
  return {true, {}};
}

}  // namespace ei::cost
