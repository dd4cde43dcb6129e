// The two sheets as data: every field named once, with its caption, default text,
// drop-down list and marks; the option frames; and the records that hold a sheet's texts.
// The desktop program and ei-calc both build their sheets from these tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ei {

enum FieldFlags : unsigned {
  kInput = 1u << 0,   // a design or price input that must hold a number
  kSingle = 1u << 1,  // read as a single-precision number at once
  kLocked = 1u << 2,  // read-only for the user
  kOrder = 1u << 3,   // order data: shown and printed, not calculated
  kResult = 1u << 4,  // written by the calculation
};

struct FieldDef {
  std::string_view name;     // control name, as spelled on the sheet
  std::string_view caption;  // caption beside the field or heading its column
  std::string_view row;      // winding-table row ("P1", "1-2", "2-3", "S1".."S7") or empty
  std::string_view text;     // default text
  std::span<const std::string_view> list;  // drop-down list, empty for a plain text field
  unsigned flags;

  bool Is(FieldFlags f) const { return (flags & f) != 0; }
  bool IsDropDown() const { return !list.empty(); }
};

// Design-sheet fields, named by their control names.
enum class DF : std::uint8_t {
#define X(name, caption, row, def, list, flags) name,
#include "model/sheet_fields.def"
#undef X
};
// Cost-sheet fields.
enum class CF : std::uint8_t {
#define X(name, caption, row, def, list, flags) name,
#include "model/cost_fields.def"
#undef X
};
// Option frames and options of the design sheet.
enum class Frame : std::uint8_t {
#define FRAME(name, caption, def, reset) name,
#define OPT(name, caption, frame)
#include "model/options.def"
#undef FRAME
#undef OPT
};
enum class Opt : std::uint8_t {
#define FRAME(name, caption, def, reset)
#define OPT(name, caption, frame) name,
#include "model/options.def"
#undef FRAME
#undef OPT
};

std::span<const FieldDef> DesignFields();
std::span<const FieldDef> CostFields();
inline constexpr std::size_t kDesignFieldCount = 0
#define X(name, caption, row, def, list, flags) +1
#include "model/sheet_fields.def"
#undef X
    ;
inline constexpr std::size_t kCostFieldCount = 0
#define X(name, caption, row, def, list, flags) +1
#include "model/cost_fields.def"
#undef X
    ;

struct OptionDef {
  std::string_view name;
  std::string_view caption;
  Frame frame;
};
struct FrameDef {
  std::string_view name;
  std::string_view caption;
  Opt defaultOption;
  bool resetOnDrop;  // a drag-and-drop ending over the frame selects the default again
};
std::span<const OptionDef> Options();
std::span<const FrameDef> Frames();
inline constexpr std::size_t kFrameCount = static_cast<std::size_t>(Frame::FrameQ2) + 1;
inline constexpr std::size_t kOptionCount = static_cast<std::size_t>(Opt::opt13) + 1;

// The frame of every option, and the flags of every design field, as constants the compiler
// sees: the calculation asks for them many times a run.
inline constexpr Frame kOptionFrame[] = {
#define FRAME(name, caption, def, reset)
#define OPT(name, caption, frame) Frame::frame,
#include "model/options.def"
#undef FRAME
#undef OPT
};
inline constexpr unsigned kDesignFieldFlags[] = {
#define X(name, caption, row, def, list, flags) (flags),
#include "model/sheet_fields.def"
#undef X
};
// The design inputs (fields marked kInput), in sheet order.
inline constexpr std::size_t kDesignInputCount = [] {
  std::size_t n = 0;
  for (unsigned flags : kDesignFieldFlags) n += (flags & kInput) != 0;
  return n;
}();
inline constexpr std::array<DF, kDesignInputCount> kDesignInputs = [] {
  std::array<DF, kDesignInputCount> inputs{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < std::size(kDesignFieldFlags); ++i)
    if (kDesignFieldFlags[i] & kInput) inputs[n++] = static_cast<DF>(i);
  return inputs;
}();

const FieldDef& Def(DF f);
const FieldDef& Def(CF f);
const OptionDef& Def(Opt o);
const FrameDef& Def(Frame f);
std::optional<DF> FindDesignField(std::string_view name);
std::optional<CF> FindCostField(std::string_view name);
std::optional<Opt> FindOption(std::string_view name);

// A field's name in words, for messages and screen readers: its caption without padding
// blanks and trailing colon, followed by its row ("电压(V) P1", "线径(mm) S1").
std::string FieldWords(const FieldDef& f);

// The fixed texts of the sheets.
inline constexpr std::string_view kDesignHeading = "EI 型变压器技术数据单(输入负载电压）";
inline constexpr std::string_view kCostHeading = "EI 型变压器成本计算";
inline constexpr std::string_view kBanner = "示例电子有限公司  变压器设计室";

// The design sheet: the text of every field, the option on in every frame, and the lines
// printed on its drawing surface.
struct DesignSheet {
  static constexpr std::size_t FrameIndex(Opt o) {
    return static_cast<std::size_t>(kOptionFrame[static_cast<std::size_t>(o)]);
  }
  std::array<std::string, kDesignFieldCount> texts;
  std::array<Opt, kFrameCount> selected;
  std::vector<std::string> surface;
  int surfaceFontPoints = 9;  // the report sets 10

  DesignSheet();  // every field at its default text, every frame at its default option
  std::string& operator[](DF f) { return texts[static_cast<std::size_t>(f)]; }
  const std::string& operator[](DF f) const { return texts[static_cast<std::size_t>(f)]; }
  bool On(Opt o) const { return selected[FrameIndex(o)] == o; }
  void Select(Opt o) { selected[FrameIndex(o)] = o; }
  Opt Selected(Frame f) const { return selected[static_cast<std::size_t>(f)]; }
  bool operator==(const DesignSheet&) const = default;
};

struct CostSheet {
  std::array<std::string, kCostFieldCount> texts;

  CostSheet();
  std::string& operator[](CF f) { return texts[static_cast<std::size_t>(f)]; }
  const std::string& operator[](CF f) const { return texts[static_cast<std::size_t>(f)]; }
  bool operator==(const CostSheet&) const = default;
};

// The values a design leaves for the cost sheet, all single precision, kept from run to run
// for the life of the application (0 at start). Indexed as the winding rows
// (model/winding_fields.h): 0 the primary, 1 to 7 the secondaries S1 to S7.
struct DesignShared {
  float EI = 0;  // lamination size, the number after "EI-"
  float H = 0;   // stack thickness, mm
  float Gc = 0;  // core weight, kg
  std::array<float, 8> D{};  // wire diameters, mm
  std::array<float, 8> G{};  // wire weights, g
  bool operator==(const DesignShared&) const = default;
};

// What the sheet's option frames choose, read in one place: the bobbin's style (胶心形状
// 套装 opt7, 工字 opt8, 王字 opt9) and the wire metal of the primary (opt14 to opt16) and of
// the secondaries (opt17 to opt19).
enum class BobbinStyle : unsigned char { Taozhuang, Gongzi, Wangzi };  // 套装, 工字, 王字
enum class WireMetal : unsigned char { Copper, Clad, Aluminium };     // 铜, 铜包铝, 铝
BobbinStyle BobbinStyleOf(const DesignSheet& sheet);
WireMetal PrimaryMetal(const DesignSheet& sheet);
WireMetal SecondaryMetal(const DesignSheet& sheet);
// The metal an option of either metal frame chooses, and the option of a frame for a metal.
WireMetal MetalOfOption(Opt o);
Opt PrimaryMetalOption(WireMetal m);
Opt SecondaryMetalOption(WireMetal m);

// The wire of all windings, g: the weights, whole hundredths of a gram each, summed and
// rounded to the hundredth again (their single-precision copies are not whole hundredths).
double WireWeight(const DesignShared& shared);

// A prompt that a press of "计算" showed, and the answer it took.
struct PromptAnswer {
  std::string prompt;
  std::string answer;
  bool operator==(const PromptAnswer&) const = default;
};

// The application's whole state: both sheets, what the design hands on, and the prompts of
// the last press of "计算" that was not refused with their answers (the 王字 slot, a stack,
// the bobbin sizes), which a design file keeps and the next press offers again.
struct Workbook {
  DesignSheet design;
  CostSheet cost;
  DesignShared shared;
  std::vector<PromptAnswer> answers;
};

// "清  零": erase the surface lines, then set the 16 diameter, tap and turns fields to "0".
void ClearDesignSheet(DesignSheet& sheet);

}  // namespace ei
