#include "loads/load_check.h"

#include <cmath>

#include "model/text_form.h"

namespace ei::loads {
namespace {

std::string Volts(double v) { return FormatDouble(std::round(v * 100) / 100); }

CheckId Nth(CheckId first, int row) {
  return static_cast<CheckId>(static_cast<int>(first) + row - 1);
}

}  // namespace

void AddLoadItems(const Solution& solution, double mainsTolerancePercent, std::vector<CheckItem>& items) {
  for (const SolvedLoad& r : solution.rows) {
    if (!r.load.rippleMaxV) continue;
    const CheckId id = Nth(CheckId::ripple_S1, r.row);
    items.push_back({id, Volts(r.steady.rippleV), Volts(*r.load.rippleMaxV),
                     ByRule(DefOf(id).rule, r.steady.rippleV, *r.load.rippleMaxV), {}});
  }
  if (!(mainsTolerancePercent > 0)) return;
  for (const SolvedLoad& r : solution.rows) {
    // The winding's EMF follows the mains; its resistances and turns are the design's.
    const double low = 1 - mainsTolerancePercent / 100;
    const double drive = (r.load.rectifier == Rectifier::CentreTap ? r.emf / 2 : r.emf) * low;
    std::string value;
    try {
      value = Volts(Simulate(r.load, {drive, r.resistance, r.frequency}, r.steady).Vdc);
    } catch (const SimulationError&) {
      value.clear();  // the rated point was simulated, so this does not come about
    }
    const CheckId id = Nth(CheckId::Vdc_S1_min, r.row);
    items.push_back({id, value, Volts(r.load.Vdc), ByRule(DefOf(id).rule, 0, 0), {}});
  }
}

}  // namespace ei::loads
