// The adviser's settings between sessions and with a design file.
#pragma once

#include <string>
#include <string_view>

#include "advise/advise.h"
#include "design/design_check.h"

namespace ei::ui {

// The adviser's settings kept between sessions (QSettings). A price the engineer has not
// entered is kept empty, so that the search takes the cost sheet's price of that moment.
advise::Settings KeptAdviseSettings(const DesignLimits& limits);
void KeepAdviseSettings(const advise::Settings& settings);
bool HasKeptAdviseSettings();

// The adviser's settings go with a design file: added to the file's JSON when the adviser
// has been used, and taken from a file that has them.
std::string WithAdviseSettings(const std::string& fileJson, const DesignLimits& limits);
void TakeAdviseSettings(std::string_view fileJson, const DesignLimits& limits);

}  // namespace ei::ui
