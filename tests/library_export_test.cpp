// A design exported from one library and imported into another: its name exactly, every
// revision with its time, note and case, its samples and the calibrations sent with it;
// through the library and through ei-library. Design files of before still import, files
// that cannot be used are refused whole, and a name the library has already keeps both.
#include "library/design_export.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "library/samples.h"
#include "library_test_support.h"

namespace ei::library::testing {
namespace {

using nlohmann::json;

constexpr const char* kName = "上海照明 EI-57 12V/2A";
constexpr const char* kCalibration = "EI-57 白片 2026";
const std::string kFactors = R"({"resistance":1.031,"iron_loss":0.94})";

class ExportTest : public LibraryTest {
 protected:
  // A design of three revisions, dated in the past and noted, with a sample of the first and
  // two of the third, and a calibration kept beside it.
  DesignId MakeSource(Library& lib) {
    const DesignId id = AddCase(lib, kName, cases_[0]);
    lib.AddRevision(id, cases_[1], SummarizeCase(cases_[1]), "加厚叠片");
    lib.AddRevision(id, cases_[2], SummarizeCase(cases_[2]), "换 0.9 A");
    lib.SetNote(id, 1, "首版报价");
    for (int n = 1; n <= 3; ++n)
      lib.Connection().Exec("UPDATE revisions SET created_at = '2025-0" + std::to_string(n) +
                            "-1" + std::to_string(n) + " 09:3" + std::to_string(n) + ":00.125' WHERE number = " +
                            std::to_string(n));
    AddSample(lib, {0, id, 1, "2025-01-20", "A1", "首件", R"({"R":{"P1":318},"rise_K":50})"});
    AddSample(lib, {0, id, 3, "2025-03-20", "C1", "", R"({"I0_mA":41,"P0_W":2.2})"});
    AddSample(lib, {0, id, 3, "2025-03-21", "C2", "复测", R"({"rise_K":47.5})"});
    KeepCalibration(lib, kCalibration, kFactors, R"({"resistance":{"count":3}})");
    return id;
  }

  // The design `got` of `to` is the source's design `id` of `from` in every kept respect.
  static void ExpectSame(const Library& from, DesignId id, const Library& to, DesignId got) {
    EXPECT_EQ(to.Get(got)->name, from.Get(id)->name);
    const std::vector<Revision> want = from.History(id), have = to.History(got);
    ASSERT_EQ(have.size(), 3u);
    ASSERT_EQ(have.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(have[k].number, want[k].number);
      EXPECT_EQ(have[k].time, want[k].time);
      EXPECT_EQ(have[k].note, want[k].note);
      EXPECT_EQ(have[k].caseJson, want[k].caseJson);
      EXPECT_EQ(have[k].summary, want[k].summary);
    }
    EXPECT_EQ(to.Get(got)->created, want.front().time);
    EXPECT_EQ(to.Get(got)->updated, want.back().time);
    EXPECT_EQ(to.Get(got)->summary, from.Get(id)->summary);
    const std::vector<Sample> a = SamplesOf(from, id), b = SamplesOf(to, got);
    ASSERT_EQ(b.size(), 3u);
    for (std::size_t k = 0; k < a.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(b[k].design, got);
      EXPECT_EQ(b[k].revision, a[k].revision);
      EXPECT_EQ(b[k].date, a[k].date);
      EXPECT_EQ(b[k].mark, a[k].mark);
      EXPECT_EQ(b[k].note, a[k].note);
      EXPECT_EQ(json::parse(b[k].measuredJson), json::parse(a[k].measuredJson));
    }
  }

  int Run(const std::string& args, std::string* err = nullptr) {
    const fs::path errFile = dir_ / "err.txt";
    const std::string cmd = std::string(EI_LIBRARY_EXE) + " " + args + " > '" + (dir_ / "out.txt").string() + "' 2> '" +
                            errFile.string() + "'";
    const int status = std::system(cmd.c_str());
    if (err) *err = Bytes(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string cases_[3] = {CaseWith({{DF::Text15, "上海照明"}, {DF::TxtEI, "57"}, {DF::cboU2, "12"}}),
                                 CaseWith({{DF::Text15, "上海照明"}, {DF::TxtEI, "57"}, {DF::cboU2, "12"}, {DF::txtH, "30"}}),
                                 CaseWith({{DF::Text15, "上海照明"}, {DF::TxtEI, "57"}, {DF::cboU2, "12"}, {DF::cboI2, "0.9"}})};
};

// Both ways the library hands a design on: one file named by the caller, and a selection
// into a folder ("<id>-<name>.json", which once came back with the id in the name).
TEST_F(ExportTest, ARoundTripKeepsNameHistorySamplesAndTheCalibration) {
  Library from(path_);
  from.Add("其他", cases_[0], SummarizeCase(cases_[0]));  // the design's id is not 1
  const DesignId id = MakeSource(from);
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder" : "file");
    const fs::path out = dir_ / (folder ? "out" : "one");
    fs::create_directories(out);
    Library to((dir_ / (folder ? "to-folder.eilib" : "to-file.eilib")).string());
    ImportReport report;
    if (folder) {
      EXPECT_EQ(from.ExportFiles({id}, out.string()).size(), 1u);
      report = to.ImportFolder(out.string());
    } else {
      const fs::path file = out / "上海.json";
      from.ExportDesign(id, file.string(), {kCalibration});
      report = to.Import({file.string()});
    }
    EXPECT_EQ(report.refused, std::vector<std::string>{});
    EXPECT_EQ(report.renamed, std::vector<std::string>{});
    ASSERT_EQ(report.added.size(), 1u);
    ExpectSame(from, id, to, report.added[0]);
    if (folder) {
      EXPECT_EQ(CalibrationNames(to), std::vector<std::string>{});  // asked for by name only
    } else {
      EXPECT_EQ(json::parse(*CalibrationFactors(to, kCalibration)), json::parse(kFactors));
      EXPECT_EQ(GetCalibration(to.Connection(), kCalibration)->fitJson, R"({"resistance":{"count":3}})");
      EXPECT_EQ(GetCalibration(to.Connection(), kCalibration)->created,
                GetCalibration(from.Connection(), kCalibration)->created);
    }
  }
  // Measurements damaged in the library file: a message, and no file written.
  from.Connection().Exec("UPDATE samples SET measured_json = '{' WHERE mark = 'C2'");
  EXPECT_THROW(from.ExportDesign(id, (dir_ / "damaged.json").string()), LibraryError);
  EXPECT_FALSE(fs::exists(dir_ / "damaged.json"));
}

TEST_F(ExportTest, EiLibraryCarriesTheDesignAndACalibrationAcross) {
  DesignId id = 0;
  {
    Library from(path_);
    id = MakeSource(from);
  }
  const std::string file = (dir_ / "上海照明.json").string(), fresh = (dir_ / "fresh.eilib").string();
  ASSERT_EQ(Run("'" + path_ + "' export --calibration '" + kCalibration + "' " + std::to_string(id) + " '" + file + "'"), 0);
  ASSERT_EQ(Run("'" + fresh + "' import '" + file + "'"), 0);
  const json line = json::parse(Bytes(dir_ / "out.txt"));
  EXPECT_EQ(line["name"], kName);
  EXPECT_EQ(line["revisions"], 3);
  {
    const Library from(path_), to(fresh);
    ExpectSame(from, id, to, line["id"]);
    EXPECT_EQ(CalibrationNames(to), std::vector<std::string>{kCalibration});
  }
  // --case: the design file of the last revision, as ei-calc runs it.
  ASSERT_EQ(Run("'" + path_ + "' export --case " + std::to_string(id) + " '" + file + "'"), 0);
  EXPECT_EQ(Bytes(file), cases_[2]);
  // A calibration the library does not have: no file, status 1, the reason on one line.
  const std::string none = (dir_ / "none.json").string();
  std::string err;
  EXPECT_EQ(Run("'" + path_ + "' export " + std::to_string(id) + " '" + none + "' --calibration 别的", &err), 1);
  EXPECT_EQ(err, "ei-library: 设计库中没有名为 \"别的\" 的校准\n");
  EXPECT_FALSE(fs::exists(none));
  EXPECT_EQ(Run("'" + path_ + "' export --case --calibration x " + std::to_string(id) + " '" + none + "'"), 2);
}

// A design file as export wrote it before (the case alone, named "<id>-<name>.json"), and an
// export without samples or calibrations, both import; the first as one revision named after
// the file, byte for byte.
TEST_F(ExportTest, OlderFilesStillImport) {
  const fs::path plain = dir_ / "5-上海照明.json", bare = dir_ / "bare.json";
  Write(plain, cases_[1]);
  const std::string undated = CaseWith({{DF::Text29, ""}});
  json e = {{"ei_library_design", 1},
            {"name", "无样品"},
            {"revisions", {{{"number", 1}, {"time", "2024-06-01 08:00:00.000"}, {"note", "首版"}, {"case", cases_[0]}},
                           {{"number", 2}, {"time", "2024-06-02 08:00:00.000"}, {"note", ""}, {"case", undated}}}}};
  Write(bare, e.dump());
  Library lib(path_);
  const ImportReport report = lib.Import({plain.string(), bare.string()});
  ASSERT_EQ(report.added.size(), 2u);
  EXPECT_EQ(lib.Get(report.added[0])->name, "5-上海照明");
  EXPECT_EQ(lib.Get(report.added[0])->caseJson, cases_[1]);
  EXPECT_EQ(lib.History(report.added[0]).size(), 1u);
  EXPECT_EQ(lib.Get(report.added[1])->name, "无样品");
  const std::vector<Revision> h = lib.History(report.added[1]);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].note, "首版");
  EXPECT_EQ(h[1].time, "2024-06-02 08:00:00.000");
  EXPECT_EQ(h[1].caseJson, undated);
  EXPECT_EQ(lib.Get(report.added[1])->summary.orderDay, "2024-06-01");  // no order date: the day first saved
  EXPECT_TRUE(SamplesOf(lib, report.added[1]).empty());
}

// An export that cannot be used in any part is refused whole, with the part named.
TEST_F(ExportTest, AnExportThatCannotBeUsedIsRefusedWhole) {
  const json revision = {{"number", 1}, {"time", "2024-06-01 08:00:00.000"}, {"note", ""}, {"case", cases_[0]}};
  auto file = [&](auto change) {
    json e = {{"ei_library_design", 1}, {"name", "x"}, {"revisions", {revision}},
              {"samples", {{{"revision", 1}, {"date", ""}, {"mark", ""}, {"note", ""}, {"measured", {{"rise_K", 40}}}}}}};
    change(e);
    return e.dump();
  };
  const struct {
    std::string text, reason;
  } cases[] = {
      {file([](json& e) { e["ei_library_design"] = 2; }), "文件格式版本 2"},
      {file([](json& e) { e["extra"] = 1; }), "未知的键 \"extra\""},
      {file([](json& e) { e["revisions"][0]["number"] = 2; }), "须从 1 起依次编号"},
      {file([](json& e) { e["revisions"] = json::array(); }), "没有修订"},
      {file([](json& e) { e["revisions"][0]["case"] = R"({"unknown":1})"; }), "第 1 个修订：未知的键"},
      {file([](json& e) { e["samples"][0]["revision"] = 2; }), "没有的修订 2"},
      {file([](json& e) { e["samples"][0]["measured"] = {{"weight", 3}}; }), "第 1 个样品：样品的测量值不能用"},
      {file([](json& e) { e["calibrations"] = {{{"name", "c"}, {"created", ""}, {"factors", {{"resistance", -1}}}}}; }),
       "第 1 个校准"},
      {file([](json& e) { e.erase("name"); }), "缺少 \"name\""},
      {R"({"ei_library_design": 1, "name": )", "JSON 有误"},
  };
  Library lib(path_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Write(dir_ / "bad.json", c.text);
    const ImportReport report = lib.Import({(dir_ / "bad.json").string()});
    EXPECT_TRUE(report.added.empty());
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_NE(report.refused[0].find(c.reason), std::string::npos) << report.refused[0];
  }
  EXPECT_EQ(lib.Count(), 0);
  EXPECT_EQ(lib.Connection().Int("SELECT count(*) FROM samples"), 0);
  EXPECT_EQ(lib.Connection().Int("SELECT count(*) FROM calibrations"), 0);
}

// A design or calibration the library has by that name already: nothing is lost, the one
// there stays as it was and the one coming in takes the next free "（n）", which is said.
TEST_F(ExportTest, ANameTheLibraryHasKeepsBoth) {
  const fs::path file = dir_ / "export.json";
  DesignId id = 0;
  {
    Library from(path_);
    id = MakeSource(from);
    from.ExportDesign(id, file.string(), {kCalibration});
  }
  Library to((dir_ / "to.eilib").string());
  const DesignId there = to.Add(kName, cases_[1], SummarizeCase(cases_[1]));
  to.Add(std::string(kName) + "（2）", cases_[1], SummarizeCase(cases_[1]));
  KeepCalibration(to, kCalibration, R"({"resistance":0.97})", "");
  const ImportReport first = to.Import({file.string(), file.string()});
  ASSERT_EQ(first.added.size(), 2u);
  EXPECT_EQ(to.Get(first.added[0])->name, std::string(kName) + "（3）");
  EXPECT_EQ(to.Get(first.added[1])->name, std::string(kName) + "（4）");  // the same file twice
  EXPECT_EQ(to.History(first.added[0]).size(), 3u);
  EXPECT_EQ(to.Get(there)->name, kName);
  EXPECT_EQ(to.Get(there)->caseJson, cases_[1]);
  // The calibration of other factors comes in beside the one there, once: the second file's
  // is the same as the one the first brought.
  EXPECT_EQ(json::parse(*CalibrationFactors(to, kCalibration)), json::parse(R"({"resistance":0.97})"));
  EXPECT_EQ(json::parse(*CalibrationFactors(to, std::string(kCalibration) + "（2）")), json::parse(kFactors));
  EXPECT_EQ(CalibrationNames(to).size(), 2u);
  ASSERT_EQ(first.renamed.size(), 3u);
  EXPECT_EQ(first.renamed[0], file.string() + "：设计库中已有名为“" + kName + "”的设计，导入的设计改名为“" + kName + "（3）”");
  EXPECT_NE(first.renamed[1].find("导入的校准改名为“" + std::string(kCalibration) + "（2）”"), std::string::npos)
      << first.renamed[1];
  // A design in the recycle bin holds its name too; ei-library says what it renamed.
  to.Delete({there});
  Library(path_).Rename(id, "回收站里的");
  to.Rename(first.added[1], "回收站里的");
  to.Delete({first.added[1]});
  Library(path_).ExportDesign(id, file.string());
  std::string err;
  ASSERT_EQ(Run("'" + (dir_ / "to.eilib").string() + "' import '" + file.string() + "'", &err), 0);
  EXPECT_EQ(json::parse(Bytes(dir_ / "out.txt"))["name"], "回收站里的（2）");
  EXPECT_EQ(err, "ei-library: " + file.string() + "：设计库中已有名为“回收站里的”的设计，导入的设计改名为“回收站里的（2）”\n");
}

}  // namespace
}  // namespace ei::library::testing
