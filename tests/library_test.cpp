// The design library on a temporary file: saving and reopening, searching, the history and
// its diff, the recycle bin, import and export, migrations, and ei-library.
#include "library/library.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <random>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

#include "library/design_export.h"
#include "library/revision_diff.h"
#include "library/schema.h"
#include "library_test_support.h"

namespace ei::library::testing {
namespace {

std::set<DesignId> Found(const Library& lib, Query q) {
  const std::vector<DesignId> ids = lib.Find(q);
  return {ids.begin(), ids.end()};
}

Query Text(std::string text) {
  Query q;
  q.text = std::move(text);
  return q;
}

TEST_F(LibraryTest, SavedDesignsComeBackAfterReopenAndAreFound) {
  DesignId gongzi, northern, coreless, custom;
  {
    Library lib(path_);
    EXPECT_FALSE(lib.ReadOnly());
    gongzi = AddCase(lib, "quote", CaseWith({{DF::TxtEI, "57"}, {DF::txtH, "25"}, {DF::cboU2, "12"}, {DF::cboI2, "2"}}));
    northern = AddCase(lib, "north", CaseWith({{DF::Text15, "北方电器厂"}, {DF::Text3, "王工"}, {DF::Text29, "2024-05-06"},
                                               {DF::cboU2, "24"}, {DF::cboI2, "0.5"}, {DF::cboU3, "12"}, {DF::cboI3, "0.3"}}));
    coreless = AddCase(lib, "auto", CaseWith({{DF::Text15, "Acme Power"}, {DF::Text29, "24/12/31"}}));
    custom = AddCase(lib, "refused", CaseWith({{DF::cboU1, "x"}, {DF::Text29, "not a date"}}));
  }
  Library lib(path_);
  ASSERT_EQ(lib.Count(), 4);
  const std::optional<Design> d = lib.Get(gongzi);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caseJson, CaseWith({{DF::TxtEI, "57"}, {DF::txtH, "25"}, {DF::cboU2, "12"}, {DF::cboI2, "2"}}));
  EXPECT_EQ(d->summary, SummarizeCase(d->caseJson));
  EXPECT_EQ(d->summary.core, "EI-57");
  EXPECT_EQ(d->summary.voltages, "220/12");
  EXPECT_EQ(d->summary.outcome, "fits");
  EXPECT_EQ(lib.Get(custom)->summary.outcome, "refused");

  const struct {
    std::string text;
    std::set<DesignId> want;
  } searches[] = {
      {"EI-57", {gongzi}},
      {"ei57 12V 2A", {gongzi}},
      {"12V", {gongzi, northern}},  // a secondary's voltage, the second one too
      {"0.3A", {northern}},
      {"2V", {}},                    // a voltage is matched whole, not "12" by its digit
      {"北方电器", {northern}},     // free text inside a customer's name
      {"王工", {northern}},         // two characters: below the trigram index
      {"acme", {coreless}},          // letters in any case
      {"示例电子 12V", {gongzi}},   // every word must match
      {"nobody", {}},
  };
  for (const auto& s : searches) EXPECT_EQ(Found(lib, Text(s.text)), s.want) << s.text;

  Query fits;
  fits.outcome = "fits";
  EXPECT_EQ(Found(lib, fits).count(custom), 0u);
  Query days;  // order days: "24/12/31" is 2024-12-31, an unreadable date counts as today
  days.fromDay = "2024-01-01";
  days.toDay = "2024-12-31";
  EXPECT_EQ(Found(lib, days), (std::set<DesignId>{northern, coreless}));
  Query core;
  core.coreSize = 57;
  EXPECT_EQ(Found(lib, core), (std::set<DesignId>{gongzi}));

  Query byCustomer;
  byCustomer.sort = "customer";
  byCustomer.descending = false;
  byCustomer.limit = 1;
  EXPECT_EQ(lib.Find(byCustomer), (std::vector<DesignId>{coreless}));  // "Acme" sorts first
  Query newest;
  EXPECT_EQ(lib.Find(newest).front(), custom);
}

TEST_F(LibraryTest, RevisionsKeepEveryRunAndTheDiffNamesWhatChanged) {
  Library lib(path_);
  const std::string first = CaseWith({{DF::TxtEI, "48"}, {DF::txtH, "26.5"}});
  const DesignId id = AddCase(lib, "d", first);
  // The engineer changes the secondary and the bobbin, then presses "计算".
  io::Case edited = io::ParseCase(first);
  edited.book.design[DF::cboU2] = "12";
  edited.book.design.Select(Opt::opt8);
  const std::string second = io::DesignFileJson(run::RunCase(io::DesignFileJson(edited.book), "").book);
  EXPECT_EQ(lib.AddRevision(id, second, SummarizeCase(second), "12 V"), 2);

  lib.SetNote(id, 1, "报价");
  EXPECT_THROW(lib.SetNote(id, 3, "none"), LibraryError);
  const std::vector<Revision> history = lib.History(id);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].note, "报价");
  EXPECT_EQ(history[0].caseJson, first);
  EXPECT_EQ(history[1].note, "12 V");
  EXPECT_EQ(lib.Get(id)->caseJson, second);
  EXPECT_EQ(lib.Get(id)->revisions, 2);

  const std::vector<FieldChange> changes = Diff(history[0], history[1]);
  auto find = [&](const std::string& field) {
    return std::find_if(changes.begin(), changes.end(), [&](const FieldChange& c) { return c.field == field; });
  };
  ASSERT_NE(find("cboU2"), changes.end());
  EXPECT_EQ(find("cboU2")->group, "输入");
  EXPECT_EQ(find("cboU2")->before, "9");
  EXPECT_EQ(find("cboU2")->after, "12");
  ASSERT_NE(find("FrameS11"), changes.end());
  EXPECT_EQ(find("FrameS11")->before, "套装");
  EXPECT_EQ(find("FrameS11")->after, "工字");
  ASSERT_NE(find("TextN2"), changes.end());  // the secondary's turns: a result
  EXPECT_EQ(find("TextN2")->group, "结果");
  ASSERT_NE(find("wire_weight"), changes.end());  // kept beside the sheet, not on it
  EXPECT_EQ(find("wire_weight")->group, "汇总");
  ASSERT_NE(find("TextK2"), changes.end());
  EXPECT_EQ(find("k2"), changes.end());      // shown by TextK2 already
  EXPECT_EQ(find("cboU1"), changes.end());   // unchanged fields are not listed
  EXPECT_EQ(find("Text15"), changes.end());
  EXPECT_TRUE(Diff(history[1], history[1]).empty());

  // Cases saved before their run hold no results: the key results of their runs show the change.
  const std::string small = CaseWith({{DF::TxtEI, "48"}, {DF::txtH, "26.5"}}), large = CaseWith({{DF::TxtEI, "57"}, {DF::txtH, "25"}});
  Revision a{id, 1, "", "", small, SummarizeCase(small)}, b{id, 2, "", "", large, SummarizeCase(large)};
  bool k1Shown = false;
  for (const FieldChange& c : Diff(a, b)) k1Shown = k1Shown || (c.field == "k1" && c.group == "汇总");
  EXPECT_TRUE(k1Shown);
}

TEST_F(LibraryTest, DeletedDesignsWaitInTheRecycleBinUntilEmptied) {
  Library lib(path_);
  const DesignId keep = AddCase(lib, "keep", CaseWith({}));
  const DesignId gone = AddCase(lib, "gone", CaseWith({{DF::TxtEI, "57"}}));
  lib.AddRevision(gone, CaseWith({{DF::TxtEI, "66"}}), SummarizeCase(CaseWith({{DF::TxtEI, "66"}})));
  lib.Delete({gone});
  Query bin;
  bin.deleted = true;
  EXPECT_EQ(lib.Find(Query{}), (std::vector<DesignId>{keep}));
  EXPECT_EQ(lib.Find(bin), (std::vector<DesignId>{gone}));
  EXPECT_FALSE(lib.Get(gone)->deleted.empty());
  lib.Restore({gone});
  EXPECT_EQ(lib.Count(), 2);
  EXPECT_EQ(lib.History(gone).size(), 2u);

  lib.Delete({gone});
  EXPECT_EQ(lib.EmptyRecycleBin(), 1);
  EXPECT_FALSE(lib.Get(gone));
  EXPECT_TRUE(lib.History(gone).empty());
  EXPECT_EQ(lib.Count(true), 0);
  EXPECT_EQ(Found(lib, Text("EI-66")), std::set<DesignId>{});
  EXPECT_EQ(lib.Connection().Int("SELECT count(*) FROM designs_text"), 1);
}

TEST_F(LibraryTest, ImportAndExportKeepDesignFilesByteForByte) {
  const fs::path in = dir_ / "in", out = dir_ / "out";
  fs::create_directories(in / "sub.json");  // a folder, not a file: skipped
  fs::create_directories(out);
  // Files as written by hand or by other tools: odd spacing, no trailing newline, keys in
  // any order, texts with quotes and Chinese.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.json", CaseWith({{DF::Text15, "引号\"公司\""}, {DF::cboU2, "15"}})},
      {"b.json", "{\"design\":{\"cboU2\":\"24\",\"TxtEI\":\"57\",\"txtH\":\"25\"},\"runs\":1}"},
      {"c.json", "{ \"options\" : [\"opt8\"] ,\n\t\"design\" : { \"Text15\" : \"华南变压器\" } }\r\n"},
  };
  for (const auto& [name, bytes] : files) Write(in / name, bytes);
  Write(in / "broken.json", "{\"design\": ");
  Write(in / "foreign.json", "{\"unknown\": 1}");
  Write(in / "notes.txt", "not a design");

  Library lib(path_);
  const ImportReport report = lib.ImportFolder(in.string());
  ASSERT_EQ(report.added.size(), files.size());
  EXPECT_EQ(report.refused.size(), 2u);
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(lib.Get(report.added[i])->name, fs::path(files[i].first).stem().string());
    const fs::path back = out / files[i].first;
    lib.Export(report.added[i], back.string());
    EXPECT_EQ(Bytes(back), files[i].second) << files[i].first;
  }
  EXPECT_EQ(lib.Get(report.added[1])->summary.core, "EI-57");
  EXPECT_EQ(Found(lib, Text("华南变压器")), std::set<DesignId>{report.added[2]});

  // A selection to a folder: one file a design, named by id and name, that carries the name
  // as it is and the case byte for byte; and as CSV.
  lib.Rename(report.added[0], "客户/报价:1");
  const std::vector<std::string> written = lib.ExportFiles(report.added, out.string());
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(fs::path(written[0]).filename().string(), std::to_string(report.added[0]) + "-客户_报价_1.json");
  const DesignExport exported = ReadDesignExport(Bytes(written[0]));
  EXPECT_EQ(exported.name, "客户/报价:1");
  ASSERT_EQ(exported.revisions.size(), 1u);
  EXPECT_EQ(exported.revisions[0].caseJson, files[0].second);
  const std::string csv = lib.Csv(report.added);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
  EXPECT_NE(csv.find("\"引号\"\"公司\"\"\""), std::string::npos);
}

// A file of the first schema, with a design in it, is brought up to the present version on
// opening: the design is kept and the later search index covers it.
TEST_F(LibraryTest, FilesOfTheFirstSchemaAreMigrated) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    const std::string v1 = std::string(Migrations()[0]) + "PRAGMA user_version = 1; PRAGMA application_id = " +
                           std::to_string(kApplicationId) + ";"
                           "INSERT INTO designs (name, created_at, updated_at, revisions, customer, core, core_size)"
                           " VALUES ('old', '2020-01-02 03:04:05', '2020-01-02 03:04:05', 1, '老客户电器', 'EI-41', 41);"
                           "INSERT INTO revisions (design_id, number, created_at, case_json)"
                           " VALUES (1, 1, '2020-01-02 03:04:05', '{}');";
    ASSERT_EQ(sqlite3_exec(db, v1.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  Library lib(path_);
  EXPECT_EQ(lib.FileVersion(), SchemaVersion());
  EXPECT_EQ(lib.Connection().Int("PRAGMA user_version"), SchemaVersion());
  EXPECT_EQ(Found(lib, Text("老客户电")).size(), 1u);
  EXPECT_EQ(Found(lib, Text("EI-41")).size(), 1u);
  EXPECT_EQ(lib.Get(1)->caseJson, "{}");
  const DesignId id = AddCase(lib, "new", CaseWith({}));
  EXPECT_EQ(Found(lib, Text("示例电子")), std::set<DesignId>{id});
}

// Revisions keep their cases compressed, and come back byte for byte; a library of the
// version before, its cases as text, reads alike opened read-only and is rewritten
// compressed when it is opened for writing.
TEST_F(LibraryTest, RevisionsKeepTheirCasesCompressedAndOlderFilesReadAlike) {
  std::vector<std::string> cases;
  for (int k = 0; k < 20; ++k)
    cases.push_back(CaseWith({{DF::Text15, "客户" + std::to_string(k)}, {DF::cboU2, std::to_string(6 + k)}}));
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    std::string v3;
    for (int v = 0; v < 3; ++v) v3 += std::string(Migrations()[static_cast<std::size_t>(v)]);
    v3 += "PRAGMA user_version = 3; PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
          "INSERT INTO designs (name, created_at, updated_at, revisions) VALUES ('old', '2020-01-02', '2020-01-02', 2);";
    sqlite3_create_function_v2(db, "ei_words", 4, SQLITE_UTF8, nullptr,
                               [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_text(c, "", 0, SQLITE_STATIC); },
                               nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlite3_exec(db, v3.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (int n = 1; n <= 2; ++n) {
      sqlite3_stmt* ins = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO revisions (design_id, number, created_at, case_json) VALUES (1, ?, '2020', ?)",
                         -1, &ins, nullptr);
      sqlite3_bind_int(ins, 1, n);
      sqlite3_bind_text(ins, 2, cases[static_cast<std::size_t>(n)].c_str(), -1, SQLITE_STATIC);
      ASSERT_EQ(sqlite3_step(ins), SQLITE_DONE);
      sqlite3_finalize(ins);
    }
    sqlite3_close(db);
  }
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  if (access(dir_.c_str(), W_OK) != 0) {  // not as root, who may write anyway
    const Library readOnly(path_);
    ASSERT_TRUE(readOnly.ReadOnly());
    EXPECT_EQ(readOnly.FileVersion(), 3);
    EXPECT_EQ(readOnly.Get(1)->caseJson, cases[2]);
    EXPECT_EQ(readOnly.History(1)[0].caseJson, cases[1]);
  }
  fs::permissions(dir_, fs::perms::owner_all);
  Library lib(path_);
  EXPECT_EQ(lib.FileVersion(), SchemaVersion());
  EXPECT_EQ(lib.Connection().Int("SELECT count(*) FROM revisions WHERE case_json != '' OR case_deflated IS NULL"), 0);
  ASSERT_EQ(lib.History(1).size(), 2u);
  EXPECT_EQ(lib.History(1)[0].caseJson, cases[1]);
  EXPECT_EQ(lib.Get(1)->caseJson, cases[2]);
  for (std::size_t k = 3; k < cases.size(); ++k) lib.AddRevision(1, cases[k], Summary{});
  const std::vector<Revision> history = lib.History(1);
  ASSERT_EQ(history.size(), cases.size() - 1);
  for (std::size_t k = 0; k < history.size(); ++k) EXPECT_EQ(history[k].caseJson, cases[k + 1]) << k;
  // A stored case takes well under half of its text.
  const std::int64_t stored = lib.Connection().Int("SELECT sum(length(case_deflated)) FROM revisions");
  std::size_t text = 0;
  for (std::size_t k = 1; k < cases.size(); ++k) text += cases[k].size();
  EXPECT_LT(stored * 2, static_cast<std::int64_t>(text));
  // A damaged stored case is an error, never a wrong case.
  lib.Connection().Exec("UPDATE revisions SET case_deflated = substr(case_deflated, 1, 20) WHERE number = 2");
  EXPECT_THROW(lib.History(1), LibraryError);
}

// A search's rows come from one statement, as the ids and rows of the list do.
TEST_F(LibraryTest, FoundRowsAreTheRowsOfTheFoundIds) {
  Library lib(path_);
  for (int k = 0; k < 30; ++k)
    AddCase(lib, "d" + std::to_string(k), CaseWith({{DF::Text15, k % 3 ? "东莞电子" : "深圳电器"}, {DF::TxtEI, k % 2 ? "41" : "57"}}));
  for (const char* text : {"", "东莞", "EI-57 深圳", "nobody"}) {
    Query q = Text(text);
    q.sort = "name";
    const std::vector<Design> rows = lib.Rows(lib.Find(q));
    std::vector<Design> streamed;
    lib.FindRowViews(q, [&](const DesignRowView& v) {
      Design d;
      d.id = v.id;
      d.name = v.name;
      for (std::size_t k = 0; k < SummaryColumns().size(); ++k)
        if (const SummaryColumn& c = SummaryColumns()[k]; c.text) d.summary.*c.text = v.texts[k];
      streamed.push_back(std::move(d));
    });
    ASSERT_EQ(streamed.size(), rows.size()) << text;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(streamed[k].id, rows[k].id);
      EXPECT_EQ(streamed[k].name, rows[k].name);
      EXPECT_EQ(streamed[k].summary.customer, rows[k].summary.customer);
    }
  }
}

// Stmt reads a column's text and number off its value: the same as SQLite's own column
// calls give, for values of every kind a column can hold, each converted either way.
TEST_F(LibraryTest, StatementColumnsReadAsSqlitesColumnCalls) {
  Db db(path_, false, true);
  const char* sql = "SELECT NULL, 57, -3, 76.2, 25.0, 1e300, '', 'EI-57', '12.5', '东方', x'00ff41', 9223372036854775807";
  Stmt s(db, sql);
  ASSERT_TRUE(s.Step());
  sqlite3_stmt* raw = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), sql, -1, &raw, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
  for (int col = 0; col < sqlite3_column_count(raw); ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(s.IsNull(col), sqlite3_column_type(raw, col) == SQLITE_NULL);
    const std::optional<double> number = s.Number(col);  // before the text, which converts it
    EXPECT_EQ(number.has_value(), sqlite3_column_type(raw, col) != SQLITE_NULL);
    if (number) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*number), std::bit_cast<std::uint64_t>(sqlite3_column_double(raw, col)));
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, col));
    const std::string_view expected = text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, col)))
                                           : std::string_view();
    EXPECT_EQ(s.View(col), expected);
  }
  sqlite3_finalize(raw);
}

TEST_F(LibraryTest, EiLibraryImportsFindsExportsAndShowsHistory) {
  const fs::path file = dir_ / "quote.json";
  const std::string bytes = CaseWith({{DF::Text15, "东方电子"}, {DF::TxtEI, "57"}, {DF::txtH, "25"}});
  Write(file, bytes);
  auto run = [&](const std::string& args, const fs::path& output) {
    const std::string cmd = std::string(EI_LIBRARY_EXE) + " '" + path_ + "' " + args + " > '" + output.string() + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const fs::path out = dir_ / "out.txt";
  ASSERT_EQ(run("import '" + file.string() + "'", out), 0);
  const auto imported = nlohmann::json::parse(Bytes(out));
  const DesignId id = imported["id"];
  ASSERT_EQ(run("find 'EI-57 东方'", out), 0);
  const auto found = nlohmann::json::parse(Bytes(out));
  EXPECT_EQ(found["id"], id);
  EXPECT_EQ(found["customer"], "东方电子");
  EXPECT_EQ(found["outcome"], "fits");
  ASSERT_EQ(run("find nobody", out), 0);
  EXPECT_EQ(Bytes(out), "");
  const fs::path back = dir_ / "back.json";
  ASSERT_EQ(run("export --case " + std::to_string(id) + " '" + back.string() + "'", out), 0);
  EXPECT_EQ(Bytes(back), bytes);
  ASSERT_EQ(run("export " + std::to_string(id) + " '" + back.string() + "'", out), 0);
  EXPECT_EQ(ReadDesignExport(Bytes(back)).revisions.at(0).caseJson, bytes);
  ASSERT_EQ(run("history " + std::to_string(id), out), 0);
  EXPECT_EQ(nlohmann::json::parse(Bytes(out))["number"], 1);
  EXPECT_EQ(run("history 999", out), 1);
  EXPECT_EQ(run("import '" + (dir_ / "missing.json").string() + "'", out), 1);
  Write(dir_ / "foreign.db", "not a library at all");
  EXPECT_EQ(std::system((std::string(EI_LIBRARY_EXE) + " '" + (dir_ / "foreign.db").string() + "' find x 2>/dev/null").c_str()) >> 8, 2);
}

// find's lines are written member by member, not as a JSON object dumped: each must be the
// bytes nlohmann gives for the same object (its escapes, U+FFFD for bad UTF-8, its number
// forms), for texts that need escaping or are not UTF-8, for numbers of every form, for
// values missing, and for the recycle bin's extra member.
TEST_F(LibraryTest, EiLibraryFindWritesTheBytesOfTheJsonObject) {
  const std::string odd[] = {"plain",        "东方电子",     "a\"quote\"", "back\\slash", "tab\tand\nline",
                             "\x01\x1f\x7f", "bad\xff",     "cut\xe4\xb8", "long\xc0\xaf", "half\xed\xa0\x80",
                             "big\xf4\x90\x80\x80", "", "12345678东方90\"x"};
  std::vector<std::optional<double>> numbers = {1.0, 0.1, 1e20, -0.0, 12345.678, std::nullopt, 2.5e-7, 57,
                                                std::numeric_limits<double>::infinity(), 1e15, 1e16, 5e-324};
  std::mt19937_64 bits(20261226);  // and doubles of every exponent and digit count
  for (int k = 0; k < 40; ++k) numbers.push_back(std::bit_cast<double>(bits()));
  Library lib(path_);
  const std::string caseJson = CaseWith({});
  std::vector<DesignId> ids;
  // Designs of odd texts, then as many whose texts all stand as they are (the rows find
  // copies whole).
  const std::string plain[] = {"plain", "东方电子", "", "12345678东方90x", "a b/c-d", "~ !#$%&'()*+,-./09:;<=>?@AZ[]^_`az{|}"};
  for (std::size_t k = 0; k < 2 * std::size(odd); ++k) {
    const bool odds = k < std::size(odd);
    auto text = [&](std::size_t i) { return odds ? odd[i % std::size(odd)] : plain[i % std::size(plain)]; };
    Summary s = SummarizeCase(caseJson);
    std::size_t column = 0;  // every number of the list somewhere among the designs' columns
    for (const SummaryColumn& c : SummaryColumns()) {
      if (c.text) s.*c.text = text(k + c.name.size());
      else s.*c.number = numbers[(k * 16 + column++) % numbers.size()];
    }
    ids.push_back(lib.Add(text(k), caseJson, s));
  }
  // Rows whose texts all stand as they are but one, in each place of the line: the line
  // begun as a plain one is taken back there and written member by member.
  std::size_t textColumns = 0;
  for (std::size_t odd = 0; odd <= SummaryColumns().size(); ++odd) {
    if (odd < SummaryColumns().size() && !SummaryColumns()[odd].text) continue;
    Summary s = SummarizeCase(caseJson);
    for (std::size_t k = 0; k < SummaryColumns().size(); ++k)
      if (const SummaryColumn& c = SummaryColumns()[k]; c.text) s.*c.text = k == odd ? "a\"b" : "plain " + std::to_string(k);
    textColumns += odd < SummaryColumns().size();
    // The last one's odd text is its name.
    lib.Add(odd < SummaryColumns().size() ? "row " + std::to_string(odd) : "name\\odd", caseJson, s);
  }
  // Some designs changed later, so that their updated time and revisions are their own.
  usleep(5000);
  for (std::size_t k : {1, 6, 14, 17}) lib.AddRevision(ids[k], caseJson, SummarizeCase(caseJson));
  lib.Delete({ids[3], ids[6], ids[17]});
  for (const bool deleted : {false, true}) {
    Query q;
    q.deleted = deleted;
    std::string expected;
    for (const Design& d : lib.Rows(lib.Find(q))) {
      nlohmann::ordered_json j = {{"id", d.id}, {"name", d.name}, {"created", d.created}, {"updated", d.updated},
                                  {"revisions", d.revisions}};
      if (!d.deleted.empty()) j["deleted"] = d.deleted;
      for (const SummaryColumn& c : SummaryColumns()) {
        if (c.text) j[std::string(c.name)] = d.summary.*c.text;
        else if (const auto& v = d.summary.*c.number) j[std::string(c.name)] = *v;
        else j[std::string(c.name)] = nullptr;
      }
      expected += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    const fs::path out = dir_ / "found.txt";
    const std::string cmd = std::string(EI_LIBRARY_EXE) + " '" + path_ + "' find" + (deleted ? " --deleted" : "") +
                            " > '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), deleted ? 3 : 24 + textColumns);
    EXPECT_EQ(Bytes(out), expected) << (deleted ? "--deleted" : "");
  }
}

// Scripts read the status: 1 for a design that does not exist (export as history), 2 for a
// command line that cannot be used, and the reason always on one line of standard error.
TEST_F(LibraryTest, EiLibraryStatusesAndOneLineReasons) {
  const fs::path file = dir_ / "one.json";
  Write(file, CaseWith({}));
  const fs::path err = dir_ / "err.txt";
  auto run = [&](const std::string& args) {
    const std::string cmd = std::string(EI_LIBRARY_EXE) + " '" + path_ + "' " + args + " > /dev/null 2> '" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("import '" + file.string() + "'"), 0);
  const std::string folder = "export 1 '" + dir_.string() + "'";  // a folder is no file to write
  const std::string missingFolder = "export 1 '" + (dir_ / "no" / "x.json").string() + "'";
  // A refused id is answered in the check's own words, not after the option's name.
  const std::string badId = "ei-library: 设计编号须是 1 到 9223372036854775807 之间的整数：";
  const struct {
    const char* args;
    int status;
    std::string reason = "";  // the whole of standard error, where it matters
  } cases[] = {
      {"export 999 '/dev/null'", 1}, {"history 999", 1},    {"find --limit -1", 2},
      {"find --limit many", 2},      {"frobnicate", 2},
      {"find --outcome fit", 2},     {"find --from 2026/01/01", 2}, {"find --to 1.1.2026", 2},
      {"find --from 2026-02-29", 2}, {"find --to 2026-04-31", 2},   {"find --from 2026-13-01", 2},
      {folder.c_str(), 1},           {missingFolder.c_str(), 1},
      // An id too large for one is refused, never clipped to the largest id.
      {"export 99999999999999999999 out.json", 2, badId + "99999999999999999999\n"},
      {"history 99999999999999999999", 2, badId + "99999999999999999999\n"},
      {"export 0 out.json", 2, badId + "0\n"},
      {"history -1", 2, badId + "-1\n"},
      {"export abc out.json", 2, badId + "abc\n"},
      {"calibrate --like 1x", 2, badId + "1x\n"},
      {"history \"$(printf '1\\n2')\"", 2, badId + "1\\n2\n"},  // what was typed, on one line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(run(c.args), c.status);
    const std::string reason = Bytes(err);
    EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << reason;
    EXPECT_EQ(reason.rfind("ei-library: ", 0), 0u) << reason;
    if (!c.reason.empty()) {
      EXPECT_EQ(reason, c.reason);
    }
  }
  // A list that cannot be written (a full disk) is an output not made, never a success.
  const std::string full = std::string(EI_LIBRARY_EXE) + " '" + path_ + "' find > /dev/full 2> '" + err.string() + "'";
  const int fullStatus = std::system(full.c_str());
  EXPECT_EQ(WIFEXITED(fullStatus) ? WEXITSTATUS(fullStatus) : -1, 1);
  EXPECT_EQ(Bytes(err), "ei-library: 无法写出结果：" + std::string(std::strerror(ENOSPC)) + "\n");
  EXPECT_EQ(run("find --from 2024-02-29 --to 2026-12-31 --outcome temperature-stop"), 0);  // a leap day
  // Help that cannot be written is no success either.
  EXPECT_EQ(std::system((std::string(EI_LIBRARY_EXE) + " --help > /dev/full 2>/dev/null").c_str()) >> 8, 1);
  // A path that holds no library is refused by every command but import, which makes one;
  // none of the refused ones leaves a file behind.
  const fs::path none = dir_ / "typo.eilib";
  for (const char* args : {"find", "export 1 '/dev/null'", "history 1"}) {
    SCOPED_TRACE(args);
    const std::string cmd = std::string(EI_LIBRARY_EXE) + " '" + none.string() + "' " + args + " > /dev/null 2> '" +
                            err.string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_EQ(Bytes(err), "ei-library: 没有这个设计库文件：" + none.string() + "\n");
    EXPECT_FALSE(fs::exists(none));
  }
  const std::string importCmd = std::string(EI_LIBRARY_EXE) + " '" + none.string() + "' import '" + file.string() +
                                "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(importCmd.c_str()), 0);
  EXPECT_TRUE(fs::exists(none));
}

}  // namespace
}  // namespace ei::library::testing
