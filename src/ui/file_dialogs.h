// The file dialogs of the design files and the exports, as hooks so that tests can answer
// them without a dialog; writing a file whole or not at all, and reading one with a bound.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

namespace ei::ui {

struct FileDialogs {
  // Asks for a file to open; an empty result means the engineer cancelled.
  std::function<QString(QWidget* parent, const QString& title, const QString& dir, const QString& filter)> open;
  // Asks for a file to write, suggesting `suggested`; empty when cancelled.
  std::function<QString(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)> save;
};

// QFileDialog's open and save dialogs.
FileDialogs DefaultFileDialogs();

// `path` with ".<suffix>" added when the name has no suffix of its own.
QString WithSuffix(const QString& path, const QString& suffix);

// Writes `bytes` to `path` through a temporary file in the same folder, every write checked
// and the data on disk before the rename, so that a failed write leaves an existing file byte
// for byte as it was; false with `error` set when it fails.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error);

// "无法写入 <path>：<error>" in a box over `parent` titled by the command that wrote.
void SayWriteFailed(QWidget* parent, const QString& title, const QString& path, const QString& error);

// Reads the regular file at `path` whole, up to the largest input the program accepts; a
// directory, FIFO or device is refused at once, without blocking. False with `error` set.
bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& error);

}  // namespace ei::ui
