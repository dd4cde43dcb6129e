// The library file's schema: its version (PRAGMA user_version), the program's mark
// (PRAGMA application_id), and the migrations that bring a file of any earlier version up
// to the present one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ei::library {

// The time a change is stamped with, in SQL: local time to the millisecond (designs,
// revisions, calibrations).
inline constexpr std::string_view kNow = "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')";

// "EIdb": tells a design library from any other SQLite file.
inline constexpr std::int32_t kApplicationId = 0x45496462;

// Migration i (from 0) takes a file from version i to version i + 1; a new file runs them
// all. A migration, once released, is never changed: a later change is a new migration.
std::span<const std::string_view> Migrations();
inline int SchemaVersion() { return static_cast<int>(Migrations().size()); }

}  // namespace ei::library
