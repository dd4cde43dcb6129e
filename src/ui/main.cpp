// ei-transformer: the design sheet and the cost sheet of the EI-lamination transformer
// calculator.
#include <QApplication>

#include "ui/app_setup.h"
#include "ui/sheets.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);  // switching hides one sheet before the other shows
  ei::ui::SetupApplication(app);
  ei::ui::Sheets sheets;
  QObject::connect(&sheets, &ei::ui::Sheets::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  sheets.Start();
  return app.exec();
}
