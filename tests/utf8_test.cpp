// UTF-8 counted and cut as the program does: characters, the UTF-16 units of a window's field,
// and a cut that never splits a character.
#include "model/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, CountsCharactersAndUtf16Units) {
  const struct {
    std::string text;
    std::size_t characters, utf16;
  } cases[] = {
      {"", 0, 0},         {"EI-48", 5, 5},       {"铁心", 2, 2},
      {"Ω·℃", 3, 3},      {"\xF0\x9F\x94\x8C", 1, 2},  // a four-byte form: a surrogate pair
      {"a\xC3\xA9z", 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ei::CharacterCount(c.text), c.characters) << c.text;
    EXPECT_EQ(ei::Utf16Length(c.text), c.utf16) << c.text;
    EXPECT_EQ(ei::Characters(c.text).size(), c.characters) << c.text;
  }
  EXPECT_EQ(ei::Characters("铁a心"), (std::vector<std::string_view>{"铁", "a", "心"}));
}

TEST(Utf8, CutsBetweenCharacters) {
  const std::string text = "ab铁心";  // 2 + 3 + 3 bytes
  const struct {
    std::size_t bytes;
    std::string_view kept;
  } cases[] = {{0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab"}, {5, "ab铁"}, {7, "ab铁"}, {8, "ab铁心"}, {99, "ab铁心"}};
  for (const auto& c : cases) EXPECT_EQ(ei::CutBetweenCharacters(text, c.bytes), c.kept) << c.bytes;
}

}  // namespace
