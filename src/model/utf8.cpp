/*
 * Works on UTF-8 byte by byte, telling characters apart by their lead bytes, without checking that
 * the text is well formed.
 */
#include "model/utf8.h"

namespace ei {

std::size_t CharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += !ContinuesCharacter(c);
  return n;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (char c : text)
    if (!ContinuesCharacter(c)) units += static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1;
  return units;
}

std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = 1;
    while (i + n < text.size() && ContinuesCharacter(text[i + n])) ++n;
    // The pieces point into the caller's bytes, which must outlive them.
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string_view CutBetweenCharacters(std::string_view text, std::size_t bytes) {
  // Past this test text[bytes], the first byte dropped, is in range; "aé" (three bytes) cut at 2
  // backs up to "a".
  if (text.size() <= bytes) return text;
  while (bytes > 0 && ContinuesCharacter(text[bytes])) --bytes;
  return text.substr(0, bytes);
}

}  // namespace ei
