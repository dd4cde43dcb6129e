#include "catalogue/stack_prompt.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/lamination.h"

namespace ei::catalogue {
namespace {

constexpr std::string_view kEI28 = "输入铁芯迭厚 H=(11.5)";

TEST(StackPrompt, TextPerSize) {
  const std::pair<float, std::string_view> cases[] = {
      {28, kEI28},
      {48, "输入铁芯迭厚 H=(16,21,23.5,26.5,30.5,34,40)"},
      {54, "输入铁芯迭厚EI-54 H=(18,22,25)"},
      {57, "输入铁芯迭厚 H=(19,22,25,30)"},
      {60, "输入铁芯迭厚 H=(19,22,25,30)"},
      {76.2f, "输入铁芯迭厚 H=(24,33,35.5,40.5,42.5,50.5,56.5)"},
      {120, "输入铁芯迭厚 H=(60,65,73)"},
      {133.2f, "输入铁芯迭厚 H=(52,55,60,65,70,75,80,85)"},
      // Sizes not in the list get the EI-28 question.
      {30, kEI28},
      {76, kEI28},
      {std::nextafter(85.8f, 0.0f), kEI28},
      {0, kEI28},
  };
  for (auto [ei, text] : cases) EXPECT_EQ(StackPromptText(ei), text) << "EI " << ei;
}

// The list holds every lamination size plus EI-120, each with its sheet text; the question
// of a size lists its stocked stacks as the sheet writes them.
TEST(StackPrompt, StockedSizes) {
  ASSERT_EQ(kCoreSizes.size(), 15u);
  for (const CoreSize& s : kCoreSizes) {
    const float ei = static_cast<float>(s.ei);
    float parsed = 0;
    auto [end, ec] = std::from_chars(s.text.data(), s.text.data() + s.text.size(), parsed);
    EXPECT_EQ(ec, std::errc{});
    EXPECT_EQ(end, s.text.data() + s.text.size());
    EXPECT_EQ(parsed, ei) << s.text;
    EXPECT_EQ(&StockedSizeOf(ei), &s) << s.text;
    EXPECT_EQ(FindCoreLamination(ei) == nullptr, ei == 120.0f) << s.text;
    EXPECT_FALSE(s.Stacks().empty()) << s.text;
  }
  for (const CoreLaminationRow& lam : CoreLaminationTable())
    EXPECT_TRUE(SizeIndex(static_cast<float>(lam.key))) << "EI " << lam.key;
  EXPECT_EQ(StackTexts(kCoreSizes[2]),
            (std::vector<std::string>{"13.5", "16.5", "20", "24.5", "26.5"}));
  EXPECT_EQ(&StockedSizeOf(76), &kCoreSizes[0]);  // a size not in the list: EI-28's stacks
}

}  // namespace
}  // namespace ei::catalogue
