// ei-calc: runs the design calculator on JSON cases (see the README for the format).
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "io/advise_json.h"
#include "cli/process_sheet_cli.h"
#include "io/case_io.h"
#ifdef EI_HAVE_PDF
#include <QDate>
#include <QLocale>

#include "export/pdf_export.h"
#endif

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
  bool compare = false, csv = false, adviseRun = false;
  std::string reportPdf;
  app.add_flag("--compare", compare, "design the case on every catalogued core and stock stack (JSON)");
  app.add_flag("--advise", adviseRun, "the cheapest designs that meet the limits, over the case's design space (JSON)");
  app.add_flag("--csv", csv, "print the design sheet's fields after the case as CSV");
  bool processJson = false;
  std::string processPdf;
  app.add_flag("--process-sheet-json", processJson, "print the winding process sheet of the case as JSON");
#ifdef EI_HAVE_PDF
  app.add_option("--report-pdf", reportPdf, "write the data report of the case to a PDF file");
  app.add_option("--process-sheet-pdf", processPdf, "write the winding process sheet of the case to a PDF file");
#endif
  CLI11_PARSE(app, argc, argv);
  if (!batch.empty() && (compare || adviseRun || csv || !reportPdf.empty() || processJson || !processPdf.empty())) {
    std::cerr << "ei-calc: --compare, --advise, --csv, --report-pdf and the process sheet take one case, not --batch\n";
    return 2;
  }
  if (!batch.empty() && !file.empty()) {
    std::cerr << "ei-calc: give either FILE or --batch FILE, not both\n";
    return 2;
  }
  if (date.empty() && app.count("--date") == 0) {
#ifdef EI_HAVE_PDF
    // The same long date as the desktop program shows.
    date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
#else
    date = ei::io::SystemLongDate();
#endif
  }

  std::ios::sync_with_stdio(false);
  if (batch.empty()) {
    std::string text;
    if (!ReadAll(file, text)) {
      std::cerr << "ei-calc: cannot read " << file << "\n";
      return 2;
    }
    try {
      if (adviseRun) {
        std::cout << ei::io::AdviseJson(text) << '\n';
      } else if (compare) {
        std::cout << ei::io::CompareJson(text) << '\n';
      } else if (processJson || !processPdf.empty()) {
        return ei::cli::ProcessSheetOutputs(ei::io::RunCase(text, date), processJson, processPdf, argc, argv);
      } else if (csv || !reportPdf.empty()) {
        ei::io::CaseRun run = ei::io::RunCase(text, date);
        if (csv) std::cout << ei::io::DesignCsv(run.book.design);
#ifdef EI_HAVE_PDF
        if (!reportPdf.empty()) {
          std::string error;
          if (!ei::exports::WriteLinesPdf(run.report, reportPdf, error, argc, argv)) {
            std::cerr << "ei-calc: " << error << "\n";
            return 1;
          }
        }
#endif
      } else {
        std::cout << ei::io::RunCaseJson(text, date) << '\n';
      }
    } catch (const ei::io::CaseError& e) {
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
      out = ei::io::RunCaseJson(line, date);
    } catch (const ei::io::CaseError& e) {
      out = ei::io::ErrorJson(e.reason);
      status = 2;
    }
    out += '\n';
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  }
  std::cout.flush();
  return status;
}
