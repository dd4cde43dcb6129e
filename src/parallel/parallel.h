// Work shared out among threads. Each caller hands out its items one by one from a shared
// counter and puts each item's result in that item's own place, with a state of its own per
// thread (sheet, scratch, host): so what comes out is the same whatever the number of threads
// and whichever thread took which item.
#pragma once

#include <cstddef>
#include <functional>

namespace ei::parallel {

// The processor cores the process may run on (taskset, a container's share): the threads of
// a search, a batch or a comparison by default.
unsigned ProcessorCores();

// The threads a build can run of those asked for: 1 where it cannot start threads
// (WebAssembly without threads, as in Node.js and the page).
unsigned UsableThreads(unsigned asked);

// The threads for `items` items when `asked` are asked for (0: one per processor core): at
// least one, no more than there are items, and 1 where the build cannot start threads.
unsigned ThreadsFor(unsigned asked, std::size_t items);

// Runs work(t) for every t below `threads`, t = 0 on the calling thread and each other on a
// thread of its own, and returns when all have ended. A thread the system refuses to start
// leaves its share to the others, so `work` must take its items from a shared counter. The
// first exception of the lowest t is thrown again here once every thread has ended.
void RunOnThreads(unsigned threads, const std::function<void(unsigned)>& work);

}  // namespace ei::parallel
