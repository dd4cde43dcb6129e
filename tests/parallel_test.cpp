// Work shared out among threads.
#include "parallel/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ei::parallel {
namespace {

TEST(Parallel, ThreadsAreAtLeastOneAndNoMoreThanTheItems) {
  EXPECT_EQ(ThreadsFor(4, 0), 1u);
  EXPECT_EQ(ThreadsFor(4, 2), 2u);
  EXPECT_EQ(ThreadsFor(3, 100), 3u);
  EXPECT_EQ(ThreadsFor(0, 100000), std::min(100000u, ProcessorCores()));
}

// Every worker runs once, worker 0 on the calling thread; a worker's exception reaches the
// caller once all have ended, instead of ending the process from its thread.
TEST(Parallel, EveryWorkerRunsOnceAndAFailureReachesTheCaller) {
  std::vector<std::atomic<int>> ran(5);
  std::atomic<int> ended{0};
  std::thread::id first;
  RunOnThreads(5, [&](unsigned t) {
    if (t == 0) first = std::this_thread::get_id();
    ++ran[t];
  });
  for (const std::atomic<int>& r : ran) EXPECT_EQ(r, 1);
  EXPECT_EQ(first, std::this_thread::get_id());
  EXPECT_THROW(RunOnThreads(4,
                            [&](unsigned t) {
                              ++ended;
                              if (t == 2) throw std::runtime_error("worker 2");
                            }),
               std::runtime_error);
  EXPECT_EQ(ended, 4);
}

}  // namespace
}  // namespace ei::parallel
