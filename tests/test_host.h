// A host for tests: answers prompts from a list and records what the engine shows.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "calc/host.h"

namespace ei::test {

class FakeHost : public Host {
 public:
  explicit FakeHost(std::deque<std::string> answers = {}) : answers(std::move(answers)) {}
  std::optional<std::string> Prompt(std::string_view text) override {
    prompts.emplace_back(text);
    if (answers.empty()) return std::nullopt;
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
  void ReportLine(std::string_view line) override { report.emplace_back(line); }
  std::string LongDate() override { return date; }

  std::deque<std::string> answers;
  std::vector<std::string> prompts;
  std::vector<std::string> report;
  std::string date = "2026年12月22日星期二";
};

}  // namespace ei::test
