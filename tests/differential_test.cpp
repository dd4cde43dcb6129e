// The speed-only paths against their plain counterparts, over a fixed set of generated
// inputs (the fuzz targets fuzz_quick_scan and fuzz_build_item check the same on random
// ones): the quick case scan against nlohmann's parser, at and around every bound of its
// form (control characters, printable ASCII, the 18 digits of a whole number, the nesting,
// the blanks), the build item against the full layer plan under many winding settings, and
// the adviser's fast runs against the same candidates run alone.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "advise/advise.h"
#include "advise/slot_host.h"
#include "case_gen.h"
#include "differential.h"
#include "check/run_checks.h"
#include "design/calibration.h"
#include "io/case_io.h"
#include "io/json_out.h"
#include "model/text_form.h"
#include "run/case_run.h"

namespace ei {
namespace {

// A generated case with one piece of `text` replaced: `what` put in place of the k-th
// occurrence of `at` (or of the last one when there are fewer).
std::string Replaced(const std::string& text, const std::string& at, const std::string& what, std::size_t k) {
  std::size_t pos = std::string::npos, from = 0;
  for (std::size_t n = 0; n <= k; ++n) {
    const std::size_t next = text.find(at, from);
    if (next == std::string::npos) break;
    pos = next;
    from = next + 1;
  }
  if (pos == std::string::npos) return text;
  return text.substr(0, pos) + what + text.substr(pos + at.size());
}

// Whole numbers of 1 to 21 digits, signed and not, with and without a leading zero, at the
// places of a case that take a number.
std::vector<std::string> Numbers() {
  std::vector<std::string> out;
  for (int digits = 1; digits <= 21; ++digits) {
    const std::string nines(static_cast<std::size_t>(digits), '9');
    const std::string ones = "1" + std::string(static_cast<std::size_t>(digits - 1), '0');
    for (const std::string& n : {nines, ones, "0" + nines, "-" + nines, "-" + ones, "-0" + ones}) out.push_back(n);
  }
  for (const char* n : {"0", "-0", "1.5", "2e3", "1E2", "-", "+1", "01", "1.", ".5", "9223372036854775808",
                        "-9223372036854775808", "-9223372036854775809", "18446744073709551615", "18446744073709551616"})
    out.push_back(n);
  return out;
}

std::vector<std::string> ScanInputs() {
  const std::vector<std::string> cases = bench::GeneratedCases(400, 21);
  std::vector<std::string> out(cases.begin(), cases.end());
  std::mt19937 rng(215);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::string& c = cases[k];
    // A byte of every kind inside a text: each control character, the printable bounds, DEL,
    // a byte above ASCII, a UTF-8 character, the escapes.
    const std::string inside[] = {std::string(1, static_cast<char>(1 + k % 31)), " ", "~", "\x7F", "\x80", "\xC3\xA9",
                                  "\xE5\x8F\x98", "\\\"", "\\\\", "\\u0041", "\\n", "\\t", "\\/", "\xFF"};
    for (const std::string& b : inside) out.push_back(Replaced(c, "\"", "\"" + b, 3 + k % 5));
    // Numbers at the places that take them, as themselves and deeper.
    const std::vector<std::string> numbers = Numbers();
    const std::string& n = numbers[k % numbers.size()];
    out.push_back(Replaced(c, "{", "{\"runs\":" + n + ",", 0));
    out.push_back(Replaced(c, "{", "{\"limits\":{\"allowed_rise\":" + n + "},", 0));
    out.push_back(Replaced(c, "{", "{\"answers\":[" + n + "],", 0));
    out.push_back(Replaced(c, "{", "{\"runs\":[" + n + "],", 0));
    // A digit beside the characters on either side of the digits in ASCII, inside a number.
    for (const char* odd : {"/", ":", "0/", "1:2", "/1", "9:"})
      out.push_back(Replaced(c, "{", std::string("{\"runs\":") + (k % 2 ? "-" : "") + "1" + odd + "2,", 0));
    // Blanks of every kind, true/false/null, deeper nesting, a cut text, a second value.
    const std::string blanks[] = {" ", "\n", "\r", "\t", "\f", "\v", "\xC2\xA0"};
    out.push_back(Replaced(c, ":", ":" + blanks[k % 7], k % 3));
    out.push_back(Replaced(c, ",", blanks[(k + 3) % 7] + ",", k % 4));
    out.push_back(Replaced(c, "\"", std::string(k % 2 ? "true" : "null") + ",\"", 2));
    out.push_back(Replaced(c, "[", "[[", 0));
    out.push_back(Replaced(c, "{", "{\"design\":{\"cboU2\":{}},", 0));
    out.push_back(c.substr(0, static_cast<std::size_t>(rng() % c.size())));
    out.push_back(c + (k % 2 ? "{}" : " "));
  }
  return out;
}

// The generated cases that can be read (a few hold texts no sheet takes), each with its text
// for the messages of a failure.
struct Readable {
  std::string text;
  io::Case c;
};
std::vector<Readable> ReadableCases(std::size_t n, std::uint32_t seed) {
  std::vector<Readable> cases;
  for (const std::string& text : bench::GeneratedCases(n, seed)) {
    try {
      cases.push_back({text, io::ParseCase(text)});
    } catch (const io::CaseError&) {
    }
  }
  return cases;
}

// A search over the cores and stacks, the bobbins and the flux densities of `grid`.
advise::Settings CoresBobbinsAndFluxes(advise::FluxGrid grid) {
  advise::Settings search;
  search.free.fill(false);
  for (advise::Variable v : {advise::Variable::Core, advise::Variable::Bobbin, advise::Variable::Flux})
    search.free[static_cast<int>(v)] = true;
  search.grid = grid;
  return search;
}

// A fast run's scratch that keeps its winding rows, reused from candidate to candidate as a
// worker of the adviser reuses it.
RunScratch FastScratch() {
  RunScratch scratch;
  scratch.mode = RunMode::Fast;
  scratch.keepWound = true;
  return scratch;
}

// Fails on a one-token change of the quick scan's bounds (the control characters it leaves
// to the library, the digits of a whole number it reads itself).
TEST(Differential, TheQuickScanReadsWhatTheLibraryReads) {
  const std::vector<std::string> inputs = ScanInputs();
  ASSERT_GT(inputs.size(), 10000u);
  int differing = 0;
  for (const std::string& text : inputs) {
    const std::string differs = fuzz::QuickScanDiffers(text);
    if (!differs.empty() && ++differing <= 5) ADD_FAILURE() << differs << "\n" << text;
  }
  EXPECT_EQ(differing, 0);
}

// Fails on a one-token change of the build item's count of the windings in a space (the
// tape under all but the first, the outer wrap of a space with any).
TEST(Differential, TheBuildItemIsTheFullPlansBuildCheck) {
  const std::vector<std::string> cases = bench::GeneratedCases(1500, 22);
  std::mt19937 rng(216);
  int fitting = 0, differing = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const run::CaseRun run = run::RunCase(cases[k], "D");
    if (run.result.outcome != Outcome::Fits || !run.result.wound) continue;
    ++fitting;
    for (int s = 0; s < 4; ++s) {
      const process::ProcessSettings settings =
          s == 0 ? process::ProcessSettings{} : fuzz::SettingsOf([&](std::uint32_t n) { return rng() % n; });
      const std::string differs = fuzz::BuildItemDiffers(run.book.design, *run.result.wound, settings);
      if (!differs.empty() && ++differing <= 5) ADD_FAILURE() << differs << "\n" << cases[k];
    }
  }
  EXPECT_GT(fitting, 500);
  EXPECT_EQ(differing, 0);
}

// Fails on a one-token change of what a fast run leaves for the layer build (a field of the
// winding rows not written, or left over from the candidate before) or of the adviser's
// judgement of it: the build of a fast run, its scratch reused from candidate to candidate as
// a worker of the adviser reuses it, is the build item of the same candidate run alone as
// "计算" runs it, over the cores, stacks, bobbins and flux densities of generated sheets
// (tapped primaries, up to seven secondaries) under many winding settings, many of the builds
// within a tenth of a millimetre of their depth.
TEST(Differential, TheFastRunsBuildIsTheFullRunsBuildItem) {
  std::vector<Readable> cases = ReadableCases(400, 24);
  std::mt19937 rng(219);
  advise::Settings search = CoresBobbinsAndFluxes({1.2, 1.6, 0.2});
  advise::HardChecks buildOnly;
  for (const advise::HardDef& d : advise::HardDefs()) buildOnly.*d.on = false;
  buildOnly.build = true;
  RunScratch scratch = FastScratch();  // one for every candidate of every sheet
  int spaces = 0, fitting = 0, near = 0, differing = 0;
  int verdicts[3] = {};
  for (Readable& r : cases) {
    const std::string& text = r.text;
    io::Case& c = r.c;
    c.book.design[DF::Combo25] = rng() % 2 ? "QZ-1" : "UEW2";  // the wire grade, of either coat
    std::string why;
    const advise::Space sp = advise::BuildSpace(c.book, search, why);
    if (!why.empty() || sp.count == 0) continue;
    ++spaces;
    DesignSheet sheet = sp.start, alone;
    advise::SlotHost host;
    for (int n = 0; n < 40; ++n) {
      const std::uint32_t index = rng() % sp.count;
      const advise::Choice ch = advise::ChoiceOf(sp, index);
      advise::ApplyChoice(sp, ch, sheet);
      host.slot = advise::SlotAnswer(sp, ch);
      DesignShared shared, aloneShared;
      const RunResult fast = RunDesign(sheet, shared, host, scratch);
      const RunResult full = advise::RunAlone(sp, index, alone, aloneShared);
      ASSERT_EQ(fast.outcome, full.outcome) << index << "\n" << text;
      if (full.outcome != Outcome::Fits) continue;
      ASSERT_TRUE(full.wound);
      ++fitting;
      const process::ProcessSettings ps =
          n % 3 == 0 ? process::ProcessSettings{} : fuzz::SettingsOf([&](std::uint32_t k) { return rng() % k; });
      CheckItem item;
      for (const CheckItem& i : check::RunItems(full, c.limits, ps))
        if (i.id == CheckId::build) item = i;
      const CheckItem shown = process::BuildItem(scratch.wound, ps);
      const CheckItem bare = process::BuildItem(scratch.wound, ps, CheckTexts::None);
      const advise::CheckFail judged = advise::JudgeRun(fast, &scratch.wound, fast.figures, buildOnly, c.limits, ps);
      const bool same = item.id == CheckId::build && shown.value == item.value && shown.limit == item.limit &&
                        shown.verdict == item.verdict && bare.verdict == item.verdict &&
                        bare.value.empty() && bare.limit.empty() &&
                        (judged == advise::CheckFail::None) == (item.verdict == Verdict::Pass);
      if (!same && ++differing <= 5)
        ADD_FAILURE() << index << ": fast " << shown.value << " / " << shown.limit << ", alone " << item.value
                      << " / " << item.limit << "\n" << text;
      ++verdicts[static_cast<int>(item.verdict)];
      const std::optional<double> value = ParseDouble(item.value), limit = ParseDouble(item.limit);
      if (value && limit && std::fabs(*value - *limit) <= 0.1) ++near;
    }
  }
  EXPECT_GT(spaces, 300);
  EXPECT_GT(fitting, 8000);
  EXPECT_GT(verdicts[static_cast<int>(Verdict::Pass)], 300);
  EXPECT_GT(verdicts[static_cast<int>(Verdict::Fail)], 5000);
  EXPECT_GT(near, 120);
  EXPECT_EQ(differing, 0);
}

// What the whole list of a run's check says of it under hard checks: every item, the build
// among them, judged, and any that must pass and does not ruling the run out, a rise above
// the allowed only marking it.
advise::CheckFail WholeListVerdict(const RunResult& run, const WoundDesign* wound, const DesignFigures& judged,
                                   const advise::HardChecks& hard, const DesignLimits& limits,
                                   const process::ProcessSettings& ps) {
  if (hard.build && !wound) return advise::CheckFail::Check;
  if (hard.regulation && !run.figures.regulationReached) return advise::CheckFail::Check;
  std::vector<CheckItem> items;
  check::JudgedItems(judged, wound, limits, ps, items, CheckTexts::All);
  bool rise = false;
  for (const CheckItem& i : items) {
    if (!advise::MustPass(i.id, hard) || advise::Holds(i, judged, limits)) continue;
    if (i.id != CheckId::T3 && i.id != CheckId::T3_max) return advise::CheckFail::Check;
    rise = true;
  }
  return rise ? advise::CheckFail::Temperature : advise::CheckFail::None;
}

// The adviser judges a candidate item by item and stops at the first item that rules it out,
// working out the corner at the highest mains and the build only while they can still count.
// Fails on a one-token change of that order or of an item's rule (an item skipped, the corner
// left out while the rise has failed, a refused corner passed, the regulation or the no-load
// current held to another figure): the verdict of the whole list, for the fast runs of many
// candidates under random hard checks, limits tight and loose, with and without corners, a
// second frequency and a calibration, and winding settings of every kind.
TEST(Differential, TheAdvisersJudgementIsTheWholeListsVerdict) {
  std::vector<Readable> cases = ReadableCases(300, 27);
  std::mt19937 rng(223);
  auto below = [&](std::uint32_t k) { return static_cast<std::uint32_t>(rng() % k); };
  advise::Settings search = CoresBobbinsAndFluxes({1.0, 1.8, 0.1});
  RunScratch scratch = FastScratch();
  int judged = 0, differing = 0, corners = 0, failedItems[kCheckCount] = {};
  int verdicts[3] = {};
  for (Readable& r : cases) {
    const std::string& text = r.text;
    io::Case& c = r.c;
    std::string why;
    const advise::Space sp = advise::BuildSpace(c.book, search, why);
    if (!why.empty() || sp.count == 0) continue;
    DesignSheet sheet = sp.start;
    advise::SlotHost host;
    for (int n = 0; n < 20; ++n) {
      const advise::Choice ch = advise::ChoiceOf(sp, rng() % sp.count);
      advise::ApplyChoice(sp, ch, sheet);
      host.slot = advise::SlotAnswer(sp, ch);
      DesignShared shared;
      const RunResult run = RunDesign(sheet, shared, host, scratch);
      if (run.outcome == Outcome::Refused) continue;
      const WoundDesign* wound = run.outcome == Outcome::Fits ? &scratch.wound : nullptr;
      for (int h = 0; h < 4; ++h) {
        advise::HardChecks hard;  // the defaults first, then any set
        if (h > 0)
          for (const advise::HardDef& d : advise::HardDefs()) hard.*d.on = below(2) == 0;
        DesignLimits limits;
        if (h % 2 == 1) {
          limits.allowedRise = 20 + below(80);
          limits.currentDensityMin = 0.5 * (1 + below(6));
          limits.currentDensityMax = limits.currentDensityMin + 0.5 * below(10);
          limits.mainsTolerance = 5.0 * below(4);
          limits.otherFrequency = below(3) == 0 ? 50.0 : 0.0;
          limits.fluxMax = 1.2 + 0.1 * below(8);
          limits.noLoadCurrentMax = 5.0 + below(60);
        }
        if (below(3) == 0)
          limits.calibration = {true, 0.8 + 0.05 * below(9), 0.7 + 0.1 * below(8), 0.7 + 0.1 * below(9),
                                0.8 + 0.05 * below(11), ""};
        const process::ProcessSettings ps =
            below(3) == 0 ? process::ProcessSettings{} : fuzz::SettingsOf([&](std::uint32_t k) { return below(k); });
        OnJudgedFigures(run.figures, limits.calibration, [&](const DesignFigures& f) {
          const advise::CheckFail got = advise::JudgeRun(run, wound, f, hard, limits, ps);
          const advise::CheckFail want = WholeListVerdict(run, wound, f, hard, limits, ps);
          ++judged;
          ++verdicts[static_cast<int>(want)];
          if (got != want && ++differing <= 5)
            ADD_FAILURE() << "hard " << h << ": got " << static_cast<int>(got) << ", the whole list "
                          << static_cast<int>(want) << "\n" << text;
          std::vector<CheckItem> items;
          check::JudgedItems(f, wound, limits, ps, items, CheckTexts::None);
          for (const CheckItem& i : items) {
            corners += i.id == CheckId::B_max;
            if (IsJudged(i.id) && i.verdict != Verdict::Pass) ++failedItems[static_cast<int>(i.id)];
          }
        });
      }
    }
  }
  EXPECT_GT(judged, 15000);
  for (int v : verdicts) EXPECT_GT(v, 300);
  EXPECT_GT(corners, 3000);
  for (CheckId id : {CheckId::K1, CheckId::K2, CheckId::T3, CheckId::J1, CheckId::J2, CheckId::build, CheckId::B_max,
                     CheckId::I0_max, CheckId::T3_max})
    EXPECT_GT(failedItems[static_cast<int>(id)], 50) << CheckName(id);
  EXPECT_EQ(differing, 0);
}

// Fails on a one-token change of the lists made without texts (an item left out or added, a
// verdict judged on another figure or limit, a corner not reached): the same ids and verdicts
// as the full list, under limits tight and loose, with and without the mains corners.
TEST(Differential, TheVerdictsWithoutTextsAreTheFullLists) {
  const std::vector<std::string> cases = bench::GeneratedCases(1500, 23);
  std::mt19937 rng(217);
  std::vector<CheckItem> full, bare;  // the bare list made into the full one's, as a caller reuses it
  int reachedCorners = 0, differing = 0;
  int verdicts[3] = {};  // items met of each verdict
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const run::CaseRun run = run::RunCase(cases[k], "D");
    if (run.result.outcome == Outcome::Refused) continue;
    for (int l = 0; l < 3; ++l) {
      DesignLimits limits;
      if (l > 0) {
        limits.allowedRise = 20 + rng() % 80;
        limits.currentDensityMin = 0.5 * (1 + rng() % 6);
        limits.currentDensityMax = limits.currentDensityMin + 0.5 * (rng() % 10);
        limits.mainsTolerance = static_cast<double>(rng() % 4 * 5);
        limits.otherFrequency = rng() % 2 ? 0.0 : 50.0;
        limits.fluxMax = 1.2 + 0.1 * (rng() % 8);
        limits.noLoadCurrentMax = 5.0 + rng() % 60;
      }
      check::RunItems(run.result, limits, process::ProcessSettings{}, bare);
      full = bare;
      check::RunItems(run.result, limits, process::ProcessSettings{}, bare, CheckTexts::None);
      bool same = full.size() == bare.size();
      for (std::size_t i = 0; same && i < full.size(); ++i) {
        same = full[i].id == bare[i].id && full[i].verdict == bare[i].verdict &&
               (full[i].id == CheckId::build || (bare[i].value.empty() && bare[i].limit.empty() && bare[i].remark.empty()));
        ++verdicts[static_cast<int>(full[i].verdict)];
        if (full[i].id == CheckId::B_max) ++reachedCorners;
      }
      if (!same && ++differing <= 5) ADD_FAILURE() << "limits " << l << "\n" << cases[k];
    }
  }
  EXPECT_GT(reachedCorners, 1000);
  for (int v : verdicts) EXPECT_GT(v, 1000);
  EXPECT_EQ(differing, 0);
}

// Fails on a one-token change of DumpedDouble's short form (its range, the decimals it takes,
// its digits): nlohmann's own text for decimals of up to six places over the whole range and
// beyond it, their neighbouring doubles, whole numbers, and doubles of random bits.
TEST(Differential, TheDumpedDoubleIsNlohmannsText) {
  std::vector<double> values = {0.0,  -0.0, 0.001, 0.0009999999999999998, 1e9, 999999999.999, 999999999.9999,
                                1e15, 1.5e15, 9007199254740993.0, 0.5, 1};
  std::mt19937_64 rng(218);
  constexpr double kScale[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6};
  for (int k = 0; k < 300000; ++k) {
    const double decimal = static_cast<double>(rng() % 2000000000000ULL) / kScale[k % 7];
    for (const double v : {decimal, -decimal, std::nextafter(decimal, 0.0), std::nextafter(decimal, 1e300),
                           std::ldexp(1 + static_cast<double>(rng() >> 11) * 0x1p-53, static_cast<int>(rng() % 80) - 30),
                           std::bit_cast<double>(rng())})
      if (std::isfinite(v)) values.push_back(v);
  }
  int differing = 0;
  for (const double v : values) {
    char fast[64], plain[64];
    const std::string a(fast, io::DumpedDouble(v, fast));
    const std::string b(plain, nlohmann::detail::to_chars(plain, plain + sizeof plain, v));
    if (a != b && ++differing <= 5) ADD_FAILURE() << a << " against nlohmann's " << b;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace ei
