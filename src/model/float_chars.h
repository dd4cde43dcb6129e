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
