// The word index of the library's search, beside the trigram index: what it cannot find
// (words of one or two characters, such as "李工" or "东莞") and the ratings as exact
// words ("ei57" for EI-57, "u12" for a 12 V winding, "i0p5" for a 0.5 A secondary).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace ei::library {

// The words of a design for the index: every character and every pair of neighbouring
// characters of `text` (within its blank-separated words), then the rating words.
std::string SearchWords(std::string_view text, std::optional<double> coreSize, std::string_view voltages,
                        std::string_view currents);

// The index word of a core size, a voltage or a current: `kind` + the number, with "p" for
// the decimal point and "m" for a minus sign ("ei76p2").
std::string RatingWord(std::string_view kind, double value);

// Makes SearchWords known to SQL on `db` as ei_words(text, core_size, voltages, currents),
// for the triggers that keep the index.
void RegisterSearchWords(sqlite3* db);

}  // namespace ei::library
