// ei-calc against failing outputs and unusual inputs: every failure ends with its exit status
// and one line on standard error, never with a silent success, a hang or an abort.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "case_gen.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A scratch folder of the test's own, removed at the end.
class EiCalcStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ei_calc_streams_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Put(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  // Runs `sh -c "<ei-calc> ARGS"` with standard input from `in`; `tail` is appended to the
  // shell command (a redirection or a pipe), and `status` is then what the shell reports.
  Ran Run(const std::string& args, const std::string& in = "{}", const std::string& tail = "") {
    const fs::path input = Put("stdin", in), out = dir_ / "stdout", err = dir_ / "stderr";
    const std::string cmd = "timeout 60 " + std::string(EI_CALC_EXE) + " " + args + " <" + input.string() +
                            " 2>" + err.string() + (tail.empty() ? " >" + out.string() : " " + tail);
    const int status = std::system(cmd.c_str());
    Ran r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }

  bool HasPdf() { return Run("--help").out.find("--report-pdf") != std::string::npos; }

  fs::path dir_;
};

// One reason, on one line.
void ExpectOneLine(const Ran& r, const std::string& what) {
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
  EXPECT_EQ(r.err.rfind("ei-calc: ", 0), 0u) << what << ": " << r.err;
}

TEST_F(EiCalcStreams, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
  const fs::path batch = Put("batch.jsonl", [] {
    std::string lines;
    for (int k = 0; k < 2000; ++k) lines += "{\"design\":{\"cboU2\":\"12\"}}\n";
    return lines;
  }());
  const struct {
    const char* what;
    std::string args, tail;
  } cases[] = {
      {"one case onto a full disk", "--date D", ">/dev/full"},
      {"a batch onto a full disk", "--date D --batch " + batch.string(), ">/dev/full"},
      {"the CSV onto a full disk", "--date D --csv", ">/dev/full"},
      {"the comparison onto a full disk", "--compare", ">/dev/full"},
      {"standard output closed", "--date D", ">&-"},
  };
  for (const auto& c : cases) {
    const Ran r = Run(c.args, "{}", c.tail);
    EXPECT_EQ(r.status, 1) << c.what;
    ExpectOneLine(r, c.what);
  }
  // A reader that goes away: the batch must notice the closed pipe, not end as a success.
  const std::string status = (dir_ / "status").string();
  const std::string cmd = "bash -c '" + std::string(EI_CALC_EXE) + " --date D --batch " + batch.string() +
                          " 2>" + (dir_ / "err").string() + " | head -c 100 >/dev/null; echo ${PIPESTATUS[0]} >" +
                          status + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(Slurp(status), "1\n");
  EXPECT_NE(Slurp(dir_ / "err").find("ei-calc: "), std::string::npos);
}

TEST_F(EiCalcStreams, OnlyRegularFilesAreRead) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path withNul = Put("nul.json", std::string("{\"design\":{\"cboU1\":\"110\"}}\0junk", 31));
  for (const std::string& path : {dir_.string(), fifo.string(), std::string("/dev/zero")}) {
    for (const std::string& args : {path, "--batch " + path}) {
      const Ran r = Run("--date D " + args);
      EXPECT_EQ(r.status, 2) << args;
      EXPECT_TRUE(r.out.empty()) << args;
      ExpectOneLine(r, args);
    }
  }
  // What follows a NUL byte once ran unseen.
  const Ran nul = Run("--date D " + withNul.string());
  EXPECT_EQ(nul.status, 2);
  EXPECT_TRUE(nul.out.empty());
  ExpectOneLine(nul, "a NUL byte");
  const Ran nulLine = Run("--date D --batch " + withNul.string());
  EXPECT_EQ(nulLine.status, 2);
  EXPECT_EQ(nulLine.out.rfind("{\"error\":", 0), 0u) << nulLine.out;
  // Standard input is read with the same bound.
  const Ran big = Run("--date D", "{\"design\":{\"Text15\":\"" + std::string(17u << 20, 'x') + "\"}}");
  EXPECT_EQ(big.status, 2);
  ExpectOneLine(big, "17 MiB on standard input");
}

TEST_F(EiCalcStreams, ABatchLineOverTheBoundIsAnErrorLine) {
  const fs::path batch = Put("long.jsonl", "{}\n{\"design\":{\"Text15\":\"" + std::string(17u << 20, 'x') +
                                               "\"}}\n{\"design\":{\"cboU2\":\"12\"}}");
  const Ran r = Run("--date D --batch " + batch.string());
  EXPECT_EQ(r.status, 2);
  std::istringstream lines(r.out);
  std::string l1, l2, l3, l4;
  std::getline(lines, l1);
  std::getline(lines, l2);
  std::getline(lines, l3);
  EXPECT_NE(l1.find("\"outcome\":\"fits\""), std::string::npos);
  EXPECT_EQ(l2.rfind("{\"error\":", 0), 0u) << l2.substr(0, 80);
  EXPECT_NE(l3.find("\"txtP2\":\"12\""), std::string::npos) << "a last line without a newline is a line";
  EXPECT_FALSE(std::getline(lines, l4));
}

// The batch on several threads writes the bytes it writes on one: generated cases with a
// bad line, an over-long line and a line that is no JSON among them, in blocks that end
// out of order, the last line without its newline; and the same exit status.
TEST_F(EiCalcStreams, ABatchOnEveryThreadCountWritesTheSameBytes) {
  std::string lines;
  const std::vector<std::string> cases = ei::bench::GeneratedCases(3000, 26);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    lines += k == 700    ? std::string("{\"runs\": \"two\"}")
             : k == 1500 ? "{\"design\":{\"Text15\":\"" + std::string(17u << 20, 'x') + "\"}}"
             : k == 2200 ? std::string("not json")
                         : cases[k];
    if (k + 1 < cases.size()) lines += '\n';
  }
  const fs::path batch = Put("many.jsonl", lines);
  const Ran one = Run("--date D --jobs 1 --batch " + batch.string());
  EXPECT_EQ(one.status, 2);
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 3000);
  for (const char* jobs : {"--jobs 2", "--jobs 7", "--jobs 64", ""}) {
    const Ran many = Run(std::string("--date D ") + jobs + " --batch " + batch.string());
    EXPECT_EQ(many.status, 2) << jobs;
    EXPECT_TRUE(many.out == one.out) << jobs;
  }
  for (const char* bad : {"--jobs 0 --batch", "--jobs x --batch", "--jobs 2"}) {
    const Ran r = Run(std::string("--date D ") + bad + " " + batch.string());
    EXPECT_EQ(r.status, 2) << bad;
    ExpectOneLine(r, bad);
  }
}

// ei-calc itself needs no Qt: the PDF outputs are written by the program it runs in its place.
TEST_F(EiCalcStreams, ARunWithoutAPdfLoadsNoQt) {
  FILE* p = popen(("ldd " + std::string(EI_CALC_EXE)).c_str(), "r");
  ASSERT_TRUE(p);
  std::string libraries;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) libraries.append(buf, n);
  ASSERT_EQ(pclose(p), 0);
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
}

TEST_F(EiCalcStreams, ReasonsAreOneLineAndTheDateIsUtf8) {
  const Ran key = Run("--date D", "{\"a\\nb\\u0007\":1}");
  EXPECT_EQ(key.status, 2);
  ExpectOneLine(key, "a key with a line break");
  EXPECT_NE(key.err.find("a\\nb\\x07"), std::string::npos) << key.err;

  const Ran date = Run("--date \"$(printf '\\377')\"");
  EXPECT_EQ(date.status, 2);
  EXPECT_TRUE(date.out.empty());
  ExpectOneLine(date, "a date that is not UTF-8");

  const Ran csv = Run("--date D --csv", R"({"design":{"cboU1":"x"}})");
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out.rfind("控件,名称,行,单位,内容", 0), 0u);
  ExpectOneLine(csv, "the CSV of a refused case");
  EXPECT_NE(csv.err.find("「电压(V) P1」不是数字"), std::string::npos) << csv.err;
}

// Two answers asked of one run would leave one of them unwritten: the command line is refused
// and nothing is written, rather than one answer and a status 0 that claims both.
TEST_F(EiCalcStreams, AnswersThatExcludeEachOtherAreRefused) {
  const std::string pdf = (dir_ / "x.pdf").string();
  const std::vector<std::string> both = {
      "--csv --compare",
      "--compare --advise",
      "--csv --process-sheet-json",
      "--advise --process-sheet-json",
      "--report-pdf " + pdf + " --process-sheet-pdf " + pdf,
  };
  for (const std::string& args : both) {
    const Ran r = Run("--date D " + args, R"({"options":["opt12"]})");
    EXPECT_EQ(r.status, 2) << args;
    ExpectOneLine(r, args);
    EXPECT_EQ(r.out, "") << args;
    EXPECT_FALSE(fs::exists(pdf)) << args;
  }
}

TEST_F(EiCalcStreams, AReportPdfOnlyOfAReportPrinted) {
  if (!HasPdf()) GTEST_SKIP() << "ei-calc was built without Qt: no --report-pdf";
  const fs::path pdf = dir_ / "report.pdf";
  const std::string earlier = "an earlier file that must survive";
  const struct {
    const char* what;
    const char* caseJson;
  } nothing[] = {
      {"a refused run", R"({"design":{"cboU1":"x"},"options":["opt12"]})"},
      {"a run that printed no report", "{}"},
  };
  for (const auto& c : nothing) {
    Put("report.pdf", earlier);
    const Ran r = Run("--date D --report-pdf " + pdf.string(), c.caseJson);
    EXPECT_EQ(r.status, 1) << c.what;
    ExpectOneLine(r, c.what);
    EXPECT_EQ(Slurp(pdf), earlier) << c.what;
  }
  // A folder that does not exist: nothing written, the reason said.
  const Ran missing = Run("--date D --report-pdf " + (dir_ / "no" / "r.pdf").string(), R"({"options":["opt12"]})");
  EXPECT_EQ(missing.status, 1);
  ExpectOneLine(missing, "a folder that does not exist");

  // Never a display: an X11 platform asked for, and none there.
  const Ran made = Run("--date D --report-pdf " + pdf.string(), R"({"options":["opt12"]})",
                       ">/dev/null");
  const std::string env = "env QT_QPA_PLATFORM=xcb DISPLAY= ";
  const std::string cmd = env + EI_CALC_EXE + " --date D --report-pdf " + pdf.string() + " <" +
                          Put("c.json", R"({"options":["opt12"]})").string() + " 2>" + (dir_ / "xerr").string();
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(made.status, 0);
  EXPECT_EQ(made.err, "");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(dir_ / "xerr");
  EXPECT_EQ(Slurp(pdf).rfind("%PDF", 0), 0u);
}

// A disk that fills up: a 64 KB tmpfs, where the test may mount one.
TEST_F(EiCalcStreams, AFullDiskCostsNoEarlierFileAndIsNoSuccess) {
  const fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): full-disk case not run";
  struct Unmount {
    fs::path p;
    ~Unmount() { ::umount(p.c_str()); }
  } unmount{disk};

  // 200 batch lines do not fit: status 1, not 0 with a cut file.
  std::string lines;
  for (int k = 0; k < 200; ++k) lines += "{}\n";
  const Ran batch = Run("--date D --batch " + Put("b.jsonl", lines).string(), "{}", ">" + (disk / "out.jsonl").string());
  EXPECT_EQ(batch.status, 1);
  ExpectOneLine(batch, "a batch onto a full disk");
  fs::remove(disk / "out.jsonl");

  // Help onto a disk that cannot take it is a failed output too.
  EXPECT_EQ(Run("--help", "{}", ">/dev/full").status, 1);

  if (!HasPdf()) return;
  // A process sheet that cannot be written says which file it was.
  std::ofstream(disk / "fill", std::ios::binary) << std::string(60 * 1024, 'f');
  const fs::path sheet = disk / "process.pdf";
  const Ran p = Run("--date D --process-sheet-pdf " + sheet.string(), R"({"design":{"TxtEI":"48","txtH":"26.5"}})");
  EXPECT_EQ(p.status, 1);
  ExpectOneLine(p, "a process sheet onto a full disk");
  EXPECT_NE(p.err.find(sheet.string()), std::string::npos) << p.err;
  EXPECT_FALSE(fs::exists(sheet));
  fs::remove(disk / "fill");

  const fs::path pdf = disk / "report.pdf";
  const std::string earlier(60 * 1024, 'e');  // leaves no room for a second file beside it
  std::ofstream(pdf, std::ios::binary) << earlier;
  const Ran r = Run("--date D --report-pdf " + pdf.string(), R"({"options":["opt12"],"runs":5})");
  EXPECT_EQ(r.status, 1);
  ExpectOneLine(r, "a PDF onto a full disk");
  EXPECT_EQ(Slurp(pdf), earlier);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(disk)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"report.pdf"}) << "no temporary file is left";
}

// Sixteen writers onto one path: each renames a whole file of its own over it.
TEST_F(EiCalcStreams, ConcurrentReportPdfsLeaveAWholeFile) {
  if (!HasPdf()) GTEST_SKIP() << "ei-calc was built without Qt: no --report-pdf";
  const fs::path pdf = dir_ / "shared.pdf";
  const fs::path in = Put("c.json", R"({"options":["opt12"],"runs":3})");
  std::vector<std::thread> writers;
  std::vector<int> statuses(16, -1);
  for (int k = 0; k < 16; ++k)
    writers.emplace_back([&, k] {
      const std::string cmd = std::string(EI_CALC_EXE) + " --date D --report-pdf " + pdf.string() + " " +
                              in.string() + " 2>/dev/null";
      statuses[k] = std::system(cmd.c_str());
    });
  for (auto& w : writers) w.join();
  for (int s : statuses) EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0);
  const std::string bytes = Slurp(pdf);
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  EXPECT_NE(bytes.find("%%EOF", bytes.size() > 16 ? bytes.size() - 16 : 0), std::string::npos);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

}  // namespace
