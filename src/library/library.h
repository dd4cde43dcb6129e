// The design library: every design with its case (the design-file JSON, stored as it came),
// its order data and key results, and its revisions, in one SQLite file. Each change is one
// transaction, so a program killed at any moment leaves the library as before or after it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/sqlite_db.h"
#include "library/summary.h"

namespace ei::library {

using DesignId = std::int64_t;

struct Design {
  DesignId id = 0;
  std::string name;
  std::string created, updated;  // local time, "YYYY-MM-DD HH:MM:SS.SSS"
  std::string deleted;           // when it went to the recycle bin; empty for a live design
  int revisions = 0;
  std::string caseJson;          // filled by Get only
  Summary summary;
};

// A row of a search as the statement holds it, for a caller that writes it out at once: its
// texts point into SQLite's row and hold only during the call.
struct DesignRowView {
  DesignId id = 0;
  std::string_view name, created, updated, deleted;  // deleted empty for a live design
  int revisions = 0;
  // By summary column, in SummaryColumns() order: the text of a text column, the number (or
  // nullopt) of a number column.
  std::vector<std::string_view> texts;
  std::vector<std::optional<double>> numbers;
};

struct Revision {
  DesignId design = 0;
  int number = 0;  // 1 for the first, counting up
  std::string time, note;
  std::string caseJson;
  Summary summary;
};

// A search of the library. `text` is split at blanks and every word must match: "EI-57" (or
// "EI57") the core size, "12V" a voltage of the primary or a secondary, "2A" a secondary's
// current, anything else the free text (name, order data, core, ratings).
struct Query {
  std::string text;
  std::string fromDay, toDay;      // order days, inclusive, "YYYY-MM-DD"; empty = open
  std::string outcome;             // empty = any
  std::optional<double> coreSize;  // empty = any
  bool deleted = false;            // the recycle bin instead of the live designs
  std::string sort = "updated_at"; // a column of the list (SortableColumns)
  bool descending = true;
  std::size_t limit = 0;           // 0 = all
};

// The columns a search can be sorted by: "id", "name", "updated_at", "created_at",
// "revisions" and every summary column.
bool IsSortableColumn(const std::string& column);

// The reason given for an id the library has no design of.
std::string NoSuchDesign(DesignId id);

// A design to add: what Add takes.
struct NewDesign {
  std::string name, caseJson;
  Summary summary;
  std::string note;
};

struct ImportReport {
  std::vector<DesignId> added;
  std::vector<std::string> refused;  // "file: reason", one entry a file not taken
  // "file: …" for each design or calibration kept under a new name because the library had
  // another of its name: both are kept, the one already there as it was.
  std::vector<std::string> renamed;
};

class Library {
 public:
  // Opens the library at `path`, making it when there is no file. A file that is not a
  // design library, or is damaged, is refused (LibraryError) and left as it is. A library
  // of a newer program version opens read-only, with Notice() saying so, and so does one
  // that cannot be written where it lies: a full disk, a read-only medium or folder. A change waits up
  // to `busyTimeoutMs` while another program writes, then fails with a message.
  explicit Library(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
  static constexpr int kBusyTimeoutMs = 5000;

  const std::string& Path() const { return path_; }
  bool ReadOnly() const { return readOnly_; }
  const std::string& Notice() const { return notice_; }
  int FileVersion() const { return fileVersion_; }

  // A new design with its first revision; returns its id.
  DesignId Add(const std::string& name, const std::string& caseJson, const Summary& summary,
               const std::string& note = "");
  // Many new designs in one transaction; returns their ids in order.
  std::vector<DesignId> AddAll(const std::vector<NewDesign>& designs);
  // A revision of an existing design, which then shows that case and summary; returns the
  // revision's number.
  int AddRevision(DesignId id, const std::string& caseJson, const Summary& summary,
                  const std::string& note = "");
  void Rename(DesignId id, const std::string& name);
  // The note of revision `number` of design `id` (what the engineer says it was for).
  void SetNote(DesignId id, int number, const std::string& note);
  // A new design with the case and summary of `id` (and a history of its own).
  DesignId Duplicate(DesignId id, const std::string& name);

  // Recycle bin: deleted designs are kept, and found with Query::deleted, until emptied.
  void Delete(const std::vector<DesignId>& ids);
  void Restore(const std::vector<DesignId>& ids);
  int EmptyRecycleBin();  // returns how many designs were removed for good

  std::optional<Design> Get(DesignId id) const;
  std::vector<Revision> History(DesignId id) const;  // oldest first, with their cases
  std::optional<Revision> GetRevision(DesignId id, int number) const;

  std::vector<DesignId> Find(const Query& query) const;
  // The rows of a search, without their cases, handed to `row` one by one as views while one
  // statement reads them, in one read transaction, nothing copied: what ei-library find
  // prints 100,000 of.
  void FindRowViews(const Query& query, const std::function<void(const DesignRowView&)>& row) const;
  // The rows of `ids`, in that order, without their cases (ids not found are left out).
  std::vector<Design> Rows(const std::vector<DesignId>& ids) const;
  std::int64_t Count(bool deleted = false) const;

  // Files in: each is read whole (at most io::kMostInputBytes). A design file must be a case
  // that ei-calc runs, and is stored byte for byte with the summary of one run, named after
  // the file. A design exported by a library (design_export.h) comes back under its name with
  // every revision (its time, note and case byte for byte), its samples and the
  // calibrations it carries. A name the library already has is given to neither: the design
  // comes in as "名称（2）" (the next number free) and `renamed` says so; a calibration of
  // the same name and factors is there already, one of other factors comes in renamed so.
  // The files taken are added kImportChunk a transaction, each run before its transaction
  // begins, so that another program's change never waits long; a failed write keeps the
  // chunks before it and says how many. Files that cannot be used are listed, not added.
  ImportReport Import(const std::vector<std::string>& files);
  static constexpr std::size_t kImportChunk = 250;
  // Every *.json file of `folder` (not its subfolders), in name order.
  ImportReport ImportFolder(const std::string& folder);
  // The design's case, byte for byte, written atomically to `file`: a design file that
  // ei-calc and the desktop program open.
  void Export(DesignId id, const std::string& file) const;
  // The design with its history, its samples and the calibrations named, as one file that
  // Import takes back whole (design_export.h), written atomically.
  void ExportDesign(DesignId id, const std::string& file, const std::vector<std::string>& calibrations = {}) const;
  // The designs of `ids` into `folder` as ExportDesign writes them, one file each named
  // "<id>-<name>.json"; returns the paths written.
  std::vector<std::string> ExportFiles(const std::vector<DesignId>& ids, const std::string& folder) const;
  // The designs of `ids` as CSV: id, name, times and every summary column.
  std::string Csv(const std::vector<DesignId>& ids) const;

  const Db& Connection() const { return db_; }
  // How long a change waits for another program's write to end, from now on.
  void SetBusyTimeout(int ms);

 private:
  std::unique_ptr<Stmt> Search(const Query& q, const std::string& columns) const;
  void Probe();
  void ProbeReadOnly(const LibraryError& failed);
  void Migrate();
  void RequireWritable() const;
  // Rows inside the caller's transaction; an empty time is now. `storedCase` is the case as
  // Deflate keeps it.
  DesignId InsertDesign(const std::string& name, const Summary& s, int revisions = 1,
                        const std::string& created = "", const std::string& updated = "");
  void InsertRevision(DesignId id, int number, const std::string& storedCase, const Summary& s,
                      const std::string& note, const std::string& time = "");
  std::string Today() const;

  std::string path_;
  int busyTimeoutMs_;
  Db db_;
  bool readOnly_ = false;
  bool immutable_ = false;  // read without SQLite's side files, which cannot be made here
  int readOnlyCode_ = 0;    // why a change is refused, as SQLite would say it (SQLITE_FULL …)
  int fileVersion_ = 0;
  std::string notice_;
};

}  // namespace ei::library
