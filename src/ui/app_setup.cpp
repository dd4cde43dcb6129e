#include "ui/app_setup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>

namespace ei::ui {

void SetupApplication(QApplication& app) {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  QFont font = app.font();
  const QString family = QStringLiteral("WenQuanYi Micro Hei");
  if (QFontDatabase::families().contains(family)) font.setFamily(family);
  font.setPointSize(9);
  app.setFont(font);
}

}  // namespace ei::ui
