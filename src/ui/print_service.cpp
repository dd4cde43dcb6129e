#include "ui/print_service.h"

#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "ui/file_dialogs.h"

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

QString PrintSheetImage(QWidget* sheet, const QPixmap& image, const PrintSettings& settings,
                        const QString& pdfName) {
  QString target;
  std::unique_ptr<QPrinter> printer = MakePrinter(settings, sheet, pdfName, target);
  if (!printer) return {};
  printer->setPageOrientation(image.width() > image.height() ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(printer.get())) {
    QMessageBox::warning(sheet, sheet->windowTitle(), QStringLiteral("无法打印到 ") + target);
    return {};
  }
  const QRect page = painter.viewport();
  QSize size = image.size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRect(QPoint(page.x() + (page.width() - size.width()) / 2, page.y()), size), image);
  painter.end();
  return target;
}

ReportDocument::ReportDocument(const PrintSettings& settings) : settings_(settings) {}

ReportDocument::~ReportDocument() { End(); }

bool ReportDocument::Open() {
  if (painter_) return true;
  if (declined_) return false;
  printer_ = MakePrinter(settings_, dialogParent_, QStringLiteral("EI-report.pdf"), target_);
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
  QFont font(QStringLiteral("WenQuanYi Micro Hei Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(10);
  painter_->setFont(font);
  y_ = 0;
  pages_ = 1;
  return true;
}

void ReportDocument::AddLine(const QString& line) {
  if (!Open()) return;
  const QFontMetricsF metrics(painter_->font(), printer_.get());
  const double height = metrics.lineSpacing();
  const QRectF page = painter_->viewport();
  if (y_ > 0 && y_ + height > page.height()) {
    printer_->newPage();
    ++pages_;
    y_ = 0;
  }
  painter_->drawText(QPointF(0, y_ + metrics.ascent()), line);
  y_ += height;
  lines_.push_back(line);
}

void ReportDocument::End() {
  if (painter_) painter_->end();
  painter_.reset();
  printer_.reset();
}

}  // namespace ei::ui
