#include "ui/sheet_exports.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "check/run_checks.h"
#include "design/scripted_host.h"
#include "export/process_sheet_pdf.h"
#include "export/report_painter.h"
#include "io/case_io.h"
#include "loads/load_solve.h"
#include "process/layer_csv.h"
#include "ui/app_settings.h"
#include "ui/check_panel.h"
#include "ui/design_window.h"
#include "ui/pdf_pages.h"
#include "ui/process_settings_dialog.h"
#include "ui/qt_host.h"
#include "ui/qt_text.h"
#include "ui/sheet_document.h"
#include "ui/sheet_windows.h"

namespace ei::ui {
namespace {

const QString kExportTitle = QStringLiteral("导出");
const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

// The design check that goes with the data report of `run`, under the panel's limits and the
// workshop's winding settings (none for a refused run), with the items of the loads the
// press solved.
std::vector<CheckItem> CheckItems(const DesignLimits& limits, const RunResult& run, const loads::Solution& solved) {
  if (run.outcome == Outcome::Refused) return {};
  std::vector<CheckItem> items;
  check::LoadedItems(run, solved, limits, StoredProcessSettings(), items);
  return items;
}

}  // namespace

SheetExports::SheetExports(Workbook& book, SheetWindows& windows, const SheetDocument& document, FileDialogs& files)
    : book_(book), windows_(windows), document_(document), files_(files) {}

loads::LoadedPress SheetExports::PressCopy(QWidget* parent, DesignSheet& sheet, DesignShared& shared,
                                           ScriptedHost& capture) {
  QtHost& host = windows_.Host();
  capture.promptsFrom = &host;
  host.SetPromptOwner(parent, nullptr);
  RunScratch scratch;
  loads::LoadedPress press = loads::PressWithLoads(sheet, shared, capture, windows_.Design().Loads(), scratch);
  host.SetPromptOwner(nullptr, nullptr);
  return press;
}

QString SheetExports::AskExportPath(QWidget* parent, const QString& title, const QString& fileName,
                                    const QString& filter) {
  const QString filePath = document_.FilePath();
  QString suggested;
  if (filePath.isEmpty()) {
    suggested = QDir(settings::LastFolder()).filePath(QStringLiteral("EI-design") + fileName);
  } else {
    const QFileInfo info(filePath);
    suggested = info.absoluteDir().filePath(info.completeBaseName() + fileName);
  }
  return WithSuffix(files_.save(parent, title, suggested, filter), QFileInfo(fileName).suffix());
}

bool SheetExports::ReportPdf(QWidget* parent) {
  windows_.ReadWindows();
  // The run of "计算" with 数据要否打印 "要", on a copy: the sheet and the values it hands to
  // the cost sheet stay as they are, and the report goes to this file, not the print document.
  DesignSheet sheet = book_.design;
  DesignShared shared = book_.shared;
  sheet.Select(Opt::opt12);
  ScriptedHost capture;  // the report lines kept here
  const loads::LoadedPress press = PressCopy(parent, sheet, shared, capture);
  const RunResult& result = press.result;
  if (result.outcome != Outcome::Fits || capture.report.empty()) {
    const QString why = result.outcome == Outcome::Refused ? Q(result.message) : FitsText(result.outcome);
    QMessageBox::warning(parent, kExportTitle, QStringLiteral("数据报告未生成：") + why);
    return false;
  }
  const QString path = AskExportPath(parent, QStringLiteral("导出数据报告 PDF"), QStringLiteral("-report.pdf"),
                                     kPdfFilter);
  if (path.isEmpty()) return false;
  // The document ei-calc --report-pdf makes of the same run.
  std::string pdf, error;  // no bytes when it cannot be made, which WritePdf says
  const DesignLimits& limits = windows_.Check().Limits();
  exports::ReportPdfBytes(exports::HeadingOf(sheet), capture.report, CheckItems(limits, result, press.solution),
                          limits.calibration, pdf, error);
  return WritePdf(parent, path, QByteArray::fromStdString(pdf));
}

bool SheetExports::SheetsPdf(QWidget* parent) {
  const QString path = AskExportPath(parent, QStringLiteral("导出两张单 PDF"), QStringLiteral("-sheets.pdf"),
                                     kPdfFilter);
  if (path.isEmpty()) return false;
  return WritePdf(parent, path, ui::SheetsPdf({&windows_.Design(), &windows_.Cost()}));
}

bool SheetExports::WriteExport(QWidget* parent, const QString& title, const QString& path, const QByteArray& bytes,
                               const QString& notMade) {
  QString error;
  if (bytes.isEmpty()) error = notMade;
  else if (WriteWholeFile(path, bytes, error)) {
    settings::RememberFileFolder(path);
    return true;
  }
  SayWriteFailed(parent, title, path, error);
  return false;
}

bool SheetExports::WritePdf(QWidget* parent, const QString& path, const QByteArray& pdf) {
  return WriteExport(parent, kExportTitle, path, pdf, QStringLiteral("PDF 未能生成"));
}

bool SheetExports::Csv(QWidget* parent) {
  const QString path = AskExportPath(parent, QStringLiteral("导出 CSV"), QStringLiteral(".csv"), kCsvFilter);
  if (path.isEmpty()) return false;
  windows_.ReadWindows();
  const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(io::DesignCsv(book_.design));
  return WriteExport(parent, kExportTitle, path, bytes, {});  // never empty: the byte-order mark
}

void SheetExports::PrintDesign() { windows_.Design().PrintImage(); }

void SheetExports::PrintCost() { windows_.Cost().PrintImage(); }

// ---- The winding process sheet ----

bool SheetExports::PlanProcessSheet(QWidget* parent, DesignSheet& sheet, DesignShared& shared,
                                    process::WindingPlan& plan) {
  windows_.ReadWindows();
  // "计算" on a copy, as for the data report: the sheet and the values it hands to the cost
  // sheet stay as they are, and a report it would print goes nowhere.
  sheet = book_.design;
  shared = book_.shared;
  ScriptedHost capture;  // a report is not kept
  capture.keepLines = false;
  const RunResult result = PressCopy(parent, sheet, shared, capture).result;
  if (std::optional<std::string> why = process::WhyNoPlan(result)) {
    QMessageBox::warning(parent, ProcessSheetTitle(), QStringLiteral("绕线工艺单未生成：") + Q(*why));
    return false;
  }
  plan = process::PlanWindings(sheet, *result.wound, StoredProcessSettings(), windows_.Check().Limits().calibration);
  // Exported all the same, with the warning at its head, so that the engineer sees what to change.
  if (std::optional<std::string> warning = process::BuildWarning(plan))
    QMessageBox::warning(parent, ProcessSheetTitle(),
                         Q(*warning) + QStringLiteral("\n\n工艺单照样导出，页首注明此警告。"));
  return true;
}

// The process sheet of the sheet as it is, made by `make` into the file the engineer chooses.
bool SheetExports::ExportProcessSheet(QWidget* parent, const QString& title, const QString& suffix,
                                      const QString& filter, const ProcessFileMaker& make) {
  DesignSheet sheet;
  DesignShared shared;
  process::WindingPlan plan;
  if (!PlanProcessSheet(parent, sheet, shared, plan)) return false;
  const QString path = AskExportPath(parent, title, suffix, filter);
  if (path.isEmpty()) return false;
  return WriteExport(parent, ProcessSheetTitle(), path, make(sheet, shared, plan), QStringLiteral("内容未能生成"));
}

bool SheetExports::ProcessSheetPdf(QWidget* parent) {
  return ExportProcessSheet(parent, QStringLiteral("导出绕线工艺单 PDF"), QStringLiteral("-process.pdf"), kPdfFilter,
                            [](const DesignSheet& sheet, const DesignShared& shared, const process::WindingPlan& plan) {
                              return exports::ProcessSheetPdf(sheet, shared, plan);
                            });
}

bool SheetExports::ProcessSheetCsv(QWidget* parent) {
  return ExportProcessSheet(parent, QStringLiteral("导出绕线工艺单 CSV"), QStringLiteral("-layers.csv"), kCsvFilter,
                            [](const DesignSheet&, const DesignShared&, const process::WindingPlan& plan) {
                              return QByteArray::fromStdString(process::LayerCsv(plan));
                            });
}

}  // namespace ei::ui
