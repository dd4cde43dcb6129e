// The question asked for a missing stack thickness, listing the stocked stacks of the size.
#pragma once

#include <string_view>

namespace ei::catalogue {

// Prompt text for EI (matched exactly, fractional sizes in single precision); a size not
// in the list takes the EI-28 text.
std::string_view StackPromptText(float EI);

// Every size the stack list knows, with its text form and its prompt.
struct StockedSize {
  float ei;
  std::string_view eiText;
  std::string_view prompt;
};
const StockedSize* StockedSizesBegin();
const StockedSize* StockedSizesEnd();

}  // namespace ei::catalogue
