// How a revision's case is kept: compressed with zlib (deflate at its default level), behind
// its length, so that a revision of a 2.5 KB case takes some 700 bytes and several share
// one page of the file. Libraries made before keep their cases as text until they are
// opened for writing, when one change rewrites them all; both forms read alike.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace ei::library {

// The stored form of `caseJson`, and the case back from it; Inflate returns false on a
// stored form that is damaged.
std::string Deflate(std::string_view caseJson);
bool Inflate(std::string_view stored, std::string& caseJson);

// Makes both known to SQL on `db`: ei_deflate(text) gives the blob, ei_inflate(blob) the
// text again (NULL for NULL, an error for a damaged blob).
void RegisterCaseStore(sqlite3* db);

// The SQL of a revision's case text for a library file of schema `version`.
std::string CaseColumn(int version);

}  // namespace ei::library
