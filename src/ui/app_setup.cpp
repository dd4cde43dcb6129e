#include "ui/app_setup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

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

QByteArray AccountHomeFolder() {
  const passwd* account = getpwuid(getuid());
  return account && account->pw_dir ? QByteArray(account->pw_dir) : QByteArray();
}

QString SettleHomeFolder(const QByteArray& accountHome) {
  if (!qEnvironmentVariableIsEmpty("HOME")) return {};
  const QFileInfo account(QFile::decodeName(accountHome));
  if (!accountHome.isEmpty() && account.isDir() && account.isWritable() && account.isAbsolute()) {
    qputenv("HOME", accountHome);
    return {};
  }
  // A folder of this session's own: mkdtemp makes it private (0700) under a fresh name.
  QByteArray session = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("ei-transformer-XXXXXX")));
  if (mkdtemp(session.data()) == nullptr)
    return QStringLiteral("没有可写的主文件夹（环境变量 HOME 未设置，帐户的主文件夹不可写，临时文件夹也不可写）："
                          "设置和设计库都不能保存。");
  qputenv("HOME", session);
  return QStringLiteral("没有可写的主文件夹（环境变量 HOME 未设置，帐户的主文件夹不可写）："
                        "本次的设置和设计库放在临时文件夹 %1 中，退出后可能不保留。")
      .arg(QFile::decodeName(session));
}

}  // namespace ei::ui
