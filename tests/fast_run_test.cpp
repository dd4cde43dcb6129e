// The fast run mode of the adviser computes exactly what a press of "计算" on the sheet
// computes: the same outcome, the same shared values and, field by field, the same text.
#include <gtest/gtest.h>

#include "catalogue/stack_prompt.h"
#include "compare/core_compare.h"
#include "design/run_design.h"
#include "model/text_form.h"
#include "test_host.h"

namespace ei {
namespace {

// Sheets that reach every branch of a run: every stocked core, the three bobbins and both
// slot answers, the wire metals, finishes and grades, hot and cold, open and adapter, a
// tapped primary, several secondaries, typed flux densities and primary turns, sheets that
// do not fit, stop on temperature or are refused.
struct Variant {
  DesignSheet sheet;
  std::deque<std::string> answers;
};

std::vector<Variant> Variants() {
  std::vector<Variant> out;
  const char* grades[] = {"50", "11", "18", "23"};
  const Opt bobbins[] = {Opt::opt7, Opt::opt8, Opt::opt9};
  const Opt primaryMetals[] = {Opt::opt14, Opt::opt15, Opt::opt16};
  const Opt secondaryMetals[] = {Opt::opt17, Opt::opt18, Opt::opt19};
  const char* loads[][2] = {{"9", "1"}, {"24", "5"}, {"12", "0.3"}, {"5", "4"}};
  int k = 0;
  for (const catalogue::CoreSize& size : catalogue::kCoreSizes) {
    for (const std::string& stack : catalogue::StackTexts(size)) {
      Variant v;
      DesignSheet& s = v.sheet;
      s[DF::TxtEI] = size.text;
      s[DF::txtH] = stack;
      s[DF::cboH50] = grades[k % 4];
      s[DF::cboU2] = loads[k % 4][0];
      s[DF::cboI2] = loads[k % 4][1];
      s.Select(bobbins[k % 3]);
      s.Select(primaryMetals[(k / 3) % 3]);
      s.Select(secondaryMetals[(k / 2) % 3]);
      if (k % 2) s.Select(Opt::opt4);
      if (k % 5 == 1) s.Select(Opt::Opt6);
      if (k % 7 == 3) s.Select(Opt::Opt22);
      if (k % 4 == 2) s[DF::txtU23] = "110";
      if (k % 6 == 4) {
        s[DF::cboU3] = "6";
        s[DF::cboI3] = "0.5";
        s[DF::cboU4] = "15";
        s[DF::cboI4] = "0.2";
      }
      if (k % 9 == 5) s[DF::txtB] = "1.4";
      if (k % 11 == 7) s[DF::txtW1] = "1800";
      if (k % 8 == 6) {
        s.Select(Opt::opt10);  // the bobbin sizes are asked for, and answered as shown
        v.answers = {"8", "6", "7", "6"};
      }
      if (s.On(Opt::opt9)) v.answers.push_back(k % 2 ? "1" : "0");
      out.push_back(std::move(v));
      ++k;
    }
  }
  // Loads far beyond small cores: the primary's drop reaches U1 under load in the first pass
  // and once the turns are corrected, hot and cold, which a fast run says without throwing.
  const char* heavy[][2] = {{"24", "8"}, {"36", "10"}, {"12", "15"}, {"48", "6"}, {"9", "20"}};
  for (std::size_t c = 0; c < 4; ++c) {
    for (const std::string& stack : catalogue::StackTexts(catalogue::kCoreSizes[c])) {
      for (std::size_t h = 0; h < std::size(heavy); ++h) {
        Variant v;
        v.sheet[DF::TxtEI] = catalogue::kCoreSizes[c].text;
        v.sheet[DF::txtH] = stack;
        v.sheet[DF::cboU2] = heavy[h][0];
        v.sheet[DF::cboI2] = heavy[h][1];
        if (h % 2) v.sheet.Select(Opt::Opt5);
        out.push_back(std::move(v));
      }
    }
  }
  // The automatic core choice and a sheet refused for want of a number.
  Variant automatic;
  automatic.sheet[DF::cboU2] = "12";
  automatic.sheet[DF::cboI2] = "2";
  out.push_back(automatic);
  Variant refused;
  refused.sheet[DF::cboU2] = "x";
  out.push_back(refused);
  return out;
}

TEST(FastRun, EqualsTheRunOnTheSheetForManySheets) {
  RunScratch fastScratch;
  fastScratch.mode = RunMode::Fast;
  RunScratch windowScratch;
  int fits = 0, early = 0, refused = 0, dropRefused = 0;
  const std::vector<Variant> variants = Variants();
  ASSERT_GT(variants.size(), 60u);
  // Twice, so that the kept input numbers of one sheet meet the texts of the next.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < variants.size(); ++i) {
      const Variant& v = variants[i];
      DesignSheet window = v.sheet, fast = v.sheet;
      DesignShared windowShared, fastShared;
      test::FakeHost windowHost(v.answers), fastHost(v.answers);
      const RunResult a = RunDesign(window, windowShared, windowHost, windowScratch);
      const RunResult b = RunDesign(fast, fastShared, fastHost, fastScratch);
      SCOPED_TRACE("sheet " + std::to_string(i));
      ASSERT_EQ(a.outcome, b.outcome);
      EXPECT_EQ(a.message, b.message);
      EXPECT_EQ(a.passes, b.passes);
      EXPECT_EQ(windowShared, fastShared);
      EXPECT_EQ(windowHost.prompts, fastHost.prompts);
      EXPECT_TRUE(fast.surface.empty());
      if (a.outcome == Outcome::Refused) {
        ++refused;
        dropRefused += a.message == kDropAtOrAboveU1;
        continue;
      }
      (a.outcome == Outcome::Fits ? fits : early) += 1;
      for (std::size_t f = 0; f < kDesignFieldCount; ++f) {
        const DF field = static_cast<DF>(f);
        if (field == DF::txtRO) continue;  // the date is for the engineer only
        EXPECT_EQ(window[field], fastScratch.FastText(fast, field)) << Def(field).name;
      }
      EXPECT_EQ(FormatDouble(b.figures.T3), window[DF::txtT3]);
      EXPECT_EQ(a.figures.K2, b.figures.K2);
      EXPECT_EQ(a.figures.Pm, b.figures.Pm);
    }
  }
  EXPECT_GT(fits, 40);
  EXPECT_GT(early, 4);
  EXPECT_GT(refused, 1);
  EXPECT_GT(dropRefused, 20);
}

// A run reusing its scratch takes the number of an input whose text is the one it read
// before, and reads again one that changed: every one-digit change of a text, at every place
// of texts of every length the comparison treats apart (up to 3, 7, 16 bytes and beyond),
// gives the figures of a run with a scratch of its own.
TEST(FastRun, KeptInputsMeetEveryChangeOfAText) {
  RunScratch kept;
  kept.mode = RunMode::Fast;
  DesignSheet sheet;
  sheet[DF::TxtEI] = "57";
  sheet[DF::txtH] = "30";
  sheet[DF::cboI2] = "10";
  int changes = 0;
  for (std::size_t n = 1; n <= 17; ++n) {
    // 9, 12, 1.2, 1.23, ... 1.234567890123456: each one-digit change another S1 voltage.
    const std::string base = n == 1 ? "9" : n == 2 ? "12" : "1." + std::string("234567890123456").substr(0, n - 2);
    for (std::size_t at = 0; at < n; ++at) {
      if (base[at] == '.') continue;
      std::string changed = base;
      changed[at] = static_cast<char>('0' + (base[at] - '0' + 1) % 10);
      for (const std::string& text : {base, changed}) {
        sheet[DF::cboU2] = text;
        DesignSheet alone = sheet;
        DesignShared keptShared, aloneShared;
        test::FakeHost keptHost, aloneHost;
        RunScratch own;
        own.mode = RunMode::Fast;
        const RunResult a = RunDesign(sheet, keptShared, keptHost, kept);
        const RunResult b = RunDesign(alone, aloneShared, aloneHost, own);
        SCOPED_TRACE(text);
        ASSERT_EQ(a.outcome, b.outcome);
        EXPECT_EQ(a.message, b.message);
        if (a.outcome == Outcome::Refused) continue;
        EXPECT_EQ(a.figures.P2, b.figures.P2);
        EXPECT_EQ(a.figures.T3, b.figures.T3);
        // The output power is the S1 voltage read times its 10 A.
        EXPECT_EQ(a.figures.P2, ParseDouble(text).value() * 10);
        ++changes;
      }
    }
  }
  EXPECT_GT(changes, 200);
}

}  // namespace
}  // namespace ei
