// ei-calc's standard streams and batch file, read and written so that no failure passes
// unseen: input with a bound and read errors reported, output with every write checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ei::io {

// Reads standard input to its end, at most `limit` bytes. False with `error` set when it is
// longer or a read fails.
bool ReadStandardInput(std::size_t limit, std::string& out, std::string& error);

// The lines of a regular file, one at a time, each of at most `limit` bytes (the newline not
// counted; a last line without one is a line too).
class LineReader {
 public:
  explicit LineReader(std::size_t limit) : limit_(limit) {}
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const std::string& path, std::string& error);  // a regular file only

  enum class Got { Line, TooLong, End, Error };
  // The next line, valid until the next call. A line over the bound is skipped to its end
  // and reported as TooLong; a read error is Error with `error` set, never an end.
  Got Next(std::string_view& line, std::string& error);

 private:
  bool ReadMore(std::string& error, bool& atEnd);

  std::size_t limit_;
  int fd_ = -1;
  std::string buf_;
  std::size_t start_ = 0;    // the first byte not yet handed out
  std::size_t scanned_ = 0;  // bytes from start_ known to hold no newline
  bool atEnd_ = false;
};

// Standard output (or another descriptor) written in large blocks, every write checked. A
// closed pipe is a failure like any other (the program must ignore SIGPIPE for that).
class CheckedOutput {
 public:
  explicit CheckedOutput(int fd = 1);

  // Results are appended here; Flush writes them out.
  std::string& Buffer() { return buf_; }
  // Writes the buffer once it holds a block. False with `error` set on a failed write.
  bool FlushIfFull(std::string& error) { return buf_.size() < kBlock || Flush(error); }
  bool Flush(std::string& error);
  // Appends `text` and writes the buffer once it holds a block; a text of an eighth of a block or
  // more is written as it stands, after what the buffer holds, instead of being copied.
  bool Put(std::string_view text, std::string& error);

 private:
  static constexpr std::size_t kBlock = 1u << 20;
  bool WriteAll(std::string_view text, std::string& error);
  int fd_;
  std::string buf_;
};

// `text` on one line, for a message on standard error: control characters written as
// \n, \t, \r or \xNN, so that a reason can never span two lines.
std::string OneLine(std::string_view text);

}  // namespace ei::io
