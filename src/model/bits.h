// The bits of a floating-point number, as memo keys take them.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ei {

// The bits of `value` as an unsigned word of its size: what std::bit_cast gives, which the
// browser edition's standard library does not have yet.
template <typename T>
auto BitsOf(T value) {
  static_assert(std::is_floating_point_v<T> && (sizeof(T) == 4 || sizeof(T) == 8));
  std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t> word;
  std::memcpy(&word, &value, sizeof value);
  return word;
}

// Whether two numbers are the very same value, bit for bit (-0 is not 0, a NaN is itself).
template <typename T>
bool SameBits(T a, T b) {
  return BitsOf(a) == BitsOf(b);
}

}  // namespace ei
