// Files written whole or not at all, and inputs read with a type check and a bound.
#include "io/safe_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using ei::io::ReadRegularFile;
using ei::io::WriteFileAtomic;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "ei-safe-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(SafeFile, WriteReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path / "design.json";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(target.string(), "first", error)) << error;
  ASSERT_TRUE(WriteFileAtomic(target.string(), "second, longer", error)) << error;
  EXPECT_EQ(Slurp(target), "second, longer");
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"design.json"});
}

TEST(SafeFile, FailedWriteKeepsTheEarlierFileByteForByte) {
  // A folder that does not exist: the temporary file cannot be made.
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileAtomic((dir.path / "missing" / "a.json").string(), "x", error));
  EXPECT_FALSE(error.empty());

  // A full file system, where one can be mounted.
  TempDir mountDir;
  if (::mount("tmpfs", mountDir.path.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): full-disk case not run";
  const fs::path target = mountDir.path / "design.json";
  const std::string good(1000, 'g');
  ASSERT_TRUE(WriteFileAtomic(target.string(), good, error)) << error;
  const std::string big(200 * 1024, 'b');  // more than the file system holds
  EXPECT_FALSE(WriteFileAtomic(target.string(), big, error));
  EXPECT_NE(error.find("写入失败"), std::string::npos) << error;
  EXPECT_EQ(Slurp(target), good);
  EXPECT_EQ(Names(mountDir.path), std::vector<std::string>{"design.json"});
  ::umount(mountDir.path.c_str());
}

TEST(SafeFile, ConcurrentWritersEachLeaveAWholeFile) {
  TempDir dir;
  const fs::path target = dir.path / "report.pdf";
  std::vector<std::string> contents;
  for (int k = 0; k < 8; ++k) contents.emplace_back(50000 + k * 997, static_cast<char>('a' + k));
  std::vector<std::future<bool>> writers;
  for (const std::string& c : contents)
    writers.push_back(std::async(std::launch::async, [&target, &c] {
      bool ok = true;
      for (int r = 0; r < 20; ++r) {
        std::string error;
        ok = WriteFileAtomic(target.string(), c, error) && ok;
      }
      return ok;
    }));
  for (auto& w : writers) EXPECT_TRUE(w.get());
  EXPECT_NE(std::find(contents.begin(), contents.end(), Slurp(target)), contents.end());
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"report.pdf"});
}

TEST(SafeFile, WrittenFileGetsTheModeOfTheFileItReplaces) {
  TempDir dir;
  const fs::path target = dir.path / "keep.csv";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(target.string(), "a", error));
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(target.string(), "b", error));
  struct stat st{};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SafeFile, WritesThroughASymbolicLinkAndNeverOverADevice) {
  TempDir dir;
  fs::create_directory(dir.path / "designs");
  const fs::path real = dir.path / "designs" / "real.json";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(real.string(), "old", error));
  fs::create_symlink("designs/real.json", dir.path / "link.json");
  ASSERT_TRUE(WriteFileAtomic((dir.path / "link.json").string(), "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.path / "link.json"));
  EXPECT_EQ(Slurp(real), "new");
  EXPECT_EQ(Names(dir.path / "designs"), std::vector<std::string>{"real.json"});

  // A dangling link makes the file it names.
  fs::create_symlink("designs/later.json", dir.path / "later.json");
  ASSERT_TRUE(WriteFileAtomic((dir.path / "later.json").string(), "made", error)) << error;
  EXPECT_EQ(Slurp(dir.path / "designs" / "later.json"), "made");

  // A FIFO or folder keeps its kind; no file appears beside it.
  const fs::path fifo = dir.path / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(WriteFileAtomic(fifo.string(), "x", error));
  EXPECT_NE(error.find("不是普通文件"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_FALSE(WriteFileAtomic((dir.path / "designs").string(), "x", error));
  EXPECT_TRUE(fs::is_directory(dir.path / "designs"));
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"designs", "later.json", "link.json", "pipe"}));
}

TEST(SafeFile, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  // A shared folder like /tmp (sticky, writable by all) where someone else planted links
  // to a private file of the user; links of the user's own are followed as ever.
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link another owner needs root: planted-link case not run";
  constexpr uid_t kOther = 54321;
  TempDir dir;
  const fs::path priv = dir.path / "private.txt";
  std::ofstream(priv) << "mine";
  struct Row {
    const char* name;
    mode_t folderMode;
    bool folderOfOther;  // the folder belongs to the link's owner
    bool linkOfOther;
    bool followed;
  };
  const Row rows[] = {
      {"planted", 01777, false, true, false},
      {"own", 01777, false, false, true},
      {"folder-owner", 01777, true, true, true},
      {"not-sticky", 0777, false, true, true},
      {"sticky-not-world", 01775, false, true, true},
  };
  for (const Row& row : rows) {
    const fs::path folder = dir.path / row.name;
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), row.folderMode), 0);
    if (row.folderOfOther) {
      ASSERT_EQ(::chown(folder.c_str(), kOther, kOther), 0);
    }
    const fs::path link = folder / "report.pdf";
    fs::create_symlink(priv, link);
    if (row.linkOfOther) {
      ASSERT_EQ(::lchown(link.c_str(), kOther, kOther), 0);
    }
    std::string error;
    EXPECT_EQ(WriteFileAtomic(link.string(), "written", error), row.followed) << row.name << ": " << error;
    if (row.followed) {
      EXPECT_EQ(Slurp(priv), "written") << row.name;
      std::ofstream(priv) << "mine";
    } else {
      EXPECT_EQ(Slurp(priv), "mine") << row.name;
      EXPECT_NE(error.find(link.string()), std::string::npos) << error;
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(Names(folder), std::vector<std::string>{"report.pdf"});
    }
  }
  // A chain is judged at every link: the user's own link onto a planted one is refused too.
  fs::create_symlink(dir.path / "planted" / "report.pdf", dir.path / "chain.pdf");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic((dir.path / "chain.pdf").string(), "x", error));
  EXPECT_EQ(Slurp(priv), "mine");
}

TEST(SafeFile, OnlyRegularFilesWithinTheBoundAreRead) {
  TempDir dir;
  const fs::path fifo = dir.path / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path small = dir.path / "small.json";
  std::ofstream(small) << "{\"runs\":1}";
  const fs::path large = dir.path / "large.json";
  std::ofstream(large) << std::string(2000, ' ');

  struct Row {
    fs::path path;
    std::size_t limit;
    bool ok;
    const char* reason;  // a word of the message when refused
  };
  const Row rows[] = {
      {small, 100, true, ""},
      {large, 1999, false, "文件太大"},
      {large, 2000, true, ""},
      {dir.path, 100, false, "文件夹"},
      {fifo, 100, false, "不是普通文件"},
      {"/dev/zero", 100, false, "不是普通文件"},
      {dir.path / "absent", 100, false, "无法打开"},
  };
  for (const Row& row : rows) {
    std::string out, error;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = ReadRegularFile(row.path.string(), row.limit, out, error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << row.path;
    EXPECT_EQ(ok, row.ok) << row.path << ": " << error;
    if (row.ok) EXPECT_EQ(out, Slurp(row.path));
    else EXPECT_NE(error.find(row.reason), std::string::npos) << row.path << ": " << error;
  }
}
