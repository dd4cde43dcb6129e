/*
 * Builds one winding plan from a calculated case and gives it out as JSON on std::cout, as a PDF
 * file, or both, so the two outputs agree.
 */
#include "cli/process_sheet_cli.h"

#include <iostream>

#include "run/process_sheet_json.h"
#include "io/safe_file.h"
#include "process/winding_plan.h"
#ifdef EI_HAVE_PDF
#include <QGuiApplication>

#include "export/pdf_export.h"
#include "export/process_sheet_pdf.h"
#endif

namespace ei::cli {

int ProcessSheetOutputs(const run::CaseRun& run, bool json, const std::string& pdfPath) {
  if (std::optional<std::string> why = process::WhyNoPlan(run.result)) {
    std::cerr << "ei-calc: 绕线工艺单未生成：" << *why << "\n";
    return 1;
  }
  const process::WindingPlan plan = process::PlanWindings(run.book.design, *run.result.wound, run.process,
                                                              run.limits.calibration);
  // The caller flushes and checks std::cout. If the PDF then fails, this JSON has already been
  // printed although the status is 1.
  if (json) std::cout << run::ProcessSheetJson(run.book.design, run.book.shared, plan) << '\n';
#ifdef EI_HAVE_PDF
  if (!pdfPath.empty()) {
    auto app = exports::EnsureApplication();
    const QByteArray pdf = exports::ProcessSheetPdf(run.book.design, run.book.shared, plan);
    // Preset for an empty PDF, where || skips WriteFileAtomic and nothing else fills in a reason.
    std::string error = "PDF 未能生成";
    if (pdf.isEmpty() ||
        !io::WriteFileAtomic(pdfPath, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), error)) {
      std::cerr << "ei-calc: 无法写出 " << pdfPath << "：" << error << "\n";
      return 1;
    }
  }
#else
  (void)pdfPath;
#endif
  return 0;
}

}  // namespace ei::cli
