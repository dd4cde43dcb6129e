// UTF-8 text as the program counts and cuts it: by characters (code points), or by the UTF-16
// units a field of the window holds.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ei {

// Whether the byte continues a character (10xxxxxx) rather than begins one.
inline bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The characters of the text: each begins at a byte that does not continue one.
std::size_t CharacterCount(std::string_view text);
// The UTF-16 units the text takes: two for a four-byte form, one for any other character.
std::size_t Utf16Length(std::string_view text);
// Each character of the text as its own piece, in order.
std::vector<std::string_view> Characters(std::string_view text);
// The longest beginning of the text of at most `bytes` bytes that ends between characters.
std::string_view CutBetweenCharacters(std::string_view text, std::size_t bytes);

}  // namespace ei
