/*
 * Turns the numbers a run has written into field texts, as late as possible. Write and WriteSingle
 * leave a number pending; Flush forms the text of one field when it is read, and FlushAll does so
 * for the listed fields before a prompt opens.
 */
#include "design/run_context.h"

#include <cstdint>

#include "model/bits.h"
#include "model/text_form.h"

namespace ei {

void RunContext::NotFinite(DF f) { Refuse("计算结果超出范围：" + FieldWords(Def(f))); }

std::optional<std::string> PendingWrites::TextOf(DF f) const {
  const auto i = static_cast<std::size_t>(f);
  if (kind[i] == Kind::Double) return FormatDouble(value[i]);
  if (kind[i] == Kind::Single) return FormatSingle(static_cast<float>(value[i]));
  return std::nullopt;
}

void RunContext::Flush(DF f) {
  const auto i = static_cast<std::size_t>(f);
  if (p_.kind[i] == PendingWrites::Kind::None) return;
  // Must come before the text is overwritten, while the sheet still holds the old one.
  if (undo) undo->Changing(sheet, i);
  if (p_.kind[i] == PendingWrites::Kind::Double) FormatDouble(p_.value[i], sheet.texts[i]);
  else if (p_.kind[i] == PendingWrites::Kind::Single) FormatSingle(static_cast<float>(p_.value[i]), sheet.texts[i]);
  p_.kind[i] = PendingWrites::Kind::None;
}

void RunContext::FlushAll() {
  if (fast) return;  // nobody looks at the sheet during a fast run
  for (std::size_t k = 0; k < p_.dirtyCount; ++k) {
    // A field already flushed by a read is still listed, but its kind is None and Flush returns at
    // once. Its `listed` flag stays set until here, so rewriting it cannot list it twice and
    // overrun `dirty`.
    Flush(p_.dirty[k]);
    p_.listed[static_cast<std::size_t>(p_.dirty[k])] = false;
  }
  p_.dirtyCount = 0;
}

const std::string& RunContext::NumberText(DF f, double v, std::string& scratch) {
  const auto i = static_cast<std::size_t>(f);
  // Flush clears the kind, so a second call with the same number forms its text in `scratch`.
  if (p_.kind[i] == PendingWrites::Kind::Double && SameBits(p_.value[i], v)) {
    Flush(f);
    return sheet[f];
  }
  FormatDouble(v, scratch);
  return scratch;
}

const std::string& RunContext::SingleText(DF f, float v, std::string& scratch) {
  const auto i = static_cast<std::size_t>(f);
  if (p_.kind[i] == PendingWrites::Kind::Single && SameBits(static_cast<float>(p_.value[i]), v)) {
    Flush(f);
    return sheet[f];
  }
  FormatSingle(v, scratch);
  return scratch;
}

double RunContext::AskNumber(std::string_view text) {
  // The 0 returned on refusal can also be a real answer; callers tell them apart by `refused`.
  if (refused != nullptr) return 0;
  std::optional<std::string> answer = Ask(text);
  if (!answer) {
    RefuseRun("已取消输入：" + std::string(text));
    return 0;
  }
  std::optional<double> v = ParseDouble(*answer);
  if (!v) {
    RefuseRun("输入的不是数字：" + std::string(text));
    return 0;
  }
  return *v;
}

}  // namespace ei
