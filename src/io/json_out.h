// A JSON writer into one reused text buffer, for results written by the hundred thousand:
// keys and values are appended as they come, without building a JSON tree first. The
// escaping is nlohmann's (the library that reads the cases); a text of plain printable
// ASCII, which most field texts are, needs none and is copied as it stands.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ei::io {

// The text nlohmann's dump gives a finite double (its grisu2 digits, "1.0" for a whole
// number, an exponent from 1e15 up and below 1e-4), written at `out`, which has room for 64
// bytes; returns the end. A value of at most three decimals below 1e9, which most figures of
// a design are, is written from its digits without grisu2, the same bytes: such a decimal
// lies far enough inside its double's rounding interval for grisu2 to find it.
char* DumpedDouble(double value, char* out);

class JsonOut {
 public:
  // Appends to `out`, which must outlive the writer.
  explicit JsonOut(std::string& out);
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  std::string& Text() { return out_; }

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The key of the next member of the open object.
  void Key(std::string_view key);

  void String(std::string_view text);
  // A member of the open object: its key and its text, in one step.
  void KeyedString(std::string_view key, std::string_view text);
  // An object of texts under fixed keys: keys[i] is the prepared key of values[i], made
  // once by PreparedKeys.
  void KeyedStrings(std::span<const std::string> keys, std::span<const std::string> values);
  void KeyedStrings(std::span<const std::string> keys, std::span<const std::string_view> values);
  // The same for texts held elsewhere, each given by its address.
  void KeyedStrings(std::span<const std::string> keys, std::span<const std::string* const> values);
  static std::vector<std::string> PreparedKeys(std::span<const std::string_view> names);
  void Bool(bool value);
  // A number in its shortest form that reads back the same; null when it is not finite.
  void Number(double value);
  void StringList(std::span<const std::string> items);
  void StringList(std::span<const std::string_view> items);
  void StringList(const std::vector<std::string>& items) { StringList(std::span(items)); }

  // Copies `text` to `to` when it stands between quotes as it is in nlohmann's dump (no
  // control character, quote or backslash, and well-formed UTF-8), testing and copying plain
  // ASCII a word at a time, and returns the end; nullptr when it needs escaping, `to` then
  // holding part of it. `to` has room for the text.
  static char* CopyUnescaped(char* to, std::string_view text);

  // The member separator that comes before a value in an array or a key in an object.
  void Separate();

 private:
  std::string& out_;
  nlohmann::json scratch_;  // a string value reused for the texts that need escaping
  nlohmann::detail::serializer<nlohmann::json> escaper_;
  void Quoted(std::string_view text);
  template <typename Str>
  void Keyed(std::span<const std::string> keys, std::span<const Str> values);
  template <typename Str>
  void List(std::span<const Str> items);
  template <typename Str>
  char* Member(std::span<const std::string> keys, std::span<const Str> values, std::size_t i, char* p);
  // One flag per open object or array: whether a member has been written yet. Results
  // nest three deep.
  static constexpr int kMostDepth = 16;
  bool hasMember_[kMostDepth] = {};
  int depth_ = 0;
  bool afterKey_ = false;
};

}  // namespace ei::io
