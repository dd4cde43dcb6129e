#include "parallel/parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sched.h>
#endif

namespace ei::parallel {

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
  threads = std::max(1u, threads);
  std::vector<std::exception_ptr> failed(threads);
  auto run = [&](unsigned t) {
    try {
      work(t);
    } catch (...) {
      failed[t] = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(run, t);
    } catch (const std::system_error&) {
      break;  // the threads started and this one take the items left
    }
  }
  run(0);
  for (std::thread& t : pool) t.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

}  // namespace ei::parallel
