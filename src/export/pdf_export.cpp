#include "export/pdf_export.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace ei::exports {
namespace {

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

// A GUI application is needed for fonts; ei-calc has none of its own.
std::unique_ptr<QGuiApplication> EnsureApplication(int argc, char** argv) {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int fallbackArgc = 1;
  static char name[] = "ei-calc";
  static char* fallbackArgv[] = {name, nullptr};
  if (argc <= 0 || argv == nullptr) {
    argc = fallbackArgc;
    argv = fallbackArgv;
  }
  static int keptArgc;
  keptArgc = argc;
  return std::make_unique<QGuiApplication>(keptArgc, argv);
}

bool WriteLinesPdf(const std::vector<std::string>& lines, const std::string& path,
                   std::string& error, int argc, char** argv) {
  auto app = EnsureApplication(argc, argv);
  QPdfWriter writer(QString::fromStdString(path));
  QPainter painter;
  if (!Begin(writer, painter, error, path)) return false;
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
  painter.end();
  return true;
}

bool WriteImagesPdf(const std::vector<QImage>& images, const std::string& path, std::string& error) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageOrientation(QPageLayout::Landscape);
  QPainter painter;
  if (!Begin(writer, painter, error, path)) return false;
  bool first = true;
  for (const QImage& image : images) {
    if (!first) writer.newPage();
    first = false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
  }
  painter.end();
  return true;
}

}  // namespace ei::exports
