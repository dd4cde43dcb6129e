/*
 * Runs the design on copies to learn which prompts it shows and which answers they take. Both
 * public functions go through PressOnACopy and differ in the callback that supplies the answers:
 * one matches by prompt text, the other goes by position. A callback that returns nullopt cancels
 * its prompt.
 */
#include "design/press_answers.h"

#include <functional>

#include "design/host.h"
#include "design/run_design.h"

namespace ei {
namespace {

// A host for a press on a copy: each prompt answered by `answer`, every prompt and the
// answer it took noted; no report, no date.
class NotingHost final : public Host {
 public:
  explicit NotingHost(std::function<std::optional<std::string>(std::string_view)> answer) : answer_(std::move(answer)) {}
  std::optional<std::string> Prompt(std::string_view text) override {
    std::optional<std::string> a = answer_(text);
    // A cancelled prompt is not noted, so the list holds answered prompts only.
    if (a) answered.push_back({std::string(text), *a});
    return a;
  }
  void ReportLine(std::string_view) override {}
  std::string LongDate() override { return {}; }

  std::vector<PromptAnswer> answered;

 private:
  std::function<std::optional<std::string>(std::string_view)> answer_;
};

std::vector<PromptAnswer> PressOnACopy(const Workbook& book,
                                       std::function<std::optional<std::string>(std::string_view)> answer) {
  // A run writes to both the sheet and the shared values, so each is copied to leave the book as
  // it was.
  DesignSheet sheet = book.design;
  DesignShared shared = book.shared;
  NotingHost host(std::move(answer));
  RunDesign(sheet, shared, host);
  return std::move(host.answered);
}

}  // namespace

std::optional<std::string> KeptAnswers::For(std::string_view prompt) {
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    // An answer is used once: with answers 1 and 3 kept for the same prompt, its first showing
    // takes 1, its second 3 and a third gets nullopt.
    if (taken_[i] || kept_[i].prompt != prompt) continue;
    taken_[i] = true;
    return kept_[i].answer;
  }
  return std::nullopt;
}

std::vector<std::string> AnswersOfAPress(const Workbook& book) {
  std::vector<std::string> answers;
  if (book.answers.empty()) return answers;  // no prompt to answer: no press needed
  KeptAnswers kept(book.answers);
  for (PromptAnswer& a : PressOnACopy(book, [&](std::string_view prompt) { return kept.For(prompt); }))
    answers.push_back(std::move(a.answer));
  return answers;
}

std::vector<PromptAnswer> PromptsOfAPress(const Workbook& book, const std::deque<std::string>& answers) {
  if (answers.empty()) return {};
  std::size_t next = 0;
  // `next` is captured by reference so that the position carries on from prompt to prompt.
  return PressOnACopy(book, [&](std::string_view) -> std::optional<std::string> {
    if (next == answers.size()) return std::nullopt;
    return answers[next++];
  });
}

}  // namespace ei
