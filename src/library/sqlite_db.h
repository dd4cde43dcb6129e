// A thin RAII layer over SQLite's C API: a connection, prepared statements with bound
// values, and a write transaction that rolls back unless committed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ei::library {

// A library operation that could not be done; `message` is shown to the engineer as it is.
struct LibraryError {
  std::string message;
  int code = 0;  // SQLite's result code, 0 when the fault is not SQLite's
  // The change could not be written: the disk is full or a write to the file failed.
  bool WriteFailed() const;
  // Another program held the library for longer than the change would wait.
  bool Busy() const;
};

// A write on `db` waits up to `ms` for another program's write to end, trying again every
// few milliseconds.
void SetBusyWait(sqlite3* db, int ms);

class Db {
 public:
  Db() = default;
  // Opens `path` (read-only or read-write; `create` makes a missing file). A write waits up
  // to `busyTimeoutMs` for another program's write to end. `immutable` reads a file that
  // nothing writes while it is open without SQLite's lock and shared-memory files, which
  // cannot be made where the disk is full or the medium or folder is read-only. Throws
  // LibraryError.
  Db(const std::string& path, bool readOnly, bool create, int busyTimeoutMs = 5000, bool immutable = false);
  Db(Db&& o) noexcept : db_(o.db_) { o.db_ = nullptr; }
  Db& operator=(Db&& o) noexcept;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db();

  sqlite3* Handle() const { return db_; }
  bool IsOpen() const { return db_ != nullptr; }
  // Runs one or more statements without results. Throws LibraryError.
  void Exec(std::string_view sql) const;
  // The first column of the first row of `sql` as an integer (0 for no row).
  std::int64_t Int(std::string_view sql) const;
  std::string Text(std::string_view sql) const;
  std::int64_t LastId() const;
  int Changes() const;
  // The error text of the connection's last failure, with what was being done.
  [[noreturn]] void Fail(int rc, std::string_view doing) const;

 private:
  sqlite3* db_ = nullptr;
};

class Stmt {
 public:
  Stmt(const Db& db, std::string_view sql);
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt();

  // Binding, by 1-based index.
  Stmt& Bind(int i, std::string_view text);
  Stmt& Bind(int i, std::int64_t v);
  Stmt& Bind(int i, double v);
  Stmt& Bind(int i, const std::optional<double>& v);
  Stmt& BindNull(int i);
  Stmt& BindBlob(int i, std::string_view bytes);
  // Steps once: true while there is a row, false when done. Throws LibraryError.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  void Reset();

  std::string Text(int col) const;
  // The column's text as SQLite holds it, valid until the next Step or Reset.
  std::string_view View(int col) const;
  std::int64_t Int(int col) const;
  std::optional<double> Number(int col) const;
  bool IsNull(int col) const;

 private:
  const Db& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE on construction, so that the write lock is taken (or the busy timeout
// runs out) before anything is read; ROLLBACK on destruction unless Commit() was called.
class WriteTransaction {
 public:
  explicit WriteTransaction(const Db& db);
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  ~WriteTransaction();
  void Commit();

 private:
  const Db& db_;
  bool done_ = false;
};

// BEGIN (deferred) on construction when no transaction is open, so that what a reader reads
// in several statements is one state of the file; ended on destruction.
class ReadTransaction {
 public:
  explicit ReadTransaction(const Db& db);
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  ~ReadTransaction();

 private:
  const Db& db_;
  bool began_ = false;
};

}  // namespace ei::library
