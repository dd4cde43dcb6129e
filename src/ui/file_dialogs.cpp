/*
 * Fills the dialog hooks with Qt's own file dialogs and wraps the io layer's whole-file read and
 * write for callers that hold QString and QByteArray. Both wrappers take the same route: the path
 * is encoded with QFile::encodeName, and the io function's std::string reason becomes the QString
 * the caller shows.
 */
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QMessageBox>

#include "io/safe_file.h"
#include "ui/qt_text.h"

namespace ei::ui {

FileDialogs DefaultFileDialogs() {
  FileDialogs d;
  d.open = [](QWidget* parent, const QString& title, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
  };
  d.save = [](QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
  };
  return d;
}

QString WithSuffix(const QString& path, const QString& suffix) {
  // An empty path, as from a cancelled dialog, stays empty so that the caller can still test for
  // it. Otherwise "T1" with "json" becomes "T1.json", and "T1.txt" is kept.
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QLatin1Char('.') + suffix;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
  std::string reason;
  if (io::WriteFileAtomic(QFile::encodeName(path).toStdString(),
                          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason))
    return true;
  error = Q(reason);
  return false;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& error) {
  std::string data, reason;
  if (!io::ReadRegularFile(QFile::encodeName(path).toStdString(), io::kMostInputBytes, data, reason)) {
    error = Q(reason);
    return false;
  }
  // Assigned after the read has succeeded, so a failure leaves the caller's bytes as they were.
  bytes = QByteArray::fromStdString(data);
  return true;
}

void SayWriteFailed(QWidget* parent, const QString& title, const QString& path, const QString& error) {
  QMessageBox::warning(parent, title, QStringLiteral("无法写入 %1：%2").arg(path, error));
}

}  // namespace ei::ui
