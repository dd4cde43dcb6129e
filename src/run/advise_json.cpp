/*
 * Reads the "advise" object of a case text into the settings of the candidate search, and writes
 * what the search finds as one JSON answer. The search runs whole through AdviseJson, or in parts:
 * AdviseCount gives the size of the candidate space, AdviseShare works on a range of it, and
 * AdviseFromSharesJson joins the candidates. Both ways end in AnswerJson, and each of these calls
 * reads the case text anew, so the parts of one search must be given the same text. A candidate is
 * known by its index, which has a meaning only together with the space it was numbered in. Faults
 * found in the case leave as io::CaseError.
 */
#include "run/advise_json.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "design/run_design.h"
#include "io/case_io.h"
#include "io/design_file_json.h"
#include "run/case_run.h"
#include "model/text_form.h"
#include "parallel/parallel.h"

namespace ei::run {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using advise::Settings;

// Does not return, so the code after a check may rely on it: a `found` still at -1 or nullptr is
// not used as an index or pointer.
[[noreturn]] void Bad(std::string reason) { throw io::CaseError{std::move(reason)}; }

double Number(const json& v, const std::string& where) {
  if (!v.is_number()) Bad(where + " 必须是数字");
  return v.get<double>();
}

const std::string& Text(const json& v, const std::string& where) {
  if (!v.is_string()) Bad(where + " 必须是字符串");
  return v.get_ref<const std::string&>();
}

// A price is taken as text; a JSON number is refused. A key is tried as a metal, as "steel" with
// its own object of grades, then as one of the single parts, and `known` records whether one of
// them took it. Prices the object does not name keep what `p` held.
void ReadPrices(const json& v, advise::Prices& p) {
  if (!v.is_object()) Bad("advise.prices 必须是对象");
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const std::string where = "advise.prices." + k;
    bool known = false;
    for (int m = 0; m < advise::kMetalCount; ++m) {
      if (k == advise::MetalKey(static_cast<advise::Metal>(m))) {
        p.metal[m] = Text(it.value(), where);
        known = true;
      }
    }
    if (k == "steel") {
      if (!it.value().is_object()) Bad(where + " 必须是对象");
      for (auto s = it.value().begin(); s != it.value().end(); ++s) {
        int found = -1;
        for (int i = 0; i < advise::kSteelCount; ++i)
          if (s.key() == advise::SteelKey(i)) found = i;
        if (found < 0) Bad(where + " 没有 \"" + s.key() + "\"");
        p.steel[found] = Text(s.value(), where + "." + s.key());
      }
      known = true;
    }
    // Stays nullptr for a metal or "steel" as well, which are already stored by now; that is why
    // `known`, and not `part`, decides about the error.
    std::string* part = k == "bobbin" ? &p.bobbin : k == "clamp" ? &p.clamp : k == "lead" ? &p.lead
                        : k == "case" ? &p.plasticCase : k == "labour" ? &p.labour : nullptr;
    if (part) {
      *part = Text(it.value(), where);
      known = true;
    }
    // A misspelt key stops the reading; passed over, it would look like a price left empty and be
    // filled from the cost sheet.
    if (!known) Bad("advise.prices 没有 \"" + k + "\"");
  }
}

// The entered prices only: one left empty follows the cost sheet and is not written.
ordered_json PricesJson(const advise::Prices& p) {
  // Made an object at once: a default ordered_json is null, and with no price entered the result
  // has to be {}.
  ordered_json o = ordered_json::object();
  auto put = [](ordered_json& to, const std::string& key, const std::string& text) {
    if (!text.empty()) to[key] = text;
  };
  for (int m = 0; m < advise::kMetalCount; ++m) put(o, advise::MetalKey(static_cast<advise::Metal>(m)), p.metal[m]);
  ordered_json steel = ordered_json::object();
  for (int i = 0; i < advise::kSteelCount; ++i) put(steel, advise::SteelKey(i), p.steel[i]);
  // Without an entered steel price the key is left out altogether, as for the single prices.
  if (!steel.empty()) o["steel"] = std::move(steel);
  put(o, "bobbin", p.bobbin);
  put(o, "clamp", p.clamp);
  put(o, "lead", p.lead);
  put(o, "case", p.plasticCase);
  put(o, "labour", p.labour);
  return o;
}

// The choice holds positions in the lists of `sp`, not values, so `index` must come from a search
// over this same space.
ordered_json ChoiceJson(const advise::Space& sp, std::uint32_t index) {
  const advise::Choice c = advise::ChoiceOf(sp, index);
  ordered_json o;
  o["core"] = "EI-" + sp.cores[c.core].ei;
  o["stack"] = sp.cores[c.core].stack;
  o["grade"] = sp.grades[c.grade];
  o["finish"] = std::string(Def(sp.finishes[c.finish]).caption);
  o["primary_metal"] = std::string(Def(sp.primaryMetals[c.primaryMetal]).caption);
  o["secondary_metal"] = std::string(Def(sp.secondaryMetals[c.secondaryMetal]).caption);
  o["bobbin"] = advise::BobbinWords(sp.bobbins[c.bobbin]);
  o["flux"] = sp.fluxes[c.flux];
  return o;
}

ordered_json Brief(const advise::Result& r, std::uint32_t index) {
  const advise::Candidate& c = r.Of(index);
  ordered_json o;
  o["candidate"] = index;
  o["choice"] = ChoiceJson(r.space, index);
  o["outcome"] = OutcomeName(c.outcome);
  // A refused candidate shows only its choice and outcome; the other outcomes, failing ones
  // included, carry their figures.
  if (c.outcome != Outcome::Refused) {
    o["price"] = FormatDouble(c.price);
    o["T3"] = FormatDouble(c.T3);
    o["loss"] = FormatDouble(c.loss);
    o["weight"] = FormatDouble(c.weight);
  }
  return o;
}

// What the search says beside its candidates: the prices it took that no one entered, each
// with what it does to the ranking, and what it says of the rectifier loads.
ordered_json WarningsJson(const std::vector<advise::Warning>& warnings) {
  ordered_json all = ordered_json::array();
  for (const advise::Warning& w : warnings) {
    ordered_json o;
    o["kind"] = advise::WarningKey(w.kind);
    o["prices"] = w.prices;
    o["price"] = w.price;
    o["text"] = w.text;
    all.push_back(std::move(o));
  }
  return all;
}

}  // namespace

// Keys the object does not give keep their defaults, and a case without "advise" gives the
// defaults with `limits`. The process and load settings are not filled in here; ReadAdviseCase
// adds them.
Settings AdviseSettingsOf(std::string_view caseText, const DesignLimits& limits) {
  Settings s;  // a price the case does not give is the cost sheet's when the search runs
  s.limits = limits;
  // The last argument turns exceptions off: malformed text comes back as a discarded value and is
  // reported through Bad like the other faults.
  const json doc = json::parse(caseText.begin(), caseText.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Bad("内容不是 JSON 对象");
  const auto found = doc.find("advise");
  if (found == doc.end()) return s;
  const json& a = *found;
  for (auto it = a.begin(); it != a.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    const std::string where = "advise." + k;
    if (k == "free") {
      if (!v.is_array()) Bad(where + " 必须是数组");
      // The list replaces the default set and does not add to it: "free": [] frees nothing, while
      // a missing key keeps the defaults.
      s.free.fill(false);
      for (const json& name : v) {
        const std::string& n = Text(name, where);
        int found = -1;
        for (int i = 0; i < advise::kVariableCount; ++i)
          if (n == advise::VariableKey(static_cast<advise::Variable>(i))) found = i;
        if (found < 0) Bad(where + " 没有 \"" + n + "\"");
        s.free[found] = true;
      }
    } else if (k == "flux_grid") {
      if (!v.is_object()) Bad(where + " 必须是对象");
      for (auto g = v.begin(); g != v.end(); ++g) {
        // Each of the three can be given alone; the ones left out keep their defaults.
        double* target = g.key() == "from" ? &s.grid.from : g.key() == "to" ? &s.grid.to
                         : g.key() == "step" ? &s.grid.step : nullptr;
        if (!target) Bad(where + " 没有 \"" + g.key() + "\"");
        *target = Number(g.value(), where + "." + g.key());
      }
    } else if (k == "hard") {
      if (!v.is_array()) Bad(where + " 必须是数组");
      // Switched off first for the same reason as "free". `on` is a pointer to member, so the
      // table itself says which flag of `s.hard` a key sets.
      for (const advise::HardDef& d : advise::HardDefs()) s.hard.*d.on = false;
      for (const json& name : v) {
        const std::string& n = Text(name, where);
        const advise::HardDef* found = nullptr;
        for (const advise::HardDef& d : advise::HardDefs())
          if (n == d.key) found = &d;
        if (!found) Bad(where + " 没有 \"" + n + "\"");
        s.hard.*found->on = true;
      }
    } else if (k == "objective") {
      const std::string& n = Text(v, where);
      bool known = false;
      for (advise::Objective o : {advise::Objective::Price, advise::Objective::Weight, advise::Objective::Loss,
                                  advise::Objective::Efficiency}) {
        if (n == advise::ObjectiveKey(o)) s.objective = o, known = true;
      }
      if (!known) Bad(where + " 必须是 price、weight、loss 或 efficiency");
    } else if (k == "best") {
      // 5.0 is not an integer to the JSON library and is refused. The range is tested as long long
      // before the narrowing to int: 4294967297 is rejected here, where a cut to 32 bits would
      // make it 1.
      if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 1000)
        Bad(where + " 必须是 1 到 1000 的整数");
      s.bestCount = v.get<int>();
    } else if (k == "threads") {
      // 0 is accepted and handed on as it is; the meaning of 0 is left to the code that picks the
      // thread count.
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 256)
        Bad(where + " 必须是 0 到 256 的整数");
      s.threads = v.get<unsigned>();
    } else if (k == "prices") {
      ReadPrices(v, s.prices);
    } else {
      Bad("\"advise\" 没有 \"" + k + "\"");
    }
  }
  return s;
}

// Uses the keys AdviseSettingsOf reads, so the text can stand as the "advise" member of a case.
// `threads` is not written and reads back as the default; limits, process and loads belong to
// other parts of the case. A key added to one of the two functions needs its counterpart in the
// other.
std::string AdviseObjectJson(const Settings& s) {
  ordered_json o;
  // Written even when empty, as is "hard": a missing list would read back as the defaults, not as
  // nothing chosen.
  ordered_json free = ordered_json::array();
  for (int i = 0; i < advise::kVariableCount; ++i)
    if (s.free[i]) free.push_back(advise::VariableKey(static_cast<advise::Variable>(i)));
  o["free"] = std::move(free);
  o["flux_grid"] = {{"from", s.grid.from}, {"to", s.grid.to}, {"step", s.grid.step}};
  ordered_json hard = ordered_json::array();
  for (const advise::HardDef& d : advise::HardDefs())
    if (s.hard.*d.on) hard.push_back(d.key);
  o["hard"] = std::move(hard);
  o["objective"] = advise::ObjectiveKey(s.objective);
  o["best"] = s.bestCount;
  o["prices"] = PricesJson(s.prices);
  // With `replace`, bytes that are not valid UTF-8 come out as the replacement character; the
  // default handler would throw.
  return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// The case of one candidate, as CandidateCaseJson writes it.
ordered_json CandidateCase(const Workbook& book, const advise::Result& r, const Settings& settings,
                           std::uint32_t index) {
  const advise::Choice ch = advise::ChoiceOf(r.space, index);
  Workbook candidate;
  // The design and the cost sheet are made from the same choice, so the case prices the
  // transformer it describes.
  candidate.design = advise::SheetOf(r.space, ch);
  candidate.cost = advise::CostSheetOf(book, r.space, settings, ch);
  ordered_json file = io::DesignFileObject(candidate, settings.limits, settings.loads);
  ordered_json answers = ordered_json::array();
  // An empty slot answer means there is none to give; "answers" is then still written, as an empty
  // array.
  if (std::string slot = advise::SlotAnswer(r.space, ch); !slot.empty()) answers.push_back(slot);
  file["answers"] = std::move(answers);
  return file;
}

}  // namespace

std::string CandidateCaseJson(const Workbook& book, const advise::Result& r, const Settings& settings,
                              std::uint32_t index) {
  return CandidateCase(book, r, settings, index).dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// A case text read once for both of its uses: the workbook and settings of the case, and the
// search settings made from them.
struct AdviseCase {
  io::Case c;
  Settings settings;
};

AdviseCase ReadAdviseCase(std::string_view caseText) {
  AdviseCase a{io::ParseCase(caseText), {}};
  // The case has to be parsed first, since its limits go into the search settings. This call
  // replaces `a.settings` whole, so process and loads must be copied in after it.
  a.settings = AdviseSettingsOf(caseText, a.c.limits);
  a.settings.process = a.c.process;
  a.settings.loads = a.c.loads;
  return a;
}

void AnswerJson(std::string_view caseText, const io::Case& c, const Settings& settings, const advise::Result& r,
                std::string& out);

}  // namespace

std::string AdviseJson(std::string_view caseText) {
  std::string out;
  AdviseJson(caseText, out);
  return out;
}

// Appends to `out` and does not clear it, so text the caller already has there stays in front.
void AdviseJson(std::string_view caseText, std::string& out) {
  const AdviseCase a = ReadAdviseCase(caseText);
  AnswerJson(caseText, a.c, a.settings, advise::Advise(a.c.book, a.settings), out);
}

// Builds the candidate space without running the search. A reason left in `why` becomes a
// CaseError, so a returned count belongs to a usable space.
std::uint32_t AdviseCount(std::string_view caseText) {
  const AdviseCase a = ReadAdviseCase(caseText);
  std::string why;
  const advise::Space sp = advise::BuildSpace(a.c.book, a.settings, why);
  if (!why.empty()) Bad(why);
  return sp.count;
}

// `begin` and `end` refer to the space built from this text; a share of another text would number
// other candidates.
std::vector<advise::Candidate> AdviseShare(std::string_view caseText, std::uint32_t begin, std::uint32_t end) {
  const AdviseCase a = ReadAdviseCase(caseText);
  std::string why;
  std::vector<advise::Candidate> share = advise::AdviseShare(a.c.book, a.settings, begin, end, why);
  if (!why.empty()) Bad(why);
  return share;
}

// `all` is taken by value and moved on, so a caller that moves its joined shares in avoids copying
// the candidates here.
std::string AdviseFromSharesJson(std::string_view caseText, std::vector<advise::Candidate> all) {
  const AdviseCase a = ReadAdviseCase(caseText);
  std::string out;
  AnswerJson(caseText, a.c, a.settings, advise::AdviseFromShares(a.c.book, a.settings, std::move(all)), out);
  return out;
}

namespace {

// One candidate of the best list: its brief, and the candidate on its own, as "计算" presses it
// (its loads solved): its check items as the sheet shows them, and the case that reproduces
// it, with the workshop's winding settings (`process`, the case's own) so that its build item
// comes out the same when the case runs alone.
ordered_json BestJson(const io::Case& c, const Settings& settings, const advise::Result& r, std::uint32_t i,
                      const ordered_json* process) {
  ordered_json b = Brief(r, i);
  b["efficiency"] = FormatDouble(r.Of(i).efficiency);
  // Local to the call because AnswerJson runs BestJson on several threads at once; each press gets
  // a sheet and shared data of its own.
  DesignSheet sheet;
  DesignShared shared;
  const loads::LoadedPress run = advise::PressAlone(r.space, i, settings.loads, sheet, shared);
  std::vector<CheckItem> items;
  check::LoadedItems(run.result, run.solution, settings.limits, c.process, items);
  ordered_json checks = ordered_json::array();
  for (const CheckItem& item : items) {
    ordered_json one = {{"item", CheckName(item.id)}, {"value", item.value}, {"limit", item.limit},
                        {"verdict", VerdictName(item.verdict)}};
    if (!item.remark.empty()) one["remark"] = item.remark;
    checks.push_back(std::move(one));
  }
  b["checks"] = std::move(checks);
  b["case"] = CandidateCase(c.book, r, settings, i);
  // Copied as it stands in the case text; without a "process" there the key stays absent.
  if (process) b["case"]["process"] = *process;
  return b;
}

std::string Dumped(const ordered_json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Appends the object of `head`'s members, then `key` with the JSON texts `items` as an array,
// then `tail`'s members: the text the dump of the whole object would give, with the items
// written apart. One line end more fits into `out` without a copy.
void WriteSpliced(const ordered_json& head, std::string_view key, const std::vector<std::string>& items,
                  const ordered_json& tail, std::string& out) {
  // Both must be objects: a default ordered_json dumps as null, and the cuts below take off a
  // first or last character without looking. An empty object is the two characters {}, hence the
  // tests for a size above 2.
  const std::string h = Dumped(head), t = Dumped(tail);  // "{...}" each
  // An upper bound, so the appends need one allocation at most. Head {"a":1} and tail {"b":2} (7
  // each), key best (4) and two items {} give 7 + 4 + 7 + 2 + 6 + 4 = 30, while
  // {"a":1,"best":[{},{}],"b":2} takes 28.
  std::size_t size = h.size() + key.size() + t.size() + items.size() + 6;
  for (const std::string& item : items) size += item.size();
  out.reserve(out.size() + size + 1);
  // Leaves off the head's closing brace; the tail, appended without its opening one, closes the
  // whole object.
  out.append(h, 0, h.size() - 1);
  if (h.size() > 2) out += ',';
  out += '"';
  out += key;
  out += "\":[";
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) out += ',';
    out += items[k];
  }
  out += ']';
  if (t.size() > 2) out += ',';
  out.append(t, 1, std::string::npos);
}

// The answer after the best list: the fronts and the cores left out.
ordered_json FrontsAndExcluded(const advise::Result& r) {
  ordered_json tail;
  ordered_json pareto;
  ordered_json rise = ordered_json::array(), loss = ordered_json::array();
  for (std::uint32_t i : r.paretoRise) rise.push_back(Brief(r, i));
  for (std::uint32_t i : r.paretoLoss) loss.push_back(Brief(r, i));
  pareto["temperature_rise"] = std::move(rise);
  pareto["total_loss"] = std::move(loss);
  tail["pareto"] = std::move(pareto);
  ordered_json excluded = ordered_json::array();
  for (const advise::Exclusion& e : r.excluded) {
    ordered_json x;
    x["core"] = "EI-" + r.space.cores[e.core].ei;
    x["stack"] = r.space.cores[e.core].stack;
    x["reason"] = advise::ReasonWords(e.reason);
    x["cheapest"] = Brief(r, e.cheapest);
    if (e.reason == advise::Reason::Refused) {
      // Why the run could not be carried out, as the sheet would say it.
      DesignSheet sheet;
      DesignShared shared;
      // The cheapest candidate is run again by itself to get the message, which is needed only for
      // this reason.
      x["message"] = advise::RunAlone(r.space, e.cheapest, sheet, shared).message;
    }
    excluded.push_back(std::move(x));
  }
  tail["excluded"] = std::move(excluded);
  return tail;
}

// `out` is first touched in the last step, so an error thrown before that leaves the caller's text
// as it was.
void AnswerJson(std::string_view caseText, const io::Case& c, const Settings& settings, const advise::Result& r,
                std::string& out) {
  // The search reports its own failure as text in the result; it becomes a CaseError before
  // anything else of the result is read.
  if (!r.why.empty()) Bad(r.why);

  ordered_json head;
  head["candidates"] = r.space.count;
  head["feasible"] = r.feasible;
  head["objective"] = advise::ObjectiveKey(settings.objective);
  head["warnings"] = WarningsJson(r.warnings);
  if (settings.limits.calibration.on) head["calibrated"] = true;  // judged by the case's calibration
  // Parsed without the no-exception flag, since the callers have already read the same text as a
  // JSON object. `process` points into `doc`, which therefore has to live until the threads are
  // done; they only read it.
  const ordered_json doc = ordered_json::parse(caseText.begin(), caseText.end());
  const ordered_json* process = doc.contains("process") ? &doc["process"] : nullptr;
  // The best candidates pressed and written on the search's threads, each into a text of its
  // own: after the search itself they are what the answer waits for, most of its bytes. The
  // rest of the answer is written beside them.
  std::vector<std::string> listed(r.best.size());
  ordered_json tail;
  // One item more than the best list: item 0 is the tail, item k the best candidate k - 1. With
  // three listed, the items run from 0 to 3 and 1 to 3 fill listed[0] to listed[2].
  const std::size_t items = listed.size() + 1;
  // Each fetch_add hands out a different number, so every item is done once and a slow candidate
  // does not hold up the others. No lock is needed: `listed` has its full size beforehand, and
  // each slot, like `tail`, is written by one thread.
  std::atomic<std::size_t> next{0};
  parallel::RunOnThreads(parallel::ThreadsFor(settings.threads, items), [&](unsigned) {
    for (std::size_t k; (k = next.fetch_add(1)) < items;) {
      if (k == 0) tail = FrontsAndExcluded(r);
      else listed[k - 1] = Dumped(BestJson(c, settings, r, r.best[k - 1], process));
    }
  });
  // Joins the texts by position, so the list keeps the order of `r.best` whichever thread finished
  // first.
  WriteSpliced(head, "best", listed, tail, out);
}

}  // namespace

}  // namespace ei::run
