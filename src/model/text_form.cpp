#include "model/text_form.h"

#include <array>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>
#include <cmath>
#include <system_error>

#include "model/bits.h"
#include "model/float_chars.h"

namespace ei {
namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Checks the grammar and returns the text without blanks and without a leading '+',
// which from_chars does not accept; empty when the text is not a number.
std::string_view NumberBody(std::string_view text, bool& negative) {
  std::string_view s = Trim(text);
  std::string_view body = s;
  std::size_t i = 0;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    if (s[i] == '+') body.remove_prefix(1);
    ++i;
  }
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return {};
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return {};
  }
  if (i != s.size()) return {};
  return body;
}

// A range error is an overflow when the magnitude is large; an underflow reads as zero.
// The decimal exponent of the first significant digit tells which.
bool IsOverflow(std::string_view body) {
  long exp10 = 0;
  std::size_t i = 0;
  if (i < body.size() && (body[i] == '-' || body[i] == '+')) ++i;
  long intDigits = 0;
  bool seenNonZero = false;
  long leadingFracZeros = 0;
  for (; i < body.size() && IsDigit(body[i]); ++i) {
    if (body[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
  }
  if (i < body.size() && body[i] == '.') {
    ++i;
    for (; i < body.size() && IsDigit(body[i]); ++i) {
      if (!seenNonZero) {
        if (body[i] == '0') ++leadingFracZeros;
        else seenNonZero = true;
      }
    }
  }
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool neg = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) neg = body[i] == '-', ++i;
    long e = 0;
    for (; i < body.size() && IsDigit(body[i]); ++i) {
      if (e < 100000000) e = e * 10 + (body[i] - '0');
    }
    exp10 = neg ? -e : e;
  }
  long magnitude = intDigits > 0 ? exp10 + intDigits : exp10 - leadingFracZeros;
  return magnitude > 0;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal: an optional '-', digits with at most one decimal point, at least one digit,
// no blanks, '+' or exponent. With at most 15 significant digits it is N / 10^n with N and 10^n
// both exact doubles, so one correctly rounded division gives the correctly rounded value.
// Most texts read are such decimals as the sheet writes them, and they are checked and
// converted in one pass; false sends a text to the full grammar and conversion.
bool PlainDecimal(std::string_view s, double& out) {
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  std::uint64_t N = 0;
  int digits = 0, fraction = -1;
  bool anyDigit = false;
  for (; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '.') {
      if (fraction >= 0) return false;
      fraction = 0;
      continue;
    }
    if (!IsDigit(ch)) return false;
    anyDigit = true;
    if (N != 0 || ch != '0') ++digits;
    if (digits > 15) return false;
    N = N * 10 + static_cast<std::uint64_t>(ch - '0');
    if (fraction >= 0) ++fraction;
  }
  if (!anyDigit || fraction > 22) return false;
  double v = static_cast<double>(N);
  if (fraction > 0) v = v / kPow10[fraction];
  out = negative ? -v : v;
  return true;
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
  if constexpr (sizeof(T) == sizeof(double)) {
    double plain;
    if (PlainDecimal(text, plain)) return plain;
  }
  bool negative = false;
  std::string_view body = NumberBody(text, negative);
  if (body.empty()) return std::nullopt;
  if constexpr (sizeof(T) == sizeof(double)) {
    double fast;
    if (PlainDecimal(body, fast)) return fast;
  }
  T value{};
  auto [ptr, ec] = chars::FromChars(body.data(), body.data() + body.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (IsOverflow(body)) return std::nullopt;
    return negative ? -T(0) : T(0);
  }
  if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The powers of ten below 1 (each the double nearest it), for a first guess of the decimal
// exponent of a value below 1; the scaling in FastG corrects a guess that is one off.
constexpr double kNegPow10[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// %.<P>g by scaling the value to a P-digit integer: value x 10^k with 10^k exact (k <= 22)
// carries one rounding of at most 1/16 when the integer is below 2^50. Rounding is
// monotonic and every N + 0.5 below 2^50 is a double, so a computed fraction below 0.5
// comes from a true one below 0.5 and one above 0.5 from a true one above it: the nearest
// integer is the correctly rounded one. Only a computed fraction of exactly 0.5 is open
// (a true tie, which %g rounds to the even digit, or a product rounded onto the half from
// either side); there the full conversion decides.
bool FastG(double mag, bool negative, int P, std::string& out) {
  int X = 0;  // decimal exponent of the first digit
  if (mag >= 1) {
    while (X < 22 && mag >= kPow10[X + 1]) ++X;
  } else {
    while (X > -22 && mag < kNegPow10[-X]) --X;
  }
  int k = P - 1 - X;
  if (k < 0 || k > 22) return false;
  double scaled = mag * kPow10[k];
  if (scaled >= kPow10[P]) {
    if (--k < 0) return false;
    ++X;
    scaled = mag * kPow10[k];
  } else if (scaled < kPow10[P - 1]) {
    if (++k > 22) return false;
    --X;
    scaled = mag * kPow10[k];
  }
  if (!(scaled >= kPow10[P - 1] && scaled < kPow10[P])) return false;
  // Floor, as scaled is positive. It lies below 2^50, so the signed conversions serve, each
  // one instruction where the unsigned ones take a test and a branch.
  const auto whole = static_cast<std::int64_t>(scaled);
  const double frac = scaled - static_cast<double>(whole);
  auto N = static_cast<std::uint64_t>(whole);
  if (frac == 0.5) return false;
  N += frac > 0.5 ? 1 : 0;
  if (N >= static_cast<std::uint64_t>(kPow10[P])) {  // 9.99..5 rounded up to 10.0..
    N /= 10;
    ++X;
  }
  // Drop the trailing zeros first (fewer than P of them), then take the digits left.
  int sig = P;
  if (N % 100000000 == 0) N /= 100000000, sig -= 8;
  if (N % 10000 == 0) N /= 10000, sig -= 4;
  if (N % 100 == 0) N /= 100, sig -= 2;
  if (N % 10 == 0) N /= 10, sig -= 1;
  // The length of the text first, then its characters in place, the digits from the last:
  // each is stored once, and none is read back (a byte stored and at once read back with
  // its neighbours as a wider word stalls the processor until the store is done).
  constexpr std::size_t kNoPoint = static_cast<std::size_t>(-1);
  const std::size_t sign = negative ? 1 : 0;
  const auto digits = static_cast<std::size_t>(sig);
  const bool exponentForm = X < -4 || X >= P;
  const int e = X < 0 ? -X : X;
  std::size_t len, digitsEnd, pointAt = kNoPoint;  // digitsEnd: one past the last digit
  if (exponentForm) {  // d.ddde+XX
    if (digits > 1) pointAt = sign + 1;
    digitsEnd = sign + (digits > 1 ? digits + 1 : 1);
    len = digitsEnd + 2 + (e >= 100 ? 3 : 2);
  } else if (X >= 0) {
    const auto whole = static_cast<std::size_t>(X + 1);  // digits before the point
    if (digits > whole) {  // ddd.ddd
      pointAt = sign + whole;
      digitsEnd = len = sign + digits + 1;
    } else {  // ddd000
      digitsEnd = sign + digits;
      len = sign + whole;
    }
  } else {  // 0.000ddd
    digitsEnd = len = sign + static_cast<std::size_t>(1 - X) + digits;
  }
  out.resize(len);
  char* p = out.data();
  if (negative) p[0] = '-';
  if (exponentForm) {
    p[digitsEnd] = 'e';
    p[digitsEnd + 1] = X < 0 ? '-' : '+';
    p[len - 1] = static_cast<char>('0' + e % 10);
    p[len - 2] = static_cast<char>('0' + e / 10 % 10);
    if (e >= 100) p[len - 3] = static_cast<char>('0' + e / 100);
  } else if (X >= 0) {
    for (std::size_t i = digitsEnd; i < len; ++i) p[i] = '0';
  } else {
    p[sign] = '0';
    p[sign + 1] = '.';
    for (std::size_t i = sign + 2; i < len - digits; ++i) p[i] = '0';
  }
  std::size_t at = digitsEnd;
  for (std::size_t j = 0; j < digits; ++j) {
    if (--at == pointAt) p[at--] = '.';
    p[at] = static_cast<char>('0' + N % 10);
    N /= 10;
  }
  return true;
}

// A value that is a decimal of at most four places, as the sheet's cuts and roundings make
// most figures: the double nearest m / 10^k (m below 10^15) lies within 1.2e-16 of it
// relative, inside half a unit of its fifteenth digit (5e-16 or more), so %.15g gives
// that decimal. The smallest k whose division gives the value back is the shortest text;
// 0.5 added before the cut finds m wherever there is one (m is below 2^50). Where the
// division gives it back, the scaled value lies within a few units of its last bit of m, so
// a scaled value farther than 1e-12 of itself from a whole number needs no division (the
// division takes a dozen times the time of the rest).
bool ShortDecimal(double mag, bool negative, std::string& out) {
  if (!(mag < 1e11)) return false;  // from 1e11 up, m of four places has more than 15 digits
  for (int k = 0; k <= 4; ++k) {
    const double scaled = mag * kPow10[k];
    const auto m = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled + 0.5));
    if (!(std::fabs(scaled - static_cast<double>(m)) <= scaled * 1e-12)) continue;
    if (static_cast<double>(m) / kPow10[k] != mag) continue;
    // Below 10^-4 no m is found, so the text never takes the exponent form.
    char text[24];
    char* const end = text + sizeof text;
    char* p = end;
    std::uint64_t rest = m;
    for (int place = 0; place < k; ++place, rest /= 10) *--p = static_cast<char>('0' + rest % 10);
    if (k > 0) *--p = '.';
    do {
      *--p = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (negative) *--p = '-';
    out.assign(p, static_cast<std::size_t>(end - p));
    return true;
  }
  return false;
}

template <typename T>
void Format(T value, int precision, std::string& out) {
  if (value == 0) {  // -0 is shown as 0
    out.assign(1, '0');
    return;
  }
  const double v = value;
  if constexpr (sizeof(T) == sizeof(double)) {
    if (ShortDecimal(v < 0 ? -v : v, v < 0, out)) return;  // false for NaN and infinity
  }
  if (std::isfinite(v) && FastG(v < 0 ? -v : v, v < 0, precision, out)) return;
  char buf[64];
  auto [ptr, ec] = chars::ToCharsGeneral(buf, buf + sizeof buf, value, precision);
  out.assign(buf, ec == std::errc() ? ptr : buf);
}

}  // namespace

namespace detail {
#if defined(__x86_64__) && !defined(__SSE4_1__) && defined(__GNUC__)
const bool kOneInstructionFloor = [] {
  __builtin_cpu_init();  // this runs among the constructors, before the library would
  return __builtin_cpu_supports("sse4.1") != 0;
}();
#else
const bool kOneInstructionFloor = false;
#endif
}  // namespace detail

bool IsNumberText(std::string_view text) { return ParseDouble(text).has_value(); }
std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }
std::optional<float> ParseSingle(std::string_view text) { return Parse<float>(text); }

namespace {

// The texts of the numbers written last, by their bits. A run writes the same figures again
// and again (a field, then its line in the report, its check item or its cost-sheet copy;
// the limits, wire sizes and prices in case after case), and finding one here is a few loads
// where the conversion takes a couple of hundred instructions and branches that cannot be
// foretold. Direct-mapped on a hash of the bits; an entry holds the whole text, which has at
// most 22 characters ("-1.23456789012345e-100"). The same bits always give the same text,
// so what the memo holds changes only the time.
struct MemoEntry {
  std::uint64_t bits = 0;  // +0.0, which is never looked up: 0 is written before the memo
  std::uint8_t size = 0;
  char text[23];
};
template <int Bits>
using Memo = std::array<MemoEntry, std::size_t{1} << Bits>;
// 4,096 doubles of 32 bytes: a few figures short of all a batch meets again; the singles
// (wire sizes and weights for the cost sheet) are fewer.
struct Memos {
  Memo<12> doubles;
  Memo<10> singles;
};
// A thread's memos, made on its first number: held in thread-local storage itself, their
// 160 KB would be cleared by whoever starts the thread, for every thread of the process
// whether it writes numbers or not, and the threads of a search would start one after the
// other a fifth of a millisecond apart. The plain pointer is read on every number without
// the guard that a thread-local object with a destructor takes; the owner frees the memos
// when the thread ends.
thread_local Memos* memos = nullptr;
thread_local std::unique_ptr<Memos> memosOwned;
Memos& ThreadMemos() {
  if (memos == nullptr) [[unlikely]] {
    memosOwned = std::make_unique<Memos>();
    memos = memosOwned.get();
  }
  return *memos;
}

template <int Bits, typename T>
void Memoized(T value, int precision, Memo<Bits>& memo, std::string& out) {
  if (value == 0) {  // -0 is shown as 0
    out.assign(1, '0');
    return;
  }
  const std::uint64_t bits = BitsOf(value);
  MemoEntry& m = memo[(bits * 0x9E3779B97F4A7C15u) >> (64 - Bits)];
  if (m.bits == bits) {
    out.assign(m.text, m.size);
    return;
  }
  Format(value, precision, out);
  if (out.size() <= sizeof m.text) {
    m.bits = bits;
    m.size = static_cast<std::uint8_t>(out.size());
    std::memcpy(m.text, out.data(), out.size());
  }
}

}  // namespace

void FormatDouble(double value, std::string& out) { Memoized<12>(value, 15, ThreadMemos().doubles, out); }
void FormatSingle(float value, std::string& out) { Memoized<10>(value, 7, ThreadMemos().singles, out); }
std::string FormatDouble(double value) {
  std::string s;
  FormatDouble(value, s);
  return s;
}
std::string FormatSingle(float value) {
  std::string s;
  FormatSingle(value, s);
  return s;
}


}  // namespace ei
