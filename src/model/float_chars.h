// Floating-point text conversion with the interface of <charconv>, also where the standard
// library lacks it: libc++ 14 (emscripten's, for the browser and Node.js builds) has
// std::from_chars and std::to_chars for integers only. The replacement gives the very same
// digits: C's strtod/strtof round correctly, and %.*g is what to_chars' general form with a
// precision is defined as.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace ei::chars {

// Reads [first, last) as a decimal number in from_chars' general form (no leading '+'), with
// C's strtod/strtof. Out of range means what from_chars means: the value is too large for T,
// or so small that it rounds to zero. A subnormal result is in range: strtod sets ERANGE for
// it too (musl and glibc do), and taking every ERANGE as out of range would read such a text
// as zero.
template <typename T>
std::from_chars_result FromCharsC(const char* first, const char* last, T& value) {
  const std::string text(first, last);  // strtod needs the terminating NUL
  char* end = nullptr;
  errno = 0;
  T v;
  if constexpr (sizeof(T) == sizeof(float)) v = std::strtof(text.c_str(), &end);
  else v = std::strtod(text.c_str(), &end);
  const bool rangeError = errno == ERANGE;
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  if (rangeError && (v == 0 || std::isinf(v))) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

// Writes `value` in the general form with `precision` significant digits, as %.*g does (a
// float's value is exact as a double, so the digits are those of the float).
template <typename T>
std::to_chars_result ToCharsGeneralC(char* first, char* last, T value, int precision) {
  const int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", precision,
                              static_cast<double>(value));
  if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
  return {first + n, std::errc()};
}

namespace detail {

// The decimal digits of `value` (no sign) and the exponent of the first: the nearest decimal
// of the fewest digits that reads back as `value`. Next to a power of two the round-trip
// interval is narrower below than above, and the nearest decimal of a length can fall
// outside it while its upper neighbour is inside: the neighbours are tried too.
inline void ShortestDigits(double value, std::string& digits, int& exponent) {
  char text[48];
  for (int count = 1; count <= 17; ++count) {
    std::snprintf(text, sizeof text, "%.*e", count - 1, value < 0 ? -value : value);
    std::string m;
    const char* p = text;
    for (; *p != 'e'; ++p)
      if (*p != '.') m += *p;
    const int e = std::atoi(p + 1);
    const unsigned long long nearest = std::stoull(m);
    for (const long long step : {0LL, 1LL, -1LL}) {
      const unsigned long long n = nearest + static_cast<unsigned long long>(step);
      std::string d = std::to_string(n);
      int x = e + static_cast<int>(d.size()) - count;  // a carry lengthens the digits
      if (d.size() < static_cast<std::size_t>(count) || n == 0) continue;
      std::snprintf(text, sizeof text, "%s.%se%d", d.substr(0, 1).c_str(), d.substr(1).c_str(), x);
      if (std::strtod(text, nullptr) == (value < 0 ? -value : value)) {
        while (d.size() > 1 && d.back() == '0') d.pop_back();
        digits = d;
        exponent = x;
        return;
      }
    }
  }
}

}  // namespace detail

// Writes a finite double in the shortest form that reads back as the same value, as
// std::to_chars(first, last, value) does: the fewest significant digits that round-trip
// (the nearest such decimal), in fixed or exponent form (e+XX, at least two exponent digits),
// whichever is shorter, fixed on a tie; a whole number in fixed form has its exact digits.
inline std::to_chars_result ToCharsShortestC(char* first, char* last, double value) {
  std::string mantissa = "0";
  int exponent = 0;
  if (value != 0) detail::ShortestDigits(value, mantissa, exponent);
  const int count = static_cast<int>(mantissa.size());
  std::string fixed;
  if (exponent >= 0) {
    if (count <= exponent + 1) {
      // A whole number is written with all its digits, as printf's %.0f does.
      char whole[320];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
      fixed = whole;
    } else {
      fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              mantissa.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  }
  std::string scientific = mantissa.substr(0, 1);
  if (count > 1) scientific += "." + mantissa.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);
  const std::string out = (std::signbit(value) ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
  if (static_cast<std::ptrdiff_t>(out.size()) > last - first) return {last, std::errc::value_too_large};
  for (char c : out) *first++ = c;
  return {first, std::errc()};
}

inline std::to_chars_result ToCharsShortest(char* first, char* last, double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::to_chars(first, last, value);
#else
  return ToCharsShortestC(first, last, value);
#endif
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::from_chars(first, last, value, std::chars_format::general);
#else
  return FromCharsC(first, last, value);
#endif
}

template <typename T>
std::to_chars_result ToCharsGeneral(char* first, char* last, T value, int precision) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::to_chars(first, last, value, std::chars_format::general, precision);
#else
  return ToCharsGeneralC(first, last, value, precision);
#endif
}

}  // namespace ei::chars
