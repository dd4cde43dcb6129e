#include "export/pdf_export.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <memory>

namespace ei::exports {
namespace {

// The notices of the application made for ei-calc (such as a missing XDG_RUNTIME_DIR) are
// not the command's to report: only Qt's critical messages reach standard error.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", text.simplified().toLocal8Bit().constData());
}

QFont ReportFont() {
  QFont font;
  for (const char* family : {"WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei", "Noto Sans CJK SC",
                             "Noto Sans Mono CJK SC"}) {
    if (QFontDatabase::hasFamily(family)) {
      font.setFamily(family);
      break;
    }
  }
  font.setPointSize(10);
  return font;
}

bool Begin(QPdfWriter& writer, QPainter& painter, std::string& error, const std::string& path) {
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(300);
  writer.setTitle("EI 型变压器技术数据单");
  writer.setCreator("ei-transformer");
  if (!painter.begin(&writer)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

// A GUI application is needed for fonts; ei-calc has none of its own. It is made on the
// offscreen platform whatever QT_QPA_PLATFORM says, so that writing a PDF never needs a
// display, and from a command line of its own, so that Qt reads none of the program's
// arguments (argc and argv are not used).
std::unique_ptr<QGuiApplication> EnsureApplication(int, char**) {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  static int argc = 1;
  static char name[] = "ei-calc";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

bool DrawLines(QPdfWriter& writer, const std::vector<std::string>& lines, std::string& error,
               const std::string& what) {
  QPainter painter;
  if (!Begin(writer, painter, error, what)) return false;
  painter.setFont(ReportFont());
  const int lineHeight = painter.fontMetrics().lineSpacing();
  const QRect page = painter.viewport();
  const int left = page.width() / 12;
  const int top = page.height() / 14;
  int y = top;
  for (const std::string& line : lines) {
    if (y + lineHeight > page.height() - top) {
      writer.newPage();
      y = top;
    }
    painter.drawText(left, y + painter.fontMetrics().ascent(), QString::fromStdString(line));
    y += lineHeight;
  }
  if (!painter.end()) {
    error = "cannot write " + what;
    return false;
  }
  return true;
}

}  // namespace

bool LinesPdfBytes(const std::vector<std::string>& lines, std::string& bytes, std::string& error) {
  auto app = EnsureApplication(0, nullptr);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    if (!DrawLines(writer, lines, error, "the PDF document")) return false;
  }  // the writer finishes the document when it goes
  if (buffer.data().isEmpty()) {
    error = "the PDF document came out empty";
    return false;
  }
  bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
  return true;
}

}  // namespace ei::exports
