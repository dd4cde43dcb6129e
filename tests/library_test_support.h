// What the library suites share: a temporary folder, design cases made from a sheet with a
// few texts changed, and reading a file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "io/case_io.h"
#include "run/case_run.h"
#include "library/library.h"
#include "library/summary.h"

namespace ei::library::testing {

namespace fs = std::filesystem;

inline std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// The default sheet with `texts` typed over it, as a design file.
inline std::string CaseWith(std::initializer_list<std::pair<DF, std::string>> texts) {
  Workbook book;
  for (const auto& [field, text] : texts) book.design[field] = text;
  return io::DesignFileJson(book);
}

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ei-library-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "designs.eilib").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Adds a design of the case, summarised by one run.
  static DesignId AddCase(Library& lib, const std::string& name, const std::string& caseJson) {
    return lib.Add(name, caseJson, SummarizeCase(caseJson));
  }

  fs::path dir_;
  std::string path_;
};

}  // namespace ei::library::testing
