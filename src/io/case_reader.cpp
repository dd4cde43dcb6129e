// Reading a case (or a design file, which is a case) from its JSON text. The text is read
// in one pass, event by event, straight into the sheets: no JSON tree is built, so that a
// batch of many cases spends its time on the calculation.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <array>
#include <vector>

#include "io/case_io.h"
#include "io/loads_json.h"
#include "io/process_settings_json.h"
#include "io/safe_file.h"
#include "model/string_blocks.h"
#include "model/utf8.h"

namespace ei::io {
namespace {

using nlohmann::json;

// A name -> index table of the sheets' field and option names, made once: open addressing
// on the name packed into one word, so that a lookup costs a few loads, one multiplication
// and, for the names of up to eight bytes that nearly all are, one comparison of words
// (a case names a dozen fields or more, a batch millions).
class NameIndex {
 public:
  template <typename Defs>
  explicit NameIndex(const Defs& defs) {
    for (std::size_t i = 0; i < std::size(defs); ++i) {
      const std::string_view name = defs[i].name;
      std::size_t at = Hash(Pack(name), name.size());
      while (slot_[at].index != kFree) at = (at + 1) & kMask;
      slot_[at] = {Pack(name), name.size(), static_cast<std::uint8_t>(i)};
      names_[i] = name;
    }
  }

  template <typename E>
  std::optional<E> Find(std::string_view name) const {
    const std::uint64_t packed = Pack(name);
    for (std::size_t at = Hash(packed, name.size()); slot_[at].index != kFree; at = (at + 1) & kMask) {
      const Slot& s = slot_[at];
      if (s.packed == packed && s.size == name.size() && (s.size <= 8 || names_[s.index] == name))
        return static_cast<E>(s.index);
    }
    return std::nullopt;
  }

 private:
  // A table four times the largest list (125 design fields) keeps the probe runs short.
  static constexpr int kBits = 9;
  static constexpr std::size_t kSize = std::size_t{1} << kBits, kMask = kSize - 1;
  static constexpr std::uint8_t kFree = 0xFF;
  struct Slot {
    std::uint64_t packed = 0;
    std::size_t size = 0;
    std::uint8_t index = kFree;
  };
  // The bytes of a name in one word, each where it stands, by overlapping loads: for a name
  // of up to eight bytes the word and the length together tell it from every other name;
  // a longer one is told by its first eight bytes and then compared in full.
  static std::uint64_t Pack(std::string_view s) {
    const char* p = s.data();
    const std::size_t n = s.size();
    if (n >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      return w;
    }
    if (n >= 4) {
      std::uint32_t head, tail;
      std::memcpy(&head, p, 4);
      std::memcpy(&tail, p + n - 4, 4);
      return head | static_cast<std::uint64_t>(tail) << 32;
    }
    if (n == 0) return 0;
    return static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
           static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
  }
  static std::size_t Hash(std::uint64_t packed, std::size_t size) {
    return ((packed + size) * 0x9E3779B97F4A7C15u) >> (64 - kBits);  // the product's top bits
  }
  std::array<Slot, kSize> slot_{};
  std::array<std::string_view, kFree> names_{};
};
static_assert(kDesignFieldCount < 0xFF && kCostFieldCount < 0xFF && kOptionCount < 0xFF);

std::optional<DF> FindDesign(std::string_view name) {
  static const NameIndex index(DesignFields());
  return index.Find<DF>(name);
}
std::optional<CF> FindCost(std::string_view name) {
  static const NameIndex index(CostFields());
  return index.Find<CF>(name);
}
std::optional<Opt> FindOpt(std::string_view name) {
  static const NameIndex index(Options());
  return index.Find<Opt>(name);
}

// The top-level keys of a case.
enum class Section { None, Design, Options, Answers, Runs, Cost, Limits, Advise, Process, Loads, Calibration };

std::optional<Section> FindSection(std::string_view key) {
  if (key == "design") return Section::Design;
  if (key == "options") return Section::Options;
  if (key == "answers") return Section::Answers;
  if (key == "runs") return Section::Runs;
  if (key == "cost") return Section::Cost;
  if (key == "limits") return Section::Limits;
  if (key == "advise") return Section::Advise;  // read by the adviser (run/advise_json.h)
  if (key == "process") return Section::Process;  // read after the pass (io/process_settings_json.h)
  if (key == "loads") return Section::Loads;  // read after the pass (io/loads_json.h)
  if (key == "calibration") return Section::Calibration;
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
  bool Saw(Section s) const { return (seen_ & (1u << static_cast<unsigned>(s))) != 0; }

  // The event interface of nlohmann's SAX parser.
  bool null() { return Value(Kind::Null); }
  bool boolean(bool) { return Value(Kind::Bool); }
  bool number_integer(json::number_integer_t v) {
    return Value(Kind::Integer, {}, v, 0, static_cast<double>(v));
  }
  bool number_unsigned(json::number_unsigned_t v) {
    return Value(Kind::Unsigned, {}, 0, v, static_cast<double>(v));
  }
  bool number_float(json::number_float_t v, const json::string_t&) {
    return Value(Kind::Float, {}, 0, 0, v);
  }
  bool string(json::string_t& s) { return String(s); }
  bool binary(json::binary_t&) { return Value(Kind::Null); }
  bool start_object(std::size_t) {
    Value(Kind::Object);
    ++depth_;
    objectStarts_.push_back(keys_.size());
    return true;
  }
  bool end_object() {
    --depth_;
    keys_.resize(objectStarts_.back());
    objectStarts_.pop_back();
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
    if (depth_ > 2) {  // a key inside a section's member: only its form is the reader's
      if (k.find('\0') != std::string::npos) Bad(kNulInText);
      else if (fault_.empty()) KeyOnce(k);
      return true;
    }
    libraryKey_ = k;  // the parser reuses its buffer for the value that follows
    return Key(libraryKey_);
  }
  // A number too large for a double (1e309, 400 digits) is JSON the parser cannot hold: said
  // as such, rather than as text that is not JSON.
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
    constexpr int kNumberOverflow = 406;  // nlohmann's out_of_range.406
    if (e.id == kNumberOverflow) {
      fault_.clear();
      Bad("数字 " + (token.size() > 24 ? token.substr(0, 24) + "…" : token) + " 超出范围");
      overflow_ = true;
    }
    return false;
  }
  bool NumberOutOfRange() const { return overflow_; }

  // A key or a text from the library's parser. "\u0000" reaches it as a NUL byte, which no
  // field can hold and the window would cut the text at.
  bool Key(std::string_view k) {
    if (fault_.empty() && k.find('\0') != std::string_view::npos) Bad(kNulInText);
    return PlainKey(k);
  }
  bool String(std::string_view s) {
    if (s.find('\0') != std::string_view::npos) Bad(kNulInText);
    return PlainString(s);
  }
  // The same events from the quick scan (below), which hands texts as views it has found to
  // be printable ASCII, holding no NUL.
  bool PlainKey(std::string_view k) {
    if (!fault_.empty()) return true;
    if (depth_ == 1) TopKey(k);
    else if (depth_ == 2) FieldKey(k);
    return true;
  }
  bool PlainString(std::string_view s) { return Value(Kind::String, s); }

 private:
  static constexpr const char* kNulInText = "内容含有 NUL 字符（\\u0000），不是可用的文本";

  void Bad(std::string reason) {
    if (fault_.empty()) fault_ = std::move(reason);
  }

  // A key twice in one object is refused at every depth, as at the top: which of the two
  // would count is the parser's guess (the last, for nlohmann), not the writer's intent.
  // The sheets' fields are told by their index; other objects hold a few keys each.
  void KeyOnce(std::string_view k) {
    const auto from = keys_.begin() + static_cast<std::ptrdiff_t>(objectStarts_.back());
    if (std::find(from, keys_.end(), k) != keys_.end()) return Twice(k);
    keys_.emplace_back(k);
  }
  void Twice(std::string_view k) {
    Bad("\"" + sectionKey_ + "\" 中的键 \"" + std::string(k) + "\" 出现了两次");
  }

  void TopKey(std::string_view k) {
    const std::optional<Section> s = FindSection(k);
    if (!s) return Bad("未知的键 \"" + std::string(k) + "\"");
    const unsigned bit = 1u << static_cast<unsigned>(*s);
    if (seen_ & bit) return Bad("键 \"" + std::string(k) + "\" 出现了两次");
    seen_ |= bit;
    section_ = *s;
    key_ = k;
    sectionKey_ = k;
  }

  void FieldKey(std::string_view k) {
    key_ = k;
    if (section_ == Section::Advise || section_ == Section::Process || section_ == Section::Loads) return KeyOnce(k);
    if (section_ == Section::Limits) {
      KeyOnce(k);
      // "limits": {"allowed_rise": K, "current_density_min": A/mm2, ...}: LimitDefs()
      limit_ = nullptr;
      for (const LimitDef& d : LimitDefs())
        if (k == d.key) limit_ = &(c_.limits.*d.member);
      if (!limit_) Bad("\"limits\" 没有 \"" + std::string(key_) + "\"");
      return;
    }
    if (section_ == Section::Calibration) {
      KeyOnce(k);
      // "calibration": {"resistance": r, "iron_loss": r, ...}: CalibrationFactors()
      limit_ = nullptr;
      for (const CalibrationFactor& f : CalibrationFactors())
        if (k == f.key) limit_ = &(c_.limits.calibration.*f.member);
      if (!limit_) Bad("\"calibration\" 没有 \"" + std::string(key_) + "\"");
      return;
    }
    if (section_ == Section::Design) {
      design_ = FindDesign(k);
      if (!design_) return Bad("设计单没有字段 \"" + std::string(key_) + "\"");
      if (designSeen_.test(static_cast<std::size_t>(*design_))) return Twice(k);
      designSeen_.set(static_cast<std::size_t>(*design_));
    } else {
      cost_ = FindCost(k);
      if (!cost_) return Bad("成本计算单没有字段 \"" + std::string(key_) + "\"");
      if (costSeen_.test(static_cast<std::size_t>(*cost_))) return Twice(k);
      costSeen_.set(static_cast<std::size_t>(*cost_));
    }
  }

  bool Value(Kind kind, std::string_view text = {}, std::int64_t i = 0, std::uint64_t u = 0,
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
      case Section::Loads:
        if (kind != Kind::Object) Bad("\"loads\" 必须是对象");
        break;
      case Section::Calibration:
        if (kind != Kind::Object) Bad("\"calibration\" 必须是对象");
        c_.limits.calibration.on = true;
        break;
      case Section::Runs:
        if (kind == Kind::Integer) Runs(i < 1 ? 0 : static_cast<std::uint64_t>(i));
        else if (kind == Kind::Unsigned) Runs(u);
        else Bad("\"runs\" 必须是整数");
        break;
      case Section::None:
        break;
    }
  }

  // "计算" is pressed at least once: a count below that is a mistake, not a single press.
  // Every press adds a line to the surface (or a prompt), so the count is bounded to keep
  // a result a reasonable size: a few MB at the bound.
  void Runs(std::uint64_t n) {
    constexpr std::uint64_t kMostRuns = 100000;
    if (n < 1) return Bad("\"runs\" 至少为 1");
    if (n > kMostRuns) return Bad("\"runs\" 不能超过 100000");
    c_.runs = static_cast<long>(n);
  }

  // An element of the design or cost object, or of the options or answers list.
  void MemberValue(Kind kind, std::string_view text, double number) {
    switch (section_) {
      case Section::Design:
      case Section::Cost:
        if (kind != Kind::String) return Bad(std::string(section_ == Section::Design ? "design." : "cost.") +
                                             std::string(key_) + " 必须是字符串");
        // A text has no more UTF-16 units than bytes: only a long one needs counting.
        if (text.size() > kMostFieldChars && Utf16Length(text) > kMostFieldChars)
          return Bad("字段 \"" + std::string(key_) + "\" 的内容超过 " + std::to_string(kMostFieldChars) + " 个字符");
        // Copied into the field's own buffer, which a batch keeps from case to case.
        if (section_ == Section::Design) c_.book.design[*design_].assign(text);
        else c_.book.cost[*cost_].assign(text);
        break;
      case Section::Options: {
        if (kind != Kind::String) return Bad("选项 必须是字符串");
        const std::optional<Opt> opt = FindOpt(text);
        if (!opt) return Bad("没有选项 \"" + std::string(text) + "\"");
        c_.book.design.Select(*opt);
        break;
      }
      case Section::Answers:
        if (kind != Kind::String) return Bad("回答 必须是字符串");
        c_.answers.emplace_back(text);
        break;
      case Section::Limits:
      case Section::Calibration:
        if (kind != Kind::Integer && kind != Kind::Unsigned && kind != Kind::Float)
          return Bad(std::string(section_ == Section::Limits ? "limits." : "calibration.") + std::string(key_) +
                     " 必须是数字");
        *limit_ = number;
        // None is no key: a frequency given must be one.
        if (limit_ == &c_.limits.otherFrequency && !(number > 0)) return Bad("另一电网频率必须是正数");
        break;
      case Section::Runs:
      case Section::Advise:
      case Section::Process:
      case Section::Loads:
      case Section::None:
        break;
    }
  }

  Case& c_;
  std::string fault_;
  int depth_ = 0;
  Section section_ = Section::None;
  unsigned seen_ = 0;
  std::string_view key_;     // the key being read, for messages
  std::string libraryKey_;  // the library parser's key, which key_ views
  std::string sectionKey_;  // the top-level key being read, for messages
  std::bitset<kDesignFieldCount> designSeen_;
  std::bitset<kCostFieldCount> costSeen_;
  std::vector<std::string> keys_;           // the keys of the open objects, innermost last
  std::vector<std::size_t> objectStarts_;   // where each open object's keys begin in keys_
  std::optional<DF> design_;
  std::optional<CF> cost_;
  double* limit_ = nullptr;
  bool overflow_ = false;
};

// The quick scan. The cases a batch reads by the million are written by programs: compact
// JSON of plain ASCII strings without escapes, whole numbers, and the sections' objects and
// lists of such values. For text of that form the events are found here in a tight loop over
// the bytes; nlohmann's lexer, which keeps a copy of every token and counts lines and columns
// for its messages, takes several times as long. Anything outside the form (an escape, a
// byte outside printable ASCII, a fraction or exponent, true, false or null, deeper
// nesting, any syntax error) ends the scan; the case is then set back as it came and the
// library reads the whole text as before: the scan decides how fast a case is read, never
// what it says or which message a faulty one gets.
template <typename Sink>
class QuickScan {
 public:
  explicit QuickScan(Sink& sink) : sink_(sink) {}

  // False when the text lies outside the form; the sink has then had the events before.
  bool Scan(std::string_view text) {
    p_ = text.data();
    end_ = p_ + text.size();
    Blanks();
    if (!At('{') || !Value(0)) return false;
    Blanks();
    return p_ == end_;
  }

 private:
  // The case is an object at depth 0; its sections' objects and lists are the only others.
  static constexpr int kMostDepth = 2;
  static constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);  // as the parser says it

  // JSON's blanks.
  void Blanks() {
    // Compact text has none: a byte above the space is the usual answer, in one test.
    while (p_ != end_ && static_cast<unsigned char>(*p_) <= ' ' &&
           (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
      ++p_;
  }
  bool At(char ch) const { return p_ != end_ && *p_ == ch; }

  // A value inside a container `depth` deep.
  bool Value(int depth) {
    if (p_ == end_) return false;
    if (*p_ == '"') {
      std::string_view s;
      if (!String(s)) return false;
      sink_.PlainString(s);
      return true;
    }
    if (*p_ == '{') return depth < kMostDepth && Container(depth + 1, '}');
    if (*p_ == '[') return depth < kMostDepth && Container(depth + 1, ']');
    return Number();
  }

  // An object (`close` '}', members "key": value) or a list (`close` ']', values) from its
  // opening bracket on, `depth` deep.
  bool Container(int depth, char close) {
    const bool object = close == '}';
    ++p_;
    if (object) sink_.start_object(kUnknownSize);
    else sink_.start_array(kUnknownSize);
    Blanks();
    if (!At(close)) {
      for (;;) {
        if (object) {
          std::string_view key;
          if (!At('"') || !String(key)) return false;
          sink_.PlainKey(key);
          Blanks();
          if (!At(':')) return false;
          ++p_;
          Blanks();
        }
        if (!Value(depth)) return false;
        Blanks();
        if (!At(',')) break;
        ++p_;
        Blanks();
      }
      if (!At(close)) return false;
    }
    ++p_;
    if (object) sink_.end_object();
    else sink_.end_array();
    return true;
  }

  // A string of printable ASCII without a backslash, from its opening quote on.
  bool String(std::string_view& s) {
    const char* from = ++p_;
    // One table test a byte: most bytes of a string are plain, and only those go on.
    for (; p_ != end_ && kStringByte[static_cast<unsigned char>(*p_)] == kPlain; ++p_) {
    }
    if (p_ == end_ || *p_ != '"') return false;  // the end, or a byte outside the form
    s = std::string_view(from, static_cast<std::size_t>(p_ - from));
    ++p_;
    return true;
  }
  // What a byte inside a string is to the scan: plain printable ASCII, or the closing quote
  // or a byte outside the form (a control byte, a backslash, DEL or above), which end it.
  static constexpr unsigned char kPlain = 0, kEnds = 1;
  static constexpr std::array<unsigned char, 256> kStringByte = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = b < 0x20 || b > 0x7E || b == '"' || b == '\\' ? kEnds : kPlain;
    return t;
  }();

  // A whole number as the library reads it: an optional minus and the digits, no leading
  // zero; at most 18 digits, so that it cannot overflow (a longer one, a fraction or an
  // exponent is the library's).
  bool Number() {
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    const char* from = p_;
    std::uint64_t v = 0;
    for (; p_ != end_ && *p_ >= '0' && *p_ <= '9'; ++p_) v = v * 10 + static_cast<std::uint64_t>(*p_ - '0');
    const std::ptrdiff_t digits = p_ - from;
    if (digits == 0 || digits > 18 || (digits > 1 && *from == '0')) return false;
    if (At('.') || At('e') || At('E')) return false;
    if (negative) sink_.number_integer(-static_cast<std::int64_t>(v));
    else sink_.number_unsigned(v);
    return true;
  }

  Sink& sink_;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
};

}  // namespace

namespace {

// The case read by the quick scan where it can (`quick`), by the library otherwise.
void Read(std::string_view caseText, Case& c, bool quick) {
  if (caseText.size() > kMostInputBytes) throw CaseError{"内容太大（超过 16 MiB）"};
  // The parser would take a NUL byte for the end of the text and ignore what follows it.
  if (caseText.find('\0') != std::string_view::npos) throw CaseError{"内容含有 NUL 字节，不是 JSON"};
  std::optional<CaseReader> reader(std::in_place, c);
  if (!quick || !QuickScan<CaseReader>(*reader).Scan(caseText)) {
    RenewCase(c);  // undoes what the quick scan read: `c` came new or renewed
    reader.emplace(c);
    // Strict: the text must end after the one JSON value (blanks aside).
    if (!json::sax_parse(caseText.begin(), caseText.end(), &*reader, nlohmann::detail::input_format_t::json, true))
      throw CaseError{reader->NumberOutOfRange() ? reader->Fault() : "内容不是 JSON"};
  }
  if (!reader->Fault().empty()) throw CaseError{reader->Fault()};
  if (std::optional<std::string> problem = LimitsProblem(c.limits)) throw CaseError{*problem};
  if (std::optional<std::string> problem = CalibrationProblem(c.limits.calibration)) throw CaseError{*problem};
  // The workshop's settings of the process sheet and the rectifier loads: a few keys, read
  // from a tree of their own.
  if (reader->Saw(Section::Process) || reader->Saw(Section::Loads)) {
    const json tree = json::parse(caseText.begin(), caseText.end());
    if (reader->Saw(Section::Process)) c.process = ParseProcessSettings(tree["process"]);
    if (reader->Saw(Section::Loads)) c.loads = ParseLoads(tree["loads"]);
  }
}

}  // namespace

void ReadCase(std::string_view caseText, Case& c) { Read(caseText, c, true); }

void ReadCaseByTheLibrary(std::string_view caseText, Case& c) { Read(caseText, c, false); }

Case ParseCase(std::string_view caseText) {
  Case c;
  ReadCase(caseText, c);
  return c;
}

namespace {

// Sets every text to its default, keeping the buffers. Most defaults are empty (the result
// fields) or a few characters, and a field often holds the same length of text again,
// which AssignText copies without the general assignment's library call.
template <std::size_t N>
void RenewTexts(std::array<std::string, N>& texts, const std::array<std::string, N>& defaults) {
  for (std::size_t i = 0; i < N; ++i) {
    if (defaults[i].empty()) texts[i].clear();
    else AssignText(texts[i], defaults[i]);
  }
}

}  // namespace

void RenewCase(Case& c) {
  static const Case fresh;
  // Assigned member by member, so that the texts keep their buffers.
  RenewTexts(c.book.design.texts, fresh.book.design.texts);
  c.book.design.selected = fresh.book.design.selected;
  c.book.design.surface.clear();
  c.book.design.surfaceFontPoints = fresh.book.design.surfaceFontPoints;
  RenewTexts(c.book.cost.texts, fresh.book.cost.texts);
  c.book.shared = fresh.book.shared;
  c.answers.clear();
  c.runs = fresh.runs;
  c.hasCost = fresh.hasCost;
  c.hasLimits = fresh.hasLimits;
  c.limits = fresh.limits;
  c.process = fresh.process;
  c.loads = fresh.loads;
#if defined(__GLIBCXX__) && defined(__x86_64__) && defined(__linux__)
  // A member added to Case (or to the sheets) must be renewed above too.
  static_assert(sizeof(Case) == sizeof(Workbook) + sizeof(std::deque<std::string>) + 16 +
                               sizeof(DesignLimits) + sizeof(process::ProcessSettings) + sizeof(loads::Loads));
  static_assert(sizeof(DesignSheet) == sizeof(DesignSheet::texts) + sizeof(DesignSheet::selected) +
                                           sizeof(DesignSheet::surface) + 8);
#endif
}

}  // namespace ei::io
