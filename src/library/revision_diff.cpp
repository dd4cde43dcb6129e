#include "library/revision_diff.h"

#include "io/case_io.h"
#include "model/text_form.h"

namespace ei::library {
namespace {

std::string SummaryText(const Summary& s, const SummaryColumn& c) {
  if (c.text) return s.*c.text;
  const auto& v = s.*c.number;
  return v ? FormatDouble(*v) : std::string();
}

}  // namespace

std::vector<FieldChange> Diff(const Revision& before, const Revision& after) {
  const io::Case a = io::ParseCase(before.caseJson);
  const io::Case b = io::ParseCase(after.caseJson);
  std::vector<FieldChange> changes;

  const auto design = DesignFields();
  for (std::size_t i = 0; i < design.size(); ++i) {
    const std::string& x = a.book.design.texts[i];
    const std::string& y = b.book.design.texts[i];
    if (x == y) continue;
    const FieldDef& f = design[i];
    const char* group = f.Is(kOrder) ? "订单" : f.Is(kResult) ? "结果" : "输入";
    changes.push_back({group, std::string(f.name), FieldWords(f), x, y});
  }
  for (std::size_t f = 0; f < kFrameCount; ++f) {
    const Opt x = a.book.design.selected[f], y = b.book.design.selected[f];
    if (x == y) continue;
    const FrameDef& frame = Frames()[f];
    changes.push_back({"选项", std::string(frame.name), std::string(frame.caption), std::string(Def(x).caption),
                       std::string(Def(y).caption)});
  }
  const auto cost = CostFields();
  for (std::size_t i = 0; i < cost.size(); ++i) {
    if (!cost[i].Is(kInput)) continue;
    const std::string& x = a.book.cost.texts[i];
    const std::string& y = b.book.cost.texts[i];
    if (x != y) changes.push_back({"成本单价", std::string(cost[i].name), FieldWords(cost[i]), x, y});
  }
  // Of the key results, what the sheets' fields do not already show: the outcome, the wire
  // weight and the price always; a result that is a field of the sheet when that field did
  // not change (a case saved before its run holds no results, its summary does).
  static const std::pair<std::string_view, DF> kShownAs[] = {
      {"power", DF::txtP2},       {"k1", DF::TextK1},          {"k2", DF::TextK2},         {"temp_rise", DF::txtT3},
      {"iron_loss", DF::txtPc},   {"copper_loss", DF::txtPm},  {"core_weight", DF::txtG11}};
  auto fieldChanged = [&](DF f) {
    const std::string_view name = Def(f).name;
    for (const FieldChange& c : changes)
      if (c.field == name && c.group == "结果") return true;
    return false;
  };
  for (const SummaryColumn& c : SummaryColumns()) {
    bool keep = c.name == "outcome" || c.name == "wire_weight" || c.name == "price";
    for (const auto& [column, field] : kShownAs)
      if (c.name == column) keep = !fieldChanged(field);
    if (!keep) continue;
    const std::string x = SummaryText(before.summary, c), y = SummaryText(after.summary, c);
    if (x != y) changes.push_back({"汇总", std::string(c.name), std::string(c.caption), x, y});
  }
  return changes;
}

}  // namespace ei::library
