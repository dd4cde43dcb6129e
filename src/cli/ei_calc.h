// ei-calc: the calculation engine without a window. A case (JSON) names the texts typed into
// the sheets, the options switched on, the answers to the prompts and how often "计算" is
// pressed; the result (JSON) gives every field, the surface lines, the prompts and the report.
#pragma once

#include <string>
#include <string_view>

namespace ei::cli {

// Input that cannot be used: not JSON, not an object, an unknown key, field or option, or a
// value of the wrong JSON type.
struct CaseError {
  std::string reason;
};

// Runs one case given as JSON text and returns the result as one line of JSON (no newline).
// `date` is the long date to show. Throws CaseError.
std::string RunCaseJson(std::string_view caseText, const std::string& date);

// The output line of a batch case that could not be used: {"error": "<reason>"}.
std::string ErrorJson(const std::string& reason);

// Today's date in the long form of the system's locale.
std::string SystemLongDate();

}  // namespace ei::cli
