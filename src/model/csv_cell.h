// One cell of a CSV file, the same in every CSV the program writes (the design sheet's fields,
// the library's designs, the winding layers).
#pragma once

#include <string>
#include <string_view>

namespace ei {

// The cell of `text`: a number as it stands ("-5", "2.12", "1e-3"); any other text that a
// spreadsheet would take for a formula (beginning with =, +, -, @, a tab or a carriage return)
// behind an apostrophe, which shows it as the text it is; in double quotes, quotes doubled,
// where it holds a comma, a quote or a line break.
std::string CsvCell(std::string_view text);

}  // namespace ei
