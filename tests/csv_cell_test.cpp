// CSV cells as every CSV writer of the program makes them: numbers as they stand, a text a
// spreadsheet would evaluate behind an apostrophe, quotes where the cell needs them; and the
// three writers (the design sheet, the library, the winding layers) holding to it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "io/case_io.h"
#include "library_test_support.h"
#include "model/csv_cell.h"
#include "process/layer_csv.h"

namespace {

using namespace ei;

TEST(CsvCell, NumbersStayTextsAreNeutralisedAndQuoted) {
  const struct {
    std::string text, cell;
  } cases[] = {
      // Numbers, signed or not, as they stand.
      {"-5", "-5"},
      {"+5", "+5"},
      {"-0.35", "-0.35"},
      {"-1e-3", "-1e-3"},
      {"2.12", "2.12"},
      {"0", "0"},
      // Texts a spreadsheet would evaluate.
      {"=1+1", "'=1+1"},
      {"+cmd", "'+cmd"},
      {"-2+3", "'-2+3"},
      {"-", "'-"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "\"'\r=1\""},
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      // Plain texts; quotes only where a comma, a quote or a line break needs them.
      {"", ""},
      {"示例电子有限公司", "示例电子有限公司"},
      {"0755-1234 5678", "0755-1234 5678"},
      {"1-2", "1-2"},
      {" =1", " =1"},
      {"a,b", "\"a,b\""},
      {"引号\"公司\"", "\"引号\"\"公司\"\"\""},
      {"两\n行", "\"两\n行\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvCell(c.text), c.cell) << c.text;
}

// The line of the CSV `csv` that begins with `head`.
std::string LineOf(const std::string& csv, const std::string& head) {
  const std::size_t at = csv.find("\n" + head);
  if (at == std::string::npos) return "";
  return csv.substr(at + 1, csv.find('\r', at + 1) - at - 1);
}

TEST(CsvWriters, DesignSheetOfEiCalc) {
  const std::string caseJson =
      R"j({"design":{"Text15":"=HYPERLINK(\"http://x\",\"y\")","Text3":"@A1","txtQ5":"-5","cboU2":"12"}})j";
  const std::string input = testing::TempDir() + "csv_cell_case.json";
  {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(input.c_str(), "wb"), std::fclose);
    std::fputs(caseJson.c_str(), f.get());
  }
  std::unique_ptr<FILE, int (*)(FILE*)> p(
      popen((std::string(EI_CALC_EXE) + " --date D --csv " + input).c_str(), "r"), pclose);
  std::string csv;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p.get())) > 0;) csv.append(buffer, n);
  EXPECT_EQ(LineOf(csv, "Text15,"), "Text15,定货单位,,,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"");
  EXPECT_EQ(LineOf(csv, "Text3,"), "Text3,联系人,,,'@A1");
  EXPECT_EQ(LineOf(csv, "txtQ5,"), "txtQ5,报价,,元,-5");
  EXPECT_EQ(LineOf(csv, "cboU2,"), "cboU2,电压(V) S1,S1,V,12");
  std::remove(input.c_str());
}

using LibraryCsv = library::testing::LibraryTest;

TEST_F(LibraryCsv, NamesAndOrderData) {
  library::Library lib(path_);
  const library::DesignId id =
      AddCase(lib, "=cmd|' /C calc'!A0", library::testing::CaseWith({{DF::Text15, "+上海照明"}, {DF::txtQ5, "-5"}}));
  const std::string csv = lib.Csv({id});
  const std::string row = LineOf(csv, std::to_string(id) + ",");
  EXPECT_EQ(row.rfind(std::to_string(id) + ",'=cmd|' /C calc'!A0,", 0), 0u) << row;
  EXPECT_NE(row.find(",'+上海照明,"), std::string::npos) << row;
  EXPECT_EQ(row.find(",+上海照明"), std::string::npos) << row;
}

// The workshop's own texts (a tape's material) are cells like any other.
TEST(CsvWriters, WindingLayers) {
  process::WindingPlan plan;
  plan.spaces.push_back({"绕线区", 20, 8, 19, 3, true});
  process::PlannedWinding w;
  w.name = "P1";
  w.layers = {50, 50};
  w.turnsPerLayer = 50;
  w.tapeEvery = 1;
  w.start = {"1", "红"};
  w.finish = {"2", "黄"};
  plan.windings.push_back(w);
  plan.settings.interlayer.material = "@胶带";
  const std::string csv = process::LayerCsv(plan);
  EXPECT_EQ(LineOf(csv, "P1,1,"), "P1,1,50,50,50,0,0,1,绕线区,19,0.5,1 红,,'@胶带 0.05mm×1");
  EXPECT_EQ(LineOf(csv, "P1,2,"), "P1,2,50,100,50,0,0,1,绕线区,19,0.5,,2 黄,");
}

}  // namespace
