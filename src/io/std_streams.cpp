/*
 * Reads standard input whole, reads a file line by line, and writes output in blocks, reporting
 * failures through an error string. Reads and writes interrupted by a signal are tried again.
 * LineReader works on one buffer: after a successful Open, Next looks there for a newline and has
 * ReadMore fetch another chunk when it finds none. CheckedOutput gathers text and writes nothing
 * when destroyed, so its user must finish with Flush.
 */
#include "io/std_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "io/safe_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ei::io {
namespace {

long ReadSome(int fd, char* p, std::size_t n) {
#ifdef _WIN32
  // _read returns an int, so the request is cut to 1 GiB to keep the count within its range.
  // Callers loop, so a short transfer does no harm.
  return _read(fd, p, static_cast<unsigned>(n > 0x40000000u ? 0x40000000u : n));
#else
  return static_cast<long>(::read(fd, p, n));
#endif
}

long WriteSome(int fd, const char* p, std::size_t n) {
#ifdef _WIN32
  return _write(fd, p, static_cast<unsigned>(n > 0x40000000u ? 0x40000000u : n));
#else
  return static_cast<long>(::write(fd, p, n));
#endif
}

void CloseFd(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  ::close(fd);
#endif
}

std::string TooLarge(std::size_t limit) {
  return "内容太大（超过 " + std::to_string(limit / (1024 * 1024)) + " MiB）";
}

constexpr std::size_t kChunk = 1u << 20;

}  // namespace

bool ReadStandardInput(std::size_t limit, std::string& out, std::string& error) {
#ifdef _WIN32
  // Text mode would turn CR LF into LF and take a Ctrl-Z byte for the end of input.
  _setmode(0, _O_BINARY);
#endif
  out.clear();
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    const long n = ReadSome(0, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("读取标准输入失败：") + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    // Tested before appending, so out never exceeds the limit; input of exactly limit bytes still
    // passes.
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      error = TooLarge(limit);
      return false;
    }
    out.append(chunk.data(), static_cast<std::size_t>(n));
  }
}

LineReader::~LineReader() {
  if (fd_ >= 0) CloseFd(fd_);
}

bool LineReader::Open(const std::string& path, std::string& error) {
  fd_ = OpenRegularFile(path, error);
  return fd_ >= 0;
}

// Moving the unread bytes to the front invalidates the view Next last returned. scanned_ counts
// from start_, so it remains right after the move.
bool LineReader::ReadMore(std::string& error, bool& atEnd) {
  // What was handed out is dropped before the buffer grows.
  if (start_ > 0) {
    buf_.erase(0, start_);
    start_ = 0;
  }
  const std::size_t at = buf_.size();
  // The string is grown first so the read lands directly in it, then cut back to what arrived.
  buf_.resize(at + kChunk);
  for (;;) {
    const long n = ReadSome(fd_, buf_.data() + at, kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      buf_.resize(at);
      error = std::string("读取失败：") + std::strerror(errno);
      return false;
    }
    buf_.resize(at + static_cast<std::size_t>(n));
    atEnd = n == 0;
    return true;
  }
}

// With "ab\ncd" in the buffer, the first call returns "ab" and sets start_ to 3. The second finds
// no newline in "cd", sets scanned_ to 2 and reads on, so only the new bytes are searched.
LineReader::Got LineReader::Next(std::string_view& line, std::string& error) {
  bool skipping = false;  // in a line over the bound, up to its newline
  for (;;) {
    const char* from = buf_.data() + start_ + scanned_;
    const std::size_t left = buf_.size() - start_ - scanned_;
    const void* nl = left > 0 ? std::memchr(from, '\n', left) : nullptr;
    if (nl != nullptr) {
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - buf_.data());
      const std::size_t length = end - start_;
      line = std::string_view(buf_.data() + start_, length);
      start_ = end + 1;
      scanned_ = 0;
      // After skipping, length measures just the tail of the long line, which may be within the
      // bound, so the flag has to decide as well.
      if (skipping || length > limit_) return Got::TooLong;
      return Got::Line;
    }
    scanned_ = buf_.size() - start_;
    // Exactly limit_ bytes are kept, because the newline may come next. Dropping more than that
    // stops the buffer from growing with the line.
    if (scanned_ > limit_) {  // no need to keep what cannot be used
      skipping = true;
      start_ = buf_.size();
      scanned_ = 0;
    }
    if (atEnd_) {
      if (skipping) return Got::TooLong;
      // A file that ends in a newline gives no extra empty line.
      if (buf_.size() == start_) return Got::End;
      line = std::string_view(buf_.data() + start_, buf_.size() - start_);
      start_ = buf_.size();
      scanned_ = 0;
      return Got::Line;
    }
    if (!ReadMore(error, atEnd_)) return Got::Error;
  }
}

CheckedOutput::CheckedOutput(int fd) : fd_(fd) {
#ifdef _WIN32
  _setmode(fd, _O_BINARY);
#endif
#ifdef F_SETPIPE_SZ
  // Into a pipe, a block goes in one piece instead of 64 KiB at a time, each waiting for the
  // reader to take the last: a 60 MB list into another program took a quarter longer so.
  // Where the system allows no pipe of that size, or this is no pipe, it stays as it is.
  fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kBlock));
#endif
  // Leaves 256 KiB beyond the 1 MiB block, so results appended before the next FlushIfFull can
  // overshoot that far without reallocating.
  buf_.reserve(kBlock + (kBlock >> 2));
}

bool CheckedOutput::Flush(std::string& error) {
  if (!WriteAll(buf_, error)) return false;
  buf_.clear();
  return true;
}

bool CheckedOutput::Put(std::string_view text, std::string& error) {
  if (text.size() < kBlock / 8) {
    buf_ += text;
    return FlushIfFull(error);
  }
  // The buffer has to go out first, or this text would overtake what was put earlier.
  return Flush(error) && WriteAll(text, error);
}

bool CheckedOutput::WriteAll(std::string_view text, std::string& error) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const long n = WriteSome(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as a failure because left would not shrink and the loop might never end.
    if (n <= 0) {
      error = std::string("无法写出结果：") + (n < 0 ? std::strerror(errno) : "写入了 0 字节");
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and have them
    // escaped as control characters.
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b != 0x7f) {
      out += ch;
      continue;
    }
    switch (ch) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char hex[8];
        // Byte 0x1b becomes the four characters \x1b, which fit in hex with their terminator.
        std::snprintf(hex, sizeof hex, "\\x%02x", b);
        out += hex;
      }
    }
  }
  return out;
}

}  // namespace ei::io
