#include "io/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ei::io {
namespace {

std::string SystemReason(int err) { return std::strerror(err); }

// The folder part of `path` ("" for a bare file name) and its last component.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

#ifdef _WIN32
int OpenTemp(std::string& tmpl) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = tmpl;
    if (_mktemp_s(name.data(), name.size() + 1) != 0) return -1;
    int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      tmpl = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}
int WriteSome(int fd, const char* p, std::size_t n) {
  return _write(fd, p, static_cast<unsigned>(n > 0x40000000u ? 0x40000000u : n));
}
int SyncFile(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
bool RenameOver(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
void KeepMode(int, const std::string&) {}
#else
int OpenTemp(std::string& tmpl) { return mkstemp(tmpl.data()); }
ssize_t WriteSome(int fd, const char* p, std::size_t n) { return ::write(fd, p, n); }
int SyncFile(int fd) { return ::fsync(fd); }
int CloseFile(int fd) { return ::close(fd); }
bool RenameOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}
// mkstemp makes the file private (0600); the finished file gets the mode of the file it
// replaces, or the mode a new file would get under the user's umask.
void KeepMode(int fd, const std::string& target) {
  struct stat st{};
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // umask can only be read by setting it: do that once, before any writer runs
    // concurrently with another.
    static const mode_t mask = [] {
      const mode_t m = ::umask(0);
      ::umask(m);
      return m;
    }();
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
}
#endif

#ifndef _WIN32
// The kernel's rule for protected links: in a folder that is both sticky and writable by
// everyone (/tmp and the like), a link is followed only when the follower or the folder's
// owner made it. Anyone may plant a link there, so a link of someone else would turn a
// write onto a file of the user's own choosing.
bool SafeToFollow(const std::string& linkPath, const struct stat& link) {
  struct stat folder{};
  const std::string dir = FolderOf(linkPath);
  if (::stat(dir.empty() ? "." : dir.c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}
#endif

// The file a write replaces: through a symbolic link to the file it names (the link stays a
// link, as every editor keeps it), and never a folder, device or FIFO, which a rename would
// replace by a plain file, nor through another user's link in a shared folder.
bool ResolveTarget(const std::string& target, std::string& path, std::string& error) {
  path = target;
#ifndef _WIN32
  for (int hops = 0; hops < 16; ++hops) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return true;  // a new file
    if (S_ISREG(st.st_mode)) return true;
    if (!S_ISLNK(st.st_mode)) {
      error = "目标不是普通文件，不能写入";
      return false;
    }
    if (!SafeToFollow(path, st)) {
      error = "符号链接 " + path + " 属于另一用户，且在人人可写的共享文件夹中，不能经它写入";
      return false;
    }
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
      error = "无法读取符号链接：" + SystemReason(errno);
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    path = (link.front() == '/') ? link : FolderOf(path) + link;
  }
  error = "符号链接层次太多";
  return false;
#else
  (void)error;
  return true;
#endif
}

}  // namespace

bool WriteFileAtomic(const std::string& target, std::string_view data, std::string& error) {
  std::string path;
  if (!ResolveTarget(target, path, error)) return false;
  std::string tmp = FolderOf(path) + "." + NameOf(path) + ".tmp-XXXXXX";
  const int fd = OpenTemp(tmp);
  if (fd < 0) {
    error = "无法在目标文件夹中创建临时文件：" + SystemReason(errno);
    return false;
  }
  auto fail = [&](const char* what, int err) {
    error = std::string(what) + SystemReason(err);
    std::remove(tmp.c_str());
    return false;
  };
  KeepMode(fd, path);
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const auto n = WriteSome(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      CloseFile(fd);
      return fail("写入失败：", err);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (SyncFile(fd) != 0) {
    const int err = errno;
    CloseFile(fd);
    return fail("写入失败：", err);
  }
  if (CloseFile(fd) != 0) return fail("写入失败：", errno);
  if (!RenameOver(tmp, path)) return fail("无法替换目标文件：", errno);
  return true;
}

int OpenRegularFile(const std::string& path, std::string& error, long long* size) {
#ifdef _WIN32
  const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
  // Non-blocking, so that opening a FIFO without a writer returns at once; the type check
  // below refuses it before any read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
  if (fd < 0) {
    error = "无法打开文件：" + SystemReason(errno);
    return -1;
  }
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    error = "无法读取文件：" + SystemReason(errno);
    CloseFile(fd);
    return -1;
  }
  if ((st.st_mode & S_IFMT) != S_IFREG) {
    error = (st.st_mode & S_IFMT) == S_IFDIR ? "这是一个文件夹，不是文件" : "这不是普通文件";
    CloseFile(fd);
    return -1;
  }
#ifndef _WIN32
  // Regular files never block; reads go on in the ordinary blocking way.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
  if (size != nullptr) *size = static_cast<long long>(st.st_size);
  return fd;
}

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& out,
                     std::string& error) {
  out.clear();
  long long size = 0;
  const int fd = OpenRegularFile(path, error, &size);
  if (fd < 0) return false;
  if (static_cast<unsigned long long>(size) > limit) {
    error = "文件太大（超过 " + std::to_string(limit / (1024 * 1024)) + " MiB）";
    CloseFile(fd);
    return false;
  }
  std::vector<char> buf(64 * 1024);
  for (;;) {
#ifdef _WIN32
    const int n = _read(fd, buf.data(), static_cast<unsigned>(buf.size()));
#else
    const ssize_t n = ::read(fd, buf.data(), buf.size());
#endif
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "读取失败：" + SystemReason(errno);
      CloseFile(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;
    // The file may grow while it is read: the bound holds for what is read, not only for
    // the size seen at the start.
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      error = "文件太大（超过 " + std::to_string(limit / (1024 * 1024)) + " MiB）";
      CloseFile(fd);
      out.clear();
      return false;
    }
    out.append(buf.data(), static_cast<std::size_t>(n));
  }
  CloseFile(fd);
  return true;
}

}  // namespace ei::io
