// Automatic choice of core size and stack from the output power and the regulation class.
#pragma once

#include <span>
#include <string_view>

namespace ei::catalogue {

// One row of a selection table. Texts are in the form written to the sheet.
struct SelectionRow {
  double bound;         // the row holds for P2 <= bound (W)
  std::string_view ei;  // "48", "76.2", ...; empty for the prompt row
  std::string_view h;   // stack, mm
  std::string_view b;   // flux density, T, empty where the row sets none
  bool prompt;          // the 13.1 W row of the 10 % class: ask for EI-48 or EI-57
};

// Regulation class (10, 15, 20, 25, 30) of the numeric regulation r: the first of
// r <= 10, 15, 20, 25, 30 that holds; above 30 the 10 % class.
int RegulationClass(double r);

// The rows of a class's table in scan order (bounds rising). A class number other than
// 10, 15, 20, 25 or 30 is taken as the 10 % class, as RegulationClass does above 30 %.
std::span<const SelectionRow> SelectionTable(int regulationClass);

// The first row of the class's table with P2 <= bound, falling through to the tables of the
// lower classes (30 -> 25 -> 20 -> 15 -> 10); nullptr above the last bound of the 10 % table.
const SelectionRow* SelectCore(double P2, int regulationClass);

// The prompt row: its text, and the two cores it offers.
inline constexpr std::string_view kEI48or57Prompt = "EI-48x30.5(输入48）或EI57x19输入57";
inline constexpr SelectionRow kPromptAnswer48 = {13.1, "48", "30.5", "", false};
inline constexpr SelectionRow kPromptAnswerOther = {13.1, "57", "19", "", false};

}  // namespace ei::catalogue
