#include "run/case_run.h"

#include "io/json_out.h"
#include "io/loads_json.h"
#include "loads/load_solve.h"

#include <array>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "check/run_checks.h"
#include "compare/core_compare.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "model/text_form.h"
#include "cost/cost_sheet.h"

namespace ei::run {
namespace {

using nlohmann::json;
using io::Case;
using io::CaseError;
using io::JsonOut;

// The fields of a sheet as one object, keyed by control name in sheet order.
std::vector<std::string> FieldKeys(std::span<const FieldDef> defs) {
  std::vector<std::string_view> names;
  for (const FieldDef& d : defs) names.push_back(d.name);
  return JsonOut::PreparedKeys(names);
}

void WriteFields(JsonOut& o, const DesignSheet& sheet) {
  static const std::vector<std::string> keys = FieldKeys(DesignFields());
  o.KeyedStrings(keys, sheet.texts);
}

void WriteFields(JsonOut& o, const CostSheet& sheet) {
  static const std::vector<std::string> keys = FieldKeys(CostFields());
  o.KeyedStrings(keys, sheet.texts);
}

void WriteOptions(JsonOut& o, const DesignSheet& sheet) {
  std::array<std::string_view, kFrameCount> names;
  for (std::size_t f = 0; f < kFrameCount; ++f) names[f] = Def(sheet.Selected(static_cast<Frame>(f))).name;
  o.StringList(std::span<const std::string_view>(names));
}

// The values the design shares, each in its single text: the priced cost sheet's own
// fields where the cost sheet was priced from them, else written here.
void WriteShared(JsonOut& o, const DesignShared& sh, const CostSheet* priced, std::vector<std::string>& numbers) {
  static const std::vector<std::string> keys = JsonOut::PreparedKeys(std::vector<std::string_view>{
      "EI", "H", "Gc", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8",
      "G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8"});
  static_assert(cost::kSharedFields.size() == 19);
  numbers.resize(keys.size());
  const std::array<float, 19> values = cost::SharedValues(sh);
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (priced != nullptr) numbers[k].assign((*priced)[cost::kSharedFields[k]]);
    else FormatSingle(values[k], numbers[k]);
  }
  o.KeyedStrings(keys, numbers);
}

// "checks": the design check of the last press, one object per item; "remark" only where
// the item has one. The names of the items and verdicts are kept as texts once.
void WriteChecks(JsonOut& o, const std::vector<CheckItem>& items) {
  static const std::vector<std::string> keys =
      JsonOut::PreparedKeys(std::vector<std::string_view>{"item", "value", "limit", "verdict", "remark"});
  static const std::vector<std::string> itemNames = [] {
    std::vector<std::string> names;
    for (const CheckDef& d : CheckDefs()) names.emplace_back(d.name);
    return names;
  }();
  static const std::vector<std::string> verdictNames = {VerdictName(Verdict::Pass), VerdictName(Verdict::Note),
                                                        VerdictName(Verdict::Fail)};
  o.BeginArray();
  for (const CheckItem& i : items) {
    const std::string* const texts[] = {&itemNames[static_cast<std::size_t>(i.id)], &i.value, &i.limit,
                                        &verdictNames[static_cast<std::size_t>(i.verdict)], &i.remark};
    o.KeyedStrings(keys, std::span<const std::string* const>(texts, i.remark.empty() ? 4 : 5));
  }
  o.EndArray();
}

}  // namespace

namespace {

struct Ran {
  RunResult result;
  loads::Solution loads;  // the loads as solved for the last press
  std::optional<cost::CostResult> cost;
  std::vector<CheckItem> checks;  // of the last press, when it was carried out
};

// The presses, the cost sheet and the design check: every calculation of a case, so that
// writing its result is writing only. `ran` may hold an earlier case, whose buffers it keeps.
void Run(Case& c, ScriptedHost& host, const std::string& date, Ran& ran) {
  static thread_local RunScratch scratch;  // reused from case to case
  for (long r = 0; r < c.runs; ++r) {
    loads::LoadedPress p = loads::PressWithLoads(c.book.design, c.book.shared, host, c.loads, scratch);
    ran.result = std::move(p.result);
    ran.loads = std::move(p.solution);
  }
  ran.cost.reset();
  if (c.hasCost) ran.cost = cost::RunCost(c.book.cost, c.book.shared, date);
  if (ran.result.outcome != Outcome::Refused) {
    check::LoadedItems(ran.result, ran.loads, c.limits, c.process, ran.checks);
  } else {
    ran.checks.clear();
  }
}

}  // namespace

CaseRun RunCase(std::string_view caseText, const std::string& date) {
  Case c = io::ParseCase(caseText);
  ScriptedHost host(std::move(c.answers), date);
  Ran ran;
  Run(c, host, date, ran);
  const std::string outcome = OutcomeName(ran.result.outcome);
  return {std::move(c.book), std::move(host.report), outcome, std::move(ran.result), c.process, c.limits,
          std::move(ran.checks)};
}

std::string CompareJson(std::string_view caseText, unsigned threads) {
  Case c = io::ParseCase(caseText);
  std::string slot = c.answers.empty() ? "0" : c.answers.front();
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  std::vector<CheckItem> items;
  for (const CoreOption& o : CompareCores(c.book, slot, c.loads, threads)) {
    nlohmann::ordered_json row;
    row["core"] = "EI-" + o.core;
    row["stack"] = o.stack;
    row["outcome"] = OutcomeName(o.outcome);
    row["fits"] = o.outcome == Outcome::Fits;
    row["K1"] = o.K1;
    row["K2"] = o.K2;
    row["B"] = o.B;
    row["T3"] = o.T3;
    row["Pm"] = o.Pm;
    row["Pc"] = o.Pc;
    row["Gc"] = o.Gc;
    row["wire_weight"] = o.wireWeight;
    row["price"] = o.price;
    row["message"] = o.message;
    // The design check under the case's limits and winding settings, with the items of its
    // loads as solved on this core: as the case alone, on this core, has it.
    if (o.outcome == Outcome::Refused) {
      row["check"] = "";
    } else {
      check::LoadedItems(o.figures, o.wound ? &*o.wound : nullptr, o.loads, c.limits, c.process, items);
      row["check"] = VerdictName(check::Overall(items));
    }
    rows.push_back(std::move(row));
  }
  return rows.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// A result: every key ei-calc writes, in its order. A new key of the result is one more
// entry here.
void WriteResult(JsonOut& o, const Case& c, const ScriptedHost& host, const Ran& ran,
                 std::vector<std::string>& numbers) {
  const DesignSheet& design = c.book.design;
  o.BeginObject();
  o.KeyedString("outcome", OutcomeName(ran.result.outcome));
  o.KeyedString("message", ran.result.message);
  o.Key("design");
  WriteFields(o, design);
  o.Key("options");
  WriteOptions(o, design);
  o.Key("surface");
  o.StringList(design.surface);
  o.Key("prompts");
  o.StringList(host.prompts);
  o.Key("report");
  o.StringList(host.report);
  o.Key("shared");
  WriteShared(o, c.book.shared, ran.cost && ran.cost->done ? &c.book.cost : nullptr, numbers);
  if (ran.cost) {
    o.Key("cost");
    WriteFields(o, c.book.cost);
    o.KeyedString("cost_outcome", ran.cost->done ? "done" : "refused");
    o.KeyedString("cost_message", ran.cost->message);
  }
  if (ran.result.outcome != Outcome::Refused) {
    o.Key("checks");
    WriteChecks(o, ran.checks);
    if (loads::AnyLoad(c.loads)) {
      o.Key("loads");
      io::WriteSolution(o, ran.loads);
    }
  }
  if (c.limits.calibration.on) {
    o.Key("calibrated");
    o.Bool(true);
  }
  o.EndObject();
}

}  // namespace

// Everything a batch keeps from case to case, with its buffers.
struct ResultWriter::State {
  explicit State(std::string& out) : json(out) {}
  JsonOut json;
  Case c;
  ScriptedHost host;
  Ran ran;
  std::vector<std::string> numbers;
};

ResultWriter::ResultWriter(std::string& out) : s_(std::make_unique<State>(out)) {}
ResultWriter::~ResultWriter() = default;

void ResultWriter::Result(std::string_view caseText, const std::string& date) {
  State& s = *s_;
  io::RenewCase(s.c);
  io::ReadCase(caseText, s.c);
  s.host.answers.swap(s.c.answers);
  s.host.ClearLines();
  s.host.date = date;
  Run(s.c, s.host, date, s.ran);
  WriteResult(s.json, s.c, s.host, s.ran, s.numbers);
}

void ResultWriter::RepeatLast() { WriteResult(s_->json, s_->c, s_->host, s_->ran, s_->numbers); }

void ResultWriter::Error(const std::string& reason) {
  JsonOut& o = s_->json;
  o.BeginObject();
  o.Key("error");
  o.String(reason);
  o.EndObject();
}

RunResult RunReadCase(Case& c, const std::string& date, std::string& out) {
  ScriptedHost host(std::move(c.answers), date);
  Ran ran;
  if (c.runs == 0) ran.result.outcome = Outcome::Refused;  // no press: no check either
  Run(c, host, date, ran);
  JsonOut o(out);
  std::vector<std::string> numbers;
  WriteResult(o, c, host, ran, numbers);
  return std::move(ran.result);
}

std::string RunCaseJson(std::string_view caseText, const std::string& date) {
  std::string out;
  ResultWriter(out).Result(caseText, date);
  return out;
}

std::string ErrorJson(const std::string& reason) {
  std::string out;
  ResultWriter(out).Error(reason);
  return out;
}

}  // namespace ei::run
