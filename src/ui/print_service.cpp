/*
 * Puts sheets and the data report on a printer or into a PDF file. Sheets are painted in one go by
 * PaintSheetPages, whatever the device. The report grows over the session: AddLine opens the
 * target when needed, then either paints straight onto the printer or collects lines per run, and
 * RunEnded and End repaint the collected runs into the file. NewRun comes before a run's first
 * line and RunEnded after its last.
 */
#include "ui/print_service.h"

#include <QBuffer>
#include <QDir>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <cstdio>
#include <optional>
#include <utility>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "ui/file_dialogs.h"
#include "export/report_painter.h"
#include "ui/sheet_window.h"

namespace ei::ui {
namespace {

const QString kPdfTitle = QStringLiteral("未找到打印机：打印到 PDF 文件");

// A printer for the system's default printer (the first one when none is the default).
std::unique_ptr<QPrinter> SystemPrinter() {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    if (!all.isEmpty()) info = all.front();
  }
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// The PDF file to print to, or "" when the engineer cancelled the file dialog. A name typed
// without ".pdf" gets it, as the exports do.
QString AskPdfPath(const PrintSettings& settings, QWidget* parent, const QString& pdfName) {
  return WithSuffix(settings.choosePdfPath(parent, kPdfTitle, SuggestedPdfPath(pdfName)), QStringLiteral("pdf"));
}

}  // namespace

PrintSettings DefaultPrintSettings() {
  PrintSettings s;
  s.hasPrinter = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
  s.choosePdfPath = [](QWidget* parent, const QString& title, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, title, suggested, QStringLiteral("PDF (*.pdf)"));
  };
  s.reportPdfPath = [] { return qEnvironmentVariable("EI_REPORT_PDF"); };
  return s;
}

QString SuggestedPdfPath(const QString& fileName) {
  return QDir::home().filePath(fileName);
}

QString PrintSheet(SheetWindow* sheet, const PrintSettings& settings, const QString& pdfName) {
  if (settings.hasPrinter()) {
    const std::unique_ptr<QPrinter> printer = SystemPrinter();
    if (!PaintSheetPages({sheet}, *printer)) {
      QMessageBox::warning(sheet, sheet->windowTitle(), QStringLiteral("无法打印到 ") + printer->printerName());
      return {};
    }
    return printer->printerName();
  }
  const QString path = AskPdfPath(settings, sheet, pdfName);
  if (path.isEmpty()) return {};
  QByteArray bytes;
  bool painted = false;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);  // as a high-resolution printer's PDF
    writer.setCreator(QStringLiteral("ei-transformer"));
    painted = PaintSheetPages({sheet}, writer);
  }
  // PaintSheetPages gives no reason for a failure, so this text stands in that case and the write
  // is skipped; otherwise WriteWholeFile can put its own reason here.
  QString error = QStringLiteral("PDF 文档未能完成");
  if (!painted || !WriteWholeFile(path, bytes, error)) {
    QMessageBox::warning(sheet, sheet->windowTitle(), QStringLiteral("无法写入 %1：%2").arg(path, error));
    return {};
  }
  return path;
}

bool PaintSheetPages(const std::vector<SheetWindow*>& sheets, QPagedPaintDevice& device) {
  // The page layout has to be set before begin(), which starts the first page with it. Landscape
  // follows PreparePage so that it is the setting that counts.
  exports::PreparePage(device);
  device.setPageOrientation(QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  bool first = true;
  for (SheetWindow* sheet : sheets) {
    // begin() has already opened page one, so three sheets need two newPage() calls.
    if (!first) device.newPage();
    first = false;
    sheet->PaintSheet(painter, QRectF(painter.viewport()));
  }
  return painter.end();
}

// Only a reference is kept, so the PrintSettings object must outlive this document.
ReportDocument::ReportDocument(const PrintSettings& settings) : settings_(settings) {}

ReportDocument::~ReportDocument() { End(true); }

// Picks the target in a fixed order: a PDF path already in use, then the reportPdfPath hook, then
// the printer, and last the file dialog. A document thus never moves from its PDF file to a
// printer that turns up later.
bool ReportDocument::Open() {
  if (open_) return true;
  if (declined_) return false;
  const QString fixed = settings_.reportPdfPath ? settings_.reportPdfPath() : QString();
  if (!pdfPath_.isEmpty() || !fixed.isEmpty() || !settings_.hasPrinter()) {
    // Into a PDF file. A document ended early (at a session's end that was then cancelled)
    // goes on in the same file.
    if (pdfPath_.isEmpty()) {
      pdfPath_ = !fixed.isEmpty() ? fixed : AskPdfPath(settings_, dialogParent_, QStringLiteral("EI-report.pdf"));
      if (pdfPath_.isEmpty()) {
        // Remembered so that the run's further lines do not bring the dialog up again; NewRun
        // clears it.
        declined_ = true;
        QMessageBox::information(dialogParent_, QStringLiteral("数据报告"),
                                 QStringLiteral("未选择文件，本次计算的数据报告不打印。"));
        return false;
      }
      // Lines that went to a printer earlier are not owed to this file. After 40 printed lines
      // written_ starts at 40, and the next line makes Unwritten() true.
      written_ = lines_.size();
    }
    // No painter is made here: paper_ stays null, and AddLine takes that as the sign to collect
    // lines in runs_.
    target_ = pdfPath_;
    open_ = true;
    return true;
  }
  printer_ = SystemPrinter();
  target_ = printer_->printerName();
  exports::PreparePage(*printer_);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    printer_.reset();
    declined_ = true;
    QMessageBox::warning(dialogParent_, QStringLiteral("数据报告"),
                         QStringLiteral("无法打印到 ") + target_);
    return false;
  }
  paper_ = std::make_unique<ReportPainter>(*painter_, *printer_);
  open_ = true;
  return true;
}

void ReportDocument::NewRun(std::function<ReportHeading()> heading) {
  declined_ = false;
  heading_ = std::move(heading);
  runStarted_ = false;
}

void ReportDocument::AddLine(const QString& line) {
  if (!Open()) return;
  std::optional<ReportHeading> heading;
  // The callback is emptied before it is called, so it runs once per run, and only after Open()
  // has succeeded.
  if (heading_) heading = std::exchange(heading_, nullptr)();
  if (paper_) {
    if (heading) paper_->Heading(*heading);
    paper_->Line(line);
    pages_ = paper_->Pages();
  } else {
    if (!runStarted_) {
      runs_.emplace_back();
      runStarted_ = true;
    }
    if (heading) {
      runs_.back().heading = *heading;
      runs_.back().headed = true;
    }
    runs_.back().lines.push_back(line);
  }
  lines_.push_back(line);
}

// Paints the runs from the first one on, since the file is replaced as a whole. written_ moves up
// only after the write succeeds, so a failure leaves Unwritten() true and the next RunEnded() or
// End() tries again.
bool ReportDocument::WritePdf(QString& error) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);  // as a high-resolution printer's PDF
    writer.setTitle(QStringLiteral("EI 型变压器数据报告"));
    writer.setCreator(QStringLiteral("ei-transformer"));
    exports::PreparePage(writer);
    QPainter painter;
    if (!painter.begin(&writer)) {
      error = QStringLiteral("无法生成 PDF 文档");
      return false;
    }
    ReportPainter paper(painter, writer);
    for (const Run& run : runs_) {
      if (run.headed) paper.Heading(run.heading);
      for (const QString& line : run.lines) paper.Line(line);
    }
    // In a PDF document pages_ changes only here, so Pages() does not count the current run until
    // it has ended.
    pages_ = paper.Pages();
    if (!painter.end()) {
      error = QStringLiteral("PDF 文档未能完成");
      return false;
    }
  }
  if (!WriteWholeFile(pdfPath_, bytes, error)) return false;
  written_ = lines_.size();
  return true;
}

void ReportDocument::WriteFailed(const QString& error, bool quiet) {
  const QString text = QStringLiteral("数据报告未能写入 %1：%2").arg(pdfPath_, error);
  if (quiet) {
    std::fprintf(stderr, "ei-transformer: %s\n", text.toUtf8().constData());
    return;
  }
  QMessageBox::warning(dialogParent_, QStringLiteral("数据报告"),
                       text + QStringLiteral("\n已打印的报告仍在程序中，下次计算后和程序结束时再次写入。"));
}

void ReportDocument::RunEnded() {
  if (!Unwritten()) return;
  QString error;
  if (!WritePdf(error)) WriteFailed(error, false);
}

// pdfPath_, runs_ and lines_ are kept, so a later AddLine reopens the same PDF file and carries
// on. A second call finds null pointers and, after a good write, nothing left to write.
void ReportDocument::End(bool quiet) {
  if (Unwritten()) {
    QString error;
    if (!WritePdf(error)) WriteFailed(error, quiet);
  }
  // Taken down in reverse order of making: paper_ paints through painter_, and painter_ must end
  // before its printer goes. Ending it completes the print job.
  paper_.reset();
  if (painter_) painter_->end();
  painter_.reset();
  printer_.reset();
  open_ = false;
}

}  // namespace ei::ui
