#include "compare/core_compare.h"

#include "catalogue/lamination.h"
#include "design/run_design.h"
#include "model/text_form.h"
#include "catalogue/stack_prompt.h"
#include "cost/cost_sheet.h"

namespace ei {
namespace {

// Answers the only question a comparison run can ask, the 王字 slot question.
class CompareHost final : public Host {
 public:
  explicit CompareHost(std::string_view slot) : slot_(slot) {}
  std::optional<std::string> Prompt(std::string_view) override { return slot_; }
  void ReportLine(std::string_view) override {}
  std::string LongDate() override { return {}; }

 private:
  std::string slot_;
};

}  // namespace

std::vector<CoreOption> CompareCores(const Workbook& book, std::string_view slotAnswer) {
  std::vector<CoreOption> options;
  DesignSheet start = book.design;
  ClearDesignSheet(start);
  start.Select(Opt::opt11);  // the catalogue bobbin, no size prompts
  start.Select(Opt::opt13);  // no report
  CompareHost host(slotAnswer);
  RunScratch scratch;
  DesignSheet sheet;
  for (const catalogue::CoreSize& size : catalogue::kCoreSizes) {
    if (FindCoreLamination(static_cast<float>(size.ei)) == nullptr) continue;
    for (const std::string& stack : catalogue::StackTexts(size)) {
      sheet = start;
      sheet[DF::TxtEI] = size.text;
      sheet[DF::txtH] = stack;
      DesignShared shared;
      RunResult r = RunDesign(sheet, shared, host, scratch);
      CoreOption o;
      o.core = size.text;
      o.stack = stack;
      o.outcome = r.outcome;
      o.message = r.message;
      o.figures = r.figures;
      if (r.outcome != Outcome::Refused) {
        o.K1 = sheet[DF::TextK1];
        o.K2 = sheet[DF::TextK2];
        o.B = sheet[DF::txtB];
        o.T3 = sheet[DF::txtT3];
        o.Pm = sheet[DF::txtPm];
        o.Pc = sheet[DF::txtPc];
        o.Gc = sheet[DF::txtG11];
        // The weights are whole hundredths of a gram; their single-precision copies are not.
        double wire = 0;
        for (float g : shared.G) wire += g;
        o.wireWeight = FormatDouble(Int(wire * 100 + 0.5) * 0.01);
        CostSheet cost = book.cost;
        if (cost::RunCost(cost, shared, {}).done) o.price = cost[CF::txtQ5];
      }
      options.push_back(std::move(o));
    }
  }
  return options;
}

}  // namespace ei
