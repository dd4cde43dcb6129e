// ei-calc: the calculation engine without a window. A case (io/case_io.h) is run: its presses
// of "计算", the cost sheet and the design check; the result (JSON) gives every field, the
// surface lines, the prompts, the report and the check.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_check.h"
#include "io/case_io.h"
#include "process/winding_plan.h"

namespace ei::io {
class JsonOut;
}

namespace ei::run {

// Runs one case given as JSON text and returns the result as one line of JSON (no newline).
// `date` is the long date to show. Throws CaseError.
std::string RunCaseJson(std::string_view caseText, const std::string& date);

// The output line of a batch case that could not be used: {"error": "<reason>"}.
std::string ErrorJson(const std::string& reason);

// The same two, appended to one text and reusing every buffer from case to case, for the
// batch runs.
class ResultWriter {
 public:
  explicit ResultWriter(std::string& out);  // `out` must outlive the writer
  ~ResultWriter();
  ResultWriter(const ResultWriter&) = delete;
  ResultWriter& operator=(const ResultWriter&) = delete;

  // Appends the result line of one case (no newline). Throws CaseError, and then has
  // appended nothing.
  void Result(std::string_view caseText, const std::string& date);
  // Appends {"error": "<reason>"}.
  void Error(const std::string& reason);
  // Appends the result line of the last case again, without reading or calculating it:
  // the output alone, for its benchmark.
  void RepeatLast();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// A case read earlier, run on its own book, which may carry what earlier presses left there
// (the values shared with the cost sheet, the surface lines): the sheets of the page, which
// live on from press to press as the desktop program's do. Appends the result line to `out`
// and returns the last press's result. With `c.runs` 0 only the cost sheet is pressed (the
// line's design part then shows the sheet as it was, its outcome "refused" with no message).
RunResult RunReadCase(io::Case& c, const std::string& date, std::string& out);

// The design of a case on every catalogued core and stock stack, as a JSON array.
std::string CompareJson(std::string_view caseText, unsigned threads = 0);

// Runs a case and returns its design sheet, report lines and outcome, for the exports.
struct CaseRun {
  Workbook book;
  std::vector<std::string> report;
  std::string outcome;
  RunResult result;                  // of the last press
  process::ProcessSettings process;  // the case's "process" settings
  DesignLimits limits;               // the case's "limits"
  std::vector<CheckItem> checks;     // the last press's whole design check; empty when refused
};
CaseRun RunCase(std::string_view caseText, const std::string& date);

}  // namespace ei::run
