#include "library/library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <variant>

#include "io/case_io.h"
#include "io/safe_file.h"
#include "library/case_store.h"
#include "library/schema.h"
#include "library/search_words.h"
#include "model/csv_cell.h"
#include "model/text_form.h"
#include "model/utf8.h"

namespace ei::library {
namespace {

// Matches of the search words up to which they are sorted on their own (some 2 ms of
// reading rows); above it the list walks the sort column's index.
constexpr std::int64_t kFewMatches = 3000;
constexpr std::string_view kDesignColumns = "id, name, created_at, updated_at, deleted_at, revisions";

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw LibraryError{"设计库文件 " + path + " " + why + "，未打开，文件保持原样。"};
}

// Why nothing can be written beside the file at `path` (SQLite's lock and shared-memory
// files, a change): the disk is full, the medium is read-only or the folder may not be
// written. Empty when none of these holds.
struct Unwritable {
  std::string why;
  int code = 0;  // what SQLite says of a change refused for it
};
Unwritable WhyUnwritable(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const char* dir = folder.empty() ? "." : folder.c_str();
  struct statvfs fs{};
  if (statvfs(dir, &fs) == 0) {
    if ((fs.f_flag & ST_RDONLY) != 0) return {"位于只读介质上", SQLITE_READONLY};
    if (fs.f_bavail == 0) return {"所在的磁盘已满", SQLITE_FULL};
  }
  if (access(dir, W_OK) != 0) return {"所在的文件夹不可写", SQLITE_READONLY};
  return {};
}

// Reads the schema and the designs of a library, which finds a damaged file; returns the
// file's schema version.
int ReadThrough(const Db& probe) {
  const int version = static_cast<int>(probe.Int("PRAGMA user_version"));
  probe.Int("SELECT count(*) FROM sqlite_master");
  if (version >= 1) probe.Int("SELECT count(*) FROM designs");
  return version;
}

// True when the file's write-ahead log holds nothing: every committed change is in the file
// itself, so that reading the file alone reads the whole library.
bool NoPendingLog(const std::string& path) {
  struct stat st{};
  return stat((path + "-wal").c_str(), &st) != 0 || st.st_size == 0;
}

// The summary's column names joined with ", ", and as many placeholders.
const std::string& SummaryNames() {
  static const std::string names = [] {
    std::string out;
    for (const SummaryColumn& c : SummaryColumns()) out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
  }();
  return names;
}

std::string Placeholders(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out;
}

int BindSummary(Stmt& s, int i, const Summary& summary) {
  for (const SummaryColumn& c : SummaryColumns()) {
    if (c.text)
      s.Bind(i++, summary.*c.text);
    else
      s.Bind(i++, summary.*c.number);
  }
  return i;
}

int ReadSummary(const Stmt& s, int col, Summary& summary) {
  for (const SummaryColumn& c : SummaryColumns()) {
    if (c.text)
      (summary.*c.text).assign(s.View(col++));
    else
      summary.*c.number = s.Number(col++);
  }
  return col;
}

Design ReadDesign(const Stmt& s) {
  Design d;
  d.id = s.Int(0);
  d.name.assign(s.View(1));
  d.created.assign(s.View(2));
  d.updated.assign(s.View(3));
  d.deleted.assign(s.View(4));
  d.revisions = static_cast<int>(s.Int(5));
  ReadSummary(s, 6, d.summary);
  return d;
}

// Words of a search, split at blanks (the ideographic space too).
std::vector<std::string> Words(std::string_view text) {
  std::string spaced;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 3) == "\xE3\x80\x80") {
      spaced += ' ';
      i += 2;
    } else {
      spaced += text[i];
    }
  }
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < spaced.size()) {
    while (i < spaced.size() && (spaced[i] == ' ' || spaced[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < spaced.size() && spaced[j] != ' ' && spaced[j] != '\t') ++j;
    if (j > i) words.push_back(spaced.substr(i, j - i));
    i = j;
  }
  return words;
}

// The number before `suffix` (any case) when the word is exactly number + suffix.
std::optional<double> NumberBefore(std::string_view word, std::string_view prefix, std::string_view suffix) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string w = lower(word);
  if (w.size() <= prefix.size() + suffix.size()) return std::nullopt;
  if (w.compare(0, prefix.size(), lower(prefix)) != 0) return std::nullopt;
  if (w.compare(w.size() - suffix.size(), suffix.size(), lower(suffix)) != 0) return std::nullopt;
  const std::string_view number = std::string_view(w).substr(prefix.size(), w.size() - prefix.size() - suffix.size());
  if (number.empty() || number.front() < '0' || number.front() > '9') return std::nullopt;
  return ParseDouble(number);
}

}  // namespace

std::string NoSuchDesign(DesignId id) { return "设计库中没有编号为 " + std::to_string(id) + " 的设计"; }

bool IsSortableColumn(const std::string& column) {
  for (const char* c : {"id", "name", "updated_at", "created_at", "revisions"})
    if (column == c) return true;
  for (const SummaryColumn& c : SummaryColumns())
    if (column == c.name) return true;
  return false;
}

Library::Library(const std::string& path, int busyTimeoutMs) : path_(path), busyTimeoutMs_(busyTimeoutMs) {
  Probe();
  db_ = Db(path_, readOnly_, !readOnly_, busyTimeoutMs_, immutable_);
  RegisterSearchWords(db_.Handle());
  RegisterCaseStore(db_.Handle());
  // Room for the designs table and its indexes in memory: a search of 100,000 designs then
  // reads no page twice from the file.
  db_.Exec("PRAGMA cache_size = -32768; PRAGMA mmap_size = 268435456");
  // A file the program may not write (a write-protected share): SQLite opens it for reading.
  if (!readOnly_ && sqlite3_db_readonly(db_.Handle(), "main") == 1) {
    readOnly_ = true;
    notice_ = "设计库文件 " + path_ + " 不可写，只读打开。";
  }
  if (readOnly_) {
    db_.Exec("PRAGMA query_only = 1");
    return;
  }
  if (db_.Text("PRAGMA journal_mode = WAL") != "wal")
    throw LibraryError{"设计库 " + path_ + " 不能以 WAL 方式打开"};
  // In WAL mode NORMAL keeps every committed change through a crash of the program; only a
  // power failure may take the last changes back (never the file's consistency).
  db_.Exec("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
  Migrate();
}

// Looks at an existing file before SQLite writes anything into it: it must be a SQLite file
// with the library's mark (or an empty one), readable, and not of a newer schema.
void Library::Probe() {
  struct stat st{};
  if (stat(path_.c_str(), &st) != 0) {
    if (errno == ENOENT) return;  // a new library
    Refuse(path_, std::string("无法读取（") + std::strerror(errno) + "）");
  }
  if (!S_ISREG(st.st_mode)) Refuse(path_, "不是普通文件");
  if (st.st_size == 0) return;  // SQLite's empty database
  unsigned char header[100];
  const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Refuse(path_, std::string("无法读取（") + std::strerror(errno) + "）");
  const ssize_t got = read(fd, header, sizeof header);
  close(fd);
  if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
    Refuse(path_, "不是设计库文件");
  // The header's big-endian words: pages in the file (28), user_version (60), application_id (68).
  auto word = [&](int at) {
    return static_cast<std::uint32_t>(header[at]) << 24 | static_cast<std::uint32_t>(header[at + 1]) << 16 |
           static_cast<std::uint32_t>(header[at + 2]) << 8 | header[at + 3];
  };
  const auto appId = static_cast<std::int32_t>(word(68));
  const bool emptyDatabase = appId == 0 && word(28) <= 1;  // one page: no table in it
  if (appId != kApplicationId && !emptyDatabase) Refuse(path_, "不是本程序的设计库");
  if (emptyDatabase) return;

  // Reading the schema and the designs finds a damaged file. The read may make SQLite's
  // -wal and -shm files beside it; those made here go again when the file is refused.
  const std::string wal = path_ + "-wal", shm = path_ + "-shm";
  const bool hadWal = access(wal.c_str(), F_OK) == 0, hadShm = access(shm.c_str(), F_OK) == 0;
  try {
    fileVersion_ = ReadThrough(Db(path_, true, false, busyTimeoutMs_));
  } catch (const LibraryError& e) {
    if (!hadWal) unlink(wal.c_str());
    if (!hadShm) unlink(shm.c_str());
    ProbeReadOnly(e);
  }
  if (fileVersion_ > SchemaVersion()) {
    readOnly_ = true;
    notice_ = "设计库 " + path_ + " 由较新版本的程序建立（版本 " + std::to_string(fileVersion_) +
              "，本程序为版本 " + std::to_string(SchemaVersion()) + "），只读打开。";
  }
}

// The probe could not read the file in the usual way. Where that is because nothing can be
// written beside it (SQLite reads a library in WAL mode through a shared-memory file it
// makes there), a library whose every change is in the file itself is read as it lies:
// read-only, saying why. Anything else is a damaged or unreadable file.
void Library::ProbeReadOnly(const LibraryError& failed) {
  const Unwritable here = WhyUnwritable(path_);
  if (here.why.empty()) Refuse(path_, "已损坏或无法读取（" + failed.message + "）");
  if (!NoPendingLog(path_))
    Refuse(path_, here.why + "，且有尚未并入文件的修改，无法只读打开（" + failed.message + "）");
  try {
    fileVersion_ = ReadThrough(Db(path_, true, false, busyTimeoutMs_, true));
  } catch (const LibraryError& e) {
    Refuse(path_, "已损坏或无法读取（" + e.message + "）");
  }
  readOnly_ = true;
  immutable_ = true;
  readOnlyCode_ = here.code;
  notice_ = "设计库文件 " + path_ + " " + here.why + "，只读打开：可以查找和打开设计，不能保存修改。";
}

void Library::Migrate() {
  fileVersion_ = static_cast<int>(db_.Int("PRAGMA user_version"));
  if (fileVersion_ == SchemaVersion() && db_.Int("PRAGMA application_id") == kApplicationId) return;
  WriteTransaction t(db_);
  fileVersion_ = static_cast<int>(db_.Int("PRAGMA user_version"));  // another program may have been first
  if (fileVersion_ > SchemaVersion()) {
    readOnly_ = true;
    notice_ = "设计库 " + path_ + " 由较新版本的程序建立，只读打开。";
    t.Commit();  // nothing written: ends the transaction before the connection turns read-only
    db_.Exec("PRAGMA query_only = 1");
    return;
  }
  // A file without the library's mark is taken only when it holds nothing yet: never put the
  // library's tables into another program's database.
  if (db_.Int("PRAGMA application_id") != kApplicationId && db_.Int("SELECT count(*) FROM sqlite_master") != 0)
    Refuse(path_, "不是本程序的设计库");
  for (int v = fileVersion_; v < SchemaVersion(); ++v) db_.Exec(Migrations()[static_cast<std::size_t>(v)]);
  db_.Exec("PRAGMA application_id = " + std::to_string(kApplicationId));
  db_.Exec("PRAGMA user_version = " + std::to_string(SchemaVersion()));
  t.Commit();
  fileVersion_ = SchemaVersion();
}

void Library::SetBusyTimeout(int ms) {
  busyTimeoutMs_ = ms;
  SetBusyWait(db_.Handle(), ms);
}

void Library::RequireWritable() const {
  if (readOnly_) throw LibraryError{notice_.empty() ? "设计库只读，不能修改" : notice_, readOnlyCode_};
}

void Library::InsertRevision(DesignId id, int number, const std::string& storedCase, const Summary& s,
                             const std::string& note, const std::string& time) {
  Stmt ins(db_, "INSERT INTO revisions (design_id, number, created_at, note, case_json, case_deflated, " +
                    SummaryNames() + ") VALUES (?, ?, coalesce(nullif(?, ''), " + std::string(kNow) + "), ?, '', ?, " +
                    Placeholders(SummaryColumns().size()) + ")");
  ins.Bind(1, id).Bind(2, static_cast<std::int64_t>(number)).Bind(3, time).Bind(4, note).BindBlob(5, storedCase);
  BindSummary(ins, 6, s);
  ins.Run();
}

std::string Library::Today() const { return db_.Text("SELECT substr(" + std::string(kNow) + ", 1, 10)"); }

DesignId Library::InsertDesign(const std::string& name, const Summary& summary, int revisions,
                               const std::string& created, const std::string& updated) {
  Stmt ins(db_, "INSERT INTO designs (name, created_at, updated_at, revisions, " + SummaryNames() +
                    ") VALUES (?, coalesce(nullif(?, ''), " + std::string(kNow) + "), coalesce(nullif(?, ''), " +
                    std::string(kNow) + "), ?, " + Placeholders(SummaryColumns().size()) + ")");
  ins.Bind(1, name).Bind(2, created).Bind(3, updated).Bind(4, static_cast<std::int64_t>(revisions));
  BindSummary(ins, 5, summary);
  ins.Run();
  return db_.LastId();
}

DesignId Library::Add(const std::string& name, const std::string& caseJson, const Summary& summary,
                      const std::string& note) {
  RequireWritable();
  const std::string stored = Deflate(caseJson);  // before the lock: a change waits for no compression
  WriteTransaction t(db_);
  const Summary s = WithOrderDay(summary, Today());
  const DesignId id = InsertDesign(name, s);
  InsertRevision(id, 1, stored, s, note);
  t.Commit();
  return id;
}

std::vector<DesignId> Library::AddAll(const std::vector<NewDesign>& designs) {
  RequireWritable();
  std::vector<std::string> stored;
  for (const NewDesign& d : designs) stored.push_back(Deflate(d.caseJson));
  WriteTransaction t(db_);
  const std::string today = Today();
  std::vector<DesignId> ids;
  ids.reserve(designs.size());
  for (std::size_t k = 0; k < designs.size(); ++k) {
    const Summary s = WithOrderDay(designs[k].summary, today);
    ids.push_back(InsertDesign(designs[k].name, s));
    InsertRevision(ids.back(), 1, stored[k], s, designs[k].note);
  }
  t.Commit();
  return ids;
}

int Library::AddRevision(DesignId id, const std::string& caseJson, const Summary& summary, const std::string& note) {
  RequireWritable();
  const std::string stored = Deflate(caseJson);
  WriteTransaction t(db_);
  Stmt find(db_, "SELECT revisions, substr(created_at, 1, 10) FROM designs WHERE id = ?");
  find.Bind(1, id);
  if (!find.Step()) throw LibraryError{NoSuchDesign(id)};
  const int number = static_cast<int>(find.Int(0)) + 1;
  const Summary s = WithOrderDay(summary, find.Text(1));
  std::string sets;
  for (const SummaryColumn& c : SummaryColumns()) sets += ", " + std::string(c.name) + " = ?";
  Stmt up(db_, "UPDATE designs SET updated_at = " + std::string(kNow) + ", revisions = ?" + sets + " WHERE id = ?");
  up.Bind(1, static_cast<std::int64_t>(number));
  up.Bind(BindSummary(up, 2, s), id);
  up.Run();
  InsertRevision(id, number, stored, s, note);
  t.Commit();
  return number;
}

void Library::Rename(DesignId id, const std::string& name) {
  RequireWritable();
  WriteTransaction t(db_);
  Stmt up(db_, "UPDATE designs SET name = ? WHERE id = ?");
  up.Bind(1, name).Bind(2, id);
  up.Run();
  t.Commit();
}

void Library::SetNote(DesignId id, int number, const std::string& note) {
  RequireWritable();
  WriteTransaction t(db_);
  Stmt up(db_, "UPDATE revisions SET note = ? WHERE design_id = ? AND number = ?");
  up.Bind(1, note).Bind(2, id).Bind(3, static_cast<std::int64_t>(number));
  up.Run();
  if (db_.Changes() != 1)
    throw LibraryError{"设计 #" + std::to_string(id) + " 没有修订 " + std::to_string(number)};
  t.Commit();
}

DesignId Library::Duplicate(DesignId id, const std::string& name) {
  RequireWritable();
  const std::optional<Design> d = Get(id);
  if (!d) throw LibraryError{NoSuchDesign(id)};
  return Add(name, d->caseJson, d->summary, "复制自 #" + std::to_string(id));
}

void Library::Delete(const std::vector<DesignId>& ids) {
  RequireWritable();
  WriteTransaction t(db_);
  Stmt up(db_, "UPDATE designs SET deleted_at = " + std::string(kNow) + " WHERE id = ? AND deleted_at IS NULL");
  for (DesignId id : ids) {
    up.Reset();
    up.Bind(1, id);
    up.Run();
  }
  t.Commit();
}

void Library::Restore(const std::vector<DesignId>& ids) {
  RequireWritable();
  WriteTransaction t(db_);
  Stmt up(db_, "UPDATE designs SET deleted_at = NULL WHERE id = ?");
  for (DesignId id : ids) {
    up.Reset();
    up.Bind(1, id);
    up.Run();
  }
  t.Commit();
}

int Library::EmptyRecycleBin() {
  RequireWritable();
  WriteTransaction t(db_);
  db_.Exec("DELETE FROM revisions WHERE design_id IN (SELECT id FROM designs WHERE deleted_at IS NOT NULL)");
  db_.Exec("DELETE FROM designs WHERE deleted_at IS NOT NULL");
  const int removed = db_.Changes();
  t.Commit();
  return removed;
}

std::optional<Design> Library::Get(DesignId id) const {
  Stmt s(db_, std::string("SELECT ") + std::string(kDesignColumns) + ", " + SummaryNames() +
                  ", (SELECT " + CaseColumn(fileVersion_) +
                  " FROM revisions WHERE design_id = designs.id ORDER BY number DESC LIMIT 1)"
                  " FROM designs WHERE id = ?");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  Design d = ReadDesign(s);
  d.caseJson = s.Text(6 + static_cast<int>(SummaryColumns().size()));
  return d;
}

namespace {

// The revisions of design `id` in number order, or only revision `number` when one is given.
std::vector<Revision> ReadRevisions(const Db& db, int fileVersion, DesignId id, std::optional<int> number) {
  Stmt s(db, "SELECT number, created_at, note, " + CaseColumn(fileVersion) + ", " + SummaryNames() +
                 " FROM revisions WHERE design_id = ?" + (number ? " AND number = ?" : "") + " ORDER BY number");
  s.Bind(1, id);
  if (number) s.Bind(2, static_cast<std::int64_t>(*number));
  std::vector<Revision> out;
  while (s.Step()) {
    Revision r;
    r.design = id;
    r.number = static_cast<int>(s.Int(0));
    r.time = s.Text(1);
    r.note = s.Text(2);
    r.caseJson = s.Text(3);
    ReadSummary(s, 4, r.summary);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

std::vector<Revision> Library::History(DesignId id) const { return ReadRevisions(db_, fileVersion_, id, std::nullopt); }

// One revision read, not the whole history: a sample's check and the samples' lines ask for
// one each, and every revision read is a case inflated.
std::optional<Revision> Library::GetRevision(DesignId id, int number) const {
  std::vector<Revision> one = ReadRevisions(db_, fileVersion_, id, number);
  if (one.empty()) return std::nullopt;
  return std::move(one.front());
}

// The statement of a search: `columns` of the designs that match, in the list's order, its
// values bound.
std::unique_ptr<Stmt> Library::Search(const Query& q, const std::string& columns) const {
  using Value = std::variant<std::string, double>;
  std::vector<Value> values;
  std::string sql = "SELECT " + columns + " FROM designs WHERE deleted_at IS " + (q.deleted ? "NOT NULL" : "NULL");
  // Each word is a phrase of one of the two search indexes; all must match.
  std::string trigrams, words;
  auto phrase = [](std::string& list, std::string_view word) {
    if (!list.empty()) list += " AND ";
    list += '"';
    for (char c : word) list += c == '"' ? std::string("\"\"") : std::string(1, c);
    list += '"';
  };
  for (const std::string& w : Words(q.text)) {
    if (auto core = NumberBefore(w, "EI-", ""); core || (core = NumberBefore(w, "EI", ""))) {
      phrase(words, RatingWord("ei", *core));
    } else if (auto volts = NumberBefore(w, "", "V")) {
      phrase(words, RatingWord("u", *volts));
    } else if (auto amps = NumberBefore(w, "", "A")) {
      phrase(words, RatingWord("i", *amps));
    } else if (CharacterCount(w) >= 3) {
      phrase(trigrams, w);  // any run of three or more characters
    } else {
      phrase(words, w);
    }
  }
  if (!trigrams.empty()) {
    sql += " AND id IN (SELECT rowid FROM designs_text WHERE designs_text MATCH ?)";
    values.emplace_back(trigrams);
  }
  if (!words.empty()) {
    sql += " AND id IN (SELECT rowid FROM designs_words WHERE designs_words MATCH ?)";
    values.emplace_back(words);
  }
  if (!q.fromDay.empty()) {
    sql += " AND order_day >= ?";
    values.emplace_back(q.fromDay);
  }
  if (!q.toDay.empty()) {
    sql += " AND order_day <= ?";
    values.emplace_back(q.toDay);
  }
  if (!q.outcome.empty()) {
    sql += " AND outcome = ?";
    values.emplace_back(q.outcome);
  }
  if (q.coreSize) {
    sql += " AND core_size = ?";
    values.emplace_back(*q.coreSize);
  }
  const std::string sort = IsSortableColumn(q.sort) ? q.sort : "updated_at";
  const char* dir = q.descending ? " DESC" : "";
  // When the words match few designs, sort those rather than walk an index of the whole
  // library in order ("+" keeps SQLite from the sort column's index); when they match many,
  // walking the index costs less than reading and sorting them all.
  bool fewMatches = false;
  for (const auto& [index, match] : {std::pair<const char*, const std::string*>{"designs_text", &trigrams},
                                     {"designs_words", &words}}) {
    if (match->empty()) continue;
    Stmt count(db_, std::string("SELECT count(*) FROM ") + index + " WHERE " + index + " MATCH ?");
    count.Bind(1, *match);
    if (count.Step() && count.Int(0) <= kFewMatches) fewMatches = true;
  }
  sql += " ORDER BY " + std::string(fewMatches ? "+" : "") + sort + dir + ", id" + dir;
  if (q.limit) sql += " LIMIT " + std::to_string(q.limit);

  auto s = std::make_unique<Stmt>(db_, sql);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int at = static_cast<int>(i) + 1;
    if (const auto* text = std::get_if<std::string>(&values[i]))
      s->Bind(at, *text);
    else
      s->Bind(at, std::get<double>(values[i]));
  }
  return s;
}

std::vector<DesignId> Library::Find(const Query& q) const {
  const ReadTransaction snapshot(db_);
  const std::unique_ptr<Stmt> s = Search(q, "id");
  std::vector<DesignId> ids;
  while (s->Step()) ids.push_back(s->Int(0));
  return ids;
}

void Library::FindRowViews(const Query& q, const std::function<void(const DesignRowView&)>& row) const {
  const ReadTransaction snapshot(db_);
  const std::unique_ptr<Stmt> s = Search(q, std::string(kDesignColumns) + ", " + SummaryNames());
  const std::span<const SummaryColumn> columns = SummaryColumns();
  DesignRowView v;
  v.texts.resize(columns.size());
  v.numbers.resize(columns.size());
  while (s->Step()) {
    v.id = s->Int(0);
    v.name = s->View(1);
    v.created = s->View(2);
    v.updated = s->View(3);
    v.deleted = s->View(4);
    v.revisions = static_cast<int>(s->Int(5));
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const int col = 6 + static_cast<int>(k);
      if (columns[k].text) v.texts[k] = s->View(col);
      else v.numbers[k] = s->Number(col);
    }
    row(v);
  }
}

std::vector<Design> Library::Rows(const std::vector<DesignId>& ids) const {
  Stmt s(db_, std::string("SELECT ") + std::string(kDesignColumns) + ", " + SummaryNames() +
                  " FROM designs WHERE id = ?");
  std::vector<Design> out;
  out.reserve(ids.size());
  for (DesignId id : ids) {
    s.Reset();
    s.Bind(1, id);
    if (s.Step()) out.push_back(ReadDesign(s));
  }
  return out;
}

std::int64_t Library::Count(bool deleted) const {
  return db_.Int(std::string("SELECT count(*) FROM designs WHERE deleted_at IS ") + (deleted ? "NOT NULL" : "NULL"));
}

std::string Library::Csv(const std::vector<DesignId>& ids) const {
  // Headed in the engineer's words, as the library window heads its list.
  std::string out = "编号,名称,创建时间,修改时间,修订数";
  for (const SummaryColumn& c : SummaryColumns()) {
    out += ',';
    out += c.caption;
  }
  out += "\r\n";
  for (const Design& d : Rows(ids)) {
    out += std::to_string(d.id) + "," + CsvCell(d.name) + "," + CsvCell(d.created) + "," + CsvCell(d.updated) + "," +
           std::to_string(d.revisions);
    for (const SummaryColumn& c : SummaryColumns()) {
      out += ",";
      if (c.text)
        out += CsvCell(d.summary.*c.text);
      else if (const auto& v = d.summary.*c.number)
        out += FormatDouble(*v);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace ei::library
