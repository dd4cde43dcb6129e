// A host whose prompts are answered from a list, for ei-calc, the comparison and tests:
// it records every prompt shown and every report line printed.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "design/host.h"

namespace ei {

class ScriptedHost : public Host {
 public:
  explicit ScriptedHost(std::deque<std::string> answerList = {}, std::string longDate = {})
      : answers(std::move(answerList)), date(std::move(longDate)) {}

  // A prompt for which no answer is left counts as cancelled.
  std::optional<std::string> Prompt(std::string_view text) override {
    prompts.emplace_back(text);
    if (answers.empty()) return std::nullopt;
    std::string a = std::move(answers.front());
    answers.pop_front();
    return a;
  }
  void ReportLine(std::string_view line) override { report.emplace_back(line); }
  std::string LongDate() override { return date; }

  std::deque<std::string> answers;
  std::vector<std::string> prompts;
  std::vector<std::string> report;
  std::string date;
};

}  // namespace ei
