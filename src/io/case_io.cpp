/*
 * Reads a design case from JSON text, runs the design and, if asked, the cost calculation on it,
 * and writes the results as JSON or CSV. ParseCase fills a workbook that Run then changes in
 * place, so the sheets must be written out after the run. A malformed case leaves as a CaseError
 * before anything is calculated. Case results are written by hand through the Append helpers,
 * while design files and core comparisons go through the JSON library.
 */
#include "io/case_io.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "compare/core_compare.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "model/text_form.h"
#include "cost/cost_sheet.h"

namespace ei::io {
namespace {

using nlohmann::json;

// Never returns, so callers may use an optional or a value right after the check that calls it.
[[noreturn]] void Bad(std::string reason) { throw CaseError{std::move(reason)}; }

// Numbers are not converted: "48" passes, a bare 48 is refused. The reference points into v and
// holds only while that JSON value lives.
const std::string& StringValue(const json& v, const std::string& where) {
  if (!v.is_string()) Bad(where + " 必须是字符串");
  return v.get_ref<const std::string&>();
}

// Copies stretches that need no escape in one piece; start marks the first byte not yet written.
// For a"b the quote at index 1 writes a, then the escape, and sets start to 2; the b follows after
// the loop.
void AppendString(std::string& out, std::string_view s) {
  out += '"';
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Unsigned, because UTF-8 bytes above 0x7F could be negative as plain char and be taken for
    // control characters. They pass through unchanged.
    const auto ch = static_cast<unsigned char>(s[i]);
    if (ch >= 0x20 && ch != '"' && ch != '\\') continue;  // most texts need no escape at all
    out.append(s, start, i - start);
    start = i + 1;
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", ch);
        out += buf;
      }
    }
  }
  out.append(s, start, s.size() - start);
  out += '"';
}

// The caller keeps one first flag for each object, starting at true; it decides whether a comma
// goes before the key.
void AppendKey(std::string& out, std::string_view key, bool& first) {
  if (!first) out += ',';
  first = false;
  AppendString(out, key);
  out += ':';
}

void AppendList(std::string& out, const std::vector<std::string>& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    AppendString(out, items[i]);
  }
  out += ']';
}

template <typename Defs, typename Sheet>
void AppendFields(std::string& out, Defs defs, const Sheet& sheet) {
  out += '{';
  bool first = true;
  // The field table and the sheet's texts have one entry per field, in the same order.
  for (std::size_t i = 0; i < sheet.texts.size(); ++i) {
    AppendKey(out, defs[i].name, first);
    AppendString(out, sheet.texts[i]);
  }
  out += '}';
}

// The values are written as strings in FormatSingle's form, not as JSON numbers. Array index 0
// goes out under D1 or G1.
void AppendShared(std::string& out, const DesignShared& sh) {
  out += '{';
  bool first = true;
  auto put = [&](std::string_view key, float v) {
    AppendKey(out, key, first);
    AppendString(out, FormatSingle(v));
  };
  put("EI", sh.EI);
  put("H", sh.H);
  put("Gc", sh.Gc);
  static const char* const kD[8] = {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"};
  static const char* const kG[8] = {"G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8"};
  for (int k = 0; k < 8; ++k) put(kD[k], sh.D[k]);
  for (int k = 0; k < 8; ++k) put(kG[k], sh.G[k]);
  out += '}';
}

}  // namespace

// The library keeps object keys sorted, so they are handled alphabetically whatever their order in
// the text, and of several errors the first in that order is reported. Fields the case does not
// name keep the values of a fresh Case.
Case ParseCase(std::string_view caseText) {
  // The last argument turns exceptions off: a syntax error gives a discarded value, which becomes
  // a CaseError like the other faults.
  json in = json::parse(caseText.begin(), caseText.end(), nullptr, false);
  if (in.is_discarded()) Bad("内容不是 JSON");
  if (!in.is_object()) Bad("内容必须是一个 JSON 对象");

  Case c;
  Workbook& book = c.book;
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "design") {
      if (!v.is_object()) Bad("\"design\" 必须是对象");
      for (auto f = v.begin(); f != v.end(); ++f) {
        std::optional<DF> field = FindDesignField(f.key());
        if (!field) Bad("设计单没有字段 \"" + f.key() + "\"");
        book.design[*field] = StringValue(f.value(), "design." + f.key());
      }
    } else if (key == "options") {
      if (!v.is_array()) Bad("\"options\" 必须是数组");
      for (const json& o : v) {
        std::optional<Opt> opt = FindOption(StringValue(o, "选项"));
        if (!opt) Bad("没有选项 \"" + o.get<std::string>() + "\"");
        book.design.Select(*opt);
      }
    } else if (key == "answers") {
      if (!v.is_array()) Bad("\"answers\" 必须是数组");
      for (const json& a : v) c.answers.push_back(StringValue(a, "回答"));
    } else if (key == "runs") {
      if (!v.is_number_integer()) Bad("\"runs\" 必须是整数");
      // "计算" is pressed at least once. Every press adds a line to the sheet surface, so
      // the count is bounded to keep a case's result a reasonable size.
      constexpr long kMostRuns = 100000;
      // Clamped before the cast so that a huge count cannot wrap in long: 18446744073709551615
      // becomes 100001 and is refused below. Negative counts become 1 here, 0 on the next line.
      c.runs = v.is_number_unsigned()
                   ? static_cast<long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), kMostRuns + 1))
                   : static_cast<long>(std::max<std::int64_t>(v.get<std::int64_t>(), 1));
      if (c.runs < 1) c.runs = 1;
      if (c.runs > kMostRuns) Bad("\"runs\" 不能超过 100000");
    } else if (key == "cost") {
      if (!v.is_object()) Bad("\"cost\" 必须是对象");
      for (auto f = v.begin(); f != v.end(); ++f) {
        std::optional<CF> field = FindCostField(f.key());
        if (!field) Bad("成本计算单没有字段 \"" + f.key() + "\"");
        book.cost[*field] = StringValue(f.value(), "cost." + f.key());
      }
      // Set for an empty object too, so "cost": {} is enough to ask for the cost calculation.
      c.hasCost = true;
    } else {
      Bad("未知的键 \"" + key + "\"");
    }
  }
  return c;
}

// Uses the keys ParseCase accepts, so the file can be read back as a case; as "cost" is always
// present, that case also runs the cost calculation. Only cost fields marked kInput are saved. The
// ordered JSON type keeps the field table's order.
std::string DesignFileJson(const Workbook& book) {
  nlohmann::ordered_json file;
  nlohmann::ordered_json design = nlohmann::ordered_json::object();
  auto defs = DesignFields();
  for (std::size_t i = 0; i < defs.size(); ++i) design[std::string(defs[i].name)] = book.design.texts[i];
  file["design"] = std::move(design);
  nlohmann::ordered_json options = nlohmann::ordered_json::array();
  for (std::size_t f = 0; f < kFrameCount; ++f)
    options.push_back(std::string(Def(book.design.Selected(static_cast<Frame>(f))).name));
  file["options"] = std::move(options);
  nlohmann::ordered_json cost = nlohmann::ordered_json::object();
  auto costDefs = CostFields();
  for (std::size_t i = 0; i < costDefs.size(); ++i)
    if (costDefs[i].Is(kInput)) cost[std::string(costDefs[i].name)] = book.cost.texts[i];
  file["cost"] = std::move(cost);
  // Invalid UTF-8 in a text is replaced; by default dump would throw.
  return file.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

// The result of the last press only; cost stays empty when the case had no "cost" key.
struct Ran {
  RunResult result;
  std::optional<cost::CostResult> cost;
};

// Each press works on the sheet the one before it left, with the same host throughout. The cost
// calculation comes last and so gets the shared values as they stand after the final press.
Ran Run(Case& c, ScriptedHost& host, const std::string& date) {
  Ran ran;
  // One per thread, so cases running on different threads do not share it.
  static thread_local RunScratch scratch;  // reused from case to case
  for (long r = 0; r < c.runs; ++r) ran.result = RunDesign(c.book.design, c.book.shared, host, scratch);
  if (c.hasCost) ran.cost = cost::RunCost(c.book.cost, c.book.shared, date);
  return ran;
}

}  // namespace

// The answers are moved into the host, so c.answers must not be read afterwards. A cost sheet, if
// asked for, is calculated as well and comes back inside the book.
CaseRun RunCase(std::string_view caseText, const std::string& date) {
  Case c = ParseCase(caseText);
  ScriptedHost host(std::move(c.answers), date);
  Ran ran = Run(c, host, date);
  return {std::move(c.book), std::move(host.report), OutcomeName(ran.result.outcome)};
}

// Only the first answer counts here, as the slot, with "0" when there is none; the case's run
// count is not used.
std::string CompareJson(std::string_view caseText) {
  Case c = ParseCase(caseText);
  std::string slot = c.answers.empty() ? "0" : c.answers.front();
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const CoreOption& o : CompareCores(c.book, slot)) {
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
    rows.push_back(std::move(row));
  }
  return rows.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A quote inside a text is doubled, so a"b becomes "a""b", and commas or line breaks stay within
// their cell. Order fields are skipped inside the loop, which keeps index i in step with the
// sheet's texts.
std::string DesignCsv(const DesignSheet& sheet) {
  auto quote = [](std::string_view s) {
    std::string q = "\"";
    for (char ch : s) {
      if (ch == '"') q += '"';
      q += ch;
    }
    return q + "\"";
  };
  std::string out = "field,caption,row,text\r\n";
  auto defs = DesignFields();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].Is(kOrder)) continue;
    out += std::string(defs[i].name) + "," + quote(FieldWords(defs[i])) + "," + quote(defs[i].row) +
           "," + quote(sheet.texts[i]) + "\r\n";
  }
  return out;
}

// The sheets are read through book after Run, so they show the calculated state. The three cost
// keys appear only when the case had a "cost" object.
std::string RunCaseJson(std::string_view caseText, const std::string& date) {
  Case c = ParseCase(caseText);
  Workbook& book = c.book;
  ScriptedHost host(std::move(c.answers), date);
  Ran ran = Run(c, host, date);
  RunResult& result = ran.result;
  std::optional<cost::CostResult>& costResult = ran.cost;

  std::string out;
  out.reserve(8192);
  out += '{';
  bool first = true;
  AppendKey(out, "outcome", first);
  AppendString(out, OutcomeName(result.outcome));
  AppendKey(out, "message", first);
  AppendString(out, result.message);
  AppendKey(out, "design", first);
  AppendFields(out, DesignFields(), book.design);
  AppendKey(out, "options", first);
  std::vector<std::string> on;
  for (std::size_t f = 0; f < kFrameCount; ++f)
    on.emplace_back(Def(book.design.Selected(static_cast<Frame>(f))).name);
  AppendList(out, on);
  AppendKey(out, "surface", first);
  AppendList(out, book.design.surface);
  AppendKey(out, "prompts", first);
  AppendList(out, host.prompts);
  AppendKey(out, "report", first);
  AppendList(out, host.report);
  AppendKey(out, "shared", first);
  AppendShared(out, book.shared);
  if (costResult) {
    AppendKey(out, "cost", first);
    AppendFields(out, CostFields(), book.cost);
    AppendKey(out, "cost_outcome", first);
    AppendString(out, costResult->done ? "done" : "refused");
    AppendKey(out, "cost_message", first);
    AppendString(out, costResult->message);
  }
  out += '}';
  return out;
}

// The reason is escaped, as it can quote a key from the case.
std::string ErrorJson(const std::string& reason) {
  std::string out = "{\"error\":";
  AppendString(out, reason);
  out += '}';
  return out;
}

std::string SystemLongDate() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Takes the time locale from the environment and sets it for the process; strftime below needs
  // it for its day and month names. A null return counts as not Chinese.
  const char* loc = std::setlocale(LC_TIME, "");
  std::string name = loc ? loc : "";
  // A prefix test: zh_CN.UTF-8 matches. tm_year counts from 1900 and tm_mon from 0, so month 2
  // prints as 3月, and tm_wday 0 is Sunday, the first entry of kWeek.
  if (name.rfind("zh", 0) == 0) {
    static const char* const kWeek[7] = {"星期日", "星期一", "星期二", "星期三",
                                         "星期四", "星期五", "星期六"};
    return std::to_string(tm.tm_year + 1900) + "年" + std::to_string(tm.tm_mon + 1) + "月" +
           std::to_string(tm.tm_mday) + "日" + kWeek[tm.tm_wday];
  }
  char buf[128];
  std::strftime(buf, sizeof buf, "%A, %B %-d, %Y", &tm);
  return buf;
}

}  // namespace ei::io
