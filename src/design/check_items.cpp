/*
 * Holds the table of design-check items and judges values by rule. Lookup by id indexes the table
 * directly, so the rows must stand in the order of the ids, which is enforced at compile time;
 * lookup by name searches the rows. The judging function reads nothing from the table, so its
 * caller passes in the rule along with the numbers.
 */
#include "design/check_items.h"

namespace ei {
namespace {

using enum CheckId;
using enum Rule;

// A new item needs its row at the same position as its id in CheckId, and kCheckCount raised to
// match. The ids U2_min to U8_min must stay consecutive, because AppendCornerItems reaches them by
// adding the winding's index to U2_min.
constexpr CheckDef kChecks[] = {
    {K1, "K1", "初级槽满率 K1", "", FailAtOrAbove},
    {K2, "K2", "次级槽满率 K2", "", FailAtOrAbove},
    {T3, "T3", "温升 T3 (K)", "K", FailAbove},
    {J1, "J1", "电流密度 J1 初级 (A/mm²)", "A/mm²", NoteOutside},
    {J12, "J12", "电流密度 J12 初级 1-2 段 (A/mm²)", "A/mm²", NoteOutside},
    {J23, "J23", "电流密度 J23 初级 2-3 段 (A/mm²)", "A/mm²", NoteOutside},
    {J2, "J2", "电流密度 J2 次级 S1 (A/mm²)", "A/mm²", NoteOutside},
    {J3, "J3", "电流密度 J3 次级 S2 (A/mm²)", "A/mm²", NoteOutside},
    {J4, "J4", "电流密度 J4 次级 S3 (A/mm²)", "A/mm²", NoteOutside},
    {J5, "J5", "电流密度 J5 次级 S4 (A/mm²)", "A/mm²", NoteOutside},
    {J6, "J6", "电流密度 J6 次级 S5 (A/mm²)", "A/mm²", NoteOutside},
    {J7, "J7", "电流密度 J7 次级 S6 (A/mm²)", "A/mm²", NoteOutside},
    {J8, "J8", "电流密度 J8 次级 S7 (A/mm²)", "A/mm²", NoteOutside},
    {efficiency, "efficiency", "效率 (%)", "%", Shown},
    {I0, "I0", "空载电流 I0 (mA)", "mA", Shown},
    {regulation, "regulation", "电压调整率 (%) 实际/假设", "%", Shown},
    {build, "build", "绕组叠厚 (mm) 按层/绕线深度", "mm", FailAbove},
    {B_max, "B_max", "最高电网电压时磁密 (T)", "T", FailAbove},
    {I0_max, "I0_max", "最高电网电压时空载电流 (mA)", "mA", NoteAbove},
    {T3_max, "T3_max", "最高电网电压时温升 (K)", "K", FailAbove},
    {U2_min, "U2_min", "最低电网电压时 S1 负载电压 (V)", "V", Shown},
    {U3_min, "U3_min", "最低电网电压时 S2 负载电压 (V)", "V", Shown},
    {U4_min, "U4_min", "最低电网电压时 S3 负载电压 (V)", "V", Shown},
    {U5_min, "U5_min", "最低电网电压时 S4 负载电压 (V)", "V", Shown},
    {U6_min, "U6_min", "最低电网电压时 S5 负载电压 (V)", "V", Shown},
    {U7_min, "U7_min", "最低电网电压时 S6 负载电压 (V)", "V", Shown},
    {U8_min, "U8_min", "最低电网电压时 S7 负载电压 (V)", "V", Shown},
    {ripple_S1, "ripple_S1", "S1 整流纹波峰峰值 (V)", "V", FailAbove},
    {ripple_S2, "ripple_S2", "S2 整流纹波峰峰值 (V)", "V", FailAbove},
    {ripple_S3, "ripple_S3", "S3 整流纹波峰峰值 (V)", "V", FailAbove},
    {ripple_S4, "ripple_S4", "S4 整流纹波峰峰值 (V)", "V", FailAbove},
    {ripple_S5, "ripple_S5", "S5 整流纹波峰峰值 (V)", "V", FailAbove},
    {ripple_S6, "ripple_S6", "S6 整流纹波峰峰值 (V)", "V", FailAbove},
    {ripple_S7, "ripple_S7", "S7 整流纹波峰峰值 (V)", "V", FailAbove},
    {Vdc_S1_min, "Vdc_S1_min", "最低电网电压时 S1 直流电压 (V)", "V", Shown},
    {Vdc_S2_min, "Vdc_S2_min", "最低电网电压时 S2 直流电压 (V)", "V", Shown},
    {Vdc_S3_min, "Vdc_S3_min", "最低电网电压时 S3 直流电压 (V)", "V", Shown},
    {Vdc_S4_min, "Vdc_S4_min", "最低电网电压时 S4 直流电压 (V)", "V", Shown},
    {Vdc_S5_min, "Vdc_S5_min", "最低电网电压时 S5 直流电压 (V)", "V", Shown},
    {Vdc_S6_min, "Vdc_S6_min", "最低电网电压时 S6 直流电压 (V)", "V", Shown},
    {Vdc_S7_min, "Vdc_S7_min", "最低电网电压时 S7 直流电压 (V)", "V", Shown},
};
// The array takes its length from its rows, so this catches a row left out or added without the
// count.
static_assert(std::size(kChecks) == kCheckCount);

// Compares each row's id with its index: if the rows of J12 and J23 changed places, the test would
// fail at i = 4.
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < kCheckCount; ++i)
    if (static_cast<std::size_t>(kChecks[i].id) != i) return false;
  return true;
}
static_assert(InIdOrder());

}  // namespace

std::span<const CheckDef> CheckDefs() { return kChecks; }

// The index is not range-checked, so an id made by a cast must still be one of the enumerators.
const CheckDef& DefOf(CheckId id) { return kChecks[static_cast<std::size_t>(id)]; }

// The match is exact, including case: "K1" is found, "k1" gives nullopt.
std::optional<CheckId> FindCheck(std::string_view name) {
  for (const CheckDef& d : kChecks)
    if (name == d.name) return d.id;
  return std::nullopt;
}

Verdict ByRule(Rule rule, double value, double limit, double high) {
  switch (rule) {
    case Shown: return Verdict::Note;
    // The two fail rules differ only at the limit itself: a value of 0.9 against a limit of 0.9
    // fails here and passes under FailAbove.
    case FailAtOrAbove: return value >= limit ? Verdict::Fail : Verdict::Pass;
    case FailAbove: return value > limit ? Verdict::Fail : Verdict::Pass;
    case NoteAbove: return value > limit ? Verdict::Note : Verdict::Pass;
    // Written as a test for being inside the range, both ends included, so that a NaN, for which
    // every comparison is false, ends as a note. Testing for outside instead would let it pass.
    case NoteOutside: return value >= limit && value <= high ? Verdict::Pass : Verdict::Note;
  }
  // Reached only with a value that is none of the enumerators.
  return Verdict::Note;
}

}  // namespace ei
