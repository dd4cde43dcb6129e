// The design library under faults: a program killed in the middle of saving, two programs
// on one file, damaged and foreign files, and a library of a newer program version.
#include "library/library.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "library/samples.h"
#include "library/schema.h"
#include "library_test_support.h"

namespace ei::library::testing {
namespace {

// The library is whole: SQLite's integrity check, the search indexes' own checks, and every
// design with exactly its revisions.
void ExpectWhole(const std::string& path) {
  Library lib(path);
  EXPECT_EQ(lib.Connection().Text("PRAGMA integrity_check"), "ok");
  for (const std::string index : {"designs_text", "designs_words"}) {
    EXPECT_NO_THROW(lib.Connection().Exec("INSERT INTO " + index + " (" + index + ") VALUES ('integrity-check')"));
    EXPECT_EQ(lib.Connection().Int("SELECT count(*) FROM " + index), lib.Count());
  }
  EXPECT_EQ(lib.Connection().Int("SELECT count(*) FROM designs d WHERE revisions != "
                                 "(SELECT count(*) FROM revisions r WHERE r.design_id = d.id)"),
            0);
}

// A child process that saves `count` designs, each with a second revision, writing one
// byte to `report` after each save has committed. Never returns.
[[noreturn]] void SaveInChild(const std::string& path, int count, int report) {
  try {
    Library lib(path);
    const std::string caseJson = CaseWith({{DF::TxtEI, "48"}, {DF::txtH, "26.5"}});
    const Summary summary = SummarizeCase(caseJson);
    for (int i = 0; i < count; ++i) {
      const DesignId id = lib.Add("d" + std::to_string(i), caseJson, summary);
      lib.AddRevision(id, caseJson, summary, "计算");
      if (report >= 0 && write(report, "x", 1) != 1) _exit(3);
    }
    _exit(0);
  } catch (...) {
    _exit(4);
  }
}

// Saves reported by the child, reading whatever is in the pipe now.
int Drain(int fd) {
  int n = 0;
  char buf[256];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got <= 0) break;
    n += static_cast<int>(got);
  }
  return n;
}

// Runs `child(remaining, report)`, a program that saves the `remaining` of `total` things
// and writes a byte to `report` after each has committed, killed at a random moment after
// `minMs` to `maxMs` in each of `kills` rounds and started again for what is still to do; the
// last start runs to its end. After each round `kept()` counts what the library holds, which
// is what was reported plus at most the one save under way when the kill came: a save
// either committed or left nothing behind. `committed` ends as the count after the last.
void KillAndRestart(int total, int kills, unsigned seed, int minMs, int maxMs,
                    const std::function<void(int remaining, int report)>& child,
                    const std::function<int()>& kept, int& committed) {
  std::mt19937 random(seed);
  committed = 0;
  for (int round = 0; round <= kills; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      child(total - committed, fds[1]);
      _exit(5);  // the child never comes back
    }
    close(fds[1]);
    if (round < kills) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(minMs, maxMs)(random)));
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (round == kills) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const int reported = Drain(fds[0]);
    close(fds[0]);
    const int count = kept();
    EXPECT_TRUE(count == committed + reported || count == committed + reported + 1)
        << "round " << round << ": " << count << " kept after " << committed + reported << " reported saves";
    if (round < kills) {
      EXPECT_LT(count, total) << "round " << round << " ended before its kill";
    }
    committed = count;
  }
}

TEST_F(LibraryTest, KilledWhileSavingTheLibraryHoldsEveryCommittedSaveAndNoHalfOne) {
  // A thousand saves in a loop: never half a design, never a design without its revisions.
  constexpr int kSaves = 1000;
  int committed = 0;
  KillAndRestart(
      kSaves, 4, 20261222, 20, 200, [this](int remaining, int report) { SaveInChild(path_, remaining, report); },
      [this] {
        ExpectWhole(path_);
        return static_cast<int>(Library(path_).Count());
      },
      committed);
  EXPECT_EQ(committed, kSaves);
}

// A child process that keeps `count` measured samples of design `id`, writing one byte to
// `report` after each has committed. Never returns.
[[noreturn]] void SampleInChild(const std::string& path, DesignId id, int count, int report) {
  try {
    Library lib(path);
    for (int i = 0; i < count; ++i) {
      AddSample(lib, {0, id, 1, "2026-12-26", "S" + std::to_string(i), "热试验",
                      R"({"R":{"P1":301.5,"S1":1.6},"R_temperature":21,"I0_mA":41,"P0_W":1.9,"rise_K":44})"});
      if (write(report, "x", 1) != 1) _exit(3);
    }
    _exit(0);
  } catch (...) {
    _exit(4);
  }
}

TEST_F(LibraryTest, KilledWhileKeepingASampleHoldsEveryCommittedSampleWhole) {
  constexpr int kSamples = 6000;
  DesignId id = 0;
  {
    Library lib(path_);
    const std::string caseJson = CaseWith({});
    id = lib.Add("样品", caseJson, SummarizeCase(caseJson));
  }
  int committed = 0;
  KillAndRestart(
      kSamples, 3, 20261226, 5, 40, [this, id](int remaining, int report) { SampleInChild(path_, id, remaining, report); },
      [this, id] {
        // Every sample kept is whole: its readings are all there.
        const std::vector<Sample> kept = SamplesOf(Library(path_), id);
        for (const Sample& s : kept) {
          EXPECT_NE(s.measuredJson.find("\"rise_K\":44"), std::string::npos) << s.mark;
        }
        ExpectWhole(path_);
        return static_cast<int>(kept.size());
      },
      committed);
  EXPECT_EQ(committed, kSamples);
}

TEST_F(LibraryTest, TwoProgramsWritingOneLibraryLoseNothing) {
  Library{path_};  // made before both start
  constexpr int kEach = 150;
  pid_t children[2];
  for (pid_t& c : children) {
    c = fork();
    ASSERT_GE(c, 0);
    if (c == 0) SaveInChild(path_, kEach, -1);
  }
  for (pid_t c : children) {
    int status = 0;
    waitpid(c, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(Library(path_).Count(), 2 * kEach);
  ExpectWhole(path_);
}

// A long import beside another program that records a revision now and then (the window
// after each 计算): the import takes the library a few hundred designs at a time and runs
// each file before, so that a change of the other waits for one such transaction at most,
// never for the whole import (which once ran the 5 s wait out, and the revision was lost).
// The waits are judged against the import's own time, so that a busy machine, which
// slows both alike, does not decide the outcome.
TEST_F(LibraryTest, ALongImportLetsAnotherProgramWriteMeanwhile) {
  const std::string caseJson = CaseWith({{DF::TxtEI, "48"}});
  const Summary summary = SummarizeCase(caseJson);
  Library other(path_, 60000);
  const DesignId id = other.Add("on the sheet", caseJson, summary);
  const fs::path folder = dir_ / "many";
  fs::create_directories(folder);
  constexpr int kFiles = 4000;
  for (int k = 0; k < kFiles; ++k)
    Write(folder / ("d" + std::to_string(k) + ".json"), CaseWith({{DF::Text15, "d" + std::to_string(k)}}));

  std::atomic<bool> done{false};
  ImportReport report;
  const auto start = std::chrono::steady_clock::now();
  std::thread importer([&] {
    Library lib(path_);
    report = lib.ImportFolder(folder.string());
    done = true;
  });
  int written = 0;
  double longestWait = 0;
  std::vector<std::string> failures;
  while (!done) {
    const auto asked = std::chrono::steady_clock::now();
    try {
      other.AddRevision(id, caseJson, summary, "计算");
      ++written;
    } catch (const LibraryError& e) {
      failures.push_back(e.message);
    }
    longestWait = std::max(longestWait, std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  importer.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(longestWait, seconds / 4) << "a change waited " << longestWait << " s of an import of " << seconds << " s";
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_GT(written, 0);
  EXPECT_EQ(report.added.size(), static_cast<std::size_t>(kFiles));
  EXPECT_EQ(other.History(id).size(), static_cast<std::size_t>(1 + written));
  EXPECT_EQ(other.Count(), 1 + kFiles);
  ExpectWhole(path_);
}

TEST_F(LibraryTest, AWriteThatCannotGetThroughSaysSoAndChangesNothing) {
  Library reader(path_, 100);
  Library writer(path_, 100);
  const DesignId id = AddCase(writer, "seen", CaseWith({}));
  EXPECT_TRUE(reader.Get(id));  // the other program's save is seen at once
  writer.Connection().Exec("BEGIN IMMEDIATE");  // another program in the middle of a change
  try {
    AddCase(reader, "blocked", CaseWith({}));
    ADD_FAILURE() << "the write went through";
  } catch (const LibraryError& e) {
    EXPECT_EQ(e.message, "设计库正被另一个程序写入，请稍后再试");
  }
  writer.Connection().Exec("COMMIT");
  EXPECT_EQ(reader.Count(), 1);
  AddCase(reader, "later", CaseWith({}));
  EXPECT_EQ(writer.Count(), 2);
}

TEST_F(LibraryTest, DamagedOrForeignFilesAreRefusedAndLeftAsTheyWere) {
  {
    Library lib(path_);
    for (int i = 0; i < 20; ++i) AddCase(lib, "d", CaseWith({}));
  }
  const std::string library = Bytes(path_);
  ASSERT_GT(library.size(), 8192u);
  auto with = [&](std::size_t at, std::string_view bytes) {
    std::string s = library;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  const fs::path other = dir_ / "other.sqlite";
  {
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('mine');", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"a text file", "定货单位,联系人\n示例,李工\n"},
      {"a design file", CaseWith({})},
      {"a short file", "SQLite format 3"},
      {"a SQLite header over garbage", library.substr(0, 100) + std::string(library.size() - 100, '\x5a')},
      {"a garbled schema page", with(100, std::string(3000, '\xff'))},
      {"a truncated library", library.substr(0, 1024 + 100)},
      {"another program's SQLite file", Bytes(other)},
      {"a library marked by another program", with(68, "\x12\x34\x56\x78")},  // application_id
  };
  for (const auto& f : files) {
    const fs::path p = dir_ / "bad.eilib";
    fs::remove(p);
    Write(p, f.bytes);
    try {
      Library lib(p.string());
      ADD_FAILURE() << f.what << " was opened";
    } catch (const LibraryError& e) {
      EXPECT_NE(e.message.find("未打开，文件保持原样"), std::string::npos) << f.what << ": " << e.message;
    }
    EXPECT_EQ(Bytes(p), f.bytes) << f.what << " was changed";
    EXPECT_FALSE(fs::exists(p.string() + "-wal")) << f.what;
  }
}

// Another program's database in WAL mode, its tables still in the -wal file while that
// program has it open: the main file looks empty, the library must still keep out.
TEST_F(LibraryTest, AnotherProgramsOpenDatabaseIsNotTakenForAnEmptyOne) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('mine');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::string before = Bytes(path_);
  EXPECT_THROW(Library{path_}, LibraryError);
  EXPECT_EQ(Bytes(path_), before);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(other, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1);  // its table alone
  sqlite3_finalize(s);
  sqlite3_close(other);
}

// A library file the user may not write (as on a write-protected share) is read, not refused.
TEST_F(LibraryTest, AFileThatMayNotBeWrittenOpensReadOnly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run ei-library as another user";
  {
    Library lib(path_);
    AddCase(lib, "d", CaseWith({{DF::TxtEI, "57"}}));
  }
  fs::permissions(dir_, fs::perms::all);  // -shm may be made beside it; the file stays root's 0644
  const std::string before = Bytes(path_);
  auto asNobody = [&](const std::string& args) {
    const std::string cmd = "setpriv --reuid=65534 --regid=65534 --clear-groups " + std::string(EI_LIBRARY_EXE) +
                            " '" + path_ + "' " + args + " > '" + (dir_ / "out.txt").string() + "' 2> '" +
                            (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(asNobody("find EI-57"), 0) << Bytes(dir_ / "err.txt");
  EXPECT_NE(Bytes(dir_ / "out.txt").find("\"core\":\"EI-57\""), std::string::npos);
  EXPECT_NE(Bytes(dir_ / "err.txt").find("只读打开"), std::string::npos) << Bytes(dir_ / "err.txt");
  EXPECT_EQ(asNobody("import '" + path_ + "'"), 2);
  EXPECT_EQ(Bytes(path_), before);
}

// A cleanly closed library where nothing can be written beside it (SQLite's shared-memory
// file, a change): on a full disk, on a read-only medium, in a folder the user may not
// write. It is read as it lies and said to be read-only, with the reason; a change is
// refused and the file stays byte for byte.
TEST_F(LibraryTest, ALibraryThatCannotBeWrittenWhereItLiesOpensReadOnly) {
  const fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): full-disk and read-only-medium cases not run";
  struct Unmount {
    fs::path p;
    ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
  } unmount{disk};
  const std::string lib = (disk / "designs.eilib").string();
  DesignId id = 0;
  {
    Library made(path_);
    id = AddCase(made, "kept", CaseWith({{DF::TxtEI, "57"}}));
  }
  fs::copy_file(path_, lib);
  const std::string before = Bytes(lib);
  auto expectReadOnly = [&](const char* why) {
    SCOPED_TRACE(why);
    Library l(lib);
    EXPECT_TRUE(l.ReadOnly());
    EXPECT_NE(l.Notice().find(why), std::string::npos) << l.Notice();
    EXPECT_NE(l.Notice().find("只读打开"), std::string::npos) << l.Notice();
    ASSERT_TRUE(l.Get(id));
    EXPECT_EQ(l.Get(id)->name, "kept");
    Query q;
    q.text = "EI-57";
    EXPECT_EQ(l.Find(q), std::vector<DesignId>{id});
    try {
      AddCase(l, "refused", CaseWith({}));
      ADD_FAILURE() << "a change went through";
    } catch (const LibraryError& e) {
      EXPECT_NE(e.message.find(why), std::string::npos) << e.message;
    }
  };

  // The disk full to the last byte.
  {
    std::ofstream fill(disk / "fill", std::ios::binary);
    const std::string block(4096, 'f');
    while (fill.write(block.data(), block.size())) {
    }
  }
  expectReadOnly("磁盘已满");
  // ei-library: it finds, and an import is an output not made (status 1).
  const std::string tool = std::string(EI_LIBRARY_EXE) + " '" + lib + "' ";
  const std::string out = (dir_ / "out.txt").string(), err = (dir_ / "err.txt").string();
  EXPECT_EQ(std::system((tool + "find EI-57 > '" + out + "' 2>/dev/null").c_str()) >> 8, 0);
  EXPECT_NE(Bytes(out).find("\"name\":\"kept\""), std::string::npos);
  Write(dir_ / "new.json", CaseWith({}));
  EXPECT_EQ(std::system((tool + "import '" + (dir_ / "new.json").string() + "' > /dev/null 2>'" + err + "'").c_str()) >> 8, 1);
  EXPECT_NE(Bytes(err).find("磁盘已满"), std::string::npos) << Bytes(err);
  fs::remove(disk / "fill");

  // A read-only medium.
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=512k"), 0);
  expectReadOnly("只读介质");
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT, "size=512k"), 0);

  // A folder the user may not write: another user's library, read as that user would.
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(disk, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const int status = std::system(("setpriv --reuid=65534 --regid=65534 --clear-groups " + tool + "find EI-57 > '" +
                                  out + "' 2>'" + err + "'")
                                     .c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << Bytes(err);
  EXPECT_NE(Bytes(out).find("\"name\":\"kept\""), std::string::npos);
  EXPECT_NE(Bytes(err).find("文件夹不可写"), std::string::npos) << Bytes(err);
  EXPECT_EQ(Bytes(lib), before);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(disk)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"designs.eilib"}) << "no side file is left";
}

TEST_F(LibraryTest, ALibraryOfANewerVersionOpensReadOnly) {
  DesignId id;
  {
    Library lib(path_);
    id = AddCase(lib, "d", CaseWith({{DF::TxtEI, "57"}}));
    lib.Connection().Exec("PRAGMA user_version = " + std::to_string(SchemaVersion() + 1));
    lib.Connection().Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  const std::string before = Bytes(path_);
  Library lib(path_);
  EXPECT_TRUE(lib.ReadOnly());
  EXPECT_NE(lib.Notice().find("只读打开"), std::string::npos) << lib.Notice();
  Query q;
  q.text = "EI-57";
  EXPECT_EQ(lib.Find(q), (std::vector<DesignId>{id}));
  EXPECT_THROW(AddCase(lib, "new", CaseWith({})), LibraryError);
  EXPECT_THROW(lib.Delete({id}), LibraryError);
  EXPECT_EQ(Bytes(path_), before);
}

}  // namespace
}  // namespace ei::library::testing
