// Arithmetic that refuses instead of producing a value no field may show: a division by
// zero, the root of a negative number, a result that is not finite. A refused run leaves
// the sheet as it was before the press.
#pragma once

#include <cmath>
#include <string>

namespace ei {

// Thrown when the run cannot be carried out; the run puts the sheet back as it was before
// the press and shows the message.
struct Refusal {
  std::string message;
};

[[noreturn]] inline void Refuse(std::string message) { throw Refusal{std::move(message)}; }
// The same for a fixed message. Its text is made inside a frame of its own, so the steps that
// refuse keep no clean-up of a message for the unwinding to stop at: a third of the time of
// a refused run went to that.
[[noreturn]] void Refuse(const char* message);

// a / b, refusing when b is 0 or the quotient is not finite; `what` names the divisor. An
// operand that has already overflowed is refused too: a divisor gone to infinity would
// otherwise pass as a quotient of 0.
inline double Div(double a, double b, const char* what) {
  if (b == 0) Refuse(std::string(what) + "为零，无法计算");
  if (!std::isfinite(a) || !std::isfinite(b)) Refuse(std::string("计算结果超出范围：") + what);
  double q = a / b;
  if (!std::isfinite(q)) Refuse(std::string("计算结果超出范围：") + what);
  return q;
}
// Square root, refusing a negative argument.
inline double Sqrt(double x, const char* what) {
  if (!(x >= 0) || !std::isfinite(x)) Refuse(std::string("计算无法进行：") + what + "为负或无效");
  return std::sqrt(x);
}
// The primary's resistive drop has reached the primary voltage: past this point the turns
// come out zero or negative and every later figure is meaningless.
inline constexpr const char* kDropAtOrAboveU1 = "初级绕组压降超过初级电压：铁心太小或线径太细";
// (RunContext::DropRefused refuses a run for it.)
inline bool DropAtOrAboveU1(double internalVoltage) { return !(internalVoltage > 0); }
// A value that must be finite to go on.
inline double Finite(double x, const char* what) {
  if (!std::isfinite(x)) Refuse(std::string("计算结果超出范围：") + what);
  return x;
}

}  // namespace ei
