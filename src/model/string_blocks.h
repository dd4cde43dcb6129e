// What the batch's text copies may assume of the standard library's strings.
#pragma once

#include <cstring>
#include <string>

namespace ei {

#if defined(__GLIBCXX__) && defined(_GLIBCXX_USE_CXX11_ABI) && _GLIBCXX_USE_CXX11_ABI
// A libstdc++ string keeps its characters in a block of at least sixteen bytes: its own
// buffer of sixteen for up to fifteen characters, or one of capacity + 1 above that. The
// first sixteen bytes from data() can be read and written whatever the size; those past the
// terminator are junk. (The old copy-on-write string of the pre-C++11 ABI allocates only
// size + 1, and other libraries promise nothing: no such copies there.)
inline constexpr bool kSixteenByteBlocks = true;
#else
inline constexpr bool kSixteenByteBlocks = false;
#endif

// Gives `to` the text of `from`. Where both hold the same number of characters, below
// sixteen, that is one fixed copy of sixteen bytes, terminator and junk after it included,
// instead of the general assignment: renewing a sheet's fields to their defaults, case after
// case, meets mostly that.
inline void AssignText(std::string& to, const std::string& from) {
  if constexpr (kSixteenByteBlocks) {
    if (to.size() == from.size() && from.size() < 16) {
      std::memcpy(to.data(), from.data(), 16);
      return;
    }
  }
  to = from;
}

}  // namespace ei
