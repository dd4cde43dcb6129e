/*
 * Turns a design's text, core size and ratings into one string of blank-separated index words. SQL
 * calls it as ei_words, whose callback unpacks the arguments for SearchWords; that cuts the text
 * into characters and pairs, then appends the rating words.
 */
#include "library/search_words.h"

#include <sqlite3.h>

#include <vector>

#include "model/text_form.h"
#include "model/utf8.h"

namespace ei::library {
namespace {

// With kind "u", "12/24" adds " u12 u24"; a piece that does not parse as a number is skipped.
void AddRatings(std::string& out, std::string_view kind, std::string_view list) {
  std::size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    const std::size_t end = std::min(list.find('/', start), list.size());
    if (const auto v = ParseDouble(list.substr(start, end - start))) {
      out += ' ';
      out += RatingWord(kind, *v);
    }
    // After the last piece `end` is the list's size, so this steps past it and ends the loop.
    start = end + 1;
  }
}

void WordsFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto text = [&](int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(argv[i]))) : std::string_view();
  };
  std::optional<double> core;
  // A NULL core size stays empty, so the design gets no "ei" word rather than "ei0".
  if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) core = sqlite3_value_double(argv[1]);
  const std::string words = SearchWords(text(0), core, text(2), text(3));
  sqlite3_result_text64(ctx, words.data(), words.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

std::string RatingWord(std::string_view kind, double value) {
  std::string out(kind);
  // The unicode61 tokenizer would split a word at a point or sign; letters keep "i0p5" whole.
  for (char c : FormatDouble(value)) out += c == '.' ? 'p' : c == '-' ? 'm' : c == '+' ? 'e' : c;
  return out;
}

std::string SearchWords(std::string_view text, std::optional<double> coreSize, std::string_view voltages,
                        std::string_view currents) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    const std::vector<std::string_view> chars = Characters(text.substr(i, j - i));
    // "李工" gives 李, 李工, 工; no pair spans a blank.
    for (std::size_t k = 0; k < chars.size(); ++k) {
      out += ' ';
      out += chars[k];
      if (k + 1 < chars.size()) {
        out += ' ';
        out += chars[k];
        out += chars[k + 1];
      }
    }
    i = j;
  }
  if (coreSize) {
    out += ' ';
    out += RatingWord("ei", *coreSize);
  }
  AddRatings(out, "u", voltages);
  AddRatings(out, "i", currents);
  return out;
}

// The insert and update triggers on designs call ei_words, so a connection needs this before such
// writes.
void RegisterSearchWords(sqlite3* db) {
  sqlite3_create_function_v2(db, "ei_words", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, WordsFunction,
                             nullptr, nullptr, nullptr);
}

}  // namespace ei::library
