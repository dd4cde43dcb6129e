#include "cli/batch_run.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "parallel/parallel.h"
#include "io/case_io.h"
#include "io/safe_file.h"
#include "io/std_streams.h"
#include "run/case_run.h"

namespace ei::cli {
namespace {

// A block ends after this many lines or once its cases hold this many bytes: large enough
// that handing it over costs little beside its calculation, small enough that every worker
// gets blocks from a short file.
constexpr std::size_t kBlockLines = 64;
constexpr std::size_t kBlockBytes = 64 * 1024;
// Blocks under way (read and not yet written) per worker: enough that no worker waits for
// the reader or the writer, few enough to bound the memory.
constexpr std::size_t kBlocksPerWorker = 4;

constexpr const char* kTooLong = "这一行太长（超过 16 MiB）";

// Lines of the input, their results, and whether one of them could not be used.
struct Block {
  std::uint64_t seq = 0;
  std::string text;                                      // the lines, one after another
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // offset and length in `text`
  std::vector<bool> tooLong;
  std::string out;
  bool bad = false;
};

// A worker's result writer, kept from block to block, and the buffer it writes into.
// The buffers of the results go round: a worker takes an empty one that the writing thread
// gave back, writes a block's results into it and hands it over with the block, so that no
// block's results are copied on their way out and no buffer is grown anew for each block
// (grown from nothing, one was copied on every doubling and was fresh memory each time: a
// page fault every 4 KiB, a tenth of the batch's time on many threads).
class BlockWriter {
 public:
  explicit BlockWriter(std::string& buf) : buf_(buf), writer_(buf) {}

  // Appends the results of `b`, one line each, to the buffer.
  void Calculate(Block& b, const std::string& date) {
    for (std::size_t k = 0; k < b.lines.size(); ++k) {
      if (b.tooLong[k]) {
        writer_.Error(kTooLong);
        b.bad = true;
      } else {
        try {
          writer_.Result(std::string_view(b.text).substr(b.lines[k].first, b.lines[k].second), date);
        } catch (const io::CaseError& e) {
          writer_.Error(e.reason);
          b.bad = true;
        }
      }
      buf_ += '\n';
    }
  }

 private:
  std::string& buf_;
  run::ResultWriter writer_;
};

// Workers that calculate blocks as they are handed in and give them back by sequence number.
class Workers {
 public:
  Workers(unsigned count, const std::string& date) : date_(date) {
    for (unsigned t = 0; t < count; ++t) threads_.emplace_back([this] { Work(); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
      queue_.clear();
    }
    toWork_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Hand(std::unique_ptr<Block> b) {
    {
      std::lock_guard<std::mutex> lock(m_);
      queue_.push_back(std::move(b));
    }
    toWork_.notify_one();
  }

  // The block `seq` once it is calculated; with `wait` false, only when it already is.
  std::unique_ptr<Block> Take(std::uint64_t seq, bool wait) {
    std::unique_lock<std::mutex> lock(m_);
    if (wait) done_cv_.wait(lock, [&] { return done_.count(seq) != 0; });
    auto it = done_.find(seq);
    if (it == done_.end()) return nullptr;
    std::unique_ptr<Block> b = std::move(it->second);
    done_.erase(it);
    return b;
  }

  // Gives back the buffer of a block that has been written, for a later block.
  void GiveBack(std::string&& buf) {
    buf.clear();
    std::lock_guard<std::mutex> lock(m_);
    spare_.push_back(std::move(buf));
  }

 private:
  void Work() {
    std::string buf;
    BlockWriter writer(buf);
    for (;;) {
      std::unique_ptr<Block> b;
      {
        std::unique_lock<std::mutex> lock(m_);
        toWork_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        b = std::move(queue_.front());
        queue_.pop_front();
        if (!spare_.empty()) {
          buf.swap(spare_.back());
          spare_.pop_back();
        }
      }
      writer.Calculate(*b, date_);
      b->out.swap(buf);  // `buf` is empty again: the spare taken or the one the block came with
      {
        std::lock_guard<std::mutex> lock(m_);
        const std::uint64_t seq = b->seq;
        done_.emplace(seq, std::move(b));
      }
      done_cv_.notify_one();
    }
  }

  const std::string& date_;
  std::mutex m_;
  std::condition_variable toWork_, done_cv_;
  std::deque<std::unique_ptr<Block>> queue_;
  std::map<std::uint64_t, std::unique_ptr<Block>> done_;
  std::vector<std::string> spare_;  // buffers of written blocks, empty, with their room
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// Reads the next block into `b`, which may hold an earlier one and keeps its buffers; `got`
// is End or Error when the input ended (or failed) at or within it. False when no line was
// read.
bool ReadBlock(io::LineReader& lines, io::LineReader::Got& got, std::string& error, Block& b) {
  b.text.clear();
  b.lines.clear();
  b.tooLong.clear();
  b.out.clear();
  b.bad = false;
  std::string_view line;
  while (b.lines.size() < kBlockLines && b.text.size() < kBlockBytes) {
    got = lines.Next(line, error);
    if (got == io::LineReader::Got::End || got == io::LineReader::Got::Error) break;
    const bool tooLong = got == io::LineReader::Got::TooLong;
    b.lines.emplace_back(b.text.size(), tooLong ? 0 : line.size());
    b.tooLong.push_back(tooLong);
    if (!tooLong) b.text.append(line);
  }
  return !b.lines.empty();
}

}  // namespace

int RunBatchFile(const std::string& path, const std::string& date, unsigned jobs, std::string& reason) {
  jobs = parallel::UsableThreads(jobs);
  io::LineReader lines(io::kMostInputBytes);
  std::string error;
  if (!lines.Open(path, error)) {
    reason = "无法读取 " + path + "：" + error;
    return 2;
  }
  io::CheckedOutput out;
  bool bad = false;

  io::LineReader::Got got = io::LineReader::Got::Line;
  if (jobs <= 1) {
    BlockWriter writer(out.Buffer());  // one thread writes the results in place
    Block b;
    while (got != io::LineReader::Got::End && got != io::LineReader::Got::Error) {
      if (!ReadBlock(lines, got, error, b)) continue;
      writer.Calculate(b, date);
      bad = bad || b.bad;
      if (!out.FlushIfFull(reason)) return 1;
    }
  } else {
    Workers workers(jobs, date);
    const std::size_t most = kBlocksPerWorker * jobs;
    std::uint64_t read = 0, written = 0;
    std::vector<std::unique_ptr<Block>> spare;  // written blocks, read into again
    while (got != io::LineReader::Got::End && got != io::LineReader::Got::Error) {
      std::unique_ptr<Block> b;
      if (spare.empty()) {
        b = std::make_unique<Block>();
      } else {
        b = std::move(spare.back());
        spare.pop_back();
      }
      if (ReadBlock(lines, got, error, *b)) {
        b->seq = read++;
        workers.Hand(std::move(b));
      } else {
        spare.push_back(std::move(b));
      }
      const bool last = got == io::LineReader::Got::End || got == io::LineReader::Got::Error;
      // Write what is done in order; wait for the oldest block while too many are under way,
      // and for all of them at the end.
      while (written < read) {
        const bool wait = last || read - written >= most;
        std::unique_ptr<Block> done = workers.Take(written, wait);
        if (!done) break;
        ++written;
        bad = bad || done->bad;
        if (!out.Put(done->out, reason)) return 1;
        workers.GiveBack(std::move(done->out));
        spare.push_back(std::move(done));
      }
    }
  }
  if (!out.Flush(reason)) return 1;
  if (got == io::LineReader::Got::Error) {
    reason = "读取 " + path + " 失败：" + error;
    return 2;
  }
  return bad ? 2 : 0;
}

}  // namespace ei::cli
