// The library window's commands on the selected designs and on the library: open, duplicate,
// delete and restore, empty the bin, import a folder, export design files or a CSV, history.
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>

#include "ui/file_dialogs.h"
#include "ui/library_dialog.h"
#include "ui/qt_text.h"

namespace ei::ui {
namespace {

using library::Design;
using library::DesignId;

QString Title() { return LibraryTitle(); }

// "\n<heading>" and the first ten of `lines`, one a line, then "……" for the rest.
void AppendList(QString& text, const QString& heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  text += QLatin1Char('\n') + heading;
  for (std::size_t i = 0; i < lines.size() && i < 10; ++i) text += QLatin1Char('\n') + Q(lines[i]);
  if (lines.size() > 10) text += QStringLiteral("\n……");
}

}  // namespace

bool LibraryDialog::OpenSelected() {
  const std::vector<DesignId> ids = Selected();
  if (ids.size() != 1 || !link_.OpenDesign(this, ids.front())) return false;
  accept();
  return true;
}

bool LibraryDialog::DuplicateSelected() {
  const std::vector<DesignId> ids = Selected();
  if (ids.size() != 1) return false;
  std::optional<Design> d;
  if (!Guarded(this, [&] { d = library_.Get(ids.front()); }) || !d) return false;
  bool ok = false;
  const QString name = QInputDialog::getText(this, Title(), QStringLiteral("新设计的名称："), QLineEdit::Normal,
                                             Q(d->name) + QStringLiteral(" 副本"), &ok);
  if (!ok) return false;
  if (!Guarded(this, [&] { library_.Duplicate(d->id, name.toStdString()); })) return false;
  Search();
  return true;
}

bool LibraryDialog::DeleteSelected() {
  const std::vector<DesignId> ids = Selected();
  if (ids.empty()) return false;
  const auto answer = QMessageBox::question(
      this, Title(), QStringLiteral("把选中的 %1 个设计移到回收站？清空回收站之前都可以恢复。").arg(ids.size()),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes) return false;
  if (!Guarded(this, [&] { library_.Delete(ids); })) return false;
  Search();
  return true;
}

bool LibraryDialog::RestoreSelected() {
  const std::vector<DesignId> ids = Selected();
  if (ids.empty()) return false;
  if (!Guarded(this, [&] { library_.Restore(ids); })) return false;
  Search();
  return true;
}

bool LibraryDialog::EmptyBin() {
  std::int64_t binned = 0;
  if (!Guarded(this, [&] { binned = library_.Count(true); })) return false;
  const auto answer = QMessageBox::question(
      this, Title(), QStringLiteral("永久删除回收站中的 %1 个设计及其全部修订？此操作不能撤销。").arg(binned),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes) return false;
  if (!Guarded(this, [&] { library_.EmptyRecycleBin(); })) return false;
  Search();
  return true;
}

bool LibraryDialog::ImportFolder() {
  const QString folder = link_.chooseFolder(this, QStringLiteral("导入设计文件所在的文件夹"));
  if (folder.isEmpty()) return false;
  library::ImportReport report;
  if (!Guarded(this, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);  // some 5 s for 10,000 files
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        report = library_.ImportFolder(folder.toStdString());
      }))
    return false;
  Search();
  QString text = QStringLiteral("导入 %1 个设计。").arg(report.added.size());
  AppendList(text, QStringLiteral("%1 个文件未导入：").arg(report.refused.size()), report.refused);
  // A design (or calibration) whose name the library had already came in renamed: said, so
  // that the engineer finds both.
  AppendList(text, QStringLiteral("%1 个改名：").arg(report.renamed.size()), report.renamed);
  QMessageBox::information(this, Title(), text);
  return !report.added.empty();
}

bool LibraryDialog::ExportFiles() {
  const std::vector<DesignId> ids = Selected();
  if (ids.empty()) return false;
  const QString folder = link_.chooseFolder(this, QStringLiteral("导出设计文件到文件夹"));
  if (folder.isEmpty()) return false;
  std::size_t written = 0;
  if (!Guarded(this, [&] { written = library_.ExportFiles(ids, folder.toStdString()).size(); })) return false;
  QMessageBox::information(this, Title(), QStringLiteral("已导出 %1 个设计文件到 %2").arg(written).arg(folder));
  return true;
}

bool LibraryDialog::ExportCsv() {
  const std::vector<DesignId> ids = Selected();
  if (ids.empty()) return false;
  // A file of the engineer's choosing: an earlier export is replaced only when he agrees.
  const QString file = link_.chooseCsvFile(this, QDir::home().filePath(QStringLiteral("设计库.csv")));
  if (file.isEmpty()) return false;
  std::string csv;
  if (!Guarded(this, [&] { csv = library_.Csv(ids); })) return false;
  // A byte-order mark, so that spreadsheet programs read the Chinese texts as UTF-8.
  QString error;
  if (!WriteWholeFile(file, QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(csv), error)) {
    SayWriteFailed(this, Title(), file, error);
    return false;
  }
  return true;
}

bool LibraryDialog::ShowHistory() {
  const std::vector<DesignId> ids = Selected();
  if (ids.size() != 1) return false;
  std::unique_ptr<HistoryDialog> dialog;
  if (!Guarded(this, [&] { dialog = std::make_unique<HistoryDialog>(library_, ids.front(), this); })) return false;
  dialog->exec();
  return true;
}

}  // namespace ei::ui
