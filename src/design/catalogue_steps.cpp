/*
 * Brings core, stack and bobbin data from the catalogue into a run, asking where the catalogue
 * leaves a choice. The core step puts a stack into the shared values, and the stack step asks for
 * one only while that value is zero. The bobbin step needs the shared core size and leaves the
 * winding areas, fill share and turn-length constants in the run's state.
 */
#include "design/catalogue_steps.h"

#include "model/constants.h"
#include "model/text_form.h"
#include "catalogue/bobbin.h"
#include "catalogue/core_selection.h"
#include "catalogue/stack_prompt.h"

namespace ei {

// The catalogues these steps consult.
using namespace catalogue;

void ChooseCore(RunContext& c) {
  DesignState& s = c.s;
  s.F = kAutomaticFrequency;
  s.fIsText = false;
  const SelectionRow* row = SelectCore(s.P2, RegulationClass(s.E5));
  if (row == nullptr) return c.RefuseRun("输出功率超过500瓦，不能自动选择铁心");
  if (row->prompt) {
    const double answer = c.AskNumber(kEI48or57Prompt);
    // Leaving here keeps a refused prompt from being taken as an answer, and no core field has
    // been written yet.
    if (c.refused) return;
    // Only 48 is tested for, so every other number selects the second row.
    row = answer == 48 ? &kPromptAnswer48 : &kPromptAnswerOther;
  }
  c.WriteText(DF::TxtEI, row->ei);
  c.WriteText(DF::txtH, row->h);
  // The dereference relies on the row's stack text being a number. A nonzero H set here makes
  // AskStack return without a prompt.
  c.shared.H = *ParseSingle(row->h);
  // A row without a flux density leaves both the field and s.B as they were.
  if (!row->b.empty()) {
    c.WriteText(DF::txtB, row->b);
    s.B = *ParseDouble(row->b);
  }
}

void AskStack(RunContext& c) {
  if (c.shared.H != 0) return;
  std::string_view text = StackPromptText(c.shared.EI);
  std::optional<std::string> answer = c.Ask(text);
  // A cancelled prompt and an answer that is no number are refused with different messages, and
  // both leave H at zero.
  if (!answer) return c.RefuseRun("已取消输入：" + std::string(text));
  std::optional<float> h = ParseSingle(*answer);
  if (!h) return c.RefuseRun("输入的不是数字：" + std::string(text));
  c.shared.H = *h;
}

namespace {

// Shows a catalogue value on the surface as "caption" immediately followed by the value.
void ShowValue(RunContext& c, std::string_view caption, double value) {
  if (c.fast) return;
  std::string line(caption);
  line += FormatDouble(value);
  c.SurfaceLine(line);
}

}  // namespace

void BobbinWindow(RunContext& c) {
  DesignState& s = c.s;
  const DesignSheet& sheet = c.sheet;
  const bool change = !sheet.On(Opt::opt11);
  const BobbinStyle style = BobbinStyleOf(sheet);
  BobbinData d;
  FindBobbin(c.shared.EI, style, d);
  s.MltBase = d.MltBase;
  s.MltDeduct = d.MltDeduct;
  s.WindWidth = d.WindWidth;
  s.WindDepth = d.WindDepth;
  if (style != BobbinStyle::Wangzi) {
    if (change) {
      // The catalogue's sizes must be shown before the questions, because the answers overwrite
      // the same two fields.
      ShowValue(c, "胶芯绕线宽度(mm)", s.WindWidth);
      ShowValue(c, "胶芯绕线深度(mm)", s.WindDepth);
      s.WindWidth = c.AskNumber("胶芯绕线宽度(mm)");
      s.WindDepth = c.AskNumber("胶芯绕线深度(mm)");
    }
    s.PrimaryArea = s.WindDepth * s.WindWidth;
    s.SecondaryArea = s.PrimaryArea;
    // The 工字 bobbin winds primary and secondaries side by side in one space.
    s.FillShare = style == BobbinStyle::Gongzi ? kGongziFillShare : kFillShare;
    return;
  }
  s.WindWidthSmall = d.WindWidthSmall;
  // The small slot starts with the big slot's depth; only its width has a catalogue value of its
  // own.
  s.WindDepthSmall = s.WindDepth;
  if (change) {
    ShowValue(c, "胶芯绕线宽度(大)(mm)", s.WindWidth);
    ShowValue(c, "胶芯绕线深度(大)(mm)", s.WindDepth);
    ShowValue(c, "胶芯绕线宽度(小)(mm)", s.WindWidthSmall);
    ShowValue(c, "胶芯绕线深度(小)(mm)", s.WindDepthSmall);
    s.WindWidth = c.AskNumber("胶芯绕线宽度(大)(mm)");
    s.WindDepth = c.AskNumber("胶芯绕线深度(大)(mm)");
    s.WindWidthSmall = c.AskNumber("胶芯绕线宽度(小)(mm)");
    s.WindDepthSmall = c.AskNumber("胶芯绕线深度(小)(mm)");
  }
  s.PrimaryArea = s.WindDepth * s.WindWidth;
  s.SecondaryArea = s.WindDepthSmall * s.WindWidthSmall;
  s.FillShare = kFillShare;
  // Which winding goes into the big slot: 0 the primary, 1 the secondaries.
  if (c.AskNumber("初级大=0,次级大=1") == 1) {
    // The areas were worked out with the primary in the big slot, so answer 1 exchanges them: with
    // 300 and 200 mm² the primary then gets 200. Any other number keeps the primary in the big
    // slot.
    std::swap(s.PrimaryArea, s.SecondaryArea);
    s.secondariesInBig = true;
  }
}

}  // namespace ei
