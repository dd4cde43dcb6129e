// Work shared out among threads.
#include "parallel/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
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

// How often each share ran, and on which threads, in one call.
struct Ran {
  explicit Ran(unsigned shares) : times(shares) {}
  std::vector<std::atomic<int>> times;
  std::mutex m;
  std::set<std::thread::id> threads;
  void Share(unsigned t) {
    ++times[t];
    const std::lock_guard<std::mutex> lock(m);
    threads.insert(std::this_thread::get_id());
  }
  bool EachOnce() const {
    for (const std::atomic<int>& r : times)
      if (r != 1) return false;
    return true;
  }
};

// Calls one after the other take the same threads: every share runs once, on at most as many
// threads as the largest call asked for, however many calls there are, fewer shares than
// threads, more, or one.
TEST(Parallel, CallsAfterTheFirstRunOnTheSameThreads) {
  std::set<std::thread::id> all;
  for (int call = 0; call < 40; ++call) {
    for (unsigned shares : {1u, 2u, 5u, 3u}) {
      Ran ran(shares);
      RunOnThreads(shares, [&](unsigned t) { ran.Share(t); });
      EXPECT_TRUE(ran.EachOnce()) << shares << " shares, call " << call;
      EXPECT_LE(ran.threads.size(), shares);
      all.insert(ran.threads.begin(), ran.threads.end());
    }
  }
  EXPECT_LE(all.size(), 5u);  // the caller and four threads kept, not some 300 started
  // More shares than the machine has cores, each with work enough for several threads.
  Ran many(3 * ProcessorCores() + 1);
  std::atomic<int> items{0};
  RunOnThreads(static_cast<unsigned>(many.times.size()), [&](unsigned t) {
    many.Share(t);
    for (int k = 0; k < 1000; ++k) ++items;
  });
  EXPECT_TRUE(many.EachOnce());
  EXPECT_EQ(items, 1000 * static_cast<int>(many.times.size()));
}

// A call from inside a share runs all its shares on that share's thread and returns (the
// threads around it are busy with the outer call); its exception reaches the share.
TEST(Parallel, ACallInsideAShareRunsOnItsThread) {
  Ran outer(4);
  std::vector<std::atomic<int>> inner(4);
  std::atomic<int> elsewhere{0}, caught{0};
  RunOnThreads(4, [&](unsigned t) {
    outer.Share(t);
    const std::thread::id here = std::this_thread::get_id();
    RunOnThreads(6, [&](unsigned) {
      ++inner[t];
      if (std::this_thread::get_id() != here) ++elsewhere;
    });
    try {
      RunOnThreads(3, [&](unsigned u) {
        if (u == 1) throw std::runtime_error("inner");
      });
    } catch (const std::runtime_error&) {
      ++caught;
    }
  });
  EXPECT_TRUE(outer.EachOnce());
  for (const std::atomic<int>& n : inner) EXPECT_EQ(n, 6);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(caught, 4);
}

// The exception of the lowest share that threw comes back, whichever thread threw first;
// every share still runs, and the threads serve the next call.
TEST(Parallel, TheLowestFailureComesBackAndTheThreadsServeOn) {
  for (int call = 0; call < 20; ++call) {
    Ran ran(6);
    try {
      RunOnThreads(6, [&](unsigned t) {
        ran.Share(t);
        if (t == 4) throw std::logic_error("share 4");
        if (t == 2) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));  // 4 throws first
          throw std::runtime_error("share 2");
        }
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "share 2");
    }
    EXPECT_TRUE(ran.EachOnce());
    Ran next(6);
    RunOnThreads(6, [&](unsigned t) { next.Share(t); });
    EXPECT_TRUE(next.EachOnce());
  }
}

// Two callers on threads of their own at once: one has the pool, the other starts threads
// for itself; both run every share once.
TEST(Parallel, TwoCallersAtOnce) {
  for (int round = 0; round < 20; ++round) {
    Ran a(8), b(8);
    std::thread first([&] { RunOnThreads(8, [&](unsigned t) { a.Share(t); std::this_thread::yield(); }); });
    std::thread second([&] { RunOnThreads(8, [&](unsigned t) { b.Share(t); std::this_thread::yield(); }); });
    first.join();
    second.join();
    EXPECT_TRUE(a.EachOnce());
    EXPECT_TRUE(b.EachOnce());
  }
}

}  // namespace
}  // namespace ei::parallel
