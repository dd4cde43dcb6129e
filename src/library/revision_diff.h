// What changed between two revisions of a design, field by field: the order data, the
// inputs and results of the design sheet, the options, the cost sheet's prices, and the
// key results the library keeps beside them.
#pragma once

#include <string>
#include <vector>

#include "library/library.h"

namespace ei::library {

struct FieldChange {
  std::string group;  // "订单", "输入", "结果", "选项", "成本单价", "汇总"
  std::string field;  // the control name, option frame or summary column
  std::string words;  // the field in words ("电压(V) S1")
  std::string before, after;
};

// The fields whose texts differ, in the order of the sheets. Throws io::CaseError when a
// case cannot be read.
std::vector<FieldChange> Diff(const Revision& before, const Revision& after);

}  // namespace ei::library
