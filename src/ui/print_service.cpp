#include "ui/print_service.h"

#include <QDir>
#include <QPagedPaintDevice>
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
#include "ui/report_painter.h"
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

// The printer for one document, or nullptr when the engineer cancelled the file dialog.
std::unique_ptr<QPrinter> MakePrinter(const PrintSettings& settings, QWidget* parent,
                                      const QString& pdfName, QString& target) {
  if (settings.hasPrinter()) {
    auto printer = SystemPrinter();
    target = printer->printerName();
    return printer;
  }
  // A name typed without ".pdf" gets it, as the exports do.
  QString path = WithSuffix(settings.choosePdfPath(parent, kPdfTitle, SuggestedPdfPath(pdfName)),
                            QStringLiteral("pdf"));
  if (path.isEmpty()) return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  target = path;
  return printer;
}

}  // namespace

PrintSettings DefaultPrintSettings() {
  PrintSettings s;
  s.hasPrinter = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
  s.choosePdfPath = [](QWidget* parent, const QString& title, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, title, suggested, QStringLiteral("PDF (*.pdf)"));
  };
  return s;
}

QString SuggestedPdfPath(const QString& fileName) {
  return QDir::home().filePath(fileName);
}

QString PrintSheet(SheetWindow* sheet, const PrintSettings& settings, const QString& pdfName) {
  QString target;
  std::unique_ptr<QPrinter> printer = MakePrinter(settings, sheet, pdfName, target);
  if (!printer) return {};
  if (!PaintSheetPages({sheet}, *printer)) {
    QMessageBox::warning(sheet, sheet->windowTitle(), QStringLiteral("无法打印到 ") + target);
    return {};
  }
  return target;
}

bool PaintSheetPages(const std::vector<SheetWindow*>& sheets, QPagedPaintDevice& device) {
  PreparePage(device);
  device.setPageOrientation(QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  bool first = true;
  for (SheetWindow* sheet : sheets) {
    if (!first) device.newPage();
    first = false;
    sheet->PaintSheet(painter, QRectF(painter.viewport()));
  }
  painter.end();
  return true;
}

ReportDocument::ReportDocument(const PrintSettings& settings) : settings_(settings) {}

ReportDocument::~ReportDocument() { End(); }

bool ReportDocument::Open() {
  if (painter_) return true;
  if (declined_) return false;
  printer_ = MakePrinter(settings_, dialogParent_, QStringLiteral("EI-report.pdf"), target_);
  if (printer_) PreparePage(*printer_);
  if (!printer_) {
    declined_ = true;
    QMessageBox::information(dialogParent_, QStringLiteral("数据报告"),
                             QStringLiteral("未选择文件，本次计算的数据报告不打印。"));
    return false;
  }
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
  return true;
}

void ReportDocument::NewRun(std::function<ReportHeading()> heading) {
  declined_ = false;
  heading_ = std::move(heading);
}



void ReportDocument::AddLine(const QString& line) {
  if (!Open()) return;
  if (heading_) paper_->Heading(std::exchange(heading_, nullptr)());
  paper_->Line(line);
  pages_ = paper_->Pages();
  lines_.push_back(line);
}

void ReportDocument::End() {
  paper_.reset();
  if (painter_) painter_->end();
  painter_.reset();
  printer_.reset();
}

}  // namespace ei::ui
