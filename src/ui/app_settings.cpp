/*
 * Reads and writes each kept value through a short-lived QSettings object, so nothing is cached
 * here and a getter sees what its setter last stored. Each getter falls back to a default when its
 * key is absent. Geometry and zoom are keyed by sheet, the other values once for the program.
 */
#include "ui/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "model/sheet_model.h"
#include "ui/sheet_widgets.h"

namespace ei::ui::settings {
namespace {

const QString kBannerKey = QStringLiteral("sheet/banner");
const QString kFolderKey = QStringLiteral("files/lastFolder");
const QString kSecondariesKey = QStringLiteral("design/secondariesS2S7");

// Sheet "Form1" with "zoom" gives "window/Form1/zoom"; changing this pattern orphans the values
// already kept.
QString WindowKey(const QString& sheet, const char* what) {
  return QStringLiteral("window/") + sheet + QLatin1Char('/') + QLatin1String(what);
}

}  // namespace

QString Banner() { return QSettings().value(kBannerKey, Q(kBanner)).toString(); }
void SetBanner(const QString& text) { QSettings().setValue(kBannerKey, text); }

QString LastFolder() {
  const QString folder = QSettings().value(kFolderKey).toString();
  // A folder deleted since it was kept fails isDir(), and the home folder is given instead.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QDir::homePath();
}

void RememberFileFolder(const QString& path) {
  if (path.isEmpty()) return;
  QSettings().setValue(kFolderKey, QFileInfo(path).absolutePath());
}

QByteArray Geometry(const QString& sheet) { return QSettings().value(WindowKey(sheet, "geometry")).toByteArray(); }
void SetGeometry(const QString& sheet, const QByteArray& geometry) {
  QSettings().setValue(WindowKey(sheet, "geometry"), geometry);
}

double Zoom(const QString& sheet) { return QSettings().value(WindowKey(sheet, "zoom"), 0.0).toDouble(); }
void SetZoom(const QString& sheet, double zoom) { QSettings().setValue(WindowKey(sheet, "zoom"), zoom); }

bool SecondariesOpen() { return QSettings().value(kSecondariesKey, false).toBool(); }
void SetSecondariesOpen(bool open) { QSettings().setValue(kSecondariesKey, open); }

}  // namespace ei::ui::settings
