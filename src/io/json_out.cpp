#include "io/json_out.h"

#include <stdexcept>

namespace ei::io {
namespace {

// True when `text` can stand between quotes as it is: printable ASCII without a quote or a
// backslash. Anything else (control characters, UTF-8 sequences to be checked) goes through
// the library's escaping.
bool NeedsNoEscape(std::string_view text) {
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b >= 0x7f || b == '"' || b == '\\') return false;
  }
  return true;
}

}  // namespace

// Invalid UTF-8 cannot reach a result from a parsed case, but a text from elsewhere might
// hold some: it is replaced by U+FFFD rather than ending the program.
JsonOut::JsonOut(std::string& out)
    : out_(out),
      scratch_(std::string()),
      escaper_(nlohmann::detail::output_adapter<char, std::string>(out_), ' ',
               nlohmann::json::error_handler_t::replace) {}

void JsonOut::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;
  if (hasMember_[depth_ - 1]) out_ += ',';
  hasMember_[depth_ - 1] = true;
}

void JsonOut::BeginObject() {
  Separate();
  if (depth_ == kMostDepth) throw std::logic_error("JSON nested too deep");
  out_ += '{';
  hasMember_[depth_++] = false;
}

void JsonOut::EndObject() {
  out_ += '}';
  --depth_;
}

void JsonOut::BeginArray() {
  Separate();
  if (depth_ == kMostDepth) throw std::logic_error("JSON nested too deep");
  out_ += '[';
  hasMember_[depth_++] = false;
}

void JsonOut::EndArray() {
  out_ += ']';
  --depth_;
}

void JsonOut::Key(std::string_view key) {
  String(key);
  out_ += ':';
  afterKey_ = true;
}

void JsonOut::Quoted(std::string_view text) {
  if (NeedsNoEscape(text)) {
    const std::size_t at = out_.size();
    out_.resize(at + text.size() + 2);
    char* p = out_.data() + at;
    *p++ = '"';
    text.copy(p, text.size());
    p[text.size()] = '"';
    return;
  }
  scratch_.get_ref<std::string&>().assign(text);
  escaper_.dump(scratch_, false, false, 0);
}

void JsonOut::String(std::string_view text) {
  Separate();
  Quoted(text);
}

void JsonOut::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
}

void JsonOut::StringList(std::span<const std::string> items) {
  BeginArray();
  for (const std::string& item : items) String(item);
  EndArray();
}

std::vector<std::string> JsonOut::PreparedKeys(std::span<const std::string_view> names) {
  std::vector<std::string> keys;
  for (std::string_view name : names) {
    std::string key;
    JsonOut o(key);
    o.Quoted(name);
    key += ':';
    keys.push_back(std::move(key));
  }
  return keys;
}

void JsonOut::KeyedStrings(std::span<const std::string> keys, std::span<const std::string> values) {
  Separate();
  out_ += '{';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out_ += ',';
    out_ += keys[i];
    Quoted(values[i]);
  }
  out_ += '}';
}

}  // namespace ei::io
