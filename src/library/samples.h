// The samples built of the library's designs: each kept with the revision it was built to,
// with what the test bench measured, entered by hand or read from a bench's CSV; and the
// calibrations they give, kept by name. A sample's save is one transaction, as a design's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/library.h"

namespace ei::library {

struct Sample {
  std::int64_t id = 0;
  DesignId design = 0;
  int revision = 0;          // the revision it was built to
  std::string date;          // the day it was measured, as typed
  std::string mark;          // the workshop's sample id
  std::string note;
  std::string measuredJson;  // the "measured" object of a calibration sample (run/calibrate.h)
};

// Keeps a sample; returns its id. The measurements must read as a sample's and the revision
// must exist. Throws LibraryError.
std::int64_t AddSample(Library& lib, const Sample& sample);
// Throws LibraryError when `measuredJson` is not what a calibration sample measures.
void CheckMeasured(const std::string& measuredJson);
// The row of a checked sample, inside the caller's write transaction; returns its id.
std::int64_t InsertSample(const Db& db, const Sample& sample);
std::vector<Sample> SamplesOf(const Library& lib, DesignId design);  // oldest first

// The family a design belongs to for calibration: its core size (as the run chose it), steel
// grade and finish. Samples of one family are combined by default.
struct Family {
  std::string core;   // "EI-41"
  std::string grade;  // cboH50's text
  bool white = true;  // 白片
  bool operator==(const Family&) const = default;
};
Family FamilyOf(const Revision& revision);

// The samples of every design whose revision belongs to `family` (all samples when none is
// given), as the JSON Lines `ei-calc --calibrate` reads: each its revision's case and its
// measurements.
std::string SampleLines(const Library& lib, const std::optional<Family>& family);

// A test bench's readings as CSV: a header row naming the columns design, revision, date,
// mark, note, ambient, R_temperature, I0_mA, P0_W, rise_K and, for each winding, R_<name>
// (R_P1, R_S1 …), U20_<name> and U2_<name>; a row a sample. A row that cannot be used is
// refused with its line number ("第 3 行：…") and the others are kept, each in its own
// transaction.
struct SampleImport {
  int added = 0;
  std::vector<std::string> refused;
};
SampleImport ImportSamplesCsv(Library& lib, std::string_view csv);

// Calibrations by name: the `calibration` object of `ei-calc --calibrate` and its `fit`.
void KeepCalibration(Library& lib, const std::string& name, const std::string& factorsJson,
                     const std::string& fitJson);
std::optional<std::string> CalibrationFactors(const Library& lib, const std::string& name);
struct KeptCalibration {
  std::string name, created;    // created: local time, as a revision's
  std::string factorsJson, fitJson;  // fitJson may be empty
};
std::optional<KeptCalibration> GetCalibration(const Db& db, const std::string& name);
// A new calibration row as it is, inside the caller's write transaction.
void InsertCalibration(const Db& db, const KeptCalibration& c);
std::vector<std::string> CalibrationNames(const Library& lib);

}  // namespace ei::library
