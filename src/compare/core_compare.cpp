#include "compare/core_compare.h"

#include "catalogue/lamination.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "model/text_form.h"
#include "catalogue/stack_prompt.h"
#include "cost/cost_sheet.h"

namespace ei {

std::vector<CoreOption> CompareCores(const Workbook& book, std::string_view slotAnswer, const loads::Loads& loads) {
  std::vector<CoreOption> options;
  DesignSheet start = book.design;
  ClearDesignSheet(start);
  start.Select(Opt::opt11);  // the catalogue bobbin, no size prompts
  start.Select(Opt::opt13);  // no report
  // The only question a comparison run can ask is the 王字 bobbin's slot question.
  ScriptedHost host({std::string(slotAnswer)});
  host.cycle = true;
  host.keepLines = false;
  RunScratch scratch;
  DesignSheet sheet;
  for (const catalogue::CoreSize& size : catalogue::kCoreSizes) {
    if (FindCoreLamination(static_cast<float>(size.ei)) == nullptr) continue;
    for (const std::string& stack : catalogue::StackTexts(size)) {
      sheet = start;
      sheet[DF::TxtEI] = size.text;
      sheet[DF::txtH] = stack;
      DesignShared shared;
      loads::LoadedPress p = loads::PressWithLoads(sheet, shared, host, loads, scratch);
      RunResult& r = p.result;
      CoreOption o;
      o.core = size.text;
      o.stack = stack;
      o.outcome = r.outcome;
      o.message = r.message;
      o.figures = r.figures;
      o.wound = std::move(r.wound);
      o.loads = std::move(p.solution);
      if (r.outcome != Outcome::Refused) {
        o.K1 = sheet[DF::TextK1];
        o.K2 = sheet[DF::TextK2];
        o.B = sheet[DF::txtB];
        o.T3 = sheet[DF::txtT3];
        o.Pm = sheet[DF::txtPm];
        o.Pc = sheet[DF::txtPc];
        o.Gc = sheet[DF::txtG11];
        o.wireWeight = FormatDouble(WireWeight(shared));
        CostSheet cost = book.cost;
        if (cost::RunCost(cost, shared, {}).done) o.price = cost[CF::txtQ5];
      }
      options.push_back(std::move(o));
    }
  }
  return options;
}

}  // namespace ei
