// The prompt answers a design keeps: a design file lists those a press on the saved sheet
// takes (the 王字 slot, the bobbin sizes, a stack still to be asked), ei-calc designs the file
// as the sheet was designed, and the library keeps its outcome through export and import.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "design/press_answers.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "io/case_io.h"
#include "library_test_support.h"
#include "run/case_run.h"

namespace {

using namespace ei;

constexpr std::string_view kSlot = "初级大=0,次级大=1";

// A press of 计算 on the book answered from `answers`; the book keeps the prompts and
// answers as the window does after a press that is not refused.
RunResult Press(Workbook& book, std::deque<std::string> answers) {
  ScriptedHost host(answers);
  RunResult r = RunDesign(book.design, book.shared, host);
  book.answers.clear();
  for (std::size_t i = 0; i < host.prompts.size() && i < answers.size(); ++i)
    book.answers.push_back({host.prompts[i], answers[i]});
  return r;
}

// EI-48 on a 王字 bobbin, the stack asked.
Workbook Wangzi() {
  Workbook book;
  book.design[DF::TxtEI] = "48";
  book.design[DF::txtH] = "0";
  book.design.Select(Opt::opt9);
  return book;
}

std::vector<std::string> FileAnswers(const Workbook& book) {
  const nlohmann::json file = nlohmann::json::parse(io::DesignFileJson(book));
  return file.value("answers", std::vector<std::string>{});
}

TEST(PressAnswers, DesignFileListsWhatAPressOnTheSavedSheetAsks) {
  Workbook book = Wangzi();
  ASSERT_EQ(Press(book, {"26.5", "1"}).outcome, Outcome::Fits);
  ASSERT_EQ(book.answers.size(), 2u);
  EXPECT_EQ(book.answers[1].prompt, kSlot);
  // The stack now stands in txtH: the file answers the slot question alone.
  EXPECT_EQ(book.design[DF::txtH], "26.5");
  EXPECT_EQ(FileAnswers(book), std::vector<std::string>{"1"});

  const struct {
    const char* what;
    void (*change)(Workbook&);
    std::vector<std::string> answers;
  } cases[] = {
      {"the stack asked again", [](Workbook& b) { b.design[DF::txtH] = "0"; }, {"26.5", "1"}},
      {"a 套装 bobbin asks nothing", [](Workbook& b) { b.design.Select(Opt::opt7); }, {}},
      {"the bobbin sizes asked, none kept", [](Workbook& b) { b.design.Select(Opt::opt10); }, {}},
      {"nothing kept", [](Workbook& b) { b.answers.clear(); }, {}},
  };
  for (const auto& c : cases) {
    Workbook changed = book;
    c.change(changed);
    EXPECT_EQ(FileAnswers(changed), c.answers) << c.what;
  }
}

TEST(PressAnswers, EiCalcDesignsTheSavedFileAsTheSheetWasDesigned) {
  for (const char* slot : {"0", "1"}) {
    Workbook book = Wangzi();
    book.design.Select(Opt::opt10);  // the bobbin sizes asked too: 大 and 小 slot, width and depth
    ASSERT_EQ(Press(book, {"26.5", "11", "7", "9.2", "7", slot}).outcome, Outcome::Fits) << slot;
    const std::string file = io::DesignFileJson(book);
    EXPECT_EQ(FileAnswers(book), (std::vector<std::string>{"11", "7", "9.2", "7", slot}));
    const nlohmann::json ran = nlohmann::json::parse(run::RunCaseJson(file, book.design[DF::txtRO]));
    EXPECT_EQ(ran["outcome"], "fits") << slot;
    for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
      const std::string name(DesignFields()[i].name);
      EXPECT_EQ(ran["design"][name].get<std::string>(), book.design.texts[i]) << name << " slot " << slot;
    }
    // Read back, the answers belong to the prompts they were given to.
    const io::Case read = io::ParseCase(file);
    Workbook reopened;
    reopened.design = read.book.design;
    const std::vector<PromptAnswer> prompts = PromptsOfAPress(reopened, read.answers);
    ASSERT_EQ(prompts.size(), 5u);
    EXPECT_EQ(prompts.back(), (PromptAnswer{std::string(kSlot), slot}));
    EXPECT_EQ(prompts.front(), (PromptAnswer{"胶芯绕线宽度(大)(mm)", "11"}));
  }
}

TEST(PressAnswers, KeptAnswersGoToTheirOwnPromptEachShowingOnce) {
  KeptAnswers kept({{"a", "1"}, {"b", "2"}, {"a", "3"}});
  EXPECT_EQ(kept.For("b"), "2");
  EXPECT_EQ(kept.For("a"), "1");
  EXPECT_EQ(kept.For("a"), "3");
  EXPECT_EQ(kept.For("a"), std::nullopt);
  EXPECT_EQ(kept.For("c"), std::nullopt);
}

using LibraryAnswers = library::testing::LibraryTest;

// A 王字 design through the library's export and import still designs 能绕下.
TEST_F(LibraryAnswers, ExportAndImportKeepTheOutcome) {
  Workbook book = Wangzi();
  ASSERT_EQ(Press(book, {"26.5", "1"}).outcome, Outcome::Fits);
  const std::filesystem::path file = dir_ / "wangzi.json";
  library::testing::Write(file, io::DesignFileJson(book));
  library::Library lib(path_);
  const library::ImportReport first = lib.Import({file.string()});
  ASSERT_EQ(first.added.size(), 1u);
  EXPECT_EQ(lib.Get(first.added[0])->summary.outcome, OutcomeName(Outcome::Fits));
  const std::filesystem::path back = dir_ / "back.json";
  lib.Export(first.added[0], back.string());
  const library::ImportReport second = lib.Import({back.string()});
  ASSERT_EQ(second.added.size(), 1u);
  EXPECT_EQ(lib.Get(second.added[0])->summary.outcome, OutcomeName(Outcome::Fits));
}

}  // namespace
