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

std::vector<std::string> StocksOf(std::string_view prompt) {
  std::vector<std::string> stocks;
  const auto open = prompt.find('(');
  const auto close = prompt.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return stocks;
  std::string_view list = prompt.substr(open + 1, close - open - 1);
  while (!list.empty()) {
    const auto comma = list.find(',');
    stocks.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return stocks;
}

std::vector<CoreOption> CompareCores(const Workbook& book, std::string_view slotAnswer) {
  std::vector<CoreOption> options;
  DesignSheet start = book.design;
  ClearDesignSheet(start);
  start.Select(Opt::opt11);  // the catalogue bobbin, no size prompts
  start.Select(Opt::opt13);  // no report
  CompareHost host(slotAnswer);
  RunScratch scratch;
  DesignSheet sheet;
  for (const catalogue::StockedSize* size = catalogue::StockedSizesBegin();
       size != catalogue::StockedSizesEnd(); ++size) {
    if (FindCoreLamination(size->ei) == nullptr) continue;
    for (const std::string& stack : StocksOf(size->prompt)) {
      sheet = start;
      sheet[DF::TxtEI] = size->eiText;
      sheet[DF::txtH] = stack;
      DesignShared shared;
      RunResult r = RunDesign(sheet, shared, host, scratch);
      CoreOption o;
      o.core = size->eiText;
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
