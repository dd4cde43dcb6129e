/*
 * Builds the stack question of every listed size once, on first use, and picks the one for a given
 * EI by its place in the size list.
 */
#include "catalogue/stack_prompt.h"

#include "model/text_form.h"

namespace ei::catalogue {
namespace {

std::string Question(const CoreSize& size) {
  std::string q = "输入铁芯迭厚";
  if (size.questionNamesSize) q.append("EI-").append(size.text);
  q += " H=(";
  bool first = true;
  for (const std::string& stack : StackTexts(size)) {
    if (!first) q += ',';
    q += stack;
    first = false;
  }
  q += ')';
  return q;
}

}  // namespace

const CoreSize& StockedSizeOf(float EI) {
  const std::optional<std::size_t> i = SizeIndex(EI);
  return kCoreSizes[i ? *i : 0];
}

std::string_view StackPromptText(float EI) {
  static const std::array<std::string, kSizeCount> questions = [] {
    std::array<std::string, kSizeCount> q;
    for (std::size_t i = 0; i < kSizeCount; ++i) q[i] = Question(kCoreSizes[i]);
    return q;
  }();
  // StockedSizeOf returns a reference into kCoreSizes, so the pointer difference is the size's
  // index: 2 for EI-41. Returning a reference to a copy there would break this.
  return questions[static_cast<std::size_t>(&StockedSizeOf(EI) - kCoreSizes.data())];
}

std::vector<std::string> StackTexts(const CoreSize& size) {
  std::vector<std::string> texts;
  for (double stack : size.Stacks()) texts.push_back(FormatDouble(stack));
  return texts;
}

}  // namespace ei::catalogue
