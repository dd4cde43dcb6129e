#include "library/case_store.h"

#include <sqlite3.h>
#include <zlib.h>

#include <cstdint>
#include <new>

namespace ei::library {
namespace {

// The first schema whose revisions keep their cases compressed.
constexpr int kCompressedSince = 4;
// The stored form: the length of the case in 4 bytes, least significant first, then the
// zlib stream.
constexpr std::size_t kLengthBytes = 4;

void DeflateFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  try {  // nothing may be thrown through SQLite's own frames
    const std::string stored = Deflate(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))));
    sqlite3_result_blob64(ctx, stored.data(), stored.size(), SQLITE_TRANSIENT);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  }
}

void InflateFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const auto* blob = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  std::string text;
  if (!Inflate(std::string_view(blob, static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))), text))
    return sqlite3_result_error(ctx, "damaged case in the design library", -1);
  sqlite3_result_text64(ctx, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

std::string Deflate(std::string_view caseJson) {
  uLongf size = compressBound(static_cast<uLong>(caseJson.size()));
  std::string out(kLengthBytes + size, '\0');
  const auto n = static_cast<std::uint32_t>(caseJson.size());
  for (std::size_t k = 0; k < kLengthBytes; ++k) out[k] = static_cast<char>(n >> (8 * k) & 0xFF);
  // With the room compressBound gives, only a lack of memory makes zlib fail; a stream it
  // left unfinished must never be stored as the case.
  if (compress2(reinterpret_cast<Bytef*>(out.data() + kLengthBytes), &size, reinterpret_cast<const Bytef*>(caseJson.data()),
                static_cast<uLong>(caseJson.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::bad_alloc();
  out.resize(kLengthBytes + size);
  return out;
}

bool Inflate(std::string_view stored, std::string& caseJson) {
  if (stored.size() < kLengthBytes) return false;
  std::uint32_t n = 0;
  for (std::size_t k = 0; k < kLengthBytes; ++k) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(stored[k])) << (8 * k);
  caseJson.assign(n, '\0');
  uLongf size = n;
  const int rc = uncompress(reinterpret_cast<Bytef*>(caseJson.data()), &size,
                            reinterpret_cast<const Bytef*>(stored.data() + kLengthBytes),
                            static_cast<uLong>(stored.size() - kLengthBytes));
  return rc == Z_OK && size == n;
}

void RegisterCaseStore(sqlite3* db) {
  sqlite3_create_function_v2(db, "ei_deflate", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, DeflateFunction,
                             nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "ei_inflate", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, InflateFunction,
                             nullptr, nullptr, nullptr);
}

std::string CaseColumn(int version) {
  return version >= kCompressedSince ? "ifnull(ei_inflate(case_deflated), case_json)" : "case_json";
}

}  // namespace ei::library
