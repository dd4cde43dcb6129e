// The one host of every run that has no window of its own: ei-calc, the core comparison, the
// tests, benchmarks and fuzzers, and the window's data report export. Its prompts are
// answered from a list (or passed on to another host); it records the prompts shown and the
// report lines printed.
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

  // The next answer of the list; a prompt for which no answer is left counts as cancelled.
  // With `cycle` the list never runs out: each answer goes to its end once given.
  std::optional<std::string> Prompt(std::string_view text) override {
    if (keepLines) Keep(prompts, text);
    if (promptsFrom != nullptr) return promptsFrom->Prompt(text);
    if (answers.empty()) return std::nullopt;
    if (cycle) return answers[nextInCycle_++ % answers.size()];
    std::string a = std::move(answers.front());
    answers.pop_front();
    return a;
  }
  void ReportLine(std::string_view line) override {
    if (keepLines) Keep(report, line);
  }
  // Empties the prompts and report lines recorded, keeping their texts' room for the lines
  // of the next run: a host that runs case after case allocates no line anew.
  void ClearLines() {
    for (std::vector<std::string>* lines : {&prompts, &report}) {
      for (std::string& l : *lines) spare_.push_back(std::move(l));
      lines->clear();
    }
  }
  std::string LongDate() override { return promptsFrom != nullptr ? promptsFrom->LongDate() : date; }

  std::deque<std::string> answers;
  std::vector<std::string> prompts;  // every prompt shown, in order
  std::vector<std::string> report;   // every report line printed, in order
  std::string date;

  bool cycle = false;     // answer from the list round and round (benchmarks, the comparison)
  bool keepLines = true;  // record prompts and report lines (off where nobody reads them)
  // Another host that answers the prompts and gives the date (the window's, for a report
  // that goes to a file of its own); the report lines stay here.
  Host* promptsFrom = nullptr;

 private:
  std::size_t nextInCycle_ = 0;  // the answer the next prompt gets, counted round the list
  std::vector<std::string> spare_;  // texts of cleared lines, with their room

  void Keep(std::vector<std::string>& lines, std::string_view text) {
    if (spare_.empty()) {
      lines.emplace_back(text);
      return;
    }
    lines.push_back(std::move(spare_.back()));
    spare_.pop_back();
    lines.back().assign(text);
  }
};

}  // namespace ei
