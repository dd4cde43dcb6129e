#include "ui/pdf_pages.h"

#include <QBuffer>
#include <QPdfWriter>

#include "ui/print_service.h"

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

}  // namespace ei::ui
