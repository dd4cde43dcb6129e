// Samples in the design library: kept with the revision they were built to, read from a
// bench's CSV row by row, gathered by family for a calibration, and the calibration kept
// by name.
#include "library/samples.h"

#include <nlohmann/json.hpp>

#include "library_test_support.h"
#include "run/calibrate.h"

namespace ei::library::testing {
namespace {

using nlohmann::json;

class SamplesTest : public LibraryTest {};

TEST_F(SamplesTest, ASampleIsKeptWithItsRevisionAndItsMeasurementsChecked) {
  Library lib(path_);
  const DesignId id = AddCase(lib, "默认", CaseWith({}));
  lib.AddRevision(id, CaseWith({{DF::cboI2, "0.9"}}), SummarizeCase(CaseWith({{DF::cboI2, "0.9"}})));
  const std::int64_t s = AddSample(lib, {0, id, 1, "2026-12-01", "A1", "首件", R"({"R":{"P1":318},"rise_K":50})"});
  EXPECT_GT(s, 0);
  AddSample(lib, {0, id, 2, "2026-12-02", "B1", "", R"({"I0_mA":40})"});
  const std::vector<Sample> kept = SamplesOf(lib, id);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].revision, 1);
  EXPECT_EQ(kept[0].mark, "A1");
  EXPECT_EQ(json::parse(kept[0].measuredJson)["R"]["P1"], 318);
  EXPECT_EQ(kept[1].revision, 2);
  // Measurements no sample has, and a revision the design does not have, are refused.
  EXPECT_THROW(AddSample(lib, {0, id, 1, "", "", "", R"({"weight":3})"}), LibraryError);
  EXPECT_THROW(AddSample(lib, {0, id, 1, "", "", "", R"({"rise_K":-4})"}), LibraryError);
  EXPECT_THROW(AddSample(lib, {0, id, 7, "", "", "", R"({"rise_K":40})"}), LibraryError);
  EXPECT_EQ(SamplesOf(lib, id).size(), 2u);
}

TEST_F(SamplesTest, ABenchCsvKeepsItsGoodRowsAndNamesTheBadOnes) {
  Library lib(path_);
  const DesignId id = AddCase(lib, "默认", CaseWith({}));
  const std::string csv =
      "design,revision,date,mark,R_temperature,R_P1,R_S1,I0_mA,P0_W,U20_S1,rise_K,note\n"
      + std::to_string(id) + ",1,2026-12-01,A1,24,318,0.668,41,2.2,11.0,52,\"首件, 立式\"\n"
      + std::to_string(id) + ",1,2026-12-01,A2,24,abc,0.668,41,2.2,11.0,52,\n"  // line 3: no number
      + std::to_string(id) + ",9,2026-12-01,A3,24,318,0.668,41,2.2,11.0,52,\n"  // line 4: no revision 9
      + std::to_string(id) + ",1,2026-12-02,A4,22,314.5,,43.5,2.3,,50.5,\n"     // blank cells: not measured
      + std::to_string(id) + ",1,2026-12-02\n";                                 // line 6: columns missing
  const SampleImport report = ImportSamplesCsv(lib, csv);
  EXPECT_EQ(report.added, 2);
  ASSERT_EQ(report.refused.size(), 3u);
  EXPECT_EQ(report.refused[0].rfind("第 3 行：", 0), 0u) << report.refused[0];
  EXPECT_EQ(report.refused[1].rfind("第 4 行：", 0), 0u) << report.refused[1];
  EXPECT_EQ(report.refused[2].rfind("第 6 行：", 0), 0u) << report.refused[2];
  const std::vector<Sample> kept = SamplesOf(lib, id);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].note, "首件, 立式");
  EXPECT_EQ(json::parse(kept[1].measuredJson), json::parse(R"({"R_temperature":22,"R":{"P1":314.5},"I0_mA":43.5,"P0_W":2.3,"rise_K":50.5})"));
}

TEST_F(SamplesTest, TheFamilysSamplesGiveACalibrationThatIsKeptByName) {
  Library lib(path_);
  const DesignId white = AddCase(lib, "白片", CaseWith({}));
  const DesignId black = AddCase(lib, "黑片", CaseWith({}));
  // The finish is an option of the sheet: the second design is its black sister.
  {
    json c = json::parse(CaseWith({}));
    for (json& o : c["options"])
      if (o == "opt3") o = "opt4";
    lib.AddRevision(black, c.dump(), SummarizeCase(c.dump()));
  }
  AddSample(lib, {0, white, 1, "", "W1", "", R"({"R":{"P1":313.1},"R_temperature":20})"});
  AddSample(lib, {0, black, 2, "", "K1", "", R"({"R":{"P1":361.5},"R_temperature":20})"});
  const std::string whites = SampleLines(lib, FamilyOf(*lib.GetRevision(white, 1)));
  EXPECT_EQ(std::count(whites.begin(), whites.end(), '\n'), 1);
  EXPECT_NE(whites.find("313.1"), std::string::npos);
  const std::string all = SampleLines(lib, std::nullopt);
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2);
  std::vector<std::string> faults;
  const json fit = json::parse(run::CalibrateJson(whites, "", faults));
  EXPECT_TRUE(faults.empty());
  EXPECT_NEAR(fit["calibration"]["resistance"].get<double>(), 313.1 / 301.3, 0.002);
  KeepCalibration(lib, "EI-41 白片", fit["calibration"].dump(), fit["fit"].dump());
  KeepCalibration(lib, "EI-41 白片", fit["calibration"].dump(), fit["fit"].dump());  // kept anew, once
  EXPECT_EQ(CalibrationNames(lib), std::vector<std::string>{"EI-41 白片"});
  EXPECT_EQ(json::parse(*CalibrationFactors(lib, "EI-41 白片")), fit["calibration"]);
  EXPECT_FALSE(CalibrationFactors(lib, "别的"));
}

}  // namespace
}  // namespace ei::library::testing
