#include "ui/kept_advise_settings.h"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "run/advise_json.h"
#include "io/case_io.h"
#include "ui/qt_text.h"

namespace ei::ui {
namespace {

// The adviser's keys in the program's settings, under one group.
const char* const kGroup = "advise/";
// The generation of the kept hard-check boxes: 2 from when the layer build is held by default.
constexpr int kHardGeneration = 2;

// A price's date, kept as the pair (date, the price text it was set for).
QString DateFor(const QSettings& kept, const QString& key, const std::string& price) {
  const QStringList pair = kept.value(QString::fromLatin1(kGroup) + "price_dates/" + key).toStringList();
  return pair.size() == 2 && pair[1] == Q(price) ? pair[0] : QString();
}

void KeepDate(QSettings& kept, const QString& key, const std::string& price, const QString& date) {
  const QString k = QString::fromLatin1(kGroup) + "price_dates/" + key;
  if (price.empty() || date.isEmpty()) kept.remove(k);
  else kept.setValue(k, QStringList{date, Q(price)});
}

}  // namespace

QString MetalPriceKey(int m) { return advise::MetalKey(static_cast<advise::Metal>(m)); }
QString SteelPriceKey(int i) { return Q(advise::SteelKey(i)).replace('/', '_'); }

PriceDates KeptPriceDates(const advise::Prices& prices) {
  QSettings kept;
  PriceDates d;
  for (int m = 0; m < advise::kMetalCount; ++m) d.metal[m] = DateFor(kept, MetalPriceKey(m), prices.metal[m]);
  for (int i = 0; i < advise::kSteelCount; ++i) d.steel[i] = DateFor(kept, SteelPriceKey(i), prices.steel[i]);
  return d;
}

void KeepPriceDates(const advise::Prices& prices, const PriceDates& dates) {
  QSettings kept;
  for (int m = 0; m < advise::kMetalCount; ++m) KeepDate(kept, MetalPriceKey(m), prices.metal[m], dates.metal[m]);
  for (int i = 0; i < advise::kSteelCount; ++i) KeepDate(kept, SteelPriceKey(i), prices.steel[i], dates.steel[i]);
}

advise::Settings KeptAdviseSettings(const DesignLimits& limits) {
  advise::Settings s;  // prices never entered stay empty: the cost sheet's
  s.limits = limits;
  QSettings kept;
  const QString g = QString::fromLatin1(kGroup);
  for (int v = 0; v < advise::kVariableCount; ++v) {
    const QString key = g + "free/" + advise::VariableKey(static_cast<advise::Variable>(v));
    s.free[v] = kept.value(key, s.free[v]).toBool();
  }
  s.grid.from = kept.value(g + "grid/from", s.grid.from).toDouble();
  s.grid.to = kept.value(g + "grid/to", s.grid.to).toDouble();
  s.grid.step = kept.value(g + "grid/step", s.grid.step).toDouble();
  // Boxes kept before the layer build was held by default say nothing of it when off: the
  // box was off unless ticked, and an untouched one takes today's default.
  const bool beforeBuildHeld = kept.value(g + "hard/generation", 1).toInt() < kHardGeneration;
  for (const advise::HardDef& d : advise::HardDefs()) {
    const bool on = kept.value(g + "hard/" + d.key, s.hard.*d.on).toBool();
    if (!(beforeBuildHeld && d.on == &advise::HardChecks::build && !on)) s.hard.*d.on = on;
  }
  s.objective = static_cast<advise::Objective>(
      std::clamp(kept.value(g + "objective", 0).toInt(), 0, static_cast<int>(advise::Objective::Efficiency)));
  s.bestCount = std::clamp(kept.value(g + "best", s.bestCount).toInt(), 1, 1000);
  auto price = [&](const QString& key, std::string& text) {
    if (kept.contains(g + "prices/" + key)) text = kept.value(g + "prices/" + key).toString().toStdString();
  };
  for (int m = 0; m < advise::kMetalCount; ++m) price(MetalPriceKey(m), s.prices.metal[m]);
  for (int i = 0; i < advise::kSteelCount; ++i) price(SteelPriceKey(i), s.prices.steel[i]);
  price("bobbin", s.prices.bobbin);
  price("clamp", s.prices.clamp);
  price("lead", s.prices.lead);
  price("case", s.prices.plasticCase);
  price("labour", s.prices.labour);
  return s;
}

bool HasKeptAdviseSettings() {
  QSettings kept;
  return kept.contains(QString::fromLatin1(kGroup) + "objective");
}

void KeepAdviseSettings(const advise::Settings& s) {
  QSettings kept;
  const QString g = QString::fromLatin1(kGroup);
  for (int v = 0; v < advise::kVariableCount; ++v)
    kept.setValue(g + "free/" + advise::VariableKey(static_cast<advise::Variable>(v)), s.free[v]);
  kept.setValue(g + "grid/from", s.grid.from);
  kept.setValue(g + "grid/to", s.grid.to);
  kept.setValue(g + "grid/step", s.grid.step);
  for (const advise::HardDef& d : advise::HardDefs()) kept.setValue(g + "hard/" + d.key, s.hard.*d.on);
  kept.setValue(g + "hard/generation", kHardGeneration);
  kept.setValue(g + "objective", static_cast<int>(s.objective));
  kept.setValue(g + "best", s.bestCount);
  for (int m = 0; m < advise::kMetalCount; ++m) kept.setValue(g + "prices/" + MetalPriceKey(m), Q(s.prices.metal[m]));
  for (int i = 0; i < advise::kSteelCount; ++i) kept.setValue(g + "prices/" + SteelPriceKey(i), Q(s.prices.steel[i]));
  kept.setValue(g + "prices/bobbin", Q(s.prices.bobbin));
  kept.setValue(g + "prices/clamp", Q(s.prices.clamp));
  kept.setValue(g + "prices/lead", Q(s.prices.lead));
  kept.setValue(g + "prices/case", Q(s.prices.plasticCase));
  kept.setValue(g + "prices/labour", Q(s.prices.labour));
}

std::string WithAdviseSettings(const std::string& fileJson, const DesignLimits& limits) {
  if (!HasKeptAdviseSettings()) return fileJson;  // the adviser was never run: the file as it was
  nlohmann::ordered_json file = nlohmann::ordered_json::parse(fileJson);
  file["advise"] = nlohmann::ordered_json::parse(run::AdviseObjectJson(KeptAdviseSettings(limits)));
  return file.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void TakeAdviseSettings(std::string_view fileJson, const DesignLimits& limits) {
  // A file without the adviser's settings leaves the kept ones; a file with unusable ones
  // opens all the same (its design is what counts), without them.
  if (fileJson.find("\"advise\"") == std::string_view::npos) return;
  try {
    KeepAdviseSettings(run::AdviseSettingsOf(fileJson, limits));
  } catch (const io::CaseError&) {
  }
}

}  // namespace ei::ui
