// The case format: a case (JSON) names the texts typed into the sheets, the options switched
// on, the answers to the prompts, how often "计算" is pressed, the limits of the design check
// and the workshop's settings. A design file is a case. Reading it, and writing a design file
// and the design sheet's CSV; running a case is run/case_run.h.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_check.h"
#include "loads/rectifier.h"
#include "model/sheet_model.h"
#include "process/winding_plan.h"

namespace ei::io {

// Input that cannot be used: not JSON, not an object, an unknown key, field or option, or a
// value of the wrong JSON type.
struct CaseError {
  std::string reason;
};

// A case as read: the sheets with the texts and options it names, the prompt answers, how
// often "计算" is pressed, and whether the cost sheet's "计算" follows.
struct Case {
  Workbook book;
  std::deque<std::string> answers;
  long runs = 1;
  bool hasCost = false;
  bool hasLimits = false;  // the case names the limits of the design check
  DesignLimits limits;     // the engineer's limits of the design check
  process::ProcessSettings process;  // the workshop's settings of the winding process sheet
  loads::Loads loads;  // the rectifier loads of the secondaries, solved before every press
};
// Throws CaseError. Besides the JSON rules, a case is unusable when it holds a NUL byte,
// anything after its one JSON value, a top-level key twice, more than kMostInputBytes, or a
// field text longer than kMostFieldChars.
Case ParseCase(std::string_view caseText);

// The longest text a field of the sheets holds, in UTF-16 units: the most a line edit of the
// desktop program takes. A design file with a longer text is refused on open rather than
// shown cut, so that the sheet shown is the sheet that is saved.
inline constexpr std::size_t kMostFieldChars = 32767;

// The same into a new case or one set up by RenewCase, which keeps the buffers of an
// earlier case.
void ReadCase(std::string_view caseText, Case& c);  // throws CaseError
void RenewCase(Case& c);  // every member as a new Case has it
// The same read by nlohmann's parser alone, without the quick scan that ReadCase tries
// first: the plain counterpart the scan is tested against.
void ReadCaseByTheLibrary(std::string_view caseText, Case& c);  // throws CaseError

// A design file: every field and option of the design sheet, the prompt answers a press on
// it takes from the book's kept answers (AnswersOfAPress) and the cost sheet's entered
// prices, in the case format, so that ei-calc runs a saved design as it is.
// The engineer's limits of the design check go with it, and the loads when there are any.
std::string DesignFileJson(const Workbook& book, const DesignLimits& limits = {}, const loads::Loads& loads = {});

// Every field of a design sheet, order data included, and the option on in every frame, as
// CSV with Chinese headings: 控件 (control name), 名称 (caption and row), 行 (winding row),
// 单位 (unit of the value), 内容 (the text).
std::string DesignCsv(const DesignSheet& sheet);

}  // namespace ei::io
