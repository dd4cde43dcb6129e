/*
 * Converts between field texts and numbers through from_chars and to_chars, which ignore the
 * locale. A text must first pass the grammar in NumberBody; from_chars then reads it, and
 * IsOverflow is asked only when that reports a range error. One template per direction serves both
 * double and float.
 */
#include "calc/text_form.h"

#include <charconv>
#include <cmath>
#include <system_error>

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
  // body keeps a leading '-', which from_chars does accept.
  std::string_view body = s;
  std::size_t i = 0;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    if (s[i] == '+') body.remove_prefix(1);
    ++i;
  }
  // Counts digits on both sides of the point, so ".5" and "5." pass while "." and "inf" do not.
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
  // Anything left over makes the whole text invalid, such as "1 2" or "0x10".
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
    // Leading zeros do not count: "00123" has three digits.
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
      // Stops growing once e reaches 100000000, so a long exponent cannot overflow a 32-bit long;
      // e stays below 1000000000.
      if (e < 100000000) e = e * 10 + (body[i] - '0');
    }
    exp10 = neg ? -e : e;
  }
  // "1e400" gives 400 + 1 = 401, an overflow; "0.001e-400" gives -400 - 2 = -402, an underflow.
  long magnitude = intDigits > 0 ? exp10 + intDigits : exp10 - leadingFracZeros;
  return magnitude > 0;
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
  bool negative = false;
  std::string_view body = NumberBody(text, negative);
  if (body.empty()) return std::nullopt;
  T value{};
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value,
                                   std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    if (IsOverflow(body)) return std::nullopt;
    // The sign survives an underflow, so "-1e-400" reads as -0, which Format later shows as 0.
    return negative ? -T(0) : T(0);
  }
  if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

template <typename T>
void Format(T value, int precision, std::string& out) {
  if (value == 0) value = 0;  // -0 is shown as 0
  char buf[48];
  // precision counts significant digits, so with 15 of them the double sum 0.1 + 0.2 is written
  // "0.3".
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  out.assign(buf, ec == std::errc() ? ptr : buf);
}

}  // namespace

bool IsNumberText(std::string_view text) { return ParseDouble(text).has_value(); }
std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }
std::optional<float> ParseSingle(std::string_view text) { return Parse<float>(text); }

void FormatDouble(double value, std::string& out) { Format(value, 15, out); }
void FormatSingle(float value, std::string& out) { Format(value, 7, out); }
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

// Rounds towards minus infinity rather than cutting off: -2.5 gives -3.
double Int(double x) { return std::floor(x); }

}  // namespace ei
