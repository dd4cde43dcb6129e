/*
 * Turns a calendar date into long written text in Chinese or English, and finds out which language
 * applies and what day it is locally. SystemLongDate joins those two lookups to LongDate, which
 * consults neither clock nor locale and so gives the same text for the same arguments.
 */
#include "io/long_date.h"

#include <cstdlib>
#include <ctime>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ei::io {

// The date must be a valid one, because the month is used as an index into twelve names. For
// 2026-12-22 the weekday is 2 and the month 12, which pick kWeekdays[2] and kMonths[11].
std::string LongDate(std::chrono::year_month_day day, DateLanguage language) {
  using namespace std::chrono;
  const unsigned weekday = std::chrono::weekday(sys_days(day)).c_encoding();  // 0 = Sunday
  const int year = static_cast<int>(day.year());
  const unsigned month = static_cast<unsigned>(day.month());
  const unsigned dayOfMonth = static_cast<unsigned>(day.day());
  if (language == DateLanguage::Chinese) {
    static constexpr const char* kWeekdays[7] = {"星期日", "星期一", "星期二", "星期三",
                                                 "星期四", "星期五", "星期六"};
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(dayOfMonth) +
           "日" + kWeekdays[weekday];
  }
  static constexpr const char* kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
  static constexpr const char* kMonths[12] = {"January", "February", "March",     "April",
                                              "May",     "June",     "July",      "August",
                                              "September", "October", "November", "December"};
  return std::string(kWeekdays[weekday]) + ", " + kMonths[month - 1] + " " + std::to_string(dayOfMonth) +
         ", " + std::to_string(year);
}

// Only the first two characters count, so "zh_CN.UTF-8" and "zh_TW" both give Chinese. An empty or
// one-letter name matches nothing and gives English.
DateLanguage DateLanguageOf(std::string_view localeName) {
  return localeName.substr(0, 2) == "zh" ? DateLanguage::Chinese : DateLanguage::English;
}

DateLanguage SystemDateLanguage() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first non-empty one decides alone, so LC_ALL=C gives
    // English even when LANG is zh_CN.
    if (value != nullptr && *value != '\0') return DateLanguageOf(value);
  }
#ifdef _WIN32
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0 && name[0] == L'z' && name[1] == L'h')
    return DateLanguage::Chinese;
#endif
  return DateLanguage::English;
}

std::chrono::year_month_day Today() {
  const std::time_t now = std::time(nullptr);
  // std::localtime is the portable form (localtime_r is POSIX only, localtime_s Windows
  // only); its result is shared, so it is read under a lock.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  const std::tm* tm = std::localtime(&now);
  // This fallback takes the day in UTC, which can differ from the local day near midnight.
  if (tm == nullptr) return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  // std::tm counts years from 1900 and months from 0, so tm_year 126 with tm_mon 11 is December
  // 2026.
  return std::chrono::year_month_day(std::chrono::year(tm->tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(tm->tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(tm->tm_mday)));
}

std::string SystemLongDate() { return LongDate(Today(), SystemDateLanguage()); }

}  // namespace ei::io
