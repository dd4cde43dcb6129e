// The library's files in and out: design files and the library's own export of a design
// with its history, samples and calibrations (design_export.h).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "io/case_io.h"
#include "io/safe_file.h"
#include "library/case_store.h"
#include "library/design_export.h"
#include "library/library.h"
#include "library/samples.h"
#include "model/utf8.h"

namespace ei::library {
namespace {

// A file's design as it goes in: read, checked and run before the write lock is taken.
struct Incoming {
  struct Rev {
    std::string stored, time, note;  // stored: the case as Deflate keeps it
    Summary summary;
  };
  std::string file, name;
  std::vector<Rev> revisions;
  std::vector<Sample> samples;
  std::vector<KeptCalibration> calibrations;
};

// A design file: one revision, named after the file.
Incoming FromDesignFile(const std::string& file, const std::string& text, const std::string& today) {
  const std::filesystem::path p(file);
  Incoming in{file, p.stem().string(), {}, {}, {}};
  in.revisions.push_back({Deflate(text), "", "导入 " + p.filename().string(), WithOrderDay(SummarizeCase(text), today)});
  return in;
}

// A design the library exported: every revision run for its summary, the order day of one
// without an order date the day the design was first saved, as where it came from.
Incoming FromExport(const std::string& file, const std::string& text, const std::string& today) {
  DesignExport e = ReadDesignExport(text);
  Incoming in{file, std::move(e.name), {}, std::move(e.samples), std::move(e.calibrations)};
  const std::string& first = e.revisions.front().time;
  const std::string addedDay = first.size() >= 10 ? first.substr(0, 10) : today;
  for (const ExportedRevision& r : e.revisions) {
    Summary s;
    try {
      s = SummarizeCase(r.caseJson);
    } catch (const io::CaseError& error) {
      throw io::CaseError{"第 " + std::to_string(r.number) + " 个修订：" + error.reason};
    }
    in.revisions.push_back({Deflate(r.caseJson), r.time, r.note, WithOrderDay(s, addedDay)});
  }
  return in;
}

// The k-th of a name the library has already: "name（k）", k from 2.
std::string NumberedName(const std::string& name, int k) { return name + "（" + std::to_string(k) + "）"; }

// The same factors, however written; a text that is no JSON only as the same text.
bool SameFactors(const KeptCalibration& a, const KeptCalibration& b) {
  const nlohmann::json x = nlohmann::json::parse(a.factorsJson, nullptr, false);
  const nlohmann::json y = nlohmann::json::parse(b.factorsJson, nullptr, false);
  return x.is_discarded() || y.is_discarded() ? a.factorsJson == b.factorsJson : x == y;
}

// A file's calibrations into the library, inside the caller's transaction. One the library
// has, by its name or a numbered one, with the same factors is there already; one of a name
// the library has with other factors comes in under the next numbered name free.
void KeepCalibrations(const Db& db, const Incoming& in, ImportReport& report) {
  for (KeptCalibration c : in.calibrations) {
    std::string name = c.name;
    bool there = false;
    for (int k = 2; !there; ++k) {
      const std::optional<KeptCalibration> kept = GetCalibration(db, name);
      if (!kept) break;
      there = SameFactors(*kept, c);
      if (!there) name = NumberedName(c.name, k);
    }
    if (there) continue;
    if (name != c.name)
      report.renamed.push_back(in.file + "：设计库中已有名为“" + c.name + "”而系数不同的校准，导入的校准改名为“" + name + "”");
    c.name = name;
    InsertCalibration(db, c);
  }
}

// A file name made of a design's name: no path separators, control or reserved characters.
std::string SafeFileName(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || std::strchr("/\\:*?\"<>|", c)) ? '_' : c;
  }
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(0, 1);
  out.resize(CutBetweenCharacters(out, 120).size());
  return out.empty() ? "design" : out;
}

}  // namespace

ImportReport Library::Import(const std::vector<std::string>& files) {
  RequireWritable();
  ImportReport report;
  const std::string today = Today();
  // Each file is read and run before the write lock is taken, and the designs go in by a
  // few hundred a transaction: another program (the window recording the revision of a
  // 计算) then waits for one such transaction at most (a tenth of a second), never for the
  // whole import.
  std::vector<Incoming> chunk;
  auto write = [&] {
    if (chunk.empty()) return;
    const std::size_t before = report.added.size();
    try {
      WriteTransaction t(db_);
      // The names as this transaction sees them, the recycle bin's too: a design restored
      // from it must not meet its namesake either.
      std::unordered_set<std::string> names;
      Stmt all(db_, "SELECT name FROM designs");
      while (all.Step()) names.insert(all.Text(0));
      for (const Incoming& in : chunk) {
        std::string name = in.name;
        for (int k = 2; names.count(name) != 0; ++k) name = NumberedName(in.name, k);
        if (name != in.name)
          report.renamed.push_back(in.file + "：设计库中已有名为“" + in.name + "”的设计，导入的设计改名为“" + name + "”");
        names.insert(name);
        const Incoming::Rev& last = in.revisions.back();
        const DesignId id = InsertDesign(name, last.summary, static_cast<int>(in.revisions.size()),
                                         in.revisions.front().time, last.time);
        for (std::size_t k = 0; k < in.revisions.size(); ++k) {
          const Incoming::Rev& r = in.revisions[k];
          InsertRevision(id, static_cast<int>(k) + 1, r.stored, r.summary, r.note, r.time);
        }
        for (Sample s : in.samples) {
          s.design = id;
          InsertSample(db_, s);
        }
        KeepCalibrations(db_, in, report);
        report.added.push_back(id);
      }
      t.Commit();
    } catch (LibraryError& e) {
      // The designs of the chunks before stay in the library; the failed chunk is rolled back.
      if (before != 0) e.message = "已导入 " + std::to_string(before) + " 个设计后停止：" + e.message;
      throw;
    }
    chunk.clear();
  };
  for (const std::string& file : files) {
    std::string text, error;
    if (!io::ReadRegularFile(file, io::kMostInputBytes, text, error)) {
      report.refused.push_back(file + "：" + error);
      continue;
    }
    try {
      chunk.push_back(IsDesignExport(text) ? FromExport(file, text, today) : FromDesignFile(file, text, today));
    } catch (const io::CaseError& e) {
      report.refused.push_back(file + "：" + e.reason);
      continue;
    } catch (const LibraryError& e) {
      report.refused.push_back(file + "：" + e.message);
      continue;
    }
    if (chunk.size() == kImportChunk) write();
  }
  write();
  return report;
}

ImportReport Library::ImportFolder(const std::string& folder) {
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code typeError;
    if (entry.path().extension() == ".json" && entry.is_regular_file(typeError)) files.push_back(entry.path().string());
  }
  if (ec) throw LibraryError{"无法读取文件夹 " + folder + "：" + ec.message()};
  std::sort(files.begin(), files.end());
  return Import(files);
}

void Library::Export(DesignId id, const std::string& file) const {
  const std::optional<Design> d = Get(id);
  if (!d) throw LibraryError{NoSuchDesign(id)};
  std::string error;
  if (!io::WriteFileAtomic(file, d->caseJson, error)) throw LibraryError{"无法写入 " + file + "：" + error};
}

void Library::ExportDesign(DesignId id, const std::string& file, const std::vector<std::string>& calibrations) const {
  const std::string text = ExportText(ExportOf(*this, id, calibrations));
  std::string error;
  if (!io::WriteFileAtomic(file, text, error)) throw LibraryError{"无法写入 " + file + "：" + error};
}

std::vector<std::string> Library::ExportFiles(const std::vector<DesignId>& ids, const std::string& folder) const {
  std::vector<std::string> written;
  for (const Design& d : Rows(ids)) {
    const std::string name = std::to_string(d.id) + "-" + SafeFileName(d.name) + ".json";
    const std::string path = (std::filesystem::path(folder) / name).string();
    ExportDesign(d.id, path);
    written.push_back(path);
  }
  return written;
}

}  // namespace ei::library
