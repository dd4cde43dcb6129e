// The adviser's rules around the search: which check items must pass by default and what
// each of them rules out, the order of candidates equal on the objective, and what it says of
// the prices no one entered — in the engine and in ei-calc --advise alike.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "advise/advise.h"
#include "model/text_form.h"
#include "run/advise_json.h"
#include "run/case_run.h"

namespace ei {
namespace {

namespace fs = std::filesystem;
using advise::Settings;
using nlohmann::json;
using Kind = advise::Warning::Kind;

// Every variable fixed but those named.
Settings FreeOnly(std::initializer_list<advise::Variable> free) {
  Settings s;
  s.free.fill(false);
  for (advise::Variable v : free) s.free[static_cast<int>(v)] = true;
  return s;
}

// ei-calc itself with `args` and the case on standard input: its standard output.
std::string EiCalc(const std::string& args, const std::string& in) {
  const fs::path input = fs::temp_directory_path() / ("advise_rules_" + std::to_string(getpid()) + ".json");
  std::ofstream(input, std::ios::binary) << in;
  FILE* p = popen((std::string(EI_CALC_EXE) + " " + args + " < " + input.string() + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  fs::remove(input);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
  return out;
}

// The check item of a run's "checks" list, as ei-calc writes it.
json Item(const json& checks, const std::string& name) {
  for (const json& c : checks)
    if (c["item"] == name) return c;
  return json();
}

// The default sheet (9 V at 1 A, 15 % regulation) over every core and the flux grid: about a
// thousand candidates, among them designs that miss each of the checks below.
struct CoresAndFlux : ::testing::Test {
  Workbook book;
  Settings settings = FreeOnly({advise::Variable::Core, advise::Variable::Flux});
};

// The regulation, the flux and the rise at the highest mains and the layer build must pass
// unless the engineer says otherwise; the no-load currents are judged only when asked for. Each, set the
// other way, changes what is taken: the build on its own against the default, the others
// with the build off, since it already rules out every design here of too high a regulation.
TEST_F(CoresAndFlux, RegulationHighestMainsFluxAndBuildAreHardByDefault) {
  const std::uint32_t byDefault = advise::Advise(book, settings).feasible;
  ASSERT_GT(byDefault, 50u);
  Settings unbuilt = settings;
  unbuilt.hard.build = false;
  const std::uint32_t withoutBuild = advise::Advise(book, unbuilt).feasible;
  EXPECT_GT(withoutBuild, byDefault);
  ASSERT_GT(withoutBuild, 100u);
  const struct {
    bool advise::HardChecks::*on;
    bool hardByDefault;
  } cases[] = {{&advise::HardChecks::regulation, true},
               {&advise::HardChecks::B_max, true},
               {&advise::HardChecks::T3_max, true},
               {&advise::HardChecks::I0, false},
               {&advise::HardChecks::I0_max, false}};
  for (const auto& c : cases) {
    Settings other = unbuilt;
    other.hard.*c.on = !c.hardByDefault;
    const std::uint32_t feasible = advise::Advise(book, other).feasible;
    if (c.hardByDefault) {
      EXPECT_GT(feasible, withoutBuild);
    } else {
      EXPECT_LT(feasible, withoutBuild);
    }
  }
  // A case without "hard" is judged as with these seven.
  const std::string space = R"("free":["core","flux"])";
  const json plain = json::parse(run::AdviseJson("{\"advise\":{" + space + "}}"));
  const json named = json::parse(
      run::AdviseJson("{\"advise\":{" + space + R"(,"hard":["K1","K2","T3","build","regulation","B_max","T3_max"]}})"));
  EXPECT_EQ(plain["feasible"], byDefault);
  EXPECT_EQ(named["feasible"], byDefault);
}

// With every check on, a candidate is taken exactly when its run, as ei-calc's check shows
// it, passes K1, K2 and the rise, has its actual regulation within the one the sheet assumed,
// its flux at the highest mains within the limit, and its no-load current (rated and at the
// highest mains) within the share of the full-load primary current the limits allow.
TEST_F(CoresAndFlux, EachHardCheckRulesOutWhatTheCheckShows) {
  settings.hard.I0 = settings.hard.I0_max = true;
  settings.hard.build = false;  // the items of the figures are the subject; the build has its own tests
  const advise::Result r = advise::Advise(book, settings);
  ASSERT_GT(r.feasible, 10u);
  int taken = 0, out = 0;
  DesignSheet sheet;
  DesignShared shared;
  for (std::uint32_t i = 0; i < r.space.count; ++i) {
    const advise::Candidate c = advise::RunCandidate(book, r.space, settings, i, sheet, shared);
    if (c.outcome != Outcome::Fits) continue;
    const RunResult run = advise::RunAlone(r.space, i, sheet, shared);
    json checks = json::array();
    for (const CheckItem& item : check::RunItems(run, settings.limits, settings.process))
      checks.push_back({{"item", CheckName(item.id)}, {"value", item.value}, {"limit", item.limit},
                        {"verdict", VerdictName(item.verdict)}});
    auto number = [&](const char* item, const char* what) { return *ParseDouble(Item(checks, item)[what].get<std::string>()); };
    const bool passes = Item(checks, "K1")["verdict"] == "pass" && Item(checks, "K2")["verdict"] == "pass" &&
                        Item(checks, "T3")["verdict"] == "pass" &&
                        number("regulation", "value") <= number("regulation", "limit") &&
                        Item(checks, "B_max")["verdict"] == "pass" &&
                        number("I0", "value") <= number("I0_max", "limit") &&
                        Item(checks, "I0_max")["verdict"] == "pass";
    ASSERT_EQ(c.Feasible(), passes) << i << " " << checks.dump();
    (passes ? taken : out)++;
  }
  EXPECT_EQ(taken, static_cast<int>(r.feasible));
  EXPECT_GT(out, 100);
}

// The best of the default sheet's default search, run on its own by ei-calc, keeps the
// regulation the sheet asked for and its flux at the highest mains within the limit.
TEST(AdviseRules, TheBestOfTheDefaultSheetPassesItsRegulation) {
  const json a = json::parse(EiCalc("--advise", "{}"));
  ASSERT_FALSE(a["best"].empty());
  const json run = json::parse(run::RunCaseJson(a["best"][0]["case"].dump(), "D"));
  ASSERT_EQ(run["outcome"], "fits");
  const json regulation = Item(run["checks"], "regulation");
  EXPECT_EQ(regulation["limit"], "15");
  EXPECT_LE(std::stod(regulation["value"].get<std::string>()), 15);
  EXPECT_EQ(Item(run["checks"], "B_max")["verdict"], "pass");
  EXPECT_EQ(run["checks"], a["best"][0]["checks"]);
}

// The default search of the default sheet recommends no design its own check fails: every
// best candidate ei-calc lists passes each item the search holds hard by default as ei-calc's
// check of it judges it, the items only shown (the regulation) within the limit they are held
// to, and its layer build among them.
TEST(AdviseRules, NoBestOfTheDefaultSheetFailsAnItemHeldHard) {
  const json a = json::parse(EiCalc("--advise", "{}"));
  ASSERT_EQ(a["best"].size(), 20u);
  const advise::HardChecks hard;
  int builds = 0;
  for (const json& b : a["best"]) {
    for (const json& item : b["checks"]) {
      const std::optional<CheckId> id = FindCheck(item["item"].get<std::string>());
      ASSERT_TRUE(id) << item;
      if (!advise::MustPass(*id, hard)) continue;
      if (IsJudged(*id)) {
        EXPECT_EQ(item["verdict"], "pass") << b["candidate"] << " " << item;
      } else {
        EXPECT_LE(*ParseDouble(item["value"].get<std::string>()), *ParseDouble(item["limit"].get<std::string>()))
            << b["candidate"] << " " << item;
      }
      if (*id == CheckId::build) ++builds;
    }
  }
  EXPECT_EQ(builds, 20);
}

// Two candidates of EI-41 × 26.5 in grade 11 black with copper wire at the cost sheet's
// 0 元/Kg cost the same, and 王字 with the primary in the big slot at 1.5 T heats exactly as
// much as 王字 with the secondaries there at 1.45 T: the lower no-load current ranks first,
// though it comes later in the space, whichever way the candidates are shared out.
TEST(AdviseRules, TiesGoToTheCoolerThenToTheLowerNoLoadCurrent) {
  Workbook book;
  book.design[DF::TxtEI] = "41";
  book.design[DF::txtH] = "26.5";
  book.design[DF::cboH50] = "11";
  book.design.Select(Opt::opt4);
  Settings settings = FreeOnly({advise::Variable::Bobbin, advise::Variable::Flux});
  settings.grid = {1.45, 1.5, 0.05};
  settings.hard.build = false;  // the ranking is the subject: every candidate here is taken without it
  const advise::Result r = advise::Advise(book, settings);
  ASSERT_EQ(r.space.count, 12u);  // four bobbins, the default flux and the two of the grid
  auto find = [&](advise::Bobbin bobbin, const char* flux) {
    for (std::uint32_t i = 0; i < r.space.count; ++i) {
      const advise::Choice c = advise::ChoiceOf(r.space, i);
      if (r.space.bobbins[c.bobbin] == bobbin && r.space.fluxes[c.flux] == flux) return i;
    }
    ADD_FAILURE() << flux;
    return 0u;
  };
  const std::uint32_t primaryBig = find(advise::Bobbin::WangziPrimaryBig, "1.5");
  const std::uint32_t secondaryBig = find(advise::Bobbin::WangziSecondaryBig, "1.45");
  ASSERT_LT(primaryBig, secondaryBig);
  const advise::Candidate &a = r.Of(primaryBig), &b = r.Of(secondaryBig);
  ASSERT_TRUE(a.Feasible() && b.Feasible());
  ASSERT_EQ(a.price, b.price);
  ASSERT_EQ(a.T3, b.T3);
  ASSERT_GT(a.I0, b.I0);
  // Every taken candidate ranked by the rise, and of equal rise by the no-load current.
  ASSERT_EQ(r.best.size(), r.feasible);
  for (std::size_t k = 1; k < r.best.size(); ++k) {
    const advise::Candidate &x = r.Of(r.best[k - 1]), &y = r.Of(r.best[k]);
    EXPECT_EQ(x.price, y.price);
    EXPECT_TRUE(x.T3 < y.T3 || (x.T3 == y.T3 && x.I0 <= y.I0)) << k;
  }
  const auto at = [&](std::uint32_t i) { return std::find(r.best.begin(), r.best.end(), i) - r.best.begin(); };
  EXPECT_EQ(at(secondaryBig) + 1, at(primaryBig));
  // The same from shares run one by one and gathered in the reverse order.
  std::vector<advise::Candidate> all;
  for (std::uint32_t i = r.space.count; i-- > 0;) {
    std::string why;
    for (const advise::Candidate& c : advise::AdviseShare(book, settings, i, i + 1, why)) all.push_back(c);
  }
  EXPECT_EQ(advise::AdviseFromShares(book, settings, all).best, r.best);
}

// What the search says of prices no one entered: which ones, at what price, for the wire
// metals and the steels of the space only.
TEST(AdviseRules, PricesNoOneEnteredAreNamed) {
  struct Expected {
    std::vector<std::string> wire, steel;
  };
  const std::vector<std::string> allSteels = {"50/white", "50/black", "11/white", "11/black",
                                              "18/white", "18/black", "23/white", "23/black"};
  const struct {
    const char* what;
    void (*set)(Workbook&, Settings&);
    Expected expected;
  } cases[] = {
      {"the defaults", [](Workbook&, Settings&) {}, {{"copper", "clad", "aluminium"}, allSteels}},
      {"metals and steel as on the sheet",
       [](Workbook&, Settings& s) { s.free = {true, false, false, false, false, true, true}; },
       {{"copper"}, {}}},
      {"a price on the cost sheet's P1 row, which every metal takes",
       [](Workbook& b, Settings&) { b.cost[CF::txtX1] = "60"; },
       {{}, allSteels}},
      {"copper entered in the adviser", [](Workbook&, Settings& s) { s.prices.metal[0] = "86.53"; },
       {{"clad", "aluminium"}, allSteels}},
      {"an entered 0 is entered", [](Workbook&, Settings& s) { s.prices.metal = {"0", "0", "0"}; },
       {{}, allSteels}},
      {"one steel entered",
       [](Workbook&, Settings& s) { s.prices.steel[0] = "9"; },
       {{"copper", "clad", "aluminium"}, {"50/black", "11/white", "11/black", "18/white", "18/black", "23/white", "23/black"}}},
      {"the sheet's grade, both finishes",
       [](Workbook& b, Settings& s) {
         b.design[DF::cboH50] = "18";
         s.free[static_cast<int>(advise::Variable::Grade)] = false;
       },
       {{"copper", "clad", "aluminium"}, {"18/white", "18/black"}}},
      {"one steel only, nothing to tell it from",
       [](Workbook&, Settings& s) {
         s.free[static_cast<int>(advise::Variable::Grade)] = false;
         s.free[static_cast<int>(advise::Variable::Finish)] = false;
       },
       {{"copper", "clad", "aluminium"}, {}}},
  };
  for (const auto& c : cases) {
    Workbook book;
    Settings settings;
    c.set(book, settings);
    std::string why;
    const advise::Space sp = advise::BuildSpace(book, settings, why);
    ASSERT_TRUE(why.empty()) << c.what;
    Expected got;
    for (const advise::Warning& w : advise::PriceWarnings(book, settings, sp)) {
      (w.kind == Kind::WireFree ? got.wire : got.steel) = w.prices;
      EXPECT_EQ(w.price, w.kind == Kind::WireFree ? "0" : book.cost[CF::txtG12]) << c.what;
    }
    EXPECT_EQ(got.wire, c.expected.wire) << c.what;
    EXPECT_EQ(got.steel, c.expected.steel) << c.what;
  }
}

// On the default prices the result and ei-calc --advise say what the ranking by price then
// cannot see: the wire, whose use no longer counts, and the steel grades, which it cannot tell
// apart; ranked by another figure, they say what of the prices shown.
TEST(AdviseRules, DefaultPricesAreWarnedOfInTheResultAndByEiCalc) {
  const advise::Result r = advise::Advise(Workbook{}, Settings{});
  ASSERT_EQ(r.warnings.size(), 2u);
  const json a = json::parse(EiCalc("--advise", "{}"));
  const json expected = json::parse(R"([
    {"kind": "wire_price_zero", "prices": ["copper", "clad", "aluminium"], "price": "0",
     "text": "没有填写铜线、铜包铝线、铝线的单价，按成本计算单的 0 元/Kg 计：按报价排序时不计导线，导线用多用少报价都一样：同一铁心、迭厚与铁心材料的方案报价相同，只按温升、再按空载电流分先后。"},
    {"kind": "steel_one_price",
     "prices": ["50/white", "50/black", "11/white", "11/black", "18/white", "18/black", "23/white", "23/black"],
     "price": "8",
     "text": "没有按铁心材料填写单价：H50 白片、H50 黑片、H11 白片、H11 黑片、H18 白片、H18 黑片、H23 白片、H23 黑片 都按成本计算单的铁心单价 8 元/Kg 计，报价分不出这些铁心材料的贵贱，按报价排序时它们之间只按温升、再按空载电流分先后。"}
  ])");
  EXPECT_EQ(a["warnings"], expected);
  for (std::size_t k = 0; k < r.warnings.size(); ++k) EXPECT_EQ(r.warnings[k].text, expected[k]["text"]);
  // Ranked by loss, the quote no longer ranks: the warnings speak of the quote and the front.
  const json byLoss = json::parse(EiCalc("--advise", R"({"advise":{"objective":"loss","free":["grade","core"]}})"));
  ASSERT_EQ(byLoss["warnings"].size(), 2u);
  EXPECT_EQ(byLoss["warnings"][0]["text"],
            "没有填写铜线的单价，按成本计算单的 0 元/Kg 计：报价与报价—温升前沿都不计导线，导线用多用少报价都一样。");
  EXPECT_EQ(byLoss["warnings"][1]["prices"], json({"50/white", "11/white", "18/white", "23/white"}));
  // Priced wire and steel: nothing to say.
  const json priced = json::parse(EiCalc(
      "--advise", R"({"cost":{"txtX1":"60"},"advise":{"free":["core","flux"],"prices":{"steel":{"50/white":"8"}}}})"));
  EXPECT_EQ(priced["warnings"], json::array());
}

}  // namespace
}  // namespace ei
