// The portable long date against Qt's own long form of the same day, for every day of
// several years: the desktop program once took its date from QLocale, and a saved design
// or printed report must not change with the source of the date.
#include <QDate>
#include <QLocale>
#include <cstdio>

#include "io/long_date.h"

int main() {
  using namespace std::chrono;
  int faults = 0;
  const QLocale zh(QLocale::Chinese, QLocale::China), en(QLocale::English, QLocale::UnitedStates);
  for (sys_days d = sys_days(1999y / 12 / 25); d < sys_days(2041y / 1 / 10); d += days(1)) {
    const year_month_day ymd(d);
    const QDate q(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                  static_cast<int>(static_cast<unsigned>(ymd.day())));
    const struct {
      const QLocale& locale;
      ei::io::DateLanguage language;
    } forms[] = {{zh, ei::io::DateLanguage::Chinese}, {en, ei::io::DateLanguage::English}};
    for (const auto& f : forms) {
      const std::string qt = f.locale.toString(q, QLocale::LongFormat).toStdString();
      const std::string ours = ei::io::LongDate(ymd, f.language);
      if (qt != ours && ++faults <= 10) std::fprintf(stderr, "Qt %s, ours %s\n", qt.c_str(), ours.c_str());
    }
  }
  std::printf("%d passed, %d failed\n", faults == 0 ? 1 : 0, faults == 0 ? 0 : 1);
  return faults == 0 ? 0 : 1;
}
