// Today's date in the long form the programs show in txtRO and print on the data report.
// One portable source for both programs and every build: the Chinese long form under a
// Chinese locale ("2026年12月22日星期二", as Qt writes it for zh_CN) and the English
// long form otherwise ("Tuesday, December 22, 2026", as Qt writes it for en_US).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace ei::io {

enum class DateLanguage { Chinese, English };

std::string LongDate(std::chrono::year_month_day day, DateLanguage language);

// Chinese when the locale that rules dates names Chinese: the first of LC_ALL, LC_TIME and
// LANG that is set (on Windows, without them, the user's locale), as POSIX and Qt take it.
DateLanguage DateLanguageOf(std::string_view localeName);
DateLanguage SystemDateLanguage();

// The calendar date of the local time zone.
std::chrono::year_month_day Today();

// LongDate(Today(), SystemDateLanguage()).
std::string SystemLongDate();

}  // namespace ei::io
