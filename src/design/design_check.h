// 设计校核: the finished design judged against the engineer's limits. The run fills a
// DesignFigures with the few numbers the check needs; CheckDesign turns them into the list
// of items shown beside the sheet. It reads nothing else and changes nothing, so a caller
// may judge the same figures again under other limits as often as it likes.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design/calibration.h"
#include "design/check_items.h"
#include "design/no_load.h"

namespace ei {

// The engineer's limits. A mains transformer below 500 W may run 60 K above its ambient on
// class A/E insulation; its windings usually carry 2 to 6 A/mm² (small cores shed their heat
// well and sit near the top, large ones near the bottom).
//
// The mains of a small transformer's market move ±10 % about their rating (IEC 60038 gives
// 230 V +10 %/−10 %); the design is checked at both ends, and where it must also run on a
// second frequency (a 60 Hz design sold for 50 Hz), at the lower one. Grain-oriented and
// cold-rolled lamination steels saturate from about 1.8 T: above it the magnetising current
// climbs steeply. A no-load current above half the full-load primary current marks a core
// that is driven too hard or too small for its turns.
struct DesignLimits {
  double allowedRise = 60;       // K
  double currentDensityMin = 2;  // A/mm²
  double currentDensityMax = 6;  // A/mm²
  double mainsTolerance = 10;    // % either side of U1; 0 leaves the mains corners out
  double otherFrequency = 0;     // Hz, a second mains frequency to run on; 0: none
  double fluxMax = 1.8;          // T, at the highest mains voltage and lowest frequency
  double noLoadCurrentMax = 50;  // % of the full-load primary current, at the same corner
  // The samples' correction of the predictions the limits are held against (off unless a
  // calibration is switched on); the sheet's own figures never carry it.
  Calibration calibration{};
};

// The limits as a case names them, each once: key and member.
struct LimitDef {
  const char* key;  // "allowed_rise", ...
  double DesignLimits::*member;
};
std::span<const LimitDef> LimitDefs();

// Why a set of limits cannot be used (each limit a positive finite number, the mains
// tolerance from 0 to below 50, the other frequency 0 for none, the density minimum not
// above the maximum), or nullopt when it can.
std::optional<std::string> LimitsProblem(const DesignLimits& limits);

struct CheckItem {
  CheckId id = CheckId::K1;
  std::string value;  // in the sheet's text form
  std::string limit;  // "0.9", "60", "2-6"; empty where the item is only shown
  Verdict verdict = Verdict::Note;
  std::string remark{};  // how a value off the steel's data was come by; mostly empty
};

// The windings whose current density is judged, in the order of the check: the primary
// (untapped), its tap sections 1-2 and 2-3, the secondaries 2 to 8.
enum class Wound { J1, J12, J23, J2, J3, J4, J5, J6, J7, J8 };
inline constexpr std::size_t kWoundCount = 10;

struct WindingLoad {
  bool wound = false;     // the run sized this winding
  double current = 0;     // A
  double copperArea = 0;  // bare copper of all strands, mm²
};

// What the check needs of a finished run; a run that ended early leaves unreached figures
// marked as such.
struct DesignFigures {
  bool fillReached = false;  // the window fill was worked out
  double K1 = 0, K2 = 0;
  double T3 = 0;             // temperature rise, K
  std::array<WindingLoad, kWoundCount> windings{};
  double P2 = 0, Pm = 0, Pc = 0;  // output, copper loss, iron loss (W)
  double I0 = 0;                  // no-load current the sheet shows (magnetising alone), mA
  bool regulationReached = false;
  double regulation = 0;          // actual regulation of winding 2, %
  double enteredRegulation = 0;   // the assumed regulation typed into the sheet, %
  AsDesigned design;              // the winding as designed, for the no-load current and the corners
  bool automaticCore = false;     // the run chose its core and stack itself (自动选择铁心)
};

// The design check of the figures alone, items in the order K1, K2, T3, J1, J12, J23, J2..J8,
// efficiency, I0, regulation, each where it applies. A run's whole list, with the layer
// build and the mains corners, is check::RunItems.
std::vector<CheckItem> CheckDesign(const DesignFigures& figures, const DesignLimits& limits);
// What a list of items is made with: every text the sheet and the reports show, or the ids
// and verdicts alone (the texts left empty, and what only a text needs not worked out), for a
// caller that filters by the verdicts design after design, as the adviser does.
enum class CheckTexts { All, None };

// The same into `items`, whose texts keep their buffers from call to call: for callers that
// judge design after design.
void CheckDesign(const DesignFigures& figures, const DesignLimits& limits, std::vector<CheckItem>& items,
                 CheckTexts texts = CheckTexts::All);

// What the check judges an item of the figures on (K1, K2, T3, J1 … J8): its value (NaN
// where the figures cannot give it) and its limit, or the low end of the range whose high end
// is `high`; nullopt where the list has no such item (the fills of a run stopped before them,
// the density of a winding not wound, an item not judged on the figures). CheckDesign judges
// and shows these; a caller after one verdict takes them item by item.
struct ItemFigure {
  double value = 0, limit = 0, high = 0;
};
std::optional<ItemFigure> FigureOf(CheckId id, const DesignFigures& figures, const DesignLimits& limits);
// The verdict of an item on what it is judged on, by the item's rule.
inline Verdict VerdictOn(CheckId id, const ItemFigure& on) { return ByRule(DefOf(id).rule, on.value, on.limit, on.high); }

// Efficiency in percent, to 0.1 %, as the item "efficiency" gives it.
double Efficiency(const DesignFigures& figures);

// "pass", "note", "fail" (ei-calc) and 通过, 注意, 不通过 (what the engineer reads).
const char* VerdictName(Verdict v);
const char* VerdictText(Verdict v);

// The check as lines of text for a printed page: a heading, then one line per item with
// caption, value, limit and verdict in columns.
std::vector<std::string> CheckReportLines(const std::vector<CheckItem>& items);

// Current density of one winding in A/mm², rounded to 0.01 as the check shows it; nullopt
// when the winding has no copper to speak of.
std::optional<double> CurrentDensity(const WindingLoad& w);

}  // namespace ei
