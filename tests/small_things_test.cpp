// Things said or counted in one place: the outcomes' names and words, the wire weight of all
// windings, the calendar days the library reads from an order date, the choices of the
// sheet's option frames.
#include <gtest/gtest.h>

#include "design/run_design.h"
#include "library/summary.h"
#include "model/sheet_model.h"

namespace {

using namespace ei;

TEST(Outcomes, NamesAndWordsOfEach) {
  const struct {
    Outcome outcome;
    std::string name, words;
  } cases[] = {{Outcome::Fits, "fits", "能绕下"},
               {Outcome::DoesNotFit, "does-not-fit", "绕不下"},
               {Outcome::TemperatureStop, "temperature-stop", "温升超限"},
               {Outcome::Refused, "refused", "不能计算"}};
  ASSERT_EQ(std::size(kOutcomes), std::size(cases));
  for (const auto& c : cases) {
    EXPECT_EQ(OutcomeName(c.outcome), c.name);
    EXPECT_EQ(OutcomeWords(c.outcome), c.words);
    EXPECT_EQ(OutcomeNamed(c.name), c.outcome);
  }
  for (const char* other : {"", "fit", "Fits", "refused ", "能绕下"}) EXPECT_EQ(OutcomeNamed(other), std::nullopt) << other;
}

// The weights are whole hundredths of a gram, held as singles: their sum comes back to whole
// hundredths, with no float noise.
TEST(WireWeight, SumOfTheWindingsToTheHundredth) {
  DesignShared shared;
  EXPECT_EQ(WireWeight(shared), 0);
  shared.G = {12.34f, 5.67f, 0.01f, 0, 0, 0, 0, 100.25f};
  EXPECT_EQ(WireWeight(shared), 11827 * 0.01);
  shared.G = {0.1f, 0.2f};
  EXPECT_EQ(WireWeight(shared), 30 * 0.01);
}

TEST(OrderDay, OnlyDaysOfTheCalendar) {
  const struct {
    const char* text;
    const char* day;
  } cases[] = {
      {"03/04/08", "2003-04-08"}, {"2024-02-29", "2024-02-29"}, {"04.02.29", "2004-02-29"},
      {"2000-02-29", "2000-02-29"}, {"2026年1月31日", "2026-01-31"}, {" 2026/12/31 ", "2026-12-31"},
      {"2026-02-29", ""},         {"2100-02-29", ""},           {"2026-04-31", ""},
      {"2026-13-01", ""},         {"2026-00-10", ""},           {"2026-01-00", ""},
      {"2026-01-32", ""},         {"26/1", ""},                 {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(library::OrderDay(c.text), c.day) << c.text;
}

}  // namespace

namespace {

// The option frames read in one place: the bobbin's style and each winding's metal.
TEST(SheetChoices, BobbinStyleAndWireMetals) {
  const struct {
    Opt option;
    BobbinStyle style;
  } styles[] = {{Opt::opt7, BobbinStyle::Taozhuang}, {Opt::opt8, BobbinStyle::Gongzi}, {Opt::opt9, BobbinStyle::Wangzi}};
  for (const auto& s : styles) {
    DesignSheet sheet;
    sheet.Select(s.option);
    EXPECT_EQ(BobbinStyleOf(sheet), s.style) << Def(s.option).name;
  }
  EXPECT_EQ(BobbinStyleOf(DesignSheet{}), BobbinStyle::Taozhuang);  // the sheet's default
  const struct {
    Opt primary, secondary;
    WireMetal metal;
  } metals[] = {{Opt::opt14, Opt::opt17, WireMetal::Copper},
                {Opt::opt15, Opt::opt18, WireMetal::Clad},
                {Opt::opt16, Opt::opt19, WireMetal::Aluminium}};
  for (const auto& m : metals) {
    DesignSheet sheet;
    sheet.Select(m.primary);
    sheet.Select(m.secondary == Opt::opt17 ? Opt::opt19 : Opt::opt17);  // the other frame differs
    EXPECT_EQ(PrimaryMetal(sheet), m.metal);
    EXPECT_NE(SecondaryMetal(sheet), m.metal);
    sheet.Select(m.secondary);
    EXPECT_EQ(SecondaryMetal(sheet), m.metal);
    EXPECT_EQ(PrimaryMetalOption(m.metal), m.primary);
    EXPECT_EQ(SecondaryMetalOption(m.metal), m.secondary);
    EXPECT_EQ(MetalOfOption(m.primary), m.metal);
    EXPECT_EQ(MetalOfOption(m.secondary), m.metal);
  }
}

}  // namespace
