// A design as the library hands it on: its name, every revision (number, time, note and its
// case byte for byte), the samples built of them and the calibrations asked for, in one JSON
// file that the library's import takes back whole:
//
//   {"ei_library_design": 1, "name": "…",
//    "revisions": [{"number": 1, "time": "…", "note": "…", "case": "<the case's text>"}, …],
//    "samples": [{"revision": 2, "date": "…", "mark": "…", "note": "…", "measured": {…}}, …],
//    "calibrations": [{"name": "…", "created": "…", "factors": {…}, "fit": {…}}, …]}
//
// Each case is kept as the text it was stored as, so that it comes back byte for byte;
// "samples" and "calibrations" may be missing (a file of a design without any).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/library.h"
#include "library/samples.h"

namespace ei::library {

// The key that marks such a file, and the version of its form it holds.
inline constexpr std::string_view kExportMark = "ei_library_design";
inline constexpr int kExportVersion = 1;

struct ExportedRevision {
  int number = 0;
  std::string time, note, caseJson;
};

struct DesignExport {
  std::string name;
  std::vector<ExportedRevision> revisions;  // oldest first, numbered from 1
  std::vector<Sample> samples;              // their design left 0
  std::vector<KeptCalibration> calibrations;
};

// The design `id` with its history and samples and the calibrations named. Throws
// LibraryError for a design or a calibration the library does not have.
DesignExport ExportOf(const Library& lib, DesignId id, const std::vector<std::string>& calibrations);
std::string ExportText(const DesignExport& e);

// True when `text` is such a file (its top-level object carries the mark), not a design file.
bool IsDesignExport(std::string_view text);
// Throws LibraryError saying what in the file cannot be used. The cases are not run here.
DesignExport ReadDesignExport(std::string_view text);

}  // namespace ei::library
