/*
 * Expands the .def lists into constant tables in the order of the enums DF, CF, Frame and Opt, so
 * an enumerator's value is its row index. Def goes from enumerator to row by that index, and the
 * Find functions go back from a name. A new sheet copies its texts and selected options from these
 * rows and from then on changes only its own copies. The helpers at the end turn selected options
 * into a bobbin style or wire metal, clear part of a sheet and total the wire weights.
 */
#include "model/sheet_model.h"

#include "model/text_form.h"

namespace ei {
namespace {

using L = const std::string_view;
// An array cannot have zero elements, so this holds one that kNoList, with its count of 0, never
// exposes; that count makes IsDropDown false.
L kNoListData[1] = {""};
// std::size_t{0}: a plain 0 also converts to a pointer, and libc++ 14 finds the
// (pointer, count) and (pointer, pointer) constructors equally good.
const std::span<const std::string_view> kNoList{kNoListData, std::size_t{0}};
L kPrimaryVolts[] = {"0", "100", "110", "115", "120", "125", "127", "200", "210", "220", "230", "240"};
L kSecondaryVolts[] = {"1.5", "3.0", "4.5", "5.0", "6.0", "7.5", "8.0", "9.0", "10", "11", "12", "15", "18", "24"};
L kCurrents[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "2", "3", "4", "5"};
L kRegulations[] = {"10", "15", "20", "25", "30"};
L kFrequencies[] = {"50", "60"};
L kGrades[] = {"50", "11", "18", "23"};
L kWireGrades[] = {"QZ-1", "QZ-2", "QA-1", "QA-2", "PEW", "PEW2", "UEW", "UEW2"};
L kSheetGauges[] = {"0.35", "0.5"};
L kColours[] = {"红", "橙", "黄", "绿", "青", "蓝", "紫", "黑"};
L kColoursNoBlack[] = {"红", "橙", "黄", "绿", "青", "蓝", "紫"};
L kLabourFactors[] = {"1.2", "1.3", "1.4", "1.5", "1.6", "1.7"};

const FieldDef kDesign[] = {
#define X(name, caption, row, def, list, flags) {#name, caption, row, def, list, flags},
#include "model/sheet_fields.def"
#undef X
};
const FieldDef kCost[] = {
#define X(name, caption, row, def, list, flags) {#name, caption, row, def, list, flags},
#include "model/cost_fields.def"
#undef X
};
const FrameDef kFrames[] = {
#define FRAME(name, caption, def, reset) {#name, caption, Opt::def, reset},
#define OPT(name, caption, frame)
#include "model/options.def"
#undef FRAME
#undef OPT
};
const OptionDef kOptions[] = {
#define FRAME(name, caption, def, reset)
#define OPT(name, caption, frame) {#name, caption, Frame::frame},
#include "model/options.def"
#undef FRAME
#undef OPT
};
// The frame and option counts come from the enumerators FrameQ2 and opt13, so an entry added after
// either in options.def stops the build here.
static_assert(std::size(kDesign) == kDesignFieldCount);
static_assert(std::size(kCost) == kCostFieldCount);
static_assert(std::size(kFrames) == kFrameCount);
static_assert(std::size(kOptions) == kOptionCount);

// Compares names exactly, case included, and turns the index of the first match into E; this holds
// only for a table in the order of E.
template <typename E, typename Table>
std::optional<E> FindByName(const Table& table, std::string_view name) {
  for (std::size_t i = 0; i < std::size(table); ++i)
    if (table[i].name == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::span<const FieldDef> DesignFields() { return kDesign; }
std::span<const FieldDef> CostFields() { return kCost; }
std::span<const OptionDef> Options() { return kOptions; }
std::span<const FrameDef> Frames() { return kFrames; }
const FieldDef& Def(DF f) { return kDesign[static_cast<std::size_t>(f)]; }
const FieldDef& Def(CF f) { return kCost[static_cast<std::size_t>(f)]; }
const OptionDef& Def(Opt o) { return kOptions[static_cast<std::size_t>(o)]; }
const FrameDef& Def(Frame f) { return kFrames[static_cast<std::size_t>(f)]; }
std::optional<DF> FindDesignField(std::string_view name) { return FindByName<DF>(kDesign, name); }
std::optional<CF> FindCostField(std::string_view name) { return FindByName<CF>(kCost, name); }
std::optional<Opt> FindOption(std::string_view name) { return FindByName<Opt>(kOptions, name); }

std::string FieldWords(const FieldDef& f) {
  std::string words;
  // The core size and stack have only "EI-" and "×" beside them on the sheet.
  if (f.name == Def(DF::TxtEI).name) words = "铁心尺寸 EI";
  else if (f.name == Def(DF::txtH).name) words = "铁心迭厚 H";
  else {
    for (char c : f.caption)
      if (c != ' ') words += c;
    // Each ending is tried once, in this order: "x=:" loses ":" and then "=", but "x:=" loses only
    // "=" and stays "x:".
    for (std::string_view tail : {"：", ":", "="}) {
      if (words.size() >= tail.size() && words.compare(words.size() - tail.size(), tail.size(), tail) == 0)
        words.erase(words.size() - tail.size());
    }
  }
  if (!f.row.empty()) {
    words += ' ';
    words += f.row;
  }
  return words;
}

DesignSheet::DesignSheet() {
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) texts[i] = kDesign[i].text;
  // A frame's default must be one of its own options: On looks under the option's own frame, so a
  // foreign default would leave this frame with no option on.
  for (std::size_t i = 0; i < kFrameCount; ++i) selected[i] = kFrames[i].defaultOption;
}

CostSheet::CostSheet() {
  for (std::size_t i = 0; i < kCostFieldCount; ++i) texts[i] = kCost[i].text;
}

// The other fields, the options and surfaceFontPoints keep their values, so the result is not a
// fresh DesignSheet.
void ClearDesignSheet(DesignSheet& sheet) {
  sheet.surface.clear();
  for (DF f : {DF::txtd10, DF::txtd20, DF::txtd12, DF::txtd30, DF::txtd40, DF::txtd50,
               DF::txtd60, DF::txtd90, DF::txtd80, DF::txtd23, DF::txtR23, DF::txtR12,
               DF::txtG23, DF::txtG12, DF::txtB, DF::txtW1})
    sheet[f].assign(1, '0');
}

BobbinStyle BobbinStyleOf(const DesignSheet& sheet) {
  if (sheet.On(Opt::opt8)) return BobbinStyle::Gongzi;
  if (sheet.On(Opt::opt9)) return BobbinStyle::Wangzi;
  return BobbinStyle::Taozhuang;
}

// Any option not tested here gives Aluminium, even one of an unrelated frame, so callers must pass
// an option of a metal frame.
WireMetal MetalOfOption(Opt o) {
  if (o == Opt::opt14 || o == Opt::opt17) return WireMetal::Copper;
  if (o == Opt::opt15 || o == Opt::opt18) return WireMetal::Clad;
  return WireMetal::Aluminium;
}
WireMetal PrimaryMetal(const DesignSheet& sheet) { return MetalOfOption(sheet.Selected(Frame::Frame1)); }
WireMetal SecondaryMetal(const DesignSheet& sheet) { return MetalOfOption(sheet.Selected(Frame::Frame2)); }
// This and SecondaryMetalOption invert MetalOfOption, so the three must change together: Clad
// gives opt15 here, which maps back to Clad.
Opt PrimaryMetalOption(WireMetal m) {
  return m == WireMetal::Copper ? Opt::opt14 : m == WireMetal::Clad ? Opt::opt15 : Opt::opt16;
}
Opt SecondaryMetalOption(WireMetal m) {
  return m == WireMetal::Copper ? Opt::opt17 : m == WireMetal::Clad ? Opt::opt18 : Opt::opt19;
}

// Floats of 12.34 and 5.67 sum to roughly 18.01; times 100 that rounds to 1801, and times 0.01 it
// gives 18.01 without the single-precision residue.
double WireWeight(const DesignShared& shared) {
  double wire = 0;
  for (float g : shared.G) wire += g;
  return RoundToWhole(wire * 100) * 0.01;
}

}  // namespace ei
