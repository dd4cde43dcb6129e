#include "ui/pdf_pages.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "ui/print_service.h"
#include "ui/report_painter.h"

namespace ei::ui {
namespace {

// The resolution of the exported pages: fine enough for any printer the file goes to.
constexpr int kPdfDpi = 600;

void Describe(QPdfWriter& writer) {
  writer.setResolution(kPdfDpi);
  writer.setTitle(QStringLiteral("EI 型变压器技术数据单"));
  writer.setCreator(QStringLiteral("ei-transformer"));
}

}  // namespace

QByteArray SheetsPdf(const std::vector<SheetWindow*>& sheets) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    Describe(writer);
    if (!PaintSheetPages(sheets, writer)) return {};
  }
  return bytes;
}

QByteArray ReportPdf(const ReportHeading& heading, const QStringList& lines, const QStringList& checkPage) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    Describe(writer);
    PreparePage(writer);
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    ReportPainter report(painter, writer);
    report.Heading(heading);
    for (const QString& line : lines) report.Line(line);
    if (!checkPage.isEmpty()) {
      writer.newPage();
      ReportPainter check(painter, writer);
      check.Heading(heading);
      for (const QString& line : checkPage) check.Line(line);
    }
    if (!painter.end()) return {};  // the writer could not finish the document
  }
  return bytes;
}

}  // namespace ei::ui
