#include "catalogue/stack_prompt.h"

#include <array>

namespace ei::catalogue {
namespace {

// The stacks each lamination size is stocked in, as the question shows them. EI-57 and
// EI-60 are stocked in the same stacks; EI-120 has stacks here but no lamination or bobbin
// data, so it is never chosen and a design on it has no defined result.
constexpr std::array<StockedSize, 15> kStocked = {{
    {28, "28", "输入铁芯迭厚 H=(11.5)"},
    {35, "35", "输入铁芯迭厚 H=(11.5,13.5,15.5)"},
    {41, "41", "输入铁芯迭厚 H=(13.5,16.5,20,24.5,26.5)"},
    {48, "48", "输入铁芯迭厚 H=(16,21,23.5,26.5,30.5,34,40)"},
    {54, "54", "输入铁芯迭厚EI-54 H=(18,22,25)"},
    {57, "57", "输入铁芯迭厚 H=(19,22,25,30)"},
    {60, "60", "输入铁芯迭厚 H=(19,22,25,30)"},
    {66, "66", "输入铁芯迭厚 H=(25,28,32,36,45,50)"},
    {76.2f, "76.2", "输入铁芯迭厚 H=(24,33,35.5,40.5,42.5,50.5,56.5)"},
    {85.8f, "85.8", "输入铁芯迭厚 H=(42,45,50,57)"},
    {96, "96", "输入铁芯迭厚 H=(30,40,45,50,55,60,65)"},
    {105, "105", "输入铁芯迭厚 H=(50,65)"},
    {114, "114", "输入铁芯迭厚 H=(40,50,60,70,80)"},
    {120, "120", "输入铁芯迭厚 H=(60,65,73)"},
    {133.2f, "133.2", "输入铁芯迭厚 H=(52,55,60,65,70,75,80,85)"},
}};

}  // namespace

std::string_view StackPromptText(float EI) {
  for (const StockedSize& size : kStocked) {
    if (EI == size.ei) return size.prompt;
  }
  // A size outside the list gets the question of the smallest size.
  return kStocked.front().prompt;
}

const StockedSize* StockedSizesBegin() { return kStocked.data(); }
const StockedSize* StockedSizesEnd() { return kStocked.data() + kStocked.size(); }

}  // namespace ei::catalogue
