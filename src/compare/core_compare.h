// The same sheet designed on every catalogued core with each of its stocked stacks, to see
// which cores the design fits and what each costs.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_check.h"
#include "design/run_context.h"
#include "design/wound_design.h"
#include "loads/load_solve.h"
#include "loads/rectifier.h"
#include "model/sheet_model.h"

namespace ei {

struct CoreOption {
  std::string core;   // "41", "76.2"
  std::string stack;  // "26.5"
  Outcome outcome = Outcome::Refused;
  std::string message;  // the refusal text, if any
  // As the sheet shows them after the run (empty where the run did not get that far).
  std::string K1, K2, B, T3, Pm, Pc, Gc;
  std::string wireWeight;  // g, all windings
  std::string price;       // the cost sheet's quote at its unit prices
  DesignFigures figures;   // for the design check of a run carried out
  std::optional<WoundDesign> wound;  // the winding rows of a design that fits, for its build
  loads::Solution loads;   // the rectifier loads as solved for this core, for their check items
};

// Runs the design of `book` on each stocked stack of every size the lamination table knows,
// starting every run from the sheet with its computed wires, turns and flux density cleared
// and the catalogue bobbin; a 王字 bobbin's slot question gets `slotAnswer`. Each run is a
// press of 计算 with the sheet's rectifier `loads` solved on that core first (their
// voltages and currents written into its rows), so that a row is the design the sheet
// would give on that core. The sheet of `book` is not changed.
//
// The cores are run on up to `threads` threads (1: all on the calling thread; 0: one per
// processor core for a sheet with rectifier loads, and the calling thread for a plain sheet,
// whose rows take less than a thread to start), each with its own host and scratch; the rows
// come in the catalogue's order and are the same whatever the thread count. Setting `*cancel` ends the comparison after the
// cores under way, with no rows.
std::vector<CoreOption> CompareCores(const Workbook& book, std::string_view slotAnswer = "0",
                                     const loads::Loads& loads = {}, unsigned threads = 0,
                                     const std::atomic<bool>* cancel = nullptr);

}  // namespace ei
