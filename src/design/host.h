// What the calculation needs from the program that hosts it: the modal one-line prompt,
// the printer's report document and the system's long date. The desktop program and
// ei-calc each implement it; the lines drawn on the sheet surface live in the sheet model.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ei {

class Host {
 public:
  virtual ~Host() = default;
  // Shows a modal one-line prompt with `text` and an empty answer; nullopt when cancelled.
  virtual std::optional<std::string> Prompt(std::string_view text) = 0;
  // Appends one line to the printer's current document.
  virtual void ReportLine(std::string_view line) = 0;
  // Today's date in the system's long date form.
  virtual std::string LongDate() = 0;
};

}  // namespace ei
