// The long date both programs show: the forms Qt gives for zh_CN and en_US, from one source.
#include "io/long_date.h"

#include <gtest/gtest.h>

namespace ei {
namespace {

using namespace std::chrono;

// The date passed in carries no weekday, so LongDate must derive it. The rows mix one- and
// two-digit months and days, written without a leading zero (1月5日, January 5), and include a leap
// day.
TEST(LongDate, ChineseAndEnglishForms) {
  const struct {
    year_month_day day;
    const char* chinese;
    const char* english;
  } cases[] = {
      {2026y / 12 / 22, "2026年12月22日星期二", "Tuesday, December 22, 2026"},
      {2026y / 1 / 5, "2026年1月5日星期一", "Monday, January 5, 2026"},
      {2024y / 2 / 29, "2024年2月29日星期四", "Thursday, February 29, 2024"},
      {2000y / 10 / 1, "2000年10月1日星期日", "Sunday, October 1, 2000"},
      {2031y / 5 / 31, "2031年5月31日星期六", "Saturday, May 31, 2031"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(io::LongDate(c.day, io::DateLanguage::Chinese), c.chinese);
    EXPECT_EQ(io::LongDate(c.day, io::DateLanguage::English), c.english);
  }
}

TEST(LongDate, TheLocaleNamesTheLanguage) {
  // Territory and encoding make no difference here: zh_TW.UTF-8 and a bare zh both give Chinese.
  for (const char* zh : {"zh_CN.UTF-8", "zh_CN", "zh_TW.UTF-8", "zh"})
    EXPECT_EQ(io::DateLanguageOf(zh), io::DateLanguage::Chinese) << zh;
  // English is the fallback, also for the empty name and for "z", which is too short to hold the
  // two letters zh.
  for (const char* other : {"C", "C.UTF-8", "POSIX", "en_US.UTF-8", "de_DE.UTF-8", "", "z"})
    EXPECT_EQ(io::DateLanguageOf(other), io::DateLanguage::English) << other;
}

}  // namespace
}  // namespace ei
