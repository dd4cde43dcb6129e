// The adviser's settings between sessions and with a design file.
#pragma once

#include <QString>
#include <array>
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

// The key of a wire metal's and of a steel's price ("copper", "50_black"): under "prices/" in
// the settings, and the name of its field in the adviser.
QString MetalPriceKey(int metal);
QString SteelPriceKey(int steel);

// The day each wire metal's and steel's price was set (yyyy-MM-dd), empty where it is not
// known. A date is kept with the price it was set for, so that a price that came another way
// (a design file's) has no date rather than another price's.
struct PriceDates {
  std::array<QString, advise::kMetalCount> metal;
  std::array<QString, advise::kSteelCount> steel;
};
PriceDates KeptPriceDates(const advise::Prices& prices);
void KeepPriceDates(const advise::Prices& prices, const PriceDates& dates);

// The adviser's settings go with a design file: added to the file's JSON when the adviser
// has been used, and taken from a file that has them.
std::string WithAdviseSettings(const std::string& fileJson, const DesignLimits& limits);
void TakeAdviseSettings(std::string_view fileJson, const DesignLimits& limits);

}  // namespace ei::ui
