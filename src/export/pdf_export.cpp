#include "export/pdf_export.h"

#include <QGuiApplication>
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

}  // namespace

// A GUI application is needed for fonts; ei-calc has none of its own. It is made on the
// offscreen platform whatever QT_QPA_PLATFORM says, so that writing a PDF never needs a
// display, and from a command line of its own, so that Qt reads none of the program's
// arguments.
std::unique_ptr<QGuiApplication> EnsureApplication() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  static int argc = 1;
  static char name[] = "ei-calc";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace ei::exports
