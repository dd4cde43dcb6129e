// The items of the design check (设计校核), each named once: its key (as ei-calc writes it),
// the caption the engineer reads, the unit of its value and the rule that gives its verdict.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace ei {

enum class Verdict { Pass, Note, Fail };

// In the order of the check. A run lists the items that apply to it.
enum class CheckId : unsigned char {
  K1, K2, T3,
  J1, J12, J23, J2, J3, J4, J5, J6, J7, J8,
  efficiency, I0, regulation,
  build,
  B_max, I0_max, T3_max,
  U2_min, U3_min, U4_min, U5_min, U6_min, U7_min, U8_min,
  ripple_S1, ripple_S2, ripple_S3, ripple_S4, ripple_S5, ripple_S6, ripple_S7,
  Vdc_S1_min, Vdc_S2_min, Vdc_S3_min, Vdc_S4_min, Vdc_S5_min, Vdc_S6_min, Vdc_S7_min,
};
inline constexpr std::size_t kCheckCount = 41;

// How an item's value is judged against its limit.
enum class Rule : unsigned char {
  Shown,          // shown beside its limit, never judged: always a note
  FailAtOrAbove,  // fails at or above the limit
  FailAbove,      // fails above the limit
  NoteAbove,      // a note above the limit
  NoteOutside,    // a note outside the range low-high, and where there is no value
};

struct CheckDef {
  CheckId id;
  const char* name;     // "K1", "J12", "build", "B_max", ...
  const char* caption;  // what the engineer reads, unit included
  const char* unit;     // of the value: "K", "A/mm²", "mm", ""
  Rule rule;
};

std::span<const CheckDef> CheckDefs();  // in CheckId order
const CheckDef& DefOf(CheckId id);
inline const char* CheckName(CheckId id) { return DefOf(id).name; }
inline const char* CheckCaption(CheckId id) { return DefOf(id).caption; }
std::optional<CheckId> FindCheck(std::string_view name);

// Whether the item is judged against a limit, rather than only shown.
inline bool IsJudged(CheckId id) { return DefOf(id).rule != Rule::Shown; }

// The verdict of a value under a rule. `limit` is the one limit, or the low end of a range
// whose high end is `high`. A value that is not a number passes a fail rule and is noted by
// a range.
Verdict ByRule(Rule rule, double value, double limit, double high = 0);

// The worse of two verdicts: Fail over Note over Pass.
constexpr Verdict Worse(Verdict a, Verdict b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

}  // namespace ei
