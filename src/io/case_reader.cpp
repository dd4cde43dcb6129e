// Reading a case (or a design file, which is a case) from its JSON text. The text is read
// in one pass, event by event, straight into the sheets: no JSON tree is built, so that a
// batch of many cases spends its time on the calculation.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

#include "io/case_io.h"
#include "io/process_sheet_json.h"
#include "io/safe_file.h"

namespace ei::io {
namespace {

using nlohmann::json;

// The units of UTF-16 that `utf8` takes, which is how the window counts a field's length.
std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;  // a lead byte; four-byte forms are pairs
  }
  return units;
}

template <typename E>
std::optional<E> FindByName(std::span<const FieldDef> defs, std::string_view name) {
  static const auto index = [defs] {
    std::unordered_map<std::string_view, E> m;
    for (std::size_t i = 0; i < defs.size(); ++i) m.emplace(defs[i].name, static_cast<E>(i));
    return m;
  }();
  const auto it = index.find(name);
  if (it == index.end()) return std::nullopt;
  return it->second;
}

// The top-level keys of a case.
enum class Section { None, Design, Options, Answers, Runs, Cost, Limits, Advise, Process };

std::optional<Section> FindSection(std::string_view key) {
  if (key == "design") return Section::Design;
  if (key == "options") return Section::Options;
  if (key == "answers") return Section::Answers;
  if (key == "runs") return Section::Runs;
  if (key == "cost") return Section::Cost;
  if (key == "limits") return Section::Limits;
  if (key == "advise") return Section::Advise;  // read by the adviser (io/advise_json.h)
  if (key == "process") return Section::Process;  // read after the pass (io/process_sheet_json.h)
  return std::nullopt;
}

// What a value event is, for the checks of its type.
enum class Kind { Null, Bool, Integer, Unsigned, Float, String, Object, Array };

// The parser's events turned into the case. The first fault is kept and the rest of the
// text is still read, so that text that is not JSON at all is reported as such.
class CaseReader {
 public:
  explicit CaseReader(Case& c) : c_(c) {}

  const std::string& Fault() const { return fault_; }
  bool SawProcess() const { return (seen_ & (1u << static_cast<unsigned>(Section::Process))) != 0; }

  // The event interface of nlohmann's SAX parser.
  bool null() { return Value(Kind::Null); }
  bool boolean(bool) { return Value(Kind::Bool); }
  bool number_integer(json::number_integer_t v) {
    return Value(Kind::Integer, nullptr, v, 0, static_cast<double>(v));
  }
  bool number_unsigned(json::number_unsigned_t v) {
    return Value(Kind::Unsigned, nullptr, 0, v, static_cast<double>(v));
  }
  bool number_float(json::number_float_t v, const json::string_t&) {
    return Value(Kind::Float, nullptr, 0, 0, v);
  }
  bool string(json::string_t& s) { return Value(Kind::String, &s); }
  bool binary(json::binary_t&) { return Value(Kind::Null); }
  bool start_object(std::size_t) {
    Value(Kind::Object);
    ++depth_;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    Value(Kind::Array);
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool key(json::string_t& k) {
    if (!fault_.empty()) return true;
    if (depth_ == 1) TopKey(k);
    else if (depth_ == 2) FieldKey(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  void Bad(std::string reason) {
    if (fault_.empty()) fault_ = std::move(reason);
  }

  void TopKey(const std::string& k) {
    const std::optional<Section> s = FindSection(k);
    if (!s) return Bad("未知的键 \"" + k + "\"");
    const unsigned bit = 1u << static_cast<unsigned>(*s);
    if (seen_ & bit) return Bad("键 \"" + k + "\" 出现了两次");
    seen_ |= bit;
    section_ = *s;
    key_ = k;
  }

  void FieldKey(const std::string& k) {
    key_ = k;
    if (section_ == Section::Advise || section_ == Section::Process) return;
    if (section_ == Section::Limits) {
      // "limits": {"allowed_rise": K, "current_density_min": A/mm2, "current_density_max": A/mm2}
      DesignLimits& l = c_.limits;
      limit_ = k == "allowed_rise"          ? &l.allowedRise
               : k == "current_density_min" ? &l.currentDensityMin
               : k == "current_density_max" ? &l.currentDensityMax
                                            : nullptr;
      if (!limit_) Bad("\"limits\" 没有 \"" + k + "\"");
      return;
    }
    if (section_ == Section::Design) {
      design_ = FindByName<DF>(DesignFields(), k);
      if (!design_) return Bad("设计单没有字段 \"" + k + "\"");
    } else {
      cost_ = FindByName<CF>(CostFields(), k);
      if (!cost_) return Bad("成本计算单没有字段 \"" + k + "\"");
    }
  }

  bool Value(Kind kind, std::string* text = nullptr, std::int64_t i = 0, std::uint64_t u = 0,
             double number = 0) {
    if (!fault_.empty()) return true;
    if (depth_ == 0) {
      if (kind != Kind::Object) Bad("内容必须是一个 JSON 对象");
    } else if (depth_ == 1) {
      SectionValue(kind, i, u);
    } else if (depth_ == 2) {
      MemberValue(kind, text, number);
    }
    return true;
  }

  // The value of a top-level key.
  void SectionValue(Kind kind, std::int64_t i, std::uint64_t u) {
    switch (section_) {
      case Section::Design:
        if (kind != Kind::Object) Bad("\"design\" 必须是对象");
        break;
      case Section::Cost:
        if (kind != Kind::Object) Bad("\"cost\" 必须是对象");
        c_.hasCost = true;
        break;
      case Section::Options:
        if (kind != Kind::Array) Bad("\"options\" 必须是数组");
        break;
      case Section::Answers:
        if (kind != Kind::Array) Bad("\"answers\" 必须是数组");
        break;
      case Section::Limits:
        if (kind != Kind::Object) Bad("\"limits\" 必须是对象");
        c_.hasLimits = true;
        break;
      case Section::Advise:
        if (kind != Kind::Object) Bad("\"advise\" 必须是对象");
        break;
      case Section::Process:
        if (kind != Kind::Object) Bad("\"process\" 必须是对象");
        break;
      case Section::Runs:
        if (kind == Kind::Integer) Runs(i < 1 ? 1 : static_cast<std::uint64_t>(i));
        else if (kind == Kind::Unsigned) Runs(u);
        else Bad("\"runs\" 必须是整数");
        break;
      case Section::None:
        break;
    }
  }

  // "计算" is pressed at least once. Every press adds a line to the surface (or a prompt),
  // so the count is bounded to keep a result a reasonable size: a few MB at the bound.
  void Runs(std::uint64_t n) {
    constexpr std::uint64_t kMostRuns = 100000;
    if (n > kMostRuns) return Bad("\"runs\" 不能超过 100000");
    c_.runs = static_cast<long>(n < 1 ? 1 : n);
  }

  // An element of the design or cost object, or of the options or answers list.
  void MemberValue(Kind kind, std::string* text, double number) {
    switch (section_) {
      case Section::Design:
      case Section::Cost:
        if (kind != Kind::String) return Bad(std::string(section_ == Section::Design ? "design." : "cost.") +
                                             key_ + " 必须是字符串");
        if (Utf16Length(*text) > kMostFieldChars)
          return Bad("字段 \"" + key_ + "\" 的内容超过 " + std::to_string(kMostFieldChars) + " 个字符");
        if (section_ == Section::Design) c_.book.design[*design_] = std::move(*text);
        else c_.book.cost[*cost_] = std::move(*text);
        break;
      case Section::Options: {
        if (kind != Kind::String) return Bad("选项 必须是字符串");
        const std::optional<Opt> opt = FindOption(*text);
        if (!opt) return Bad("没有选项 \"" + *text + "\"");
        c_.book.design.Select(*opt);
        break;
      }
      case Section::Answers:
        if (kind != Kind::String) return Bad("回答 必须是字符串");
        c_.answers.push_back(std::move(*text));
        break;
      case Section::Limits:
        if (kind != Kind::Integer && kind != Kind::Unsigned && kind != Kind::Float)
          return Bad("limits." + key_ + " 必须是数字");
        *limit_ = number;
        break;
      case Section::Runs:
      case Section::Advise:
      case Section::Process:
      case Section::None:
        break;
    }
  }

  Case& c_;
  std::string fault_;
  int depth_ = 0;
  Section section_ = Section::None;
  unsigned seen_ = 0;
  std::string key_;  // the key being read, for messages
  std::optional<DF> design_;
  std::optional<CF> cost_;
  double* limit_ = nullptr;
};

}  // namespace

void ReadCase(std::string_view caseText, Case& c) {
  if (caseText.size() > kMostInputBytes) throw CaseError{"内容太大（超过 16 MiB）"};
  // The parser would take a NUL byte for the end of the text and ignore what follows it.
  if (caseText.find('\0') != std::string_view::npos) throw CaseError{"内容含有 NUL 字节，不是 JSON"};
  CaseReader reader(c);
  // Strict: the text must end after the one JSON value (blanks aside).
  if (!json::sax_parse(caseText.begin(), caseText.end(), &reader, nlohmann::detail::input_format_t::json, true))
    throw CaseError{"内容不是 JSON"};
  if (!reader.Fault().empty()) throw CaseError{reader.Fault()};
  if (std::optional<std::string> problem = LimitsProblem(c.limits)) throw CaseError{*problem};
  // The workshop's settings of the process sheet: a few keys, read from a tree of their own.
  if (reader.SawProcess())
    c.process = ParseProcessSettings(json::parse(caseText.begin(), caseText.end())["process"]);
}

Case ParseCase(std::string_view caseText) {
  Case c;
  ReadCase(caseText, c);
  return c;
}

void RenewCase(Case& c) {
  static const Case fresh;
  // Assigned member by member, so that the texts keep their buffers.
  c.book.design.texts = fresh.book.design.texts;
  c.book.design.selected = fresh.book.design.selected;
  c.book.design.surface.clear();
  c.book.design.surfaceFontPoints = fresh.book.design.surfaceFontPoints;
  c.book.cost.texts = fresh.book.cost.texts;
  c.book.shared = fresh.book.shared;
  c.answers.clear();
  c.runs = fresh.runs;
  c.hasCost = fresh.hasCost;
  c.hasLimits = fresh.hasLimits;
  c.limits = fresh.limits;
  c.process = fresh.process;
#if defined(__GLIBCXX__) && defined(__x86_64__) && defined(__linux__)
  // A member added to Case (or to the sheets) must be renewed above too.
  static_assert(sizeof(Case) == sizeof(Workbook) + sizeof(std::deque<std::string>) + 16 +
                               sizeof(DesignLimits) + sizeof(process::ProcessSettings));
  static_assert(sizeof(DesignSheet) == sizeof(DesignSheet::texts) + sizeof(DesignSheet::selected) +
                                           sizeof(DesignSheet::surface) + 8);
#endif
}

}  // namespace ei::io
