// The page's one way into the engine: JSON text in, JSON text out, as ei-calc. The sheets
// live here from press to press, as the desktop program's do (the surface lines, the values
// handed to the cost sheet, the kept prompt answers); the page only shows them. Every rule of
// the calculation, every text form and the field tables come from the engine.
#include <emscripten/bind.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>
#include <nlohmann/json.hpp>
#include <string>

#include "design/check_items.h"
#include "design/design_check.h"
#include "design/run_design.h"
#include "io/case_io.h"
#include "io/limits_json.h"
#include "io/loads_json.h"
#include "io/long_date.h"
#include "loads/rectifier.h"
#include "model/sheet_model.h"
#include "process/winding_plan.h"
#include "run/advise_json.h"
#include "run/case_run.h"
#include "run/process_sheet_json.h"

namespace {

using nlohmann::ordered_json;
using namespace ei;

struct Session {
  Workbook book;
  process::ProcessSettings process;  // the workshop's winding settings of the last press
  Calibration calibration;           // the calibration the last press was judged by
  RunResult result;   // of the last press of the design sheet's 计算, refused or not
  bool pressed = false;
};
Session& S() {
  static Session s;
  return s;
}

std::string Error(const std::string& reason) { return ordered_json{{"error", reason}}.dump(); }

// `answer()`, or the reason of the case it could not use as the page's error object.
template <typename Answer>
std::string OrError(Answer answer) {
  try {
    return answer();
  } catch (const io::CaseError& e) {
    return Error(e.reason);
  }
}

ordered_json Flags(const FieldDef& d) {
  ordered_json f = ordered_json::array();
  if (d.Is(kInput)) f.push_back("input");
  if (d.Is(kSingle)) f.push_back("single");
  if (d.Is(kLocked)) f.push_back("locked");
  if (d.Is(kOrder)) f.push_back("order");
  if (d.Is(kResult)) f.push_back("result");
  return f;
}

ordered_json FieldTable(std::span<const FieldDef> defs) {
  ordered_json rows = ordered_json::array();
  for (const FieldDef& d : defs) {
    ordered_json list = ordered_json::array();
    for (std::string_view item : d.list) list.push_back(item);
    rows.push_back({{"name", d.name}, {"caption", d.caption}, {"row", d.row}, {"text", d.text},
                    {"list", list}, {"flags", Flags(d)}, {"words", FieldWords(d)}});
  }
  return rows;
}

ordered_json SheetJson(const Workbook& book) {
  ordered_json design = ordered_json::object(), cost = ordered_json::object();
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) design[std::string(DesignFields()[i].name)] = book.design.texts[i];
  for (std::size_t i = 0; i < kCostFieldCount; ++i) cost[std::string(CostFields()[i].name)] = book.cost.texts[i];
  ordered_json options = ordered_json::array();
  for (std::size_t f = 0; f < kFrameCount; ++f) options.push_back(Def(book.design.Selected(static_cast<Frame>(f))).name);
  return {{"design", design}, {"options", options}, {"cost", cost}, {"surface", book.design.surface}};
}

// The page's sheets as the case gives them (every field and option, and the limits, loads and
// calibration the page keeps from the file opened), onto the session's book, which keeps what
// a case cannot say: the surface, the shared values, the kept answers.
io::Case Typed(const std::string& caseText) {
  io::Case c = io::ParseCase(caseText);
  c.book.design.surface = S().book.design.surface;
  c.book.shared = S().book.shared;
  c.book.answers = S().book.answers;
  return c;
}

}  // namespace

// The field tables of both sheets, the option frames and the fixed texts.
std::string Tables() {
  ordered_json frames = ordered_json::array();
  for (std::size_t f = 0; f < kFrameCount; ++f) {
    const FrameDef& fd = Frames()[f];
    ordered_json options = ordered_json::array();
    for (const OptionDef& o : Options())
      if (static_cast<std::size_t>(o.frame) == f) options.push_back({{"name", o.name}, {"caption", o.caption}});
    frames.push_back({{"name", fd.name}, {"caption", fd.caption}, {"default", Def(fd.defaultOption).name},
                      {"options", options}});
  }
  // The words the sheets use for outcomes, check items and verdicts, by the names results carry.
  ordered_json outcomes = ordered_json::object(), checks = ordered_json::object(), verdicts = ordered_json::object();
  for (Outcome o : kOutcomes) outcomes[OutcomeName(o)] = OutcomeWords(o);
  for (const CheckDef& d : CheckDefs()) checks[d.name] = d.caption;
  for (Verdict v : {Verdict::Pass, Verdict::Note, Verdict::Fail}) verdicts[VerdictName(v)] = VerdictText(v);
  return ordered_json{{"design", FieldTable(DesignFields())}, {"cost", FieldTable(CostFields())},
                      {"frames", frames}, {"headings", {{"design", kDesignHeading}, {"cost", kCostHeading},
                                                        {"banner", kBanner}}},
                      {"outcomes", outcomes}, {"checks", checks}, {"verdicts", verdicts}}
      .dump();
}

// The long date both programs show, of a calendar day.
std::string LongDate(int year, unsigned month, unsigned day, bool chinese) {
  using namespace std::chrono;
  return io::LongDate(year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}},
                      chinese ? io::DateLanguage::Chinese : io::DateLanguage::English);
}

// A new session: both sheets at their defaults, nothing kept.
std::string Reset() {
  S() = Session{};
  return SheetJson(S().book).dump();
}

// One press of the design sheet's 计算 on the sheets as the case types them (its answers
// answer the prompts): the result line of ei-calc.
std::string Press(const std::string& caseText, const std::string& date) {
  return OrError([&] {
    io::Case c = Typed(caseText);
    c.runs = 1;
    c.hasCost = false;
    std::string out;
    // A refused press leaves no process sheet, as ei-calc has none for the case: the design
    // of an earlier press is not the sheet's any more.
    S().result = run::RunReadCase(c, date, out);
    S().pressed = true;
    S().book = std::move(c.book);
    S().process = c.process;
    S().calibration = c.limits.calibration;
    return out;
  });
}

// The cost sheet's 计算 on its fields as the case types them, pricing the last design.
std::string PressCost(const std::string& caseText, const std::string& date) {
  return OrError([&] {
    io::Case c = Typed(caseText);
    c.book.design = S().book.design;
    c.runs = 0;
    c.hasCost = true;
    std::string out;
    run::RunReadCase(c, date, out);
    S().book.cost = c.book.cost;
    return out;
  });
}

// 清  零 on the design sheet as the case types it.
std::string Clear(const std::string& caseText) {
  return OrError([&] {
    io::Case c = Typed(caseText);
    ClearDesignSheet(c.book.design);
    S().book.design = c.book.design;
    return SheetJson(S().book).dump();
  });
}

// A design file opened: its fields, options and prices on the sheets; its limits, loads and
// calibration, which the page has no controls for, handed back for the page to send with
// every case it builds (the presses, the file saved, the comparison, the adviser), as the
// desktop program keeps them with its sheet. The values the previous design handed to the
// cost sheet belong to a design no longer shown and go; the surface lines stay.
std::string Open(const std::string& fileText) {
  return OrError([&] {
    io::Case c = io::ParseCase(fileText);
    Workbook& b = S().book;
    b.design.texts = c.book.design.texts;
    b.design.selected = c.book.design.selected;
    b.shared = {};
    b.answers = {};
    if (c.hasCost) {
      for (std::size_t i = 0; i < kCostFieldCount; ++i)
        if (CostFields()[i].Is(kInput)) b.cost.texts[i] = c.book.cost.texts[i];
    }
    ordered_json out = SheetJson(b);
    if (c.hasLimits) out["limits"] = io::LimitsJson(c.limits);
    if (loads::AnyLoad(c.loads)) out["loads"] = io::LoadsJson(c.loads);
    if (c.limits.calibration.on) out["calibration"] = io::CalibrationJson(c.limits.calibration);
    S().pressed = false;
    return out.dump();
  });
}

// The design file of the sheets as the case types them, in the desktop program's format.
std::string Save(const std::string& caseText) {
  return OrError([&] {
    io::Case c = Typed(caseText);
    Workbook book = S().book;
    book.design.texts = c.book.design.texts;
    book.design.selected = c.book.design.selected;
    if (c.hasCost) book.cost = c.book.cost;
    return io::DesignFileJson(book, c.limits, c.loads);
  });
}

// The winding process sheet of the last press (ei-calc --process-sheet-json): its test values
// under the calibration the press was judged by.
std::string ProcessSheet() {
  const Session& s = S();
  if (!s.pressed) return Error("请先按“计算”");
  if (std::optional<std::string> why = process::WhyNoPlan(s.result)) return Error(*why);
  const process::WindingPlan plan = process::PlanWindings(s.book.design, *s.result.wound, s.process, s.calibration);
  return run::ProcessSheetJson(s.book.design, s.book.shared, plan);
}

std::string Compare(const std::string& caseText) {
  return OrError([&] { return run::CompareJson(caseText); });
}

std::string Advise(const std::string& caseText) {
  return OrError([&] { return run::AdviseJson(caseText); });
}

// The adviser shared out to the page's Web Workers, which share no memory: the number of
// candidates, each worker's judged candidates [begin, end) as bytes (the same WebAssembly
// module on both sides, so the same layout), and the answer from all of them, AdviseJson's.
static_assert(std::is_trivially_copyable_v<advise::Candidate>);

std::string AdviseCount(const std::string& caseText) {
  return OrError([&] { return ordered_json{{"count", run::AdviseCount(caseText)}}.dump(); });
}

emscripten::val AdviseShare(const std::string& caseText, std::uint32_t begin, std::uint32_t end) {
  static std::vector<advise::Candidate> share;
  try {
    share = run::AdviseShare(caseText, begin, end);
  } catch (const io::CaseError& e) {
    return emscripten::val(Error(e.reason));
  }
  return emscripten::val(emscripten::typed_memory_view(share.size() * sizeof(advise::Candidate),
                                                       reinterpret_cast<const unsigned char*>(share.data())));
}

std::string AdviseFromShares(const std::string& caseText, const std::string& bytes) {
  std::vector<advise::Candidate> all(bytes.size() / sizeof(advise::Candidate));
  std::memcpy(all.data(), bytes.data(), all.size() * sizeof(advise::Candidate));
  try {
    return run::AdviseFromSharesJson(caseText, std::move(all));
  } catch (const io::CaseError& e) {
    return Error(e.reason);
  } catch (const std::invalid_argument& e) {
    return Error(e.what());
  }
}

EMSCRIPTEN_BINDINGS(ei_engine) {
  emscripten::function("tables", &Tables);
  emscripten::function("longDate", &LongDate);
  emscripten::function("reset", &Reset);
  emscripten::function("press", &Press);
  emscripten::function("pressCost", &PressCost);
  emscripten::function("clear", &Clear);
  emscripten::function("open", &Open);
  emscripten::function("save", &Save);
  emscripten::function("processSheet", &ProcessSheet);
  emscripten::function("compare", &Compare);
  emscripten::function("advise", &Advise);
  emscripten::function("adviseCount", &AdviseCount);
  emscripten::function("adviseShare", &AdviseShare);
  emscripten::function("adviseFromShares", &AdviseFromShares);
}
