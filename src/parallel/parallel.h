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

// Runs work(t) once for every t below `threads`, t = 0 on the calling thread, and returns when
// all have ended: the other shares are claimed one by one by the process's pool threads
// (started on the first call that wants them, then kept) and by the caller once its own is
// done, so that none waits for a thread that is slow to start or to wake. Where the system refuses a thread, the others take its shares, so `work`
// must take its items from a shared counter. A call from inside a share runs all its shares
// on that thread; a call while another thread's call has the pool runs on threads started for
// it. The first exception of the lowest t is thrown again here once every share has ended.
void RunOnThreads(unsigned threads, const std::function<void(unsigned)>& work);

}  // namespace ei::parallel
