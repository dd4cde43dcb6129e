// The design adviser: the sheet designed on every combination of core and stack, steel grade
// and finish, wire metals, bobbin and flux density the engineer leaves free, each candidate
// an exact run of the design calculation, priced by the cost sheet's formula with the unit
// prices of its own metals and steel; the cheapest (or lightest, coolest, most efficient)
// candidates that meet the engineer's limits, the trade-off between price and temperature
// rise, and why each core drops out.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "advise/advise_check.h"
#include "advise/advise_price.h"
#include "design/run_context.h"
#include "loads/load_solve.h"
#include "loads/rectifier.h"
#include "model/sheet_model.h"

namespace ei::advise {

// What the adviser may change; everything not free stays as on the sheet.
enum class Variable : unsigned char { Core, Grade, Finish, PrimaryMetal, SecondaryMetal, Bobbin, Flux };
inline constexpr int kVariableCount = 7;
const char* VariableKey(Variable v);    // "core", "grade", ... (the case format's names)
const char* VariableWords(Variable v);  // "铁心与迭厚", "铁心材料", ...

// The bobbin of a candidate: the three shapes, 王字 with both answers of its slot question.
enum class Bobbin : unsigned char { Taozhuang, Gongzi, WangziPrimaryBig, WangziSecondaryBig };
const char* BobbinWords(Bobbin b);  // "套装", "工字", "王字 初级大", "王字 次级大"

enum class Objective : unsigned char { Price, Weight, Loss, Efficiency };
const char* ObjectiveKey(Objective o);  // "price", "weight", "loss", "efficiency"

// A grid of flux densities, T: from, from + step, ... up to `to`.
struct FluxGrid {
  double from = 1.0, to = 1.7, step = 0.05;
};

struct Settings {
  std::array<bool, kVariableCount> free{true, true, true, true, true, true, true};
  FluxGrid grid;
  HardChecks hard;
  Limits limits;
  Objective objective = Objective::Price;
  int bestCount = 20;
  Prices prices;
  process::ProcessSettings process;  // the workshop's winding settings, for the build check
  // The sheet's rectifier loads. The search runs every candidate on the secondaries' voltages
  // and currents as typed; the candidates it lists are then pressed with the loads solved
  // and judged with their items too (see Advise).
  loads::Loads loads;
  unsigned threads = 0;  // 0: one per processor core

  bool Free(Variable v) const { return free[static_cast<int>(v)]; }
};

// One core of the space: a lamination size with one of its stacks, as the sheet writes them.
struct CoreStack {
  std::string ei;     // "41", "76.2"
  std::string stack;  // "26.5"
};

// The values of every variable, after the sheet's choices and the settings. The flux
// densities are texts for txtB: "0" for the default of the size, then the grid (a grid
// value equal to the size's default gives the same design and is left out for that size).
struct Space {
  DesignSheet start;  // the sheet every candidate starts from, results cleared as "清  零" does
  std::vector<CoreStack> cores;
  std::vector<std::string> grades;
  std::vector<int> gradeRows;  // each grade's row of the steel prices (GradeRow), read once
  std::vector<Opt> finishes;
  std::vector<Opt> primaryMetals, secondaryMetals;
  std::vector<Bobbin> bobbins;
  std::vector<std::string> fluxes;
  // Candidates of each core, the first candidate of each (prefix sums), and the flux
  // density left out for each core (-1: none).
  std::vector<std::uint32_t> perCore, firstOfCore;
  std::vector<int> skipFlux;
  std::uint32_t count = 0;
};

// The choices of one candidate, as indices into the space's lists.
struct Choice {
  int core = 0, grade = 0, finish = 0, primaryMetal = 0, secondaryMetal = 0, bobbin = 0, flux = 0;
};

// Builds the space from the workbook's design sheet; `why` says what is wrong when the space
// is empty (a core that cannot be chosen, a grid without values).
Space BuildSpace(const Workbook& book, const Settings& settings, std::string& why);
Choice ChoiceOf(const Space& space, std::uint32_t index);
// The sheet the candidate runs on, and the answer to the 王字 slot question ("" for others).
DesignSheet SheetOf(const Space& space, const Choice& c);
// Writes the candidate's choices into a sheet that started as `space.start`.
void ApplyChoice(const Space& space, const Choice& c, DesignSheet& sheet);
std::string SlotAnswer(const Space& space, const Choice& c);
// The unit prices the candidate is priced with, as the cost sheet's entries would be.
cost::PriceInputs PricesOf(const Space& space, const PriceNumbers& prices, const Choice& c);
// The steel price the candidate's grade and finish take, by the space's grade rows.
int SteelOf(const Space& space, const Choice& c);

// Why a candidate is not taken.
enum class Reason : unsigned char { None, DoesNotFit, Temperature, Check, Refused };
const char* ReasonWords(Reason r);  // "", "绕不下", "温升", "校核不通过", "不能计算"

// One candidate as the search leaves it: what its run gave, in numbers.
struct Candidate {
  std::uint32_t index = 0;
  Outcome outcome = Outcome::Refused;
  Reason reason = Reason::Refused;
  double price = 0;       // the quote, 元
  double weight = 0;      // core and wire, g (to 0.01 g)
  double loss = 0;        // iron and copper loss Pc + Pm, W
  double efficiency = 0;  // P2 / (P2 + Pc + Pm), %, to 0.1 % as the design check gives it
  double T3 = 0, K1 = 0, K2 = 0;
  double I0 = 0;          // no-load current at the rated mains, mA (of a feasible candidate)
  bool Feasible() const { return reason == Reason::None; }
};

// A core whose cheapest candidate is ruled out, with the reason.
struct Exclusion {
  int core = 0;
  std::uint32_t cheapest = 0;  // the candidate (the core's first when none was priced)
  Reason reason = Reason::Refused;
};

// What the adviser says beside its candidates. Of the prices it used that no one entered,
// and what they do to its ranking: a wire metal at 0 元/Kg is left out of the quote, so that
// a ranking by price does not weigh how much of it a design takes; steels at the cost
// sheet's one core price cannot be told apart by price. Of the rectifier loads: that they
// were solved for the listed candidates only, and that none of the best list passes under
// them.
struct Warning {
  enum class Kind : unsigned char { WireFree, SteelOnePrice, LoadsListedOnly, LoadsNonePass };
  Kind kind = Kind::WireFree;
  std::vector<std::string> prices;  // by their keys in the case format ("copper", "50/white")
  std::string price;                // the one price all of them were taken at, 元/Kg
  std::string text;                 // what the engineer reads
};
// "wire_price_zero", "steel_one_price", "loads_listed_only", "loads_none_pass"
const char* WarningKey(Warning::Kind kind);

struct Result {
  Space space;
  std::string why;  // the space is empty: the reason
  std::uint32_t feasible = 0;  // candidates that meet every limit
  std::vector<std::uint32_t> best;        // feasible candidates, best first (at most bestCount)
  std::vector<std::uint32_t> paretoRise;  // feasible, no other both cheaper and cooler; by price
  std::vector<std::uint32_t> paretoLoss;  // the same against total loss
  std::vector<Exclusion> excluded;
  std::vector<Warning> warnings;  // prices no one entered and what they do to the ranking; the loads
  // Feasible candidates for the shape of the trade-off: those whose index is a multiple of
  // the smallest power of two that leaves at most kSampleSize of them, by index.
  std::vector<std::uint32_t> sample;
  bool cancelled = false;

  // A candidate the result names (best, fronts, exclusions, sample); the search keeps no
  // other.
  const Candidate& Of(std::uint32_t index) const;
  std::vector<Candidate> kept;  // by index
};
inline constexpr std::size_t kSampleSize = 3000;

// Progress of a search, shared with the thread that shows it: `done` counts the candidates
// run, and setting `cancel` ends the search soon (its result is then marked cancelled).
struct Progress {
  std::atomic<std::uint32_t> done{0};
  std::atomic<std::uint32_t> total{0};
  std::atomic<bool> cancel{false};
};

// The price warnings of a search over `space`: each wire metal of the space whose price is
// neither entered nor other than 0 on the cost sheet, and the steels of the space (two or
// more) without an entered price, which all take the cost sheet's one core price.
std::vector<Warning> PriceWarnings(const Workbook& book, const Settings& settings, const Space& space);

// The search. The workbook is not changed; the result does not depend on the thread count.
// With rectifier loads, the candidates of the best list and the fronts are run again with
// the loads solved (RunCandidate): one that fails there leaves the lists, the others carry
// their figures under the loads, and the warnings say so.
Result Advise(const Workbook& book, const Settings& settings, Progress* progress = nullptr);

// A search shared out to workers that cannot share memory (the page's Web Workers): each
// runs and judges the candidates [begin, end) of the space (`why` says why none can be run),
// and AdviseFromShares gathers every candidate of the space, each once, in any order of the
// shares, into the result Advise gives.
std::vector<Candidate> AdviseShare(const Workbook& book, const Settings& settings, std::uint32_t begin,
                                   std::uint32_t end, std::string& why);
Result AdviseFromShares(const Workbook& book, const Settings& settings, std::vector<Candidate> all);

// The candidate run alone on its own sheet as "计算" runs it, for what the search keeps no
// text of (a refusal's message, the check items). `sheet` and `shared` receive the run's
// sheet and shared values.
RunResult RunAlone(const Space& space, std::uint32_t index, DesignSheet& sheet, DesignShared& shared);
// The same as "计算" presses it on a sheet with rectifier `loads`: the loads solved on the
// candidate first (the plain run without loads), the solution for the items of its check.
loads::LoadedPress PressAlone(const Space& space, std::uint32_t index, const loads::Loads& loads, DesignSheet& sheet,
                              DesignShared& shared);

// The same judged as the search judges it, for the check values and the texts of a candidate
// shown in full; with the settings' loads, pressed with them solved and judged by the hard
// checks and the items of the loads (a ripple above its limit rules it out).
Candidate RunCandidate(const Workbook& book, const Space& space, const Settings& settings, std::uint32_t index,
                       DesignSheet& sheet, DesignShared& shared);

// The unit prices of the cost sheet that reproduce the candidate's price there.
CostSheet CostSheetOf(const Workbook& book, const Space& space, const Settings& settings, const Choice& c);

}  // namespace ei::advise
