// Files written so that a failure never costs the earlier file, and files read with a bound
// so that no input can block the program or take its memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ei::io {

// Largest design file, case or batch line accepted: far above any real design (a full
// sheet is about 10 KB), far below what could exhaust memory.
inline constexpr std::size_t kMostInputBytes = 16u * 1024u * 1024u;

// Writes `data` to `path` as a whole: into a temporary file in the same folder, every write
// and the close checked and the data forced to disk, then renamed over `path`. On any
// failure the earlier file at `path` is untouched, the temporary file is removed, `error`
// says what failed and the result is false. Concurrent writers onto one path each leave a
// whole file; the last rename wins. A symbolic link is written through (it stays a link),
// except another user's link in a sticky folder writable by everyone, which is refused as
// the kernel's protected-links rule refuses it.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error);

// Reads the regular file at `path` (a directory, FIFO or device is refused at once, without
// blocking) of at most `limit` bytes into `out`. A read error is an error, never an end of
// input. False with `error` set on any failure.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& out,
                     std::string& error);

// Opens the regular file at `path` for reading, refusing a directory, FIFO or device at
// once (without blocking): the descriptor, or -1 with `error` set. `size`, when given,
// receives the file's size at the time of opening.
int OpenRegularFile(const std::string& path, std::string& error, long long* size = nullptr);

}  // namespace ei::io
