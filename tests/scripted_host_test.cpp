// The one scripted host: its answers in order, round and round, or from another host.
#include "design/scripted_host.h"

#include <gtest/gtest.h>

namespace ei {
namespace {

// Questions are numbered from q0, so a test can check the order in which they were recorded. A
// nullopt does not stop the loop, so the result has n entries for any n above zero.
std::vector<std::optional<std::string>> Ask(Host& host, int n) {
  std::vector<std::optional<std::string>> got;
  for (int k = 0; k < n; ++k) got.push_back(host.Prompt("q" + std::to_string(k)));
  return got;
}

TEST(ScriptedHost, AnswersInOrderThenCancels) {
  ScriptedHost host({"1", "2"}, "date");
  // The third question finds both answers used up and gets nullopt, yet its text q2 is still
  // recorded.
  EXPECT_EQ(Ask(host, 3), (std::vector<std::optional<std::string>>{"1", "2", std::nullopt}));
  host.ReportLine("line");
  EXPECT_EQ(host.prompts, (std::vector<std::string>{"q0", "q1", "q2"}));
  EXPECT_EQ(host.report, (std::vector<std::string>{"line"}));
  EXPECT_EQ(host.LongDate(), "date");
}

TEST(ScriptedHost, CycleNeverRunsOutAndQuietKeepsNothing) {
  ScriptedHost host({"a", "b"});
  host.cycle = true;
  // This switch covers the prompts as well as the report lines.
  host.keepLines = false;
  EXPECT_EQ(Ask(host, 5), (std::vector<std::optional<std::string>>{"a", "b", "a", "b", "a"}));
  host.ReportLine("line");
  EXPECT_TRUE(host.prompts.empty());
  EXPECT_TRUE(host.report.empty());
}

TEST(ScriptedHost, PromptsAndDateFromAnotherHostTheReportKept) {
  ScriptedHost window({"7"}, "window date");
  ScriptedHost capture({"never used"}, "not this date");
  capture.promptsFrom = &window;
  // Once window's single answer is spent, capture gives nullopt and does not fall back on its own
  // list.
  EXPECT_EQ(Ask(capture, 2), (std::vector<std::optional<std::string>>{"7", std::nullopt}));
  capture.ReportLine("line");
  EXPECT_EQ(capture.LongDate(), "window date");
  EXPECT_EQ(capture.report, (std::vector<std::string>{"line"}));
  EXPECT_TRUE(window.report.empty());
}

}  // namespace
}  // namespace ei
