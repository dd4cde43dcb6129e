// ei-calc --batch: one case a line in, one result a line out, in the order of the input,
// the lines calculated on several threads. The input is read ahead in blocks of lines, each
// block calculated whole by one worker and written once every earlier block is written, with
// a bounded number of blocks under way: the output is the same bytes whatever the number of
// threads, and memory does not grow with the length of the input.
#pragma once

#include <string>

namespace ei::cli {

// Runs the batch file `path` onto standard output with `jobs` threads (1: all on the calling
// thread). Returns the exit status; the reason of a status other than 0 is in `reason`.
int RunBatchFile(const std::string& path, const std::string& date, unsigned jobs, std::string& reason);

}  // namespace ei::cli
