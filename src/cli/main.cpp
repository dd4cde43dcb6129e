// ei-calc: runs the design calculator on JSON cases (see the README for the format).
// Exit status: 0 when every case was read and calculated, 2 when input cannot be used, 1
// when an output cannot be written. Every reason is one line on standard error.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "parallel/parallel.h"
#include "cli/batch_run.h"
#include "cli/help_output.h"
#ifdef EI_PDF_WRITER_DIR
#include "cli/pdf_helper.h"
#endif
#include "cli/process_sheet_cli.h"
#include "run/advise_json.h"
#include "io/case_io.h"
#include "run/calibrate.h"
#include "run/case_run.h"
#include "io/long_date.h"
#include "io/safe_file.h"
#include "io/std_streams.h"
#ifdef EI_HAVE_PDF
#include "export/pdf_export.h"
#include "export/report_painter.h"
#endif

namespace {

int Say(int status, const std::string& reason) {
  const std::string line = "ei-calc: " + ei::io::OneLine(reason) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return status;
}

// A text that the library can write into JSON as it is: valid UTF-8.
bool IsUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

struct Options {
  std::string date, file, batch, reportPdf, processPdf, calibrate;
  unsigned jobs = 0;  // 0: one per processor core
  bool compare = false, advise = false, csv = false, processJson = false;
};

// How a case is answered: into `out`, or straight to its files; the status it ends with (at
// 0, RunOne writes what `out` holds).
using CaseAnswer = int (*)(const Options& o, const std::string& text, ei::io::CheckedOutput& out);

// The default: the result of the case as JSON.
int AnswerResult(const Options& o, const std::string& text, ei::io::CheckedOutput& out) {
  ei::run::ResultWriter(out.Buffer()).Result(text, o.date);
  out.Buffer() += '\n';
  return 0;
}

// --compare: the case on every catalogued core and stock stack.
int AnswerCompare(const Options& o, const std::string& text, ei::io::CheckedOutput& out) {
  out.Buffer() = ei::run::CompareJson(text, o.jobs) + "\n";
  return 0;
}

// --advise: the cheapest designs over the case's design space.
int AnswerAdvise(const Options&, const std::string& text, ei::io::CheckedOutput& out) {
  ei::run::AdviseJson(text, out.Buffer());
  out.Buffer() += '\n';
  return 0;
}

// --process-sheet-json and/or --process-sheet-pdf.
int AnswerProcessSheet(const Options& o, const std::string& text, ei::io::CheckedOutput&) {
  const int status =
      ei::cli::ProcessSheetOutputs(ei::run::RunCase(text, o.date), o.processJson, o.processPdf);
  // The process sheet prints through std::cout: its stream is checked at the end.
  std::cout.flush();
  if (!std::cout) return Say(1, "无法写出结果：标准输出写入失败");
  return status;
}

// --csv and/or --report-pdf: the design sheet's fields after the case, and its data report.
int AnswerSheet(const Options& o, const std::string& text, ei::io::CheckedOutput& out) {
  std::string error;
  ei::run::CaseRun run = ei::run::RunCase(text, o.date);
  const bool refused = run.outcome == "refused";
  if (o.csv) {
    out.Buffer() = ei::io::DesignCsv(run.book.design);
    if (!out.Flush(error)) return Say(1, error);
    // The CSV then holds the sheet as it was before the press.
    if (refused && o.reportPdf.empty()) return Say(0, "计算被拒绝：" + run.result.message);
  }
#ifdef EI_HAVE_PDF
  if (!o.reportPdf.empty()) {
    if (refused) return Say(1, "计算被拒绝，未写出 " + o.reportPdf + "：" + run.result.message);
    if (run.report.empty())
      return Say(1, "这次计算没有打印数据报告（数据要否打印 不是 \"要\"），未写出 " + o.reportPdf);
    // The document the desktop program exports of the same run: heading, report, check page.
    std::string pdf;
    if (!ei::exports::ReportPdfBytes(ei::exports::HeadingOf(run.book.design), run.report,
                                     run.checks, run.limits.calibration, pdf, error) ||
        !ei::io::WriteFileAtomic(o.reportPdf, pdf, error))
      return Say(1, "无法写出 " + o.reportPdf + "：" + error);
  }
#endif
  return 0;
}

CaseAnswer AnswerOf(const Options& o) {
  if (o.advise) return AnswerAdvise;
  if (o.compare) return AnswerCompare;
  if (o.processJson || !o.processPdf.empty()) return AnswerProcessSheet;
  if (o.csv || !o.reportPdf.empty()) return AnswerSheet;
  return AnswerResult;
}

// One case from FILE or standard input, answered by `answer`.
int RunOne(const Options& o, CaseAnswer answer) {
  std::string text, error;
  const bool read = o.file.empty() ? ei::io::ReadStandardInput(ei::io::kMostInputBytes, text, error)
                                   : ei::io::ReadRegularFile(o.file, ei::io::kMostInputBytes, text, error);
  if (!read) return Say(2, "无法读取 " + (o.file.empty() ? std::string("标准输入") : o.file) + "：" + error);
  ei::io::CheckedOutput out;
  try {
    if (const int status = answer(o, text, out); status != 0) return status;
  } catch (const ei::io::CaseError& e) {
    return Say(2, e.reason);
  }
  if (!out.Flush(error)) return Say(1, error);
  return 0;
}

// --calibrate: the samples of a file combined into a calibration. A line that is no usable
// sample is named on standard error and left out; the status is then 2, as in a batch.
int RunCalibrate(const Options& o) {
  std::string text, error;
  if (!ei::io::ReadRegularFile(o.calibrate, ei::io::kMostInputBytes, text, error))
    return Say(2, "无法读取 " + o.calibrate + "：" + error);
  std::vector<std::string> faults;
  ei::io::CheckedOutput out;
  out.Buffer() = ei::run::CalibrateJson(text, o.date, faults) + "\n";
  for (const std::string& f : faults) Say(2, f);
  if (!out.Flush(error)) return Say(1, error);
  return faults.empty() ? 0 : 2;
}

// --batch: JSON Lines of cases on `o.jobs` threads.
int RunBatch(const Options& o) {
  std::string reason;
  const int status =
      ei::cli::RunBatchFile(o.batch, o.date, o.jobs ? o.jobs : ei::parallel::ProcessorCores(), reason);
  return reason.empty() ? status : Say(status, reason);
}

void AddOptions(CLI::App& app, Options& o) {
  app.add_option("--date", o.date, "text shown wherever the long date of the run appears (UTF-8)");
  app.add_option("--batch", o.batch, "JSON Lines file: one case a line in, one result a line out");
  app.add_option("--jobs", o.jobs, "threads of --batch and --compare (default: one per processor core; 1 for one)")
      ->check(CLI::Range(1u, 1024u));
  app.add_option("--calibrate", o.calibrate,
                 "JSON Lines of built samples (case and measurements): the calibration they give (JSON)");
  app.add_option("FILE", o.file, "one case (standard input when omitted)");
  app.add_flag("--compare", o.compare, "design the case on every catalogued core and stock stack (JSON)");
  app.add_flag("--advise", o.advise, "the cheapest designs that meet the limits, over the case's design space (JSON)");
  app.add_flag("--csv", o.csv, "print the design sheet's fields after the case as CSV");
  app.add_flag("--process-sheet-json", o.processJson, "print the winding process sheet of the case as JSON");
#if defined(EI_HAVE_PDF) || defined(EI_PDF_WRITER_DIR)
  app.add_option("--report-pdf", o.reportPdf, "write the data report of the case to a PDF file");
  app.add_option("--process-sheet-pdf", o.processPdf, "write the winding process sheet of the case to a PDF file");
#endif
}

// Why the options cannot go together ("" when they can).
std::string Conflict(const Options& o, const CLI::App& app) {
  if (!o.batch.empty() && (o.compare || o.advise || o.csv || !o.reportPdf.empty() || o.processJson ||
                           !o.processPdf.empty()))
    return "--compare, --advise, --csv, --report-pdf and the process sheet take one case, not --batch";
  if (!o.batch.empty() && !o.file.empty()) return "give either FILE or --batch FILE, not both";
  if (o.batch.empty() && !o.compare && app.count("--jobs") != 0) return "--jobs goes with --batch or --compare";
  if (!o.calibrate.empty() && (!o.batch.empty() || !o.file.empty()))
    return "--calibrate FILE takes its samples from FILE alone";
  // One answer a run: the calibration, the comparison, the adviser, the process sheet (JSON
  // and/or PDF), or the sheet's CSV and/or report PDF. Two of them together would leave one
  // unwritten, and a status 0 would claim it was.
  const int answers = int(!o.calibrate.empty()) + int(o.compare) + int(o.advise) + int(o.processJson || !o.processPdf.empty()) +
                      int(o.csv || !o.reportPdf.empty());
  if (answers > 1) return "--compare, --advise, the process sheet and --csv/--report-pdf are one at a time";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A closed pipe is then a failed write, reported and ending with status 1, rather than a
  // silent end by the signal.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  CLI::App app{"EI 型变压器设计计算 — runs the design calculation on JSON cases"};
  Options o;
  AddOptions(app, o);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return ei::cli::PrintHelp(app, e, "ei-calc");
  } catch (const CLI::CallForAllHelp& e) {
    return ei::cli::PrintHelp(app, e, "ei-calc");
  } catch (const CLI::ParseError& e) {
    return Say(2, e.what());
  }
  if (const std::string why = Conflict(o, app); !why.empty()) return Say(2, why);
  if (app.count("--date") == 0) o.date = ei::io::SystemLongDate();
  if (!IsUtf8(o.date)) return Say(2, "--date must be valid UTF-8");
#ifdef EI_PDF_WRITER_DIR
  if (!o.reportPdf.empty() || !o.processPdf.empty()) return Say(1, ei::cli::RunPdfWriter(argv));
#endif
  if (!o.calibrate.empty()) return RunCalibrate(o);
  if (!o.batch.empty()) return RunBatch(o);
  return RunOne(o, AnswerOf(o));
}
