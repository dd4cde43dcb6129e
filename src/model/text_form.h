// Text forms of the sheet: how a field's text is read as a number and how a number is
// written back. Every field is text; the calculation converts where it uses a value.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace ei {

// A number is, after leading and trailing blanks: an optional sign, digits with an optional
// decimal point (at least one digit in all) and an optional exponent. A value that
// overflows the type is not a number; one that underflows reads as (signed) zero.
bool IsNumberText(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseSingle(std::string_view text);

// Shortest decimal form with at most 15 (double) or 7 (single) significant digits, the
// exponent form of %g where that needs one, no leading blank, -0 written as 0.
std::string FormatDouble(double value);
std::string FormatSingle(float value);
void FormatDouble(double value, std::string& out);
void FormatSingle(float value, std::string& out);

namespace detail {
// Whether the processor rounds down to a whole number in one instruction (ROUNDSD, SSE4.1,
// in every x86-64 processor of the last fifteen years). The program is built for the x86-64
// baseline, which lacks it, so it is asked once at start; false until then.
extern const bool kOneInstructionFloor;
}  // namespace detail

// Int(x) of the sheet's formulas: the largest whole number not above x. A run takes some
// hundred of them, most on the path of the next figure, where the baseline's six-instruction
// floor was the larger part of a run's time; ROUNDSD gives the very same result.
inline double Int(double x) {
#if defined(__x86_64__) && !defined(__SSE4_1__) && defined(__GNUC__)
  if (detail::kOneInstructionFloor) {
    double down;
    asm("roundsd $9, %1, %0" : "=x"(down) : "x"(x));  // 9: toward minus infinity, no inexact
    return down;
  }
#endif
  return std::floor(x);
}

// The sheet's cuts and roundings to a step, each in the order its formulas write it: the
// value times a power of ten, floored by Int, times the step as a constant (0.01: not a
// division by 100, which can differ in the last bit); and the rounding half up to a whole
// number, a half added before the floor.
inline double CutToTenThousandths(double x) { return Int(10000 * x) * 0.0001; }
inline double CutToThousandths(double x) { return Int(1000 * x) * 0.001; }
inline double CutToHundredths(double x) { return Int(100 * x) * 0.01; }
inline double RoundToWhole(double x) { return Int(x + 0.5); }

}  // namespace ei
