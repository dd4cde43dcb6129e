// The host of the tests: scripted answers and a fixed date.
#pragma once

#include "design/scripted_host.h"

namespace ei::test {

struct FakeHost : ScriptedHost {
  explicit FakeHost(std::deque<std::string> answerList = {})
      : ScriptedHost(std::move(answerList), "2026年12月22日星期二") {}
};

}  // namespace ei::test
