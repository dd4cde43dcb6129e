#include "library/schema.h"

#include <string>

namespace ei::library {
namespace {

// Version 1: the designs with their order data and key results, and their revisions, each
// with its case. A design's case is that of its last revision: the rows of the designs
// stay small, so that a search that reads every row reads no case.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE designs (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT,
  revisions INTEGER NOT NULL DEFAULT 0,
  customer TEXT, contact TEXT, phone TEXT, fax TEXT, order_date TEXT, delivery_date TEXT,
  quantity TEXT, quote TEXT, order_day TEXT,
  core TEXT, voltages TEXT, currents TEXT, outcome TEXT,
  core_size REAL, stack REAL, u1 REAL, u2 REAL, i2 REAL, power REAL, k1 REAL, k2 REAL,
  temp_rise REAL, iron_loss REAL, copper_loss REAL, core_weight REAL, wire_weight REAL, price REAL
);
CREATE TABLE revisions (
  id INTEGER PRIMARY KEY,
  design_id INTEGER NOT NULL REFERENCES designs(id) ON DELETE CASCADE,
  number INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  case_json TEXT NOT NULL,
  customer TEXT, contact TEXT, phone TEXT, fax TEXT, order_date TEXT, delivery_date TEXT,
  quantity TEXT, quote TEXT, order_day TEXT,
  core TEXT, voltages TEXT, currents TEXT, outcome TEXT,
  core_size REAL, stack REAL, u1 REAL, u2 REAL, i2 REAL, power REAL, k1 REAL, k2 REAL,
  temp_rise REAL, iron_loss REAL, copper_loss REAL, core_weight REAL, wire_weight REAL, price REAL,
  UNIQUE (design_id, number)
);
CREATE INDEX designs_by_update ON designs (deleted_at, updated_at);
)sql";

// Version 2: free-text search, kept by triggers. FTS5 with trigrams finds any three or more
// characters of the name, the order data, the core and the ratings; a word index
// (ei_words, see search_words.h) finds one or two characters and the ratings as exact
// words. Indexes for the filters and the sortable columns of the library window.
std::string Version2() {
  // The searchable text of a design row (`row` is "new." in a trigger, "" in a select).
  auto body = [](const std::string& row) {
    std::string out;
    for (const char* column : {"name", "customer", "contact", "phone", "fax", "order_date", "delivery_date",
                               "quantity", "quote", "core", "voltages", "currents"}) {
      if (!out.empty()) out += " || ' ' || ";
      out += "ifnull(" + row + column + ", '')";
    }
    return out;
  };
  auto words = [&](const std::string& row) {
    return "ei_words(" + body(row) + ", " + row + "core_size, " + row + "voltages, " + row + "currents)";
  };
  auto insert = [&](const std::string& row, const std::string& id) {
    return "INSERT INTO designs_text (rowid, body) VALUES (" + id + ", " + body(row) + ");\n" +
           "INSERT INTO designs_words (rowid, words) VALUES (" + id + ", " + words(row) + ");\n";
  };
  const std::string remove =
      "DELETE FROM designs_text WHERE rowid = old.id;\n"
      "DELETE FROM designs_words WHERE rowid = old.id;\n";
  const std::string textColumns =
      "name, customer, contact, phone, fax, order_date, delivery_date, quantity, quote, core, voltages, currents, "
      "core_size";
  return "CREATE VIRTUAL TABLE designs_text USING fts5(body, tokenize = 'trigram');\n"
         "CREATE VIRTUAL TABLE designs_words USING fts5(words, tokenize = 'unicode61');\n"
         "INSERT INTO designs_text (rowid, body) SELECT id, " + body("") + " FROM designs;\n"
         "INSERT INTO designs_words (rowid, words) SELECT id, " + words("") + " FROM designs;\n"
         "CREATE TRIGGER designs_search_insert AFTER INSERT ON designs BEGIN\n" + insert("new.", "new.id") + "END;\n"
         "CREATE TRIGGER designs_search_update AFTER UPDATE OF " + textColumns + " ON designs BEGIN\n" + remove +
         insert("new.", "new.id") + "END;\n"
         "CREATE TRIGGER designs_search_delete AFTER DELETE ON designs BEGIN\n" + remove + "END;\n"
         "CREATE INDEX designs_by_core ON designs (deleted_at, core_size);\n"
         "CREATE INDEX designs_by_customer ON designs (deleted_at, customer);\n"
         "CREATE INDEX designs_by_order_day ON designs (deleted_at, order_day);\n"
         "CREATE INDEX designs_by_price ON designs (deleted_at, price);\n";
}

// Version 3: the core index carries the order day, so that "EI-57 designs of last year"
// reads only those.
constexpr std::string_view kVersion3 = R"sql(
DROP INDEX designs_by_core;
CREATE INDEX designs_by_core ON designs (deleted_at, core_size, order_day);
)sql";

// Version 4: a revision's case compressed (see case_store.h); the text column stays, empty,
// for the rows written so.
constexpr std::string_view kVersion4 = R"sql(
ALTER TABLE revisions ADD COLUMN case_deflated BLOB;
UPDATE revisions SET case_deflated = ei_deflate(case_json), case_json = '';
)sql";

// Version 5: the samples built of a design's revisions, with what the bench measured (the
// "measured" object of a calibration sample), and the calibrations kept by name.
constexpr std::string_view kVersion5 = R"sql(
CREATE TABLE samples (
  id INTEGER PRIMARY KEY,
  design_id INTEGER NOT NULL REFERENCES designs(id) ON DELETE CASCADE,
  revision INTEGER NOT NULL,
  measured_on TEXT NOT NULL DEFAULT '',
  mark TEXT NOT NULL DEFAULT '',
  note TEXT NOT NULL DEFAULT '',
  measured_json TEXT NOT NULL
);
CREATE INDEX samples_by_design ON samples (design_id, revision);
CREATE TABLE calibrations (
  name TEXT PRIMARY KEY,
  created_at TEXT NOT NULL,
  factors_json TEXT NOT NULL,
  fit_json TEXT NOT NULL DEFAULT ''
);
)sql";

}  // namespace

std::span<const std::string_view> Migrations() {
  static const std::string version2 = Version2();
  static const std::string_view migrations[] = {kVersion1, version2, kVersion3, kVersion4, kVersion5};
  return migrations;
}

}  // namespace ei::library
