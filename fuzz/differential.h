// Differential checks of the speed-only paths against their plain counterparts, shared by
// the fuzz targets (fuzz_quick_scan, fuzz_build_item) and by the tests, which run them over a
// fixed set of generated inputs:
//   - the quick case scan against nlohmann's parser: the same case read, or the same refusal;
//   - the build item straight from a run's windings against the build check of the full
//     layer plan: the same value, limit and verdict.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/case_io.h"
#include "process/winding_plan.h"

namespace ei::fuzz {

// A case as one of the two readers leaves it, or its refusal.
struct CaseAsRead {
  std::optional<std::string> refusal;
  io::Case c;
};

inline CaseAsRead ReadOneWay(std::string_view text, bool quick) {
  CaseAsRead r;
  try {
    if (quick)
      io::ReadCase(text, r.c);
    else
      io::ReadCaseByTheLibrary(text, r.c);
  } catch (const io::CaseError& e) {
    r.refusal = e.reason;
  }
  return r;
}

// Empty when both readers agree on `text`, else what differs.
inline std::string QuickScanDiffers(std::string_view text) {
  const CaseAsRead quick = ReadOneWay(text, true), plain = ReadOneWay(text, false);
  if (quick.refusal != plain.refusal)
    return "refusal: quick \"" + quick.refusal.value_or("(none)") + "\", library \"" + plain.refusal.value_or("(none)") + "\"";
  if (quick.refusal) return {};
  const io::Case &a = quick.c, &b = plain.c;
  if (!(a.book.design == b.book.design)) return "design sheet";
  if (!(a.book.cost == b.book.cost)) return "cost sheet";
  if (a.answers != b.answers) return "answers";
  if (a.runs != b.runs) return "runs: " + std::to_string(a.runs) + " against " + std::to_string(b.runs);
  if (a.hasCost != b.hasCost || a.hasLimits != b.hasLimits) return "sections named";
  if (io::DesignFileJson(a.book, a.limits, a.loads) != io::DesignFileJson(b.book, b.limits, b.loads))
    return "limits or loads";
  return {};
}

// Empty when the build item of `wound` is the plan's build check, else both.
inline std::string BuildItemDiffers(const DesignSheet& sheet, const WoundDesign& wound,
                                    const process::ProcessSettings& settings) {
  const CheckItem fast = process::BuildItem(wound, settings);
  const CheckItem full = process::CheckBuild(process::PlanWindings(sheet, wound, settings));
  if (fast.value == full.value && fast.limit == full.limit && fast.verdict == full.verdict) return {};
  return "build item " + fast.value + " / " + fast.limit + ", plan " + full.value + " / " + full.limit;
}

// Winding settings over the ranges a workshop uses and beyond them, from any source of
// numbers: `pick(n)` gives a whole number below n.
template <typename Pick>
process::ProcessSettings SettingsOf(Pick pick) {
  process::ProcessSettings s;
  s.interlayer.thickness = 0.01 * (1 + pick(15));
  s.interlayer.wraps = static_cast<int>(pick(4));
  s.interwinding.thickness = 0.01 * (1 + pick(15));
  s.interwinding.wraps = static_cast<int>(pick(6));
  s.outer.thickness = 0.01 * (1 + pick(15));
  s.outer.wraps = static_cast<int>(pick(5));
  s.interlayerRule.fromBare = 0.05 * pick(12);
  s.interlayerRule.every = 1 + static_cast<int>(pick(5));
  s.interlayerRule.eachLayerFrom = 0.1 * pick(12);
  s.interlayerRule.volts = 10.0 * (1 + pick(20));
  s.bulge = 1 + 0.01 * pick(25);
  s.margin = 0.25 * pick(9);
  return s;
}

}  // namespace ei::fuzz
