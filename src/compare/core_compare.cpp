#include "compare/core_compare.h"

#include "catalogue/lamination.h"
#include "catalogue/stack_prompt.h"
#include "cost/cost_sheet.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "model/text_form.h"
#include "parallel/parallel.h"

namespace ei {
namespace {

struct CoreStack {
  const catalogue::CoreSize* size;
  std::string stack;
};

// Every stocked stack of every size the lamination table knows, in the catalogue's order:
// the rows of the comparison.
std::vector<CoreStack> RowsToRun() {
  std::vector<CoreStack> rows;
  for (const catalogue::CoreSize& size : catalogue::kCoreSizes) {
    if (FindCoreLamination(static_cast<float>(size.ei)) == nullptr) continue;
    for (const std::string& stack : catalogue::StackTexts(size)) rows.push_back({&size, stack});
  }
  return rows;
}

// One thread's host, scratch and sheet: runs on different threads share nothing but the
// starting sheet and the loads, which they only read.
struct Runner {
  explicit Runner(std::string_view slotAnswer) : host({std::string(slotAnswer)}) {
    host.cycle = true;  // the one answer, to every 王字 slot question
    host.keepLines = false;
  }
  ScriptedHost host;
  RunScratch scratch;
  DesignSheet sheet;
};

CoreOption RunCore(const Workbook& book, const DesignSheet& start, const loads::Loads& loads, const CoreStack& row,
                   Runner& w) {
  DesignSheet& sheet = w.sheet;
  sheet = start;
  sheet[DF::TxtEI] = row.size->text;
  sheet[DF::txtH] = row.stack;
  DesignShared shared;
  loads::LoadedPress p = loads::PressWithLoads(sheet, shared, w.host, loads, w.scratch);
  RunResult& r = p.result;
  CoreOption o;
  o.core = row.size->text;
  o.stack = row.stack;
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
  return o;
}

// The threads of a comparison asked for `asked` (0: as many as pay). A loaded row takes tens
// of milliseconds and gains from every core; a plain row is one press, some 50 µs, less than a
// further thread costs to start and to warm up (on a plain comparison two threads take over a
// millisecond longer than one), so a plain sheet runs on the calling thread unless asked.
unsigned ThreadsOf(unsigned asked, const loads::Loads& loads, std::size_t rows) {
  if (asked == 0 && !loads::AnyLoad(loads)) asked = 1;
  return parallel::ThreadsFor(asked, rows);
}

}  // namespace

std::vector<CoreOption> CompareCores(const Workbook& book, std::string_view slotAnswer, const loads::Loads& loads,
                                     unsigned threads, const std::atomic<bool>* cancel) {
  DesignSheet start = book.design;
  ClearDesignSheet(start);
  start.Select(Opt::opt11);  // the catalogue bobbin, no size prompts
  start.Select(Opt::opt13);  // no report
  const std::vector<CoreStack> rows = RowsToRun();
  std::vector<CoreOption> options(rows.size());
  // A loaded row takes tens of milliseconds, a plain one a tenth of one: the rows are handed
  // out one at a time, each written into its own place.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};
  parallel::RunOnThreads(ThreadsOf(threads, loads, rows.size()), [&](unsigned) {
    Runner w(slotAnswer);  // the only question a comparison run can ask is the 王字 slot's
    for (std::size_t k; (k = next.fetch_add(1)) < rows.size();) {
      if (cancel && cancel->load(std::memory_order_relaxed)) {
        stopped = true;
        return;
      }
      options[k] = RunCore(book, start, loads, rows[k], w);
    }
  });
  if (stopped) options.clear();
  return options;
}

}  // namespace ei
