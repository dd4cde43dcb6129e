// ei-library: the design library for scripts: import design files, find designs (JSON
// Lines), export a design with its history, show a design's history.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/help_output.h"
#include "design/run_design.h"
#include "io/case_io.h"
#include "io/json_out.h"
#include "library/library.h"
#include "io/long_date.h"
#include "io/safe_file.h"
#include "io/std_streams.h"
#include "library/revision_diff.h"
#include "library/samples.h"
#include "run/calibrate.h"
#include "model/text_form.h"

namespace {

using nlohmann::ordered_json;
using namespace ei::library;

ordered_json SummaryJson(const Summary& s, ordered_json out) {
  for (const SummaryColumn& c : SummaryColumns()) {
    if (c.text)
      out[std::string(c.name)] = s.*c.text;
    else if (const auto& v = s.*c.number)
      out[std::string(c.name)] = *v;
    else
      out[std::string(c.name)] = nullptr;
  }
  return out;
}

// The lines of a search, written as PrintLine writes the same object (nlohmann's texts and
// numbers, its replacement of bad UTF-8) but into one output buffer, without an object built
// and taken apart for each of 100,000 rows: each member's comma and key are text made once,
// the texts go through the results' writer (a text that needs no escaping copied as it
// stands, the rest by nlohmann) and the numbers are nlohmann's text of a double
// (io::DumpedDouble). A row whose texts all need no escaping, as nearly every row's do, is
// written into room made for it at once (PlainRow), each text tested as it is copied; any
// other member by member (EscapedRow). The buffer goes out in large blocks, each write checked.
class RowLines {
 public:
  explicit RowLines(ei::io::CheckedOutput& out) : out_(out), buf_(out.Buffer()), json_(buf_) {
    for (const SummaryColumn& c : SummaryColumns()) {
      keys_.push_back(KeyText(c.name));
      plainKeys_.emplace_back(keys_.back() + (c.text ? "\"" : ""));
      room_ += plainKeys_.back().size + (c.text ? 1 : kMostNumber);
    }
    for (const PlainKey* k : {&idKey_, &nameKey_, &createdKey_, &updatedKey_, &revisionsKey_, &deletedKey_})
      room_ += k->size + 1;
    room_ += 2 * kMostInteger + 2 + sizeof(PlainKey::bytes);  // the two integers, "}\n", a key's overrun
  }

  // Appends the row's line, writing the buffer once it holds a block; false with `error` set
  // when a write failed.
  bool Row(const DesignRowView& d, std::string& error) {
    if (!PlainRow(d)) EscapedRow(d);
    return out_.FlushIfFull(error);
  }
  bool Flush(std::string& error) { return out_.Flush(error); }

 private:
  static constexpr std::string_view kId = "{\"id\":", kName = ",\"name\":", kCreated = ",\"created\":",
                                    kUpdated = ",\"updated\":", kRevisions = ",\"revisions\":",
                                    kDeleted = ",\"deleted\":";
  static constexpr std::size_t kMostNumber = 64, kMostInteger = 24;

  // The text before a member's value as PlainRow writes it, a text's opening quote with it,
  // copied as a whole block whatever its length: the bytes past the key are overwritten by
  // what follows, or lie in the row's spare room.
  struct PlainKey {
    explicit PlainKey(std::string_view text) : size(text.size()) {
      if (size > sizeof bytes) throw std::logic_error("a key of a find line is too long");
      std::memcpy(bytes, text.data(), size);
    }
    char* Put(char* to) const {
      std::memcpy(to, bytes, sizeof bytes);
      return to + size;
    }
    char bytes[32] = {};
    std::size_t size;
  };

  // The row written as EscapedRow writes it, when none of its texts needs escaping; false,
  // with nothing written, when one does.
  bool PlainRow(const DesignRowView& d) {
    const std::span<const SummaryColumn> columns = SummaryColumns();
    std::size_t room = room_ + d.name.size() + d.created.size() + d.updated.size() + d.deleted.size();
    for (std::string_view t : d.texts) room += t.size();  // empty for a number column
    const std::size_t at = buf_.size();
    buf_.resize(at + room);
    char* p = buf_.data() + at;
    auto text = [&p](const PlainKey& key, std::string_view t) {
      p = ei::io::JsonOut::CopyUnescaped(key.Put(p), t);
      if (!p) return false;
      *p++ = '"';
      return true;
    };
    auto integer = [&p](const PlainKey& key, std::int64_t value) {
      p = key.Put(p);
      p = std::to_chars(p, p + kMostInteger, value).ptr;
    };
    integer(idKey_, d.id);
    bool plain = text(nameKey_, d.name) && text(createdKey_, d.created) && text(updatedKey_, d.updated);
    if (plain) integer(revisionsKey_, d.revisions);
    if (plain && !d.deleted.empty()) plain = text(deletedKey_, d.deleted);
    for (std::size_t k = 0; plain && k < columns.size(); ++k) {
      if (columns[k].text) {
        plain = text(plainKeys_[k], d.texts[k]);
        continue;
      }
      p = plainKeys_[k].Put(p);
      const std::optional<double>& v = d.numbers[k];
      if (!v || !std::isfinite(*v)) {
        std::memcpy(p, "null", 4);
        p += 4;
      } else {
        p = ei::io::DumpedDouble(*v, p);
      }
    }
    if (!plain) {
      buf_.resize(at);
      return false;
    }
    *p++ = '}';
    *p++ = '\n';
    buf_.resize(static_cast<std::size_t>(p - buf_.data()));
    return true;
  }

  void EscapedRow(const DesignRowView& d) {
    buf_ += kId;
    Integer(d.id);
    Member(kName, d.name);
    Member(kCreated, d.created);
    Member(kUpdated, d.updated);
    buf_ += kRevisions;
    Integer(d.revisions);
    if (!d.deleted.empty()) Member(kDeleted, d.deleted);
    const std::span<const SummaryColumn> columns = SummaryColumns();
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const SummaryColumn& c = columns[k];
      if (c.text) {
        Member(keys_[k], d.texts[k]);
      } else {
        buf_ += keys_[k];
        Number(d.numbers[k]);
      }
    }
    buf_ += "}\n";
  }

  // The comma and quoted key before a member's value.
  static std::string KeyText(std::string_view name) { return "," + nlohmann::json(std::string(name)).dump() + ":"; }

  void Member(std::string_view key, std::string_view text) {
    buf_ += key;
    json_.String(text);  // a value at the writer's top level: no separator of its own
  }
  void Integer(std::int64_t value) {
    char text[24];
    buf_.append(text, std::to_chars(text, text + sizeof text, value).ptr);
  }
  void Number(const std::optional<double>& value) {
    if (!value || !std::isfinite(*value)) {
      buf_ += "null";
      return;
    }
    char text[64];
    buf_.append(text, ei::io::DumpedDouble(*value, text));
  }

  ei::io::CheckedOutput& out_;
  std::string& buf_;  // the output's
  ei::io::JsonOut json_;
  std::vector<std::string> keys_;  // one per summary column
  // A text's key with its opening quote.
  static std::string Quoting(std::string_view key) { return std::string(key) + '"'; }
  const PlainKey idKey_{kId}, nameKey_{Quoting(kName)}, createdKey_{Quoting(kCreated)},
      updatedKey_{Quoting(kUpdated)}, revisionsKey_{kRevisions}, deletedKey_{Quoting(kDeleted)};
  std::vector<PlainKey> plainKeys_;  // one per summary column
  std::size_t room_ = 0;             // of a row but its texts
};

void PrintLine(const ordered_json& j) {
  std::cout << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

ordered_json ChangesJson(const std::vector<FieldChange>& changes) {
  ordered_json list = ordered_json::array();
  for (const FieldChange& c : changes)
    list.push_back({{"group", c.group}, {"field", c.field}, {"words", c.words}, {"before", c.before}, {"after", c.after}});
  return list;
}

// FILES may name folders: each stands for its *.json files.
std::vector<std::string> Expand(const std::vector<std::string>& items) {
  std::vector<std::string> files;
  for (const std::string& item : items) {
    std::error_code ec;
    if (!std::filesystem::is_directory(item, ec)) {
      files.push_back(item);
      continue;
    }
    std::vector<std::string> inFolder;
    for (const auto& e : std::filesystem::directory_iterator(item, ec))
      if (e.path().extension() == ".json") inFolder.push_back(e.path().string());
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

// A design's id as typed: a whole number that an id holds. Converted without this check, a
// number too large for an id would be clipped to the largest one, naming another design.
// The reason of a refusal is kept in `refusal` as well, to be printed as it stands: CLI11
// puts the option's name before a check's reason ("ID: 设计编号须是 …"), and this one says
// what it is about itself.
CLI::Validator DesignIdText(std::string& refusal) {
  return CLI::Validator(
      [&refusal](std::string& text) {
        DesignId value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (ec == std::errc() && stop == end && value >= 1) return std::string();
        refusal = "设计编号须是 1 到 " + std::to_string(std::numeric_limits<DesignId>::max()) + " 之间的整数：" + text;
        return refusal;
      },
      "ID");
}

// A library that could not take a change for want of room (or a failed write) is an output
// not made, status 1, as for ei-calc; any other fault of the library is status 2.
int StatusOf(const LibraryError& e) { return e.WriteFailed() ? 1 : 2; }

// add-samples: a bench's CSV into the library, a row a sample; a row not taken is named.
int AddSamples(Library& library, const std::string& csvFile) {
  std::string text, error;
  if (!ei::io::ReadRegularFile(csvFile, ei::io::kMostInputBytes, text, error)) {
    std::cerr << "ei-library: 无法读取 " << csvFile << "：" << error << "\n";
    return 2;
  }
  const SampleImport report = ImportSamplesCsv(library, text);
  PrintLine({{"added", report.added}});
  for (const std::string& why : report.refused) std::cerr << "ei-library: 未导入 " << why << "\n";
  return report.refused.empty() ? 0 : 1;
}

// calibrate: the samples of a design's family (or all) combined, as ei-calc --calibrate
// combines a file of them; kept by name when asked.
int Calibrate(Library& library, DesignId like, const std::string& keep) {
  std::optional<Family> family;
  if (like != 0) {
    const std::optional<Design> d = library.Get(like);
    if (!d) {
      std::cerr << "ei-library: " << NoSuchDesign(like) << "\n";
      return 2;
    }
    family = FamilyOf(*library.GetRevision(like, d->revisions));
  }
  std::vector<std::string> faults;
  const std::string answer = ei::run::CalibrateJson(SampleLines(library, family), ei::io::SystemLongDate(), faults);
  for (const std::string& f : faults) std::cerr << "ei-library: 样品 " << f << "\n";
  const ordered_json j = ordered_json::parse(answer);
  if (!keep.empty()) KeepCalibration(library, keep, j["calibration"].dump(), j["fit"].dump());
  PrintLine(j);
  return 0;
}

// import: design files and exported designs (or the *.json files of folders) into the
// library; each added one is a line, each renamed or refused one named.
int Import(Library& library, const std::vector<std::string>& files) {
  const ImportReport report = library.Import(Expand(files));
  // The rows without their cases: a line needs no case inflated. Rows leaves out an id not
  // found, which is printed empty.
  const std::vector<Design> rows = library.Rows(report.added);
  std::size_t at = 0;
  for (DesignId added : report.added) {
    const Design* d = at < rows.size() && rows[at].id == added ? &rows[at++] : nullptr;
    PrintLine({{"id", added}, {"name", d ? d->name : ""}, {"outcome", d ? d->summary.outcome : ""},
               {"revisions", d ? d->revisions : 0}});
  }
  for (const std::string& what : report.renamed) std::cerr << "ei-library: " << what << "\n";
  for (const std::string& why : report.refused) std::cerr << "ei-library: 未导入 " << why << "\n";
  return report.refused.empty() ? 0 : 1;
}

// find: the designs that match `query`, one JSON object a line.
int Find(Library& library, Query query, const std::string& coreSize, bool ascending) {
  if (!coreSize.empty()) {
    query.coreSize = ei::ParseDouble(coreSize);
    if (!query.coreSize) {
      std::cerr << "ei-library: --core 须是铁心尺寸的数字，如 57\n";
      return 2;
    }
  }
  query.descending = !ascending;
  if (!IsSortableColumn(query.sort)) {
    std::cerr << "ei-library: 不能按 \"" << query.sort << "\" 排序\n";
    return 2;
  }
  // Each row printed as the search reads it, so that a long answer never holds every row. A
  // failed write (a full disk) ends the search: the output is not made, status 1.
  struct WriteFailed {};
  ei::io::CheckedOutput out;
  RowLines lines(out);
  std::string error;
  try {
    library.FindRowViews(query, [&](const DesignRowView& d) {
      if (!lines.Row(d, error)) throw WriteFailed{};
    });
  } catch (const WriteFailed&) {
  }
  if (error.empty() && lines.Flush(error)) return 0;
  std::cerr << "ei-library: " << error << "\n";
  return 1;
}

// export: a design with its history, samples and the calibrations named, or (caseOnly) the
// design file of its last revision byte for byte as stored.
int Export(Library& library, DesignId id, const std::string& file, bool caseOnly,
           const std::vector<std::string>& calibrations) {
  // A design the library does not have, or a file that cannot be written, is an output not
  // made, as for ei-calc: status 1, with the library's reason.
  try {
    if (caseOnly)
      library.Export(id, file);
    else
      library.ExportDesign(id, file, calibrations);
  } catch (const LibraryError& e) {
    std::cerr << "ei-library: " << e.message << "\n";
    return 1;
  }
  return 0;
}

// history: a design's revisions, one a line, with what each changed.
int History(Library& library, DesignId id) {
  const std::vector<Revision> revisions = library.History(id);
  if (revisions.empty()) {
    std::cerr << "ei-library: " << NoSuchDesign(id) << "\n";
    return 1;
  }
  for (std::size_t i = 0; i < revisions.size(); ++i) {
    const Revision& r = revisions[i];
    ordered_json line = {{"number", r.number}, {"time", r.time}, {"note", r.note}};
    line = SummaryJson(r.summary, std::move(line));
    line["changes"] = i == 0 ? ordered_json::array() : ChangesJson(Diff(revisions[i - 1], r));
    PrintLine(line);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"ei-library: the design library (an SQLite file) for scripts"};
  app.require_subcommand(1);
  std::string db;
  app.add_option("DB", db, "the library file (import makes it when missing)")->required();

  std::vector<std::string> files;
  CLI::App* import = app.add_subcommand("import", "add design files (or the *.json files of folders)");
  import->add_option("FILES", files, "design files or folders")->required();

  Query query;
  std::string coreSize;
  bool ascending = false;
  CLI::App* find = app.add_subcommand("find", "designs that match, one JSON object a line");
  find->add_option("QUERY", query.text, "words: customer, contact, EI-57, 12V, 2A, any text");
  // A day in another form, or an outcome with a typo, would match nothing and look like an
  // empty answer: such a command line is refused instead.
  const CLI::Validator day(
      [](const std::string& s) {
        // A day of the calendar written as the library writes order days.
        const bool ok = s.size() == 10 && s[4] == '-' && ei::library::OrderDay(s) == s;
        return ok ? std::string() : "须是 YYYY-MM-DD 形式的日期：" + s;
      },
      "YYYY-MM-DD");
  find->add_option("--from", query.fromDay, "first order day, YYYY-MM-DD")->check(day);
  find->add_option("--to", query.toDay, "last order day, YYYY-MM-DD")->check(day);
  find->add_option("--outcome", query.outcome, "fits, does-not-fit, temperature-stop or refused")
      ->check([](const std::string& s) { return ei::OutcomeNamed(s) ? std::string() : "未知的结论：" + s; });
  find->add_option("--core", coreSize, "core size, the number after EI-");
  find->add_option("--sort", query.sort, "column to sort by (default updated_at)");
  find->add_flag("--ascending", ascending, "smallest first (default: largest first)");
  find->add_option("--limit", query.limit, "at most this many lines")->check(CLI::Range(0, 1000000000));
  find->add_flag("--deleted", query.deleted, "search the recycle bin");

  // Set by the id check when it refuses a command line, whose reason it then is.
  std::string idRefusal;
  const CLI::Validator designId = DesignIdText(idRefusal);
  DesignId id = 0;
  std::string file;
  std::vector<std::string> calibrations;
  bool caseOnly = false;
  CLI::App* exportCmd = app.add_subcommand(
      "export", "write a design with every revision, its samples and the calibrations named, for import");
  exportCmd->add_option("ID", id, "the design's id")->required()->check(designId);
  exportCmd->add_option("FILE", file, "the file to write")->required();
  exportCmd->add_option("--calibration", calibrations, "a calibration kept in the library to go with it (repeatable)")
      ->type_name("NAME")
      ->allow_extra_args(false);
  exportCmd->add_flag("--case", caseOnly, "only the design file of its last revision, byte for byte as stored (for ei-calc)")
      ->excludes("--calibration");
  exportCmd->footer(
      "The file (JSON) holds the design's name, every revision with its time, note and case byte for byte, the\n"
      "samples measured on its revisions and the calibrations named; `ei-library DB import FILE` takes it back\n"
      "whole into any library. With --case it is the design file alone, which ei-calc and the desktop program open.");

  CLI::App* history = app.add_subcommand("history", "a design's revisions, one a line, with what each changed");
  history->add_option("ID", id, "the design's id")->required()->check(designId);

  std::string csvFile;
  CLI::App* addSamples = app.add_subcommand("add-samples", "measured samples from a test bench's CSV, a row a sample");
  addSamples->add_option("CSV", csvFile, "the bench's readings")->required();

  DesignId like = 0;
  std::string keep;
  CLI::App* calibrate = app.add_subcommand("calibrate", "the calibration the library's samples give (JSON)");
  calibrate->add_option("--like", like, "only samples of the family (core, grade, finish) of this design")
      ->check(designId);
  calibrate->add_option("--keep", keep, "keep the calibration in the library under this name");

  // A command line that cannot be used is status 2 with its reason on one line, as for a
  // library that cannot be used (ei-calc answers its own command line the same way).
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return ei::cli::PrintHelp(app, e, "ei-library");
  } catch (const CLI::CallForAllHelp& e) {
    return ei::cli::PrintHelp(app, e, "ei-library");
  } catch (const CLI::ParseError& e) {
    std::cerr << "ei-library: " << ei::io::OneLine(idRefusal.empty() ? e.what() : idRefusal) << "\n";
    return 2;
  }

  // Only an import makes a library. A search, export or history of a path that holds none
  // (a typing error, an unmounted share) would otherwise leave an empty library there and
  // answer as if it held no designs.
  std::error_code missing;
  if (!*import && !std::filesystem::exists(db, missing)) {
    std::cerr << "ei-library: 没有这个设计库文件：" << db << "\n";
    return 2;
  }
  try {
    Library library(db);
    if (!library.Notice().empty()) std::cerr << "ei-library: " << library.Notice() << "\n";
    std::ios::sync_with_stdio(false);
    if (*import) return Import(library, files);
    if (*addSamples) return AddSamples(library, csvFile);
    if (*calibrate) return Calibrate(library, like, keep);
    if (*find) return Find(library, query, coreSize, ascending);
    if (*exportCmd) return Export(library, id, file, caseOnly, calibrations);
    if (*history) return History(library, id);
  } catch (const LibraryError& e) {
    std::cerr << "ei-library: " << e.message << "\n";
    return StatusOf(e);
  } catch (const ei::io::CaseError& e) {
    std::cerr << "ei-library: " << e.reason << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "ei-library: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
