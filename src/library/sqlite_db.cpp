#include "library/sqlite_db.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

namespace ei::library {

bool LibraryError::WriteFailed() const {
  switch (code) {
    case SQLITE_FULL:
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_SHMSIZE:
      return true;
    default:
      return false;
  }
}

namespace {

// `path` as an SQLite file URI: every byte but the unreserved ones and '/' percent-encoded,
// so that no '?', '#' or '%' of a file name is taken for part of the URI.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || std::strchr("-._~/", c)) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[b >> 4];
      uri += kHex[b & 15];
    }
  }
  return uri;
}

// Waits for another program's write by polling the lock every few milliseconds. SQLite's own
// busy timeout backs off to 100 ms between tries, so a writer waiting on a long import (one
// short transaction after another, with a few milliseconds between them) keeps missing the
// gaps and can wait through many transactions; a short poll gets in at the first gap.
constexpr int kBusyPollMs = 2;

int PollBusyLock(void* timeoutMs, int tries) {
  const auto limit = reinterpret_cast<std::intptr_t>(timeoutMs);
  if (static_cast<std::intptr_t>(tries) * kBusyPollMs >= limit) return 0;
  sqlite3_sleep(kBusyPollMs);
  return 1;
}

}  // namespace

void SetBusyWait(sqlite3* db, int ms) {
  sqlite3_busy_handler(db, &PollBusyLock, reinterpret_cast<void*>(static_cast<std::intptr_t>(ms)));
}

bool LibraryError::Busy() const {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Db::Db(const std::string& path, bool readOnly, bool create, int busyTimeoutMs, bool immutable) {
  int flags = readOnly || immutable ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create && !readOnly && !immutable) flags |= SQLITE_OPEN_CREATE;
  flags |= SQLITE_OPEN_NOMUTEX;  // one connection is used by one thread
  const std::string name = immutable ? FileUri(path) + "?immutable=1" : path;
  if (immutable) flags |= SQLITE_OPEN_URI;
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw LibraryError{"无法打开设计库 " + path + "：" + message, rc};
  }
  sqlite3_extended_result_codes(db_, 1);
  SetBusyWait(db_, busyTimeoutMs);
}

Db& Db::operator=(Db&& o) noexcept {
  if (this != &o) {
    sqlite3_close(db_);
    db_ = o.db_;
    o.db_ = nullptr;
  }
  return *this;
}

Db::~Db() { sqlite3_close(db_); }

void Db::Fail(int rc, std::string_view doing) const {
  const int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throw LibraryError{"设计库正被另一个程序写入，请稍后再试", rc};
  if (primary == SQLITE_READONLY) throw LibraryError{"设计库只读，不能修改", rc};
  if (primary == SQLITE_FULL) throw LibraryError{"磁盘已满，设计库未修改", rc};
  std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
    throw LibraryError{"设计库文件已损坏：" + message, rc};
  throw LibraryError{"设计库出错（" + std::string(doing) + "）：" + message, rc};
}

void Db::Exec(std::string_view sql) const {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error);
  sqlite3_free(error);
  if (rc != SQLITE_OK) Fail(rc, sql.substr(0, 40));
}

std::int64_t Db::Int(std::string_view sql) const {
  Stmt s(*this, sql);
  return s.Step() ? s.Int(0) : 0;
}

std::string Db::Text(std::string_view sql) const {
  Stmt s(*this, sql);
  return s.Step() ? s.Text(0) : std::string();
}

std::int64_t Db::LastId() const { return sqlite3_last_insert_rowid(db_); }
int Db::Changes() const { return sqlite3_changes(db_); }

Stmt::Stmt(const Db& db, std::string_view sql) : db_(db) {
  const int rc = sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) db.Fail(rc, sql.substr(0, 40));
}

Stmt::~Stmt() { sqlite3_finalize(stmt_); }

Stmt& Stmt::Bind(int i, std::string_view text) {
  sqlite3_bind_text64(stmt_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}
Stmt& Stmt::BindBlob(int i, std::string_view bytes) {
  sqlite3_bind_blob64(stmt_, i, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  return *this;
}
Stmt& Stmt::Bind(int i, std::int64_t v) {
  sqlite3_bind_int64(stmt_, i, v);
  return *this;
}
Stmt& Stmt::Bind(int i, double v) {
  sqlite3_bind_double(stmt_, i, v);
  return *this;
}
Stmt& Stmt::Bind(int i, const std::optional<double>& v) {
  if (v) return Bind(i, *v);
  return BindNull(i);
}
Stmt& Stmt::BindNull(int i) {
  sqlite3_bind_null(stmt_, i);
  return *this;
}

bool Stmt::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.Fail(rc, sqlite3_sql(stmt_) ? std::string_view(sqlite3_sql(stmt_)).substr(0, 40) : "");
}

void Stmt::Run() {
  while (Step()) {
  }
}

void Stmt::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::string Stmt::Text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}
// View and Number ask SQLite for the column's value once and read its text, length, type
// or number off the value: each sqlite3_column_* call takes and leaves the connection's
// mutex and checks for a failed allocation, which for the 33 columns of 100,000 rows of a
// search was a fifth of the time. The value is one SQLite calls unprotected, which only
// means that it may not be shared between threads, and a connection here is used by one.
std::string_view Stmt::View(int col) const {
  sqlite3_value* v = sqlite3_column_value(stmt_, col);
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));  // the text before its length
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}
std::int64_t Stmt::Int(int col) const { return sqlite3_column_int64(stmt_, col); }
std::optional<double> Stmt::Number(int col) const {
  sqlite3_value* v = sqlite3_column_value(stmt_, col);
  if (sqlite3_value_type(v) == SQLITE_NULL) return std::nullopt;
  return sqlite3_value_double(v);
}
bool Stmt::IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

WriteTransaction::WriteTransaction(const Db& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

WriteTransaction::~WriteTransaction() {
  if (!done_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::Commit() {
  db_.Exec("COMMIT");
  done_ = true;
}

ReadTransaction::ReadTransaction(const Db& db) : db_(db) {
  if (sqlite3_get_autocommit(db_.Handle()) == 0) return;  // inside the caller's transaction
  db_.Exec("BEGIN");
  began_ = true;
}

ReadTransaction::~ReadTransaction() {
  if (began_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace ei::library
