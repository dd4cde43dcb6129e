/*
 * Writes a finished winding plan out as text, taking the turns, layers and tape positions from the
 * plan as they stand. Each winding finds its space by index, and its layer list then drives the
 * rows, so a winding that could not be laid gets none.
 */
#include "process/layer_csv.h"

#include "model/csv_cell.h"
#include "model/text_form.h"

namespace ei::process {
namespace {

std::string Tape(const Insulation& t) {
  // Either zero leaves the cell empty; 2 wraps of 0.05 mm read "0.05mm×2" after the material.
  if (t.wraps == 0 || t.thickness == 0) return "";
  return t.material + " " + FormatDouble(t.thickness) + "mm×" + std::to_string(t.wraps);
}

}  // namespace

std::string LayerCsv(const WindingPlan& plan) {
  const ProcessSettings& s = plan.settings;
  std::string out = "\xEF\xBB\xBF";
  out += "绕组,层,本层匝数,累计匝数,每层匝数,线径(mm),外径(mm),并绕根数,绕线区,可绕宽度(mm),"
         "挡墙余量(mm),起点,终点,层后绝缘\r\n";
  for (const PlannedWinding& w : plan.windings) {
    const WindingSpace& space = plan.spaces[static_cast<std::size_t>(w.space)];
    // Restarts for each winding: layers of 100, 100 and 50 turns show 100, 200 and 250.
    int total = 0;
    const int n = static_cast<int>(w.layers.size());
    for (int i = 0; i < n; ++i) {
      total += w.layers[static_cast<std::size_t>(i)];
      const bool last = i + 1 == n;
      // After a layer: the interlayer tape every n layers; after the winding's last layer the
      // tape to the next winding comes from the inter-winding (or outer) wrap instead.
      std::string after;
      if (TapedAfter(w, i)) after = Tape(s.interlayer);
      std::string start = i == 0 ? w.start.terminal + " " + w.start.colour : "";
      std::string finish = last ? w.finish.terminal + " " + w.finish.colour : "";
      // The fields must keep the order of the header's columns; names, leads and tape go through
      // CsvCell, while numbers are written bare.
      out += CsvCell(w.name) + "," + std::to_string(i + 1) + "," +
             std::to_string(w.layers[static_cast<std::size_t>(i)]) + "," + std::to_string(total) + "," +
             std::to_string(w.turnsPerLayer) + "," + FormatDouble(w.bare) + "," +
             FormatDouble(Rounded(w.overall, 3)) + "," + std::to_string(w.strands) + "," +
             CsvCell(space.name) + "," + FormatDouble(Rounded(space.usableWidth, 3)) + "," +
             FormatDouble(s.margin) + "," + CsvCell(start) + "," + CsvCell(finish) + "," + CsvCell(after) + "\r\n";
    }
  }
  return out;
}

}  // namespace ei::process
