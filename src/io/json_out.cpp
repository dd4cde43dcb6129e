#include "io/json_out.h"

#include "model/float_chars.h"
#include "model/string_blocks.h"

#include <charconv>
#include <cmath>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ei::io {
namespace {

// Eight bytes of plain printable ASCII: no byte with the high bit, below 0x20, or equal to
// '"', '\\' or DEL (the usual "has a zero byte" test on the word, which is exact for
// whether there is one). A byte from DEL up has the high bit in itself or in itself plus
// one: adding one to every byte carries into the next only from a byte of FF, which has it.
constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
// The bytes of `v` that are zero have their high bit set in the mask (and maybe some above
// them, which does not change whether there is one).
constexpr std::uint64_t ZeroBytes(std::uint64_t v) { return (v - kOnes) & ~v & kHighs; }
constexpr bool PlainWord(std::uint64_t w) {
  return (((w | (w + kOnes)) & kHighs) | ((w - 0x20 * kOnes) & ~w & kHighs) | ZeroBytes(w ^ ('"' * kOnes)) |
          ZeroBytes(w ^ ('\\' * kOnes))) == 0;
}
static_assert(PlainWord(0x3837363534333231u) && !PlainWord(0x38373635343332A1u) &&
              !PlainWord(0x3837363522333231u) && !PlainWord(0x383736355C333231u) &&
              !PlainWord(0x383736357F333231u) && !PlainWord(0x383736351F333231u) &&
              PlainWord(0x3837363520333231u) && PlainWord(0x383736357E333231u) &&
              !PlainWord(0x38373635FF333231u) && !PlainWord(0xFF37363534333231u) &&
              !PlainWord(0x3837363534333280u) && !PlainWord(0x7F37363534333231u));
// Every byte value in every place of a word of letters, against the rule byte by byte.
constexpr bool PlainWordIsTheByteRule() {
  for (unsigned b = 0; b < 256; ++b)
    for (int at = 0; at < 8; ++at) {
      const std::uint64_t w = (0x6161616161616161u & ~(0xffull << (8 * at))) | static_cast<std::uint64_t>(b) << (8 * at);
      if (PlainWord(w) != (b >= 0x20 && b < 0x7f && b != '"' && b != '\\')) return false;
    }
  return true;
}
static_assert(PlainWordIsTheByteRule());

inline std::uint64_t Load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
inline std::uint32_t Load4(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// True when `text` can stand between quotes as it is, which is when the library's escaping
// (non-ASCII kept, invalid UTF-8 replaced) would give it back unchanged: no control
// character, quote or backslash, and well-formed UTF-8 (shortest forms, no surrogates,
// nothing above U+10FFFF). Every other text goes through the library.
inline bool NeedsNoEscape(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  // Eight bytes at a time while they are plain ASCII.
  while (end - p >= 8 && PlainWord(Load8(reinterpret_cast<const char*>(p)))) p += 8;
  while (p < end) {
    const unsigned b = *p;
    if (b < 0x80) {
      if (b < 0x20 || b == '"' || b == '\\' || b == 0x7f) return false;
      ++p;
      continue;
    }
    // Most text beyond ASCII is Chinese: three bytes, a lead E1-EC or EE-EF (E0 and ED
    // limit their second byte) and two continuation bytes of any value.
    if (b >= 0xE1 && b <= 0xEF && b != 0xED && end - p > 2 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      p += 3;
      continue;
    }
    // A lead byte, the number of continuation bytes it takes and the range of the first.
    unsigned lo = 0x80, hi = 0xBF;
    std::ptrdiff_t more;
    if (b >= 0xC2 && b <= 0xDF) more = 1;
    else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (end - p <= more) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (std::ptrdiff_t k = 2; k <= more; ++k)
      if ((p[k] & 0xC0) != 0x80) return false;
    p += more + 1;
  }
  return true;
}

// Copies `s` to `to` when it is plain printable ASCII, which nearly every field text is (a
// number), testing its bytes on the way as whole words: the fixed-size loads of Copy below,
// overlapping where the length is not a multiple, a short text padded with a plain letter.
// False when some byte needs the full test; `to` may then hold part of the text.
inline bool CopyPlain(char* to, std::string_view s) {
  const std::size_t n = s.size();
  const char* from = s.data();
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const std::uint64_t w = Load8(from + i);
      if (!PlainWord(w)) return false;
      std::memcpy(to + i, &w, 8);
    }
    if (i < n) {
      const std::uint64_t w = Load8(from + n - 8);
      if (!PlainWord(w)) return false;
      std::memcpy(to + n - 8, &w, 8);
    }
    return true;
  }
  if (n >= 4) {
    const std::uint32_t head = Load4(from), tail = Load4(from + n - 4);
    if (!PlainWord(head | static_cast<std::uint64_t>(tail) << 32)) return false;
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
    return true;
  }
  if (n == 0) return true;
  const auto b0 = static_cast<unsigned char>(from[0]), b1 = static_cast<unsigned char>(from[n / 2]),
             b2 = static_cast<unsigned char>(from[n - 1]);
  constexpr std::uint64_t kPad = 0x6161616161000000u;  // 'a' in the five bytes not taken
  if (!PlainWord(kPad | b0 | b1 << 8 | static_cast<std::uint64_t>(b2) << 16)) return false;
  to[0] = static_cast<char>(b0);
  to[n / 2] = static_cast<char>(b1);
  to[n - 1] = static_cast<char>(b2);
  return true;
}

// Copies `s` to `to` and returns the end; the short texts of fields without a library call.
inline char* Copy(char* to, std::string_view s) {
  const std::size_t n = s.size();
  const char* from = s.data();
  if (n >= 8 && n <= 16) {  // two fixed-size copies that overlap
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
    return to + n;
  }
  if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
    return to + n;
  }
  if (n < 4) {
    if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
    return to + n;
  }
  std::memcpy(to, s.data(), n);
  return to + n;
}

// Objects and lists are written by copies into room made for them with this much slack.
constexpr std::size_t kSlack = 32;

}  // namespace

// Invalid UTF-8 cannot reach a result from a parsed case, but a text from elsewhere might
// hold some: it is replaced by U+FFFD rather than ending the program.
JsonOut::JsonOut(std::string& out)
    : out_(out),
      scratch_(std::string()),
      escaper_(nlohmann::detail::output_adapter<char, std::string>(out_), ' ',
               nlohmann::json::error_handler_t::replace) {}

void JsonOut::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;
  if (hasMember_[depth_ - 1]) out_ += ',';
  hasMember_[depth_ - 1] = true;
}

void JsonOut::BeginObject() {
  Separate();
  if (depth_ == kMostDepth) throw std::logic_error("JSON nested too deep");
  out_ += '{';
  hasMember_[depth_++] = false;
}

void JsonOut::EndObject() {
  out_ += '}';
  --depth_;
}

void JsonOut::BeginArray() {
  Separate();
  if (depth_ == kMostDepth) throw std::logic_error("JSON nested too deep");
  out_ += '[';
  hasMember_[depth_++] = false;
}

void JsonOut::EndArray() {
  out_ += ']';
  --depth_;
}

void JsonOut::Key(std::string_view key) {
  Separate();
  const std::size_t at = out_.size();
  out_.resize(at + key.size() + 3);  // "key": in one step
  char* p = out_.data() + at;
  *p = '"';
  if (CopyPlain(p + 1, key)) {
    p[key.size() + 1] = '"';
    p[key.size() + 2] = ':';
  } else {
    out_.resize(at);
    Quoted(key);
    out_ += ':';
  }
  afterKey_ = true;
}

void JsonOut::Quoted(std::string_view text) {
  const std::size_t at = out_.size();
  out_.resize(at + text.size() + 2);
  char* p = out_.data() + at;
  *p = '"';
  if (!CopyPlain(p + 1, text)) {
    if (!NeedsNoEscape(text)) {
      out_.resize(at);
      scratch_.get_ref<std::string&>().assign(text);
      escaper_.dump(scratch_, false, false, 0);
      return;
    }
    Copy(p + 1, text);
  }
  p[text.size() + 1] = '"';
}

char* JsonOut::CopyUnescaped(char* to, std::string_view text) {
  if (CopyPlain(to, text)) return to + text.size();
  return NeedsNoEscape(text) ? Copy(to, text) : nullptr;
}

void JsonOut::String(std::string_view text) {
  Separate();
  Quoted(text);
}

void JsonOut::Number(double value) {
  Separate();
  if (!std::isfinite(value)) {
    out_ += "null";
    return;
  }
  char text[32];
  const std::to_chars_result r = chars::ToCharsShortest(text, text + sizeof text, value);
  out_.append(text, r.ptr);
}

namespace {

// The whole number nearest `x` (ties to even) for 0 <= x < 2^52, as std::nearbyint gives it
// in the default rounding mode, without the call: adding 2^52 leaves no bit for a fraction,
// so the sum is rounded to a whole number as every result is, and taking 2^52 away again is
// exact.
inline double NearestWhole(double x) {
  constexpr double kNoFraction = 0x1p52;
  return (x + kNoFraction) - kNoFraction;
}

}  // namespace

char* DumpedDouble(double value, char* out) {
  const double a = std::fabs(value);
  if (a < 1e9) {  // false for NaN
    static constexpr double kScale[] = {1, 10, 100, 1000};
    for (int k = 0; k < 4; ++k) {
      // m / 10^k is one correctly rounded division of exact numbers: it is `a` exactly when
      // `a` is the double nearest the decimal, and the first k that gives it is the shortest.
      const double m = NearestWhole(a * kScale[k]);  // below 1e12
      if (m / kScale[k] != a) continue;
      const auto digits = static_cast<std::uint64_t>(m);
      const auto unit = static_cast<std::uint64_t>(kScale[k]);
      char* p = out;
      if (std::signbit(value)) *p++ = '-';
      p = std::to_chars(p, p + 24, digits / unit).ptr;
      *p++ = '.';
      if (k == 0) {
        *p++ = '0';
        return p;
      }
      std::uint64_t fraction = digits % unit;
      for (int d = k - 1; d >= 0; --d) {
        p[d] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
      }
      return p + k;
    }
  }
  return nlohmann::detail::to_chars(out, out + 64, value);
}

void JsonOut::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
}

// The room of the whole list is made in one step, as for an object of texts.
template <typename Str>
void JsonOut::List(std::span<const Str> items) {
  Separate();
  const auto roomFrom = [&](std::size_t first) {
    std::size_t room = 1;  // the closing bracket
    for (std::size_t j = first; j < items.size(); ++j) room += items[j].size() + 3;
    return room + kSlack;
  };
  std::size_t at = out_.size();
  out_.resize(at + 1 + roomFrom(0));
  char* p = out_.data() + at;
  *p++ = '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) *p++ = ',';
    const std::string_view item = items[i];
    if (char* end = CopyUnescaped(p + 1, item)) {
      *p = '"';
      p = end;
      *p++ = '"';
      continue;
    }
    out_.resize(static_cast<std::size_t>(p - out_.data()));  // the library writes the quotes
    Quoted(item);
    at = out_.size();
    out_.resize(at + roomFrom(i + 1));
    p = out_.data() + at;
  }
  *p++ = ']';
  out_.resize(static_cast<std::size_t>(p - out_.data()));
}
void JsonOut::StringList(std::span<const std::string> items) { List(items); }
void JsonOut::StringList(std::span<const std::string_view> items) { List(items); }

void JsonOut::KeyedString(std::string_view key, std::string_view text) {
  Separate();
  const std::size_t at = out_.size();
  out_.resize(at + key.size() + text.size() + 5);  // "key":"text" in one step
  char* p = out_.data() + at;
  *p++ = '"';
  if (CopyPlain(p, key)) {
    p += key.size();
    std::memcpy(p, "\":\"", 3);
    p += 3;
    if (CopyPlain(p, text)) {
      p[text.size()] = '"';
      return;
    }
  }
  out_.resize(at);
  Quoted(key);
  out_ += ':';
  Quoted(text);
}


// A prepared key is the text between two values of the object: the comma, the key in
// quotes, the colon and the value's opening quote, so that each member is two copies and
// the test of its text. The first member skips the comma.
std::vector<std::string> JsonOut::PreparedKeys(std::span<const std::string_view> names) {
  std::vector<std::string> keys;
  for (std::string_view name : names) {
    std::string key = ",";
    JsonOut o(key);
    o.Quoted(name);
    key += ":\"";
    keys.push_back(std::move(key));
  }
  return keys;
}

namespace {

#if defined(__SSE2__)
// The 16-byte reads of short texts below rest on the string's block of sixteen bytes.
constexpr bool kShortMemberCopies = kSixteenByteBlocks;

// Writes key and value at `to` when both are at most sixteen bytes and the value is plain
// printable ASCII: the key, then the value's text and its closing quote, each one 16-byte
// copy that may run past the end (the room has slack for it). Returns the end, or null when
// the member needs the general path. The test takes the sixteen bytes at once: a byte below
// 0x20 or from 0x80 up (negative as a signed byte), a quote, a backslash or DEL.
inline char* ShortMember(char* to, const std::string& key, const std::string& value) {
  const std::size_t k = key.size(), n = value.size();
  if (k > 16 || n > 16) return nullptr;
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data()));
  const __m128i bad = _mm_or_si128(
      _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))),
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7f))));
  if ((static_cast<unsigned>(_mm_movemask_epi8(bad)) & ((1u << n) - 1)) != 0) return nullptr;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.data())));
  to += k;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
  to += n;
  *to++ = '"';
  return to;
}
#else
constexpr bool kShortMemberCopies = false;
[[maybe_unused]] inline char* ShortMember(char*, const std::string&, const std::string&) { return nullptr; }
#endif

// A member's text, whether held or pointed to.
inline const std::string& TextOf(const std::string* s) { return *s; }
inline const std::string& TextOf(const std::string& s) { return s; }
inline std::string_view TextOf(std::string_view s) { return s; }

}  // namespace

template <typename Str>
void JsonOut::Keyed(std::span<const std::string> keys, std::span<const Str> values) {
  Separate();
  constexpr bool kShortMembers = kShortMemberCopies && !std::is_same_v<Str, std::string_view>;
  // The room of the whole object is made in one step and filled by copying; a text that
  // needs escaping is written by the library in between.
  std::size_t room = 2;
  for (std::size_t i = 0; i < values.size(); ++i) room += keys[i].size() + TextOf(values[i]).size() + 1;
  const std::size_t at = out_.size();
  out_.resize(at + room + kSlack);
  char* p = out_.data() + at;
  *p++ = '{';
  std::size_t i = 0;
  if constexpr (kShortMembers) {
    // The first member's key has its comma too, written over by the opening brace.
    if (!values.empty()) {
      if (char* end = ShortMember(p - 1, keys[0], TextOf(values[0]))) {
        p[-1] = '{';
        p = end;
        i = 1;
      }
    }
    for (; i < values.size(); ++i) {
      char* end = ShortMember(p, keys[i], TextOf(values[i]));
      p = end != nullptr ? end : Member(keys, values, i, p);
    }
  } else {
    for (; i < values.size(); ++i) p = Member(keys, values, i, p);
  }
  *p++ = '}';
  out_.resize(static_cast<std::size_t>(p - out_.data()));
}

// Member i of an object under way at p, written by its test and copies, or by the library
// for a text that needs escaping; returns the end, with room for the members after it.
template <typename Str>
char* JsonOut::Member(std::span<const std::string> keys, std::span<const Str> values, std::size_t i, char* p) {
  const std::string_view key = i == 0 ? std::string_view(keys[i]).substr(1) : std::string_view(keys[i]);
  const std::string_view value = TextOf(values[i]);
  p = Copy(p, key);
  if (char* end = CopyUnescaped(p, value)) {
    *end++ = '"';
    return end;
  }
  out_.resize(static_cast<std::size_t>(p - out_.data()) - 1);  // the library writes the quotes
  Quoted(value);
  std::size_t room = 1;  // the closing brace
  for (std::size_t j = i + 1; j < values.size(); ++j) room += keys[j].size() + TextOf(values[j]).size() + 1;
  const std::size_t at = out_.size();
  out_.resize(at + room + kSlack);
  return out_.data() + at;
}

void JsonOut::KeyedStrings(std::span<const std::string> keys, std::span<const std::string> values) {
  Keyed(keys, values);
}
void JsonOut::KeyedStrings(std::span<const std::string> keys, std::span<const std::string_view> values) {
  Keyed(keys, values);
}
void JsonOut::KeyedStrings(std::span<const std::string> keys, std::span<const std::string* const> values) {
  Keyed(keys, values);
}

}  // namespace ei::io
