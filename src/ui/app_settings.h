// What the desktop program keeps between sessions (QSettings under the organisation and
// application names set once at start-up): the company banner, the folder last used for
// files, each sheet's window geometry and zoom, and whether rows S2 to S7 are open.
#pragma once

#include <QByteArray>
#include <QString>

namespace ei::ui::settings {

// The banner line under each sheet's heading; the built-in company name until one is set.
QString Banner();
void SetBanner(const QString& text);

// The folder of the design file, export or print file last chosen; the home folder at first.
QString LastFolder();
// Keeps the folder of `path` (a file) as the last folder.
void RememberFileFolder(const QString& path);

// A sheet's window geometry (QWidget::saveGeometry) and zoom, by its caption ("Form1").
QByteArray Geometry(const QString& sheet);
void SetGeometry(const QString& sheet, const QByteArray& geometry);
// 0 when none is kept yet.
double Zoom(const QString& sheet);
void SetZoom(const QString& sheet, double zoom);

// "设计 → 启用次级 S2–S7": off until the engineer switches it on.
bool SecondariesOpen();
void SetSecondariesOpen(bool open);

}  // namespace ei::ui::settings
