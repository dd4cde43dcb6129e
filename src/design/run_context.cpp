#include "design/run_context.h"

#include "model/text_form.h"

namespace ei {

void RunContext::Write(DF f, double v) {
  if (!std::isfinite(v)) Refuse("计算结果超出范围：" + FieldWords(Def(f)));
  Mark(static_cast<std::size_t>(f), Pending::Double, v);
}

void RunContext::WriteSingle(DF f, float v) {
  if (!std::isfinite(v)) Refuse("计算结果超出范围：" + FieldWords(Def(f)));
  Mark(static_cast<std::size_t>(f), Pending::Single, v);
}

void RunContext::Flush(DF f) {
  const auto i = static_cast<std::size_t>(f);
  if (pending_[i] == Pending::Double) FormatDouble(value_[i], sheet.texts[i]);
  else if (pending_[i] == Pending::Single) FormatSingle(static_cast<float>(value_[i]), sheet.texts[i]);
  pending_[i] = Pending::None;
}

void RunContext::FlushAll() {
  for (std::size_t k = 0; k < dirtyCount_; ++k) {
    Flush(dirty_[k]);
    listed_[static_cast<std::size_t>(dirty_[k])] = false;
  }
  dirtyCount_ = 0;
}

double RunContext::AskNumber(std::string_view text) {
  std::optional<std::string> answer = Ask(text);
  if (!answer) Refuse("已取消输入：" + std::string(text));
  std::optional<double> v = ParseDouble(*answer);
  if (!v) Refuse("输入的不是数字：" + std::string(text));
  return *v;
}

}  // namespace ei
