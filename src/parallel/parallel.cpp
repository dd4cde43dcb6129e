#include "parallel/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sched.h>
#endif

namespace ei::parallel {
namespace {

// How long a pool thread keeps looking for work before it sleeps, and the caller for the last
// shares before it sleeps. A thread asleep is woken by the system in some microseconds on a
// quiet machine but in milliseconds on a busy one (its processor has to be woken and given to
// it), and a search hands its best list to the threads within a millisecond of its last
// candidate: looking on that long keeps them at hand for less than the wake-up costs.
constexpr std::chrono::microseconds kLookOn{3000};

// Set while this thread runs a share: a RunOnThreads inside one runs on this thread alone
// rather than wait for threads that are all busy with the shares around it.
thread_local bool inShare = false;

// One call's shares, on the caller's stack: share 0 is the caller's, and each thread claims
// the next unclaimed share of the others until none is left, so that no share waits for a
// thread that has not started or woken yet.
struct Job {
  Job(unsigned n, const std::function<void(unsigned)>& w) : shares(n), work(w), failed(n) {}
  const unsigned shares;
  const std::function<void(unsigned)>& work;
  std::vector<std::exception_ptr> failed;  // of each share
  std::atomic<unsigned> next{1};           // the next share to claim
  std::atomic<unsigned> helpers{0};        // pool threads inside the job
};

void RunShare(Job& job, unsigned t) {
  try {
    job.work(t);
  } catch (...) {
    job.failed[t] = std::current_exception();
  }
}

// Runs share 0 (`caller`), then the shares still unclaimed.
void RunShares(Job& job, bool caller) {
  const bool outer = inShare;
  inShare = true;
  if (caller) RunShare(job, 0);
  for (unsigned t; (t = job.next.fetch_add(1)) < job.shares;) RunShare(job, t);
  inShare = outer;
}

void RethrowFirst(const Job& job) {
  for (const std::exception_ptr& e : job.failed)
    if (e) std::rethrow_exception(e);
}

// Waits until `done` holds: looking on for kLookOn, then asleep on `cv` under `m` (whoever
// makes it hold notifies under `m`).
template <typename Done>
void Await(std::mutex& m, std::condition_variable& cv, Done done) {
  const auto until = std::chrono::steady_clock::now() + kLookOn;
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  std::unique_lock<std::mutex> lock(m);
  cv.wait(lock, done);
}

// The process's threads, started on the first call that wants them and kept for the calls
// after it; one call uses them at a time. Between calls they wait, touching nothing but the
// pool, and the pool is never destroyed: they end with the process, whose end does not wait
// for each thread's own teardown in turn (some 4 ms for 14 threads, as much as the work after
// a search), and no thread can outlive what it uses.
class Pool {
 public:
  static Pool& Instance() {
    static Pool* const pool = new Pool;
    return *pool;
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Runs the job on the caller and on the pool's threads, started as far as the job has
  // shares; false, and nothing run, while the pool serves another call.
  bool TryRun(Job& job) {
    const std::unique_lock<std::mutex> held(busy_, std::try_to_lock);
    if (!held) return false;
    {
      std::lock_guard<std::mutex> lock(m_);
      job_ = &job;
      generation_.fetch_add(1);
    }
    wake_.notify_all();
    Grow(job.shares - 1);  // each thread started joins the job at once
    RunShares(job, true);
    {
      std::lock_guard<std::mutex> lock(m_);
      job_ = nullptr;  // a thread that wakes from now on finds nothing to join
    }
    // Every share is claimed: what is left is the shares that threads inside the job run.
    Await(m_, done_, [&] { return job.helpers.load() == 0; });
    return true;
  }

 private:
  Pool() = default;

  // Starts threads until there are `count`, or the system refuses one (the threads there
  // are and the caller then take the shares; a later call tries again). Only the call that
  // has the pool starts them.
  void Grow(unsigned count) {
    for (; threads_ < count; ++threads_) {
      try {
        std::thread([this] { Serve(); }).detach();
      } catch (...) {  // refused (std::system_error), or no memory for its state
        return;
      }
    }
  }

  [[noreturn]] void Serve() {
    std::uint64_t seen = 0;
    for (;;) {
      Job& job = Next(seen);
      RunShares(job, false);
      if (job.helpers.fetch_sub(1) == 1) {
        std::lock_guard<std::mutex> lock(m_);  // the caller may be asleep on done_
        done_.notify_all();
      }
    }
  }

  // The next job this thread joins, counted among its helpers.
  Job& Next(std::uint64_t& seen) {
    for (;;) {
      Await(m_, wake_, [&] { return generation_.load() != seen; });
      std::lock_guard<std::mutex> lock(m_);
      seen = generation_.load();
      if (job_) {
        job_->helpers.fetch_add(1);
        return *job_;
      }
    }
  }

  std::mutex busy_;  // held by the call the threads serve
  unsigned threads_ = 0;  // started (under busy_)
  std::mutex m_;          // guards job_ and the changes of generation_
  std::condition_variable wake_, done_;
  std::atomic<std::uint64_t> generation_{0};  // counts the jobs posted
  Job* job_ = nullptr;
};

// A call made while the pool serves another (a second caller on a thread of its own): its
// own threads, started for it and joined.
void RunOnOwnThreads(Job& job) {
  std::vector<std::thread> started;
  started.reserve(job.shares - 1);
  for (unsigned t = 1; t < job.shares; ++t) {
    try {
      started.emplace_back([&job] { RunShares(job, false); });
    } catch (...) {
      break;  // the threads started and this one take the shares left
    }
  }
  RunShares(job, true);
  for (std::thread& t : started) t.join();
}

}  // namespace

unsigned ProcessorCores() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned UsableThreads(unsigned asked) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)asked;
  return 1;  // no thread can be started
#else
  return asked;
#endif
}

unsigned ThreadsFor(unsigned asked, std::size_t items) {
  const unsigned usable = UsableThreads(asked ? asked : ProcessorCores());
  return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(usable, items)));
}

void RunOnThreads(unsigned threads, const std::function<void(unsigned)>& work) {
  Job job(std::max(1u, threads), work);
  // Inside a share every thread is busy with the shares around it: this call runs here.
  if (job.shares == 1 || inShare || UsableThreads(job.shares) <= 1) RunShares(job, true);
  else if (!Pool::Instance().TryRun(job)) RunOnOwnThreads(job);
  RethrowFirst(job);
}

}  // namespace ei::parallel
