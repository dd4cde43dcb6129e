#include "model/csv_cell.h"

#include "model/text_form.h"

namespace ei {
namespace {

// Whether a spreadsheet would evaluate the text as a formula. A signed number ("-5") it
// reads as the value it is.
bool WouldBeEvaluated(std::string_view text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) return false;
  return !((text.front() == '-' || text.front() == '+') && IsNumberText(text));
}

}  // namespace

std::string CsvCell(std::string_view text) {
  std::string cell;
  if (WouldBeEvaluated(text)) cell += '\'';
  cell += text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace ei
