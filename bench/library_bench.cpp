// Speed of the design library on 100,000 designs: a search, the first screen of the
// library window (the search and the rows it shows), and importing 10,000 design files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/case_io.h"
#include "library/design_list.h"
#include "library/library.h"

namespace {

using namespace ei;
using namespace ei::library;
namespace fs = std::filesystem;

// Keep this a multiple of 10,000: FilledLibrary stores a batch only once it is full, and nothing
// after its loop stores a remainder.
constexpr int kDesigns = 100000;

const char* const kCores[] = {"41", "48", "57", "66", "76.2"};
const char* const kStacks[] = {"20", "25", "32"};
const char* const kVolts[] = {"6", "9", "12", "15", "24"};
const char* const kAmps[] = {"0.3", "0.5", "1", "2"};
const char* const kCities[] = {"深圳", "东莞", "广州", "佛山", "苏州", "宁波", "厦门", "天津"};
const char* const kTrades[] = {"电子", "电器", "电源", "仪表", "照明", "通讯"};

// Design number `i`: a customer of some 5,000, one of 300 ratings, an order date over
// twelve years.
Workbook Sheet(int i) {
  Workbook book;
  DesignSheet& d = book.design;
  // 5003 shares no factor with 300, so a customer returns with another rating: designs 0 and 5003
  // are both customer 0, but have ratings 0 and 203.
  const int customer = i % 5003;
  d[DF::Text15] = std::string(kCities[customer % 8]) + kTrades[customer / 8 % 6] + "厂" + std::to_string(customer);
  d[DF::Text3] = "联系人" + std::to_string(customer % 97);
  d[DF::Text4] = "0755-" + std::to_string(20000000 + customer * 7);
  // Year and month both follow i % 12, so they move together: 15/1, 16/2, up to 26/12. Days stop
  // at 28, which exists in every month.
  d[DF::Text29] = std::to_string(15 + i % 12) + "/" + std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28);
  d[DF::Text21] = std::to_string(100 * (1 + i % 50));
  // The rating is split like a mixed-radix number, 5 x 3 x 5 x 4 = 300, so each combination occurs
  // once. Rating 137 gives core 57, stack 20, 24 V and 0.5 A.
  const int rating = i % 300;
  d[DF::TxtEI] = kCores[rating % 5];
  d[DF::txtH] = kStacks[rating / 5 % 3];
  d[DF::cboU2] = kVolts[rating / 15 % 5];
  d[DF::cboI2] = kAmps[rating / 75 % 4];
  return book;
}

// The library of 100,000 designs, made once for all benchmarks of the run.
const std::string& FilledLibrary() {
  // The static's initialiser runs once, and its Library is closed before the path is handed out.
  static const std::string path = [] {
    const std::string p = (fs::temp_directory_path() / ("ei-bench-library-" + std::to_string(getpid()) + ".eilib")).string();
    fs::remove(p);
    Library lib(p);
    std::vector<Summary> ratings(300);  // the key results of each rating, from one run each
    for (int r = 0; r < 300; ++r) ratings[r] = SummarizeCase(io::DesignFileJson(Sheet(r)));
    std::vector<NewDesign> batch;
    for (int i = 0; i < kDesigns; ++i) {
      const Workbook book = Sheet(i);
      Summary s = ratings[i % 300];
      Summary order = Summarize(book, "");  // this design's order data
      // The copied summary still holds the order data of design i % 300. Without these
      // replacements the summaries would show only 300 different orders, at odds with the design
      // texts stored beside them.
      s.customer = order.customer;
      s.contact = order.contact;
      s.phone = order.phone;
      s.orderDate = order.orderDate;
      s.orderDay = order.orderDay;
      s.quantity = order.quantity;
      batch.push_back({"design-" + std::to_string(i), io::DesignFileJson(book), std::move(s), ""});
      if (batch.size() == 10000) {
        lib.AddAll(batch);
        batch.clear();
      }
    }
    // EI_BENCH_KEEP=1 leaves the file for a look with sqlite3.
    if (!std::getenv("EI_BENCH_KEEP")) std::atexit([] { fs::remove(fs::temp_directory_path() / ("ei-bench-library-" + std::to_string(getpid()) + ".eilib")); });
    return p;
  }();
  return path;
}

void BM_LibrarySearch(benchmark::State& state, Query query) {
  // Opening, and filling on the first call, happen before the loop, so only the search is timed.
  Library lib(FilledLibrary());
  std::size_t found = 0;
  for (auto _ : state) {
    found = lib.Find(query).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = static_cast<double>(found);
}

Query Words(const char* text) {
  Query q;
  q.text = text;
  return q;
}

Query Filtered() {
  Query q;
  q.outcome = "fits";
  q.coreSize = 57;
  // Orders in years 20 to 22 are those with i % 12 of 5, 6 or 7. Together with core 57 (i % 5 of
  // 2) that leaves 5,000 designs before the outcome filter.
  q.fromDay = "2020-01-01";
  q.toDay = "2022-12-31";
  q.sort = "price";
  return q;
}

BENCHMARK_CAPTURE(BM_LibrarySearch, all_newest_first, Query{})->Unit(benchmark::kMillisecond);
// This text begins the names of customers 4032 and 4080, with 20 designs each; customer 40 itself
// is a 通讯 factory.
BENCHMARK_CAPTURE(BM_LibrarySearch, customer, Words("深圳电子厂40"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibrarySearch, two_characters, Words("东莞"))->Unit(benchmark::kMillisecond);
// Ratings 257, 262 and 267 have this core, voltage and current, one for each stack: 999 designs.
BENCHMARK_CAPTURE(BM_LibrarySearch, core_and_rating, Words("EI-57 12V 2A"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibrarySearch, filters_sorted_by_price, Filtered())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibrarySearch, sorted_by_customer, [] {
  Query q;
  q.sort = "customer";
  return q;
}())->Unit(benchmark::kMillisecond);

// What the library window does when it opens: open the file, search for everything, read
// the rows of the first screen.
void BM_LibraryWindowOpen(benchmark::State& state) {
  // Fills the library before timing starts; otherwise the first iteration would include building
  // it.
  FilledLibrary();
  for (auto _ : state) {
    Library lib(FilledLibrary());
    DesignList list(lib);
    list.Load(Query{});
    for (std::size_t row = 0; row < 40 && row < list.Size(); ++row) benchmark::DoNotOptimize(list.At(row).summary.core);
  }
}
BENCHMARK(BM_LibraryWindowOpen)->Unit(benchmark::kMillisecond);

void BM_LibraryImport10000Files(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("ei-bench-import-" + std::to_string(getpid()));
  fs::create_directories(dir / "files");
  for (int i = 0; i < 10000; ++i) {
    std::string name = "d";
    name += std::to_string(i);
    name += ".json";
    // The temporary stream closes at the end of the statement, so each file is complete before the
    // import reads it.
    std::ofstream(dir / "files" / name, std::ios::binary) << io::DesignFileJson(Sheet(i));
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(dir / "lib.eilib");
    // SQLite's side files go with the database, so that no stale log meets the new one.
    fs::remove(dir / "lib.eilib-wal");
    fs::remove(dir / "lib.eilib-shm");
    state.ResumeTiming();
    Library lib((dir / "lib.eilib").string());
    const ImportReport report = lib.ImportFolder((dir / "files").string());
    if (report.added.size() != 10000) state.SkipWithError("not every file was imported");
  }
  fs::remove_all(dir);
}
// One iteration is already 10,000 imports, and a fixed count avoids trial runs that would write
// all the files again.
BENCHMARK(BM_LibraryImport10000Files)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
