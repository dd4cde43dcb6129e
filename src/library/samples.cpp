/*
 * Stores measured samples of design revisions, and named sets of calibration factors, in the
 * library's SQLite file. A CSV row passes through NextRecord and SampleOfRow to AddSample, which
 * checks it and writes it in a transaction of its own. SampleLines goes the other way, joining
 * stored samples with the cases of their revisions as one JSON object a line. InsertSample,
 * InsertCalibration and GetCalibration take the bare connection and open no transaction, so that a
 * caller such as Library::Import can group them with its own writes.
 */
#include "library/samples.h"

#include <charconv>
#include <cmath>
#include <map>
#include <utility>
#include <nlohmann/json.hpp>

#include "io/case_io.h"
#include "library/schema.h"
#include "run/calibrate.h"

namespace ei::library {
namespace {

using nlohmann::json;

// The writers below go straight to the connection, past the library's own check, so they must ask
// here first.
void RequireWritable(const Library& lib) {
  if (lib.ReadOnly()) throw LibraryError{"设计库只读，不能保存样品：" + lib.Notice()};
}

Sample SampleOf(const Stmt& s) {
  Sample m;
  m.id = s.Int(0);
  m.design = s.Int(1);
  m.revision = static_cast<int>(s.Int(2));
  m.date = s.Text(3);
  m.mark = s.Text(4);
  m.note = s.Text(5);
  m.measuredJson = s.Text(6);
  return m;
}

// SampleOf reads these columns by position, so a change of order here must be made there too.
constexpr std::string_view kSampleColumns = "id, design_id, revision, measured_on, mark, note, measured_json";

// One CSV record from `text` at `pos` (RFC 4180: quoted cells may hold commas, quotes
// doubled and line breaks). False at the end of the text.
bool NextRecord(std::string_view text, std::size_t& pos, std::vector<std::string>& cells, int& lines) {
  cells.clear();
  if (pos >= text.size()) return false;
  std::string cell;
  bool quoted = false;
  ++lines;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (quoted) {
      // Inside quotes a doubled quote stands for one: "5"" core" gives 5" core. This must be
      // tested before the closing quote, or the cell would end at the first of the pair.
      if (c == '"' && pos < text.size() && text[pos] == '"') {
        cell += '"';
        ++pos;
      } else if (c == '"') {
        quoted = false;
      } else {
        // A line break inside a quoted cell belongs to the cell but still counts, so that later
        // records are reported at their true line in the file.
        if (c == '\n') ++lines;
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\n') {
      break;
    } else if (c != '\r') {
      cell += c;
    }
  }
  // The last cell has no comma after it, so it is added here: "a,b," gives three cells, and a
  // blank line gives one empty cell.
  cells.push_back(std::move(cell));
  return true;
}

std::string Trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(" \t") - a + 1));
}

double CellNumber(const std::string& cell, const std::string& column) {
  double v = 0;
  const char* end = cell.data() + cell.size();
  const auto [p, ec] = std::from_chars(cell.data(), end, v);
  // The whole cell must be a number: "12V" stops before the end and is refused. from_chars also
  // reads "inf" and "nan", which the last test refuses.
  if (ec != std::errc() || p != end || !std::isfinite(v)) throw "列 " + column + " 不是数字：" + cell;
  return v;
}

// A row of the bench's CSV as a sample.
Sample SampleOfRow(const std::vector<std::string>& header, const std::vector<std::string>& row) {
  // The loop below uses one index for both header and row, so their lengths must agree.
  if (row.size() != header.size())
    throw "有 " + std::to_string(row.size()) + " 列，表头有 " + std::to_string(header.size()) + " 列";
  Sample s;
  // Begun as an object so that a row with no measurements is stored as {} and not as null.
  json measured = json::object();
  bool hasDesign = false, hasRevision = false;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& column = header[i];
    const std::string cell = Trimmed(row[i]);
    // The order of these tests matters. The three texts come before the test for an empty cell, so
    // they may be empty, and "R_temperature" comes before the prefix "R_", which would otherwise
    // file it under "R" as "temperature".
    if (column == "date") s.date = cell;
    else if (column == "mark") s.mark = cell;
    else if (column == "note") s.note = cell;
    else if (cell.empty()) continue;  // not measured
    else if (column == "design") { s.design = static_cast<DesignId>(CellNumber(cell, column)); hasDesign = true; }
    else if (column == "revision") { s.revision = static_cast<int>(CellNumber(cell, column)); hasRevision = true; }
    else if (column == "ambient" || column == "R_temperature" || column == "I0_mA" || column == "P0_W" ||
             column == "rise_K")
      measured[column] = CellNumber(cell, column);
    else if (column.rfind("R_", 0) == 0) measured["R"][column.substr(2)] = CellNumber(cell, column);
    else if (column.rfind("U20_", 0) == 0) measured["U20"][column.substr(4)] = CellNumber(cell, column);
    else if (column.rfind("U2_", 0) == 0) measured["U2"][column.substr(3)] = CellNumber(cell, column);
    else throw "未知的列 " + column;
  }
  if (!hasDesign || !hasRevision) throw std::string("缺少设计号或版本号");
  // Prefixed columns nest by what follows the prefix: R_S1 = 0.5 and U2_S1 = 12 give
  // {"R":{"S1":0.5},"U2":{"S1":12.0}}.
  s.measuredJson = measured.dump();
  return s;
}

}  // namespace

// Tries the measurements on the calibration's own reader, beside an empty case, so that what is
// stored can be read back by it. The reader's text reason becomes a LibraryError.
void CheckMeasured(const std::string& measuredJson) {
  try {
    run::ReadSample(R"({"case":{},"measured":)" + measuredJson + "}");
  } catch (const std::string& why) {
    throw LibraryError{"样品的测量值不能用：" + why};
  }
}

// Checks nothing itself. The id is the connection's last insert, so it must be read before another
// row goes in.
std::int64_t InsertSample(const Db& db, const Sample& sample) {
  Stmt ins(db, "INSERT INTO samples (design_id, revision, measured_on, mark, note, measured_json) VALUES (?, ?, ?, ?, ?, ?)");
  ins.Bind(1, sample.design).Bind(2, static_cast<std::int64_t>(sample.revision)).Bind(3, sample.date)
      .Bind(4, sample.mark).Bind(5, sample.note).Bind(6, sample.measuredJson);
  ins.Run();
  return db.LastId();
}

// The checks come before the write transaction, so a refused sample never takes the write lock.
std::int64_t AddSample(Library& lib, const Sample& sample) {
  RequireWritable(lib);
  CheckMeasured(sample.measuredJson);
  if (!lib.GetRevision(sample.design, sample.revision))
    throw LibraryError{"没有设计 " + std::to_string(sample.design) + " 的第 " + std::to_string(sample.revision) + " 版"};
  const Db& db = lib.Connection();
  WriteTransaction t(db);
  const std::int64_t id = InsertSample(db, sample);
  t.Commit();
  return id;
}

std::vector<Sample> SamplesOf(const Library& lib, DesignId design) {
  Stmt s(lib.Connection(), "SELECT " + std::string(kSampleColumns) + " FROM samples WHERE design_id = ? ORDER BY id");
  s.Bind(1, design);
  std::vector<Sample> out;
  while (s.Step()) out.push_back(SampleOf(s));
  return out;
}

// The core comes from the stored summary, the other two parts from the parsed case; a case that
// cannot be read throws io::CaseError.
Family FamilyOf(const Revision& revision) {
  const io::Case c = io::ParseCase(revision.caseJson);
  return {revision.summary.core, c.book.design[DF::cboH50], c.book.design.On(Opt::opt3)};
}

std::string SampleLines(const Library& lib, const std::optional<Family>& family) {
  // One snapshot covers the sample rows and the revisions looked up between them, so another
  // program's write cannot come in halfway.
  const ReadTransaction snapshot(lib.Connection());
  Stmt s(lib.Connection(), "SELECT " + std::string(kSampleColumns) + " FROM samples ORDER BY id");
  std::string lines;
  std::map<std::pair<DesignId, int>, std::optional<Revision>> revisions;
  while (s.Step()) {
    const Sample m = SampleOf(s);
    // Samples of the same revision share one lookup. The reference points into the map, so filling
    // it fills the cache.
    std::optional<Revision>& r = revisions[{m.design, m.revision}];
    if (!r) r = lib.GetRevision(m.design, m.revision);
    if (!r) continue;
    if (family && FamilyOf(*r) != *family) continue;
    lines += json{{"case", json::parse(r->caseJson)}, {"measured", json::parse(m.measuredJson)}}.dump();
    lines += '\n';
  }
  return lines;
}

SampleImport ImportSamplesCsv(Library& lib, std::string_view csv) {
  SampleImport out;
  std::size_t pos = 0;
  int lines = 0;
  std::vector<std::string> header, row;
  if (!NextRecord(csv, pos, header, lines)) return out;
  for (std::string& h : header) h = Trimmed(h);
  while (true) {
    const int line = lines + 1;
    if (!NextRecord(csv, pos, row, lines)) break;
    if (row.size() == 1 && Trimmed(row[0]).empty()) continue;  // a blank line
    try {
      AddSample(lib, SampleOfRow(header, row));
      ++out.added;
    } catch (const std::string& why) {
      out.refused.push_back("第 " + std::to_string(line) + " 行：" + why);
    } catch (const LibraryError& e) {
      // A failed write or a busy library concerns the file and not the row, so the import stops.
      // Rows added before stay, each having been committed by itself.
      if (e.WriteFailed() || e.Busy()) throw;
      out.refused.push_back("第 " + std::to_string(line) + " 行：" + e.message);
    }
  }
  return out;
}

void KeepCalibration(Library& lib, const std::string& name, const std::string& factorsJson,
                     const std::string& fitJson) {
  RequireWritable(lib);
  const Db& db = lib.Connection();
  WriteTransaction t(db);
  // A name already kept has its time, factors and fit replaced, so saving again under one name
  // leaves one row. kNow is SQL text and goes into the statement itself, which leaves three values
  // to bind.
  Stmt ins(db, "INSERT INTO calibrations (name, created_at, factors_json, fit_json) VALUES (?, " + std::string(kNow) +
                   ", ?, ?) ON CONFLICT (name) DO UPDATE SET created_at = excluded.created_at, "
                   "factors_json = excluded.factors_json, fit_json = excluded.fit_json");
  ins.Bind(1, name).Bind(2, factorsJson).Bind(3, fitJson);
  ins.Run();
  t.Commit();
}

std::optional<KeptCalibration> GetCalibration(const Db& db, const std::string& name) {
  Stmt s(db, "SELECT name, created_at, factors_json, fit_json FROM calibrations WHERE name = ?");
  s.Bind(1, name);
  if (!s.Step()) return std::nullopt;
  return KeptCalibration{s.Text(0), s.Text(1), s.Text(2), s.Text(3)};
}

std::optional<std::string> CalibrationFactors(const Library& lib, const std::string& name) {
  std::optional<KeptCalibration> c = GetCalibration(lib.Connection(), name);
  if (!c) return std::nullopt;
  return std::move(c->factorsJson);
}

// Unlike KeepCalibration, this keeps the creation time given and replaces nothing. Names are
// unique in the table, so the caller must find a free one first, as the import does with
// GetCalibration.
void InsertCalibration(const Db& db, const KeptCalibration& c) {
  Stmt ins(db, "INSERT INTO calibrations (name, created_at, factors_json, fit_json) VALUES (?, ?, ?, ?)");
  ins.Bind(1, c.name).Bind(2, c.created).Bind(3, c.factorsJson).Bind(4, c.fitJson);
  ins.Run();
}

std::vector<std::string> CalibrationNames(const Library& lib) {
  Stmt s(lib.Connection(), "SELECT name FROM calibrations ORDER BY name");
  std::vector<std::string> names;
  while (s.Step()) names.push_back(s.Text(0));
  return names;
}

}  // namespace ei::library
