#include "cost/cost_sheet.h"

#include <array>
#include <cmath>
#include <optional>

#include "model/text_form.h"

namespace ei::cost {
namespace {

constexpr CF kUnitPrice[8] = {CF::txtX1, CF::txtX2, CF::txtX3, CF::txtX4,
                              CF::txtX5, CF::txtX6, CF::txtX7, CF::txtX8};
constexpr CF kWirePrice[8] = {CF::txtJ1, CF::txtJ2, CF::txtJ3, CF::txtJ4,
                              CF::txtJ5, CF::txtJ6, CF::txtJ7, CF::txtJ8};

}  // namespace

std::array<float, 19> SharedValues(const DesignShared& shared) {
  std::array<float, 19> v{};
  v[0] = shared.EI;
  v[1] = shared.H;
  v[2] = shared.Gc;
  for (std::size_t k = 0; k < 8; ++k) {
    v[3 + k] = shared.D[k];
    v[11 + k] = shared.G[k];
  }
  return v;
}

Quote PriceDesign(const DesignShared& shared, const PriceInputs& prices) {
  Quote q;
  // Wire price per winding, grams times yuan per kg, to the cent, halves up; the windings
  // after the first one without wire are not priced.
  for (; q.priced < 8 && shared.D[q.priced] != 0; ++q.priced) {
    const double G = shared.G[q.priced];
    const double J = CutToHundredths(G * prices.wire[q.priced] * 0.001 + 0.005);
    q.copper += J;
    q.J[q.priced] = J;
  }
  // Core weight times unit price to the cent, halves up; 100 * Gc is a single-precision product.
  const float gcCents = 100.0f * shared.Gc;
  q.core = RoundToWhole(prices.core * gcCents) * 0.01;
  // Material subtotal: the sum cut to the cent, plus 0.05 yuan.
  q.S = Int((q.core + q.copper + prices.lead + prices.plasticCase + prices.clamp + prices.bobbin) * 100 +
            5) * 0.01;
  q.quote = q.S * prices.labour;
  return q;
}

CostResult RunCost(CostSheet& sheet, const DesignShared& shared, const std::string& date) {
  // Every check comes before the first field is written, so that a refusal leaves every
  // field as it was.
  auto fields = CostFields();
  std::array<double, kCostFieldCount> entered{};  // the number of each entered price
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i].Is(kInput)) continue;
    const std::optional<double> v = ParseDouble(sheet.texts[i]);
    if (!v) return {false, "「" + FieldWords(fields[i]) + "」不是数字"};
    entered[i] = *v;
  }
  auto num = [&](CF f) { return entered[static_cast<std::size_t>(f)]; };
  PriceInputs in;
  for (int k = 0; k < 8; ++k) in.wire[k] = num(kUnitPrice[k]);
  in.core = num(CF::txtG12);
  in.lead = num(CF::txtX12);
  in.plasticCase = num(CF::txtX13);
  in.clamp = num(CF::txtV3);
  in.bobbin = num(CF::txtY4);
  in.labour = num(CF::cboX9);
  const Quote q = PriceDesign(shared, in);
  if (!std::isfinite(q.copper) || !std::isfinite(q.S) || !std::isfinite(q.quote))
    return {false, "价格超出计算范围"};

  const std::array<float, 19> values = SharedValues(shared);
  for (std::size_t k = 0; k < kSharedFields.size(); ++k) FormatSingle(values[k], sheet[kSharedFields[k]]);
  sheet[CF::txtRO] = date;
  for (int k = 0; k < q.priced; ++k) FormatDouble(q.J[k], sheet[kWirePrice[k]]);
  for (int k = q.priced; k < 8; ++k) sheet[kWirePrice[k]].clear();
  FormatDouble(q.core, sheet[CF::txtG13]);
  FormatDouble(q.quote, sheet[CF::txtQ5]);
  return {true, {}};
}

}  // namespace ei::cost
