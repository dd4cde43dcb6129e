// The prompt answers a design keeps between presses of "计算" and in its file. A file lists
// answers in the order the prompts appear, and the sheet saved after a press does not ask
// all that press asked (the stack it answered now stands in txtH): the answers are matched
// to the prompts of a press on the sheet as it is, found by pressing "计算" on a copy.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/sheet_model.h"

namespace ei {

// Hands out kept answers by prompt: each showing of a prompt takes the next kept answer of
// that prompt's text; nullopt where none is left.
class KeptAnswers {
 public:
  explicit KeptAnswers(std::vector<PromptAnswer> kept) : kept_(std::move(kept)), taken_(kept_.size(), false) {}
  std::optional<std::string> For(std::string_view prompt);

 private:
  std::vector<PromptAnswer> kept_;
  std::vector<bool> taken_;
};

// The answers, in the order a press of "计算" on the book's design sheet shows its prompts,
// that the book's kept answers give them; the list ends at the first prompt without one. A
// design file lists these.
std::vector<std::string> AnswersOfAPress(const Workbook& book);

// The prompts a press on the book's design sheet shows, each with the answer it takes from
// `answers` in order, until they run out: what a design file's answers belong to.
std::vector<PromptAnswer> PromptsOfAPress(const Workbook& book, const std::deque<std::string>& answers);

}  // namespace ei
