#include "ui/app_setup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

namespace ei::ui {

void SetupApplication(QApplication& app) {
  // Where QSettings keeps the banner, the last folder, the windows and the zoom.
  QCoreApplication::setOrganizationName(QStringLiteral("ei-transformer"));
  QCoreApplication::setApplicationName(QStringLiteral("ei-transformer"));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  QFont font = app.font();
  const QString family = QStringLiteral("WenQuanYi Micro Hei");
  if (QFontDatabase::families().contains(family)) font.setFamily(family);
  font.setPointSize(9);
  app.setFont(font);
  // The sheets are Chinese whatever the desktop's language: so are Qt's own dialogs (file
  // dialogs, message-box buttons) when Qt's translations are installed.
  auto* qtTexts = new QTranslator(&app);
  if (qtTexts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(qtTexts);
  else
    delete qtTexts;
}

}  // namespace ei::ui
