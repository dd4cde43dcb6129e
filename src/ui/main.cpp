// ei-transformer: the design sheet and the cost sheet of the EI-lamination transformer
// calculator.
//   ei-transformer [--calculate] [FILE]
// FILE: a design file opened at the start; --calculate presses the design sheet's 计算 once
// after the start, as the engineer would (for scripted runs and demonstrations).
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>

#include "ui/app_setup.h"
#include "ui/design_window.h"
#include "ui/session_end.h"
#include "ui/sheet_document.h"
#include "ui/sheets.h"

int main(int argc, char** argv) {
  // Before Qt or the settings read HOME.
  const QString homeNotice = ei::ui::SettleHomeFolder(ei::ui::AccountHomeFolder());
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);  // switching hides one sheet before the other shows
  ei::ui::SetupApplication(app);

  QCommandLineParser options;
  options.setApplicationDescription(QStringLiteral("EI 型变压器设计计算"));
  options.addHelpOption();
  const QCommandLineOption calculate(QStringLiteral("calculate"), QStringLiteral("启动后按一次设计单的“计算”"));
  options.addOption(calculate);
  options.addPositionalArgument(QStringLiteral("file"), QStringLiteral("启动时打开的设计文件"), QStringLiteral("[FILE]"));
  options.process(app);

  ei::ui::Sheets sheets;
  QObject::connect(&sheets, &ei::ui::Sheets::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  ei::ui::EndWithSignalsAndSession(app, sheets);
  sheets.Start();
  const QStringList files = options.positionalArguments();
  const bool press = options.isSet(calculate);
  QTimer::singleShot(0, &sheets, [&sheets, files, press, homeNotice] {
    if (!homeNotice.isEmpty()) QMessageBox::warning(&sheets.Design(), QStringLiteral("设置"), homeNotice);
    if (!files.isEmpty() && !sheets.Document().OpenFile(&sheets.Design(), files.front())) return;
    if (press) sheets.Design().Calculate();
  });
  return app.exec();
}
