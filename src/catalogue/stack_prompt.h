// The question asked for a missing stack thickness, listing the stocked stacks of the size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/core_sizes.h"

namespace ei::catalogue {

// The size whose stocked stacks the question for EI lists: EI's own size, or the smallest
// size for a size not in the list.
const CoreSize& StockedSizeOf(float EI);

// The question for EI: "输入铁芯迭厚 H=(" and the stocked stacks of StockedSizeOf(EI).
std::string_view StackPromptText(float EI);

// The stocked stacks of a size as the sheet writes them ("26.5").
std::vector<std::string> StackTexts(const CoreSize& size);

}  // namespace ei::catalogue
