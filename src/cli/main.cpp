// ei-calc: runs the design calculator on JSON cases (see the README for the format).
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cli/ei_calc.h"

namespace {

bool ReadAll(const std::string& path, std::string& out) {
  if (path.empty()) {
    out.assign(std::istreambuf_iterator<char>(std::cin), {});
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"EI 型变压器设计计算 — runs the design calculation on JSON cases"};
  std::string date;
  std::string file;
  std::string batch;
  app.add_option("--date", date, "text shown wherever the long date of the run appears");
  app.add_option("--batch", batch, "JSON Lines file: one case a line in, one result a line out");
  app.add_option("FILE", file, "one case (standard input when omitted)");
  CLI11_PARSE(app, argc, argv);
  if (!batch.empty() && !file.empty()) {
    std::cerr << "ei-calc: give either FILE or --batch FILE, not both\n";
    return 2;
  }
  if (date.empty() && app.count("--date") == 0) date = ei::cli::SystemLongDate();

  std::ios::sync_with_stdio(false);
  if (batch.empty()) {
    std::string text;
    if (!ReadAll(file, text)) {
      std::cerr << "ei-calc: cannot read " << file << "\n";
      return 2;
    }
    try {
      std::cout << ei::cli::RunCaseJson(text, date) << '\n';
    } catch (const ei::cli::CaseError& e) {
      std::cerr << "ei-calc: " << e.reason << "\n";
      return 2;
    }
    return 0;
  }

  std::ifstream in(batch, std::ios::binary);
  if (!in) {
    std::cerr << "ei-calc: cannot read " << batch << "\n";
    return 2;
  }
  int status = 0;
  std::string line;
  std::string out;
  while (std::getline(in, line)) {
    try {
      out = ei::cli::RunCaseJson(line, date);
    } catch (const ei::cli::CaseError& e) {
      out = ei::cli::ErrorJson(e.reason);
      status = 2;
    }
    out += '\n';
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  }
  std::cout.flush();
  return status;
}
