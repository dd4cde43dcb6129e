/*
 * Ends a run by exception when a result is not finite or a prompt brings no number. Refuse never
 * returns, so the code after a call to it can rely on the condition just tested.
 */
#include "calc/run_context.h"

#include "calc/text_form.h"

namespace ei {

void Refuse(std::string message) { throw Refusal{std::move(message)}; }

void RunContext::Write(DF f, double v) {
  // Tested before formatting, so a refused value leaves the field's old text in place.
  if (!std::isfinite(v)) Refuse("计算结果超出范围：" + std::string(FieldWords(Def(f))));
  FormatDouble(v, sheet[f]);
}

void RunContext::WriteSingle(DF f, float v) {
  if (!std::isfinite(v)) Refuse("计算结果超出范围：" + std::string(FieldWords(Def(f))));
  FormatSingle(v, sheet[f]);
}

double RunContext::AskNumber(std::string_view text) {
  std::optional<std::string> answer = host.Prompt(text);
  if (!answer) Refuse("已取消输入：" + std::string(text));
  std::optional<double> v = ParseDouble(*answer);
  if (!v) Refuse("输入的不是数字：" + std::string(text));
  return *v;
}

}  // namespace ei
