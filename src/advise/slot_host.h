// The host of an adviser's run: it answers the 王字 bobbin's slot question from the
// candidate and cancels any other prompt (a candidate names its core and stack, so no other
// question comes up).
#pragma once

#include <string>

#include "design/host.h"

namespace ei::advise {

inline constexpr std::string_view kSlotQuestion = "初级大=0,次级大=1";

class SlotHost final : public Host {
 public:
  std::optional<std::string> Prompt(std::string_view text) override {
    if (text == kSlotQuestion) return slot;
    return std::nullopt;
  }
  void ReportLine(std::string_view) override {}
  std::string LongDate() override { return {}; }

  std::string slot = "0";
};

}  // namespace ei::advise
