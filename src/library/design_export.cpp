/*
 * Carries one design between a library and a JSON text, with DesignExport as the form in between.
 * ExportOf collects the design from the library and ExportText writes it out; ReadDesignExport
 * parses a text and checks it back into the same struct, and IsDesignExport tells whether a text
 * is meant for it. Reading stops with a LibraryError at the first entry that does not fit, so a
 * caller gets a whole DesignExport or none.
 */
#include "library/design_export.h"

#include <nlohmann/json.hpp>

#include "io/case_io.h"

namespace ei::library {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Never returns, which the checks below rely on: Member dereferences its iterator right after the
// test for a missing key.
[[noreturn]] void Unusable(const std::string& why) { throw LibraryError{"不是可用的设计库导出文件：" + why}; }

// The members of `object` (named `where` in a reason): each must be one of `keys`.
void OnlyKeys(const json& object, std::initializer_list<std::string_view> keys, const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || key == k;
    if (!known) Unusable(where + "有未知的键 \"" + key + "\"");
  }
}

// The result refers into `object`, so it lasts no longer than the parsed file does.
const json& Member(const json& object, const char* key, json::value_t type, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) Unusable(where + "缺少 \"" + key + "\"");
  // The parser gives a non-negative integer such as 1 the type number_unsigned, so a request for
  // number_integer must take both; 1.0 is a float and is refused.
  const bool fits = it->type() == type || (type == json::value_t::number_integer && it->is_number_unsigned());
  if (!fits) Unusable(where + "的 \"" + key + "\" 类型不对");
  return *it;
}

std::string Text(const json& object, const char* key, const std::string& where) {
  return Member(object, key, json::value_t::string, where).get<std::string>();
}

const json& List(const json& file, const char* key) {
  // Static because a reference to it is returned. A missing list thus reads as empty, while a key
  // that is present with null still fails the type check in Member.
  static const json none = json::array();
  if (!file.contains(key)) return none;
  return Member(file, key, json::value_t::array, "");
}

ExportedRevision RevisionOf(const json& r, int expected) {
  const std::string where = "第 " + std::to_string(expected) + " 个修订";
  if (!r.is_object()) Unusable(where + "不是对象");
  OnlyKeys(r, {"number", "time", "note", "case"}, where);
  ExportedRevision out;
  const json& number = Member(r, "number", json::value_t::number_integer, where);
  // Compared as a JSON number, before any narrowing to int: the third entry must say 3, and
  // 4294967297 is refused rather than wrapping to 1.
  if (number != expected) Unusable(where + "的编号是 " + number.dump() + "，修订须从 1 起依次编号");
  out.number = expected;
  out.time = Text(r, "time", where);
  out.note = Text(r, "note", where);
  out.caseJson = Text(r, "case", where);
  return out;
}

// `index` counts from 0 and the messages from 1; `revisions` is how many revisions the file holds,
// so these must have been read first.
Sample SampleOf(const json& s, std::size_t index, int revisions) {
  const std::string where = "第 " + std::to_string(index + 1) + " 个样品";
  if (!s.is_object()) Unusable(where + "不是对象");
  OnlyKeys(s, {"revision", "date", "mark", "note", "measured"}, where);
  Sample out;
  const json& revision = Member(s, "revision", json::value_t::number_integer, where);
  if (revision < 1 || revision > revisions) Unusable(where + "属于文件中没有的修订 " + revision.dump());
  out.revision = revision.get<int>();
  out.date = Text(s, "date", where);
  out.mark = Text(s, "mark", where);
  out.note = Text(s, "note", where);
  // Written anew from the parsed value, so spacing and key order may differ from the file's; a
  // case avoids this by travelling as a string.
  out.measuredJson = Member(s, "measured", json::value_t::object, where).dump();
  try {
    CheckMeasured(out.measuredJson);
  } catch (const LibraryError& e) {
    Unusable(where + "：" + e.message);
  }
  return out;
}

KeptCalibration CalibrationOf(const json& c, std::size_t index) {
  const std::string where = "第 " + std::to_string(index + 1) + " 个校准";
  if (!c.is_object()) Unusable(where + "不是对象");
  OnlyKeys(c, {"name", "created", "factors", "fit"}, where);
  KeptCalibration out;
  out.name = Text(c, "name", where);
  if (out.name.empty()) Unusable(where + "没有名称");
  out.created = Text(c, "created", where);
  out.factorsJson = Member(c, "factors", json::value_t::object, where).dump();
  // The factors are what a case's "calibration" key holds: the case reader checks them.
  try {
    // Factors {"a":1} are checked as the case {"calibration":{"a":1}}; the parsed case is dropped,
    // as only the refusal matters.
    io::ParseCase(R"({"calibration":)" + out.factorsJson + "}");
  } catch (const io::CaseError& e) {
    Unusable(where + "：" + e.reason);
  }
  // A missing fit and a null one both leave fitJson empty, the value ExportText writes as null.
  if (const auto fit = c.find("fit"); fit != c.end() && !fit->is_null()) out.fitJson = fit->dump();
  return out;
}

// A JSON text the library keeps (a sample's measurements, a calibration's factors and fit).
ordered_json Kept(const std::string& text, const std::string& what) {
  // With exceptions off, a broken text comes back as a discarded value. It must be caught here,
  // before it is placed in the file as if it were data.
  ordered_json j = ordered_json::parse(text, nullptr, false);
  if (j.is_discarded()) throw LibraryError{"设计库中" + what + "已损坏，未导出"};
  return j;
}

}  // namespace

DesignExport ExportOf(const Library& lib, DesignId id, const std::vector<std::string>& calibrations) {
  const ReadTransaction snapshot(lib.Connection());  // the design, its history and samples of one moment
  const std::optional<Design> d = lib.Get(id);
  if (!d) throw LibraryError{NoSuchDesign(id)};
  DesignExport e;
  e.name = d->name;
  for (const Revision& r : lib.History(id)) e.revisions.push_back({r.number, r.time, r.note, r.caseJson});
  for (Sample s : SamplesOf(lib, id)) {
    // Both ids belong to this library's own numbering and are not written to the file.
    s.id = 0;
    s.design = 0;
    e.samples.push_back(std::move(s));
  }
  for (const std::string& name : calibrations) {
    std::optional<KeptCalibration> c = GetCalibration(lib.Connection(), name);
    // One unknown name fails the whole export, so a file never lacks a calibration that was asked
    // for.
    if (!c) throw LibraryError{"设计库中没有名为 \"" + name + "\" 的校准"};
    e.calibrations.push_back(std::move(*c));
  }
  return e;
}

std::string ExportText(const DesignExport& e) {
  ordered_json file;
  file[std::string(kExportMark)] = kExportVersion;
  file["name"] = e.name;
  // ordered_json keeps its members in a vector, so adding a key to `file` can move the earlier
  // ones. Each array is therefore filled through its reference before the next key is added.
  ordered_json& revisions = file["revisions"] = ordered_json::array();
  for (const ExportedRevision& r : e.revisions)
    revisions.push_back({{"number", r.number}, {"time", r.time}, {"note", r.note}, {"case", r.caseJson}});
  ordered_json& samples = file["samples"] = ordered_json::array();
  for (const Sample& s : e.samples)
    samples.push_back({{"revision", s.revision}, {"date", s.date}, {"mark", s.mark}, {"note", s.note},
                       {"measured", Kept(s.measuredJson, "样品 " + s.mark + " 的测量值")}});
  ordered_json& kept = file["calibrations"] = ordered_json::array();
  for (const KeptCalibration& c : e.calibrations)
    kept.push_back({{"name", c.name}, {"created", c.created}, {"factors", Kept(c.factorsJson, "校准 " + c.name + " 的系数")},
                    {"fit", c.fitJson.empty() ? ordered_json() : Kept(c.fitJson, "校准 " + c.name + " 的拟合")}});
  // A name or note of bytes that are no UTF-8 (a file name taken as it was) is written with
  // U+FFFD for them rather than not at all.
  return file.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool IsDesignExport(std::string_view text) {
  // A plain search first, so that a text without the quoted mark is turned away without being
  // parsed.
  if (text.find("\"" + std::string(kExportMark) + "\"") == std::string_view::npos) return false;
  const json j = json::parse(text, nullptr, false);
  // A text that has the mark but does not parse counts as an export, so that ReadDesignExport can
  // report the JSON error. One with the mark merely as a value or in a nested object does not.
  return j.is_discarded() || (j.is_object() && j.contains(kExportMark));
}

DesignExport ReadDesignExport(std::string_view text) {
  json file;
  try {
    file = json::parse(text);
  } catch (const json::exception& e) {
    Unusable(std::string("JSON 有误（") + e.what() + "）");
  }
  if (!file.is_object()) Unusable("内容必须是一个 JSON 对象");
  // The version is checked before the keys: a file of a later form that has new keys is then
  // refused for its version, not for an unknown key.
  const json& version = Member(file, kExportMark.data(), json::value_t::number_integer, "");
  if (version < 1 || version > kExportVersion)
    Unusable("文件格式版本 " + version.dump() + " 不是本程序能读的（本程序为版本 " +
             std::to_string(kExportVersion) + "）");
  OnlyKeys(file, {kExportMark, "name", "revisions", "samples", "calibrations"}, "");
  DesignExport e;
  e.name = Text(file, "name", "");
  const json& revisions = Member(file, "revisions", json::value_t::array, "");
  if (revisions.empty()) Unusable("没有修订");
  // The size before the push gives the number due next: 1 for the first entry, 2 for the second.
  for (const json& r : revisions) e.revisions.push_back(RevisionOf(r, static_cast<int>(e.revisions.size()) + 1));
  const json& samples = List(file, "samples");
  for (std::size_t i = 0; i < samples.size(); ++i)
    e.samples.push_back(SampleOf(samples[i], i, static_cast<int>(e.revisions.size())));
  const json& calibrations = List(file, "calibrations");
  for (std::size_t i = 0; i < calibrations.size(); ++i) e.calibrations.push_back(CalibrationOf(calibrations[i], i));
  return e;
}

}  // namespace ei::library
