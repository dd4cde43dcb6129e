// The design library's link to the sheets: the library file, the two menu entries, opening
// a design on the sheets, saving the sheet, and a revision for every "计算".
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include "io/case_io.h"
#include "ui/check_panel.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/file_dialogs.h"
#include "ui/library_dialog.h"
#include "ui/qt_text.h"
#include "ui/sheet_document.h"
#include "ui/sheet_windows.h"

namespace ei::ui {
namespace {

const QString kPathKey = QStringLiteral("library/path");
// How often kept revisions are tried again, and how long each try waits for the library.
constexpr int kRetryEveryMs = 1000;
constexpr int kRetryWaitMs = 50;

QString Title() { return LibraryTitle(); }

}  // namespace

LibraryLink::LibraryLink(SheetDocument& document, Workbook& book, SheetWindows& windows)
    : QObject(nullptr), document_(document), book_(book), windows_(windows) {
  retry_.setInterval(kRetryEveryMs);
  connect(&retry_, &QTimer::timeout, this, [this] { WritePending(kRetryWaitMs); });
  chooseFolder = [](QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title, QDir::homePath());
  };
  chooseCsvFile = [](QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("导出 CSV"), suggested,
                                        QStringLiteral("CSV (*.csv)"));
  };
  chooseLibrary = [](QWidget* parent, const QString& current) {
    // An existing file is opened, not replaced: no question about overwriting it.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("设计库文件"), current,
                                        QStringLiteral("设计库 (*.eilib)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
}

LibraryLink::~LibraryLink() = default;

void LibraryLink::AddActions(QMenu* file, QWidget* window) {
  // After the design files, before the exports.
  QAction* before = nullptr;
  for (QAction* a : file->actions())
    if (a->objectName() == QLatin1String("actionSaveAs")) before = a;
  const QList<QAction*> all = file->actions();
  const int at = before ? static_cast<int>(all.indexOf(before)) + 1 : static_cast<int>(all.size());
  QAction* next = at < all.size() ? all[at] : nullptr;

  auto* show = new QAction(QStringLiteral("设计库…"), window);
  show->setObjectName(QStringLiteral("actionLibrary"));
  show->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  auto* save = new QAction(QStringLiteral("保存到设计库"), window);
  save->setObjectName(QStringLiteral("actionSaveToLibrary"));
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  auto* separator = new QAction(window);
  separator->setSeparator(true);
  file->insertActions(next, {separator, show, save});
  connect(show, &QAction::triggered, this, [this, window] { ShowWindow(window); });
  connect(save, &QAction::triggered, this, [this, window] { SaveSheet(window); });
}

QString LibraryLink::Path() const {
  const QString kept = QSettings().value(kPathKey).toString();
  if (!kept.isEmpty()) return kept;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("designs.eilib"));
}

void LibraryLink::SetPath(const QString& path, bool keep) {
  if (keep) QSettings().setValue(kPathKey, path);
  // Revisions kept for the library being left go to it first, or are said to be lost.
  if (!WritePending(library::Library::kBusyTimeoutMs)) {
    QMessageBox::warning(&windows_.Design(), Title(),
                         QStringLiteral("%1 个计算的修订未能写入设计库 %2（正被另一个程序写入）。")
                             .arg(pending_.size())
                             .arg(openPath_));
    pending_.clear();
    retry_.stop();
  }
  library_.reset();
  openPath_ = path;
  current_ = 0;
  ShowName();
}

library::Library* LibraryLink::Open(QWidget* parent) {
  const QString path = openPath_.isEmpty() ? Path() : openPath_;
  if (library_ && library_->Path() == path.toStdString()) return library_.get();
  library_.reset();
  QDir().mkpath(QFileInfo(path).absolutePath());
  try {
    library_ = std::make_unique<library::Library>(path.toStdString());
  } catch (const library::LibraryError& e) {
    QMessageBox::warning(parent, Title(), Q(e.message) + QStringLiteral("\n程序照常工作，只是不用设计库。"));
    return nullptr;
  }
  openPath_ = path;
  if (!library_->Notice().empty()) QMessageBox::information(parent, Title(), Q(library_->Notice()));
  return library_.get();
}

bool LibraryLink::Change(QWidget* parent, const std::function<void(library::Library&)>& change) {
  library::Library* lib = Open(parent);
  return lib && Guarded(parent, [&] { change(*lib); });
}

void LibraryLink::ShowName() {
  if (current_ == 0 || !library_) return;
  std::optional<library::Design> d;
  Guarded(&windows_.Design(), [&] { d = library_->Get(current_); });
  QString name = QStringLiteral("设计库 #%1 %2").arg(current_).arg(d ? Q(d->name) : QString());
  if (!pending_.empty()) name += QStringLiteral("（%1 个修订待写入设计库）").arg(pending_.size());
  windows_.SetDocumentName(name);
}

bool LibraryLink::ShowWindow(QWidget* parent) {
  for (;;) {
    library::Library* lib = Open(parent);
    if (!lib) return false;
    bool switching = false;
    {
      LibraryDialog dialog(*this, *lib, parent);
      dialog.exec();
      switching = dialog.SwitchRequested();
    }
    if (!switching) return true;
    // Another library file, new or existing; kept for the next sessions.
    const QString path = WithSuffix(chooseLibrary(parent, Path()), QStringLiteral("eilib"));
    if (!path.isEmpty()) SetPath(path, true);
  }
}

bool LibraryLink::SaveSheet(QWidget* parent) {
  windows_.ReadWindows();
  const Workbook& book = book_;
  const std::string caseJson = ShownCase();
  const library::Summary summary = library::Summarize(book, lastOutcome_);
  // Revisions kept while the library was busy go first, in order.
  if (!WritePending(library::Library::kBusyTimeoutMs)) {
    QMessageBox::warning(parent, Title(), QStringLiteral("设计库正被另一个程序写入，请稍后再试"));
    return false;
  }
  if (current_ != 0) {
    if (!Change(parent, [&](library::Library& lib) { lib.AddRevision(current_, caseJson, summary, "保存"); })) return false;
  } else {
    // A name to find it by: the customer, the core and the ratings unless the engineer types another.
    std::string suggested = summary.customer;
    if (!summary.core.empty()) suggested += " " + summary.core;
    if (!summary.voltages.empty()) suggested += " " + summary.voltages + "V";
    bool ok = false;
    const QString name = QInputDialog::getText(parent, Title(), QStringLiteral("设计名称："), QLineEdit::Normal,
                                               Q(suggested), &ok);
    if (!ok) return false;
    library::DesignId id = 0;
    if (!Change(parent, [&](library::Library& lib) { id = lib.Add(name.toStdString(), caseJson, summary, "保存"); }))
      return false;
    current_ = id;
  }
  document_.MarkSaved();
  ShowName();
  return true;
}

bool LibraryLink::OpenDesign(QWidget* parent, library::DesignId id) {
  library::Library* lib = Open(parent);
  if (!lib) return false;
  std::optional<library::Design> d;
  if (!Guarded(parent, [&] { d = lib->Get(id); }) || !d) return false;
  if (!document_.ConfirmDiscardChanges(parent)) return false;
  if (!document_.TakeDesignText(parent, d->caseJson, QString())) return false;
  current_ = id;
  lastOutcome_ = d->summary.outcome;
  ShowName();
  return true;
}

void LibraryLink::Designed(const RunResult& result) {
  lastOutcome_ = OutcomeName(result.outcome);
  if (current_ == 0 || !library_ || library_->ReadOnly()) return;
  windows_.ReadWindows();
  const bool keptBefore = !pending_.empty();
  pending_.push_back({current_, ShownCase(), library::Summarize(book_, lastOutcome_)});
  // Behind revisions already kept, this one waits its turn without stalling the window.
  if (WritePending(keptBefore ? kRetryWaitMs : revisionWaitMs) || keptBefore) return;
  QMessageBox::information(&windows_.Design(), Title(),
                           QStringLiteral("设计库正被另一个程序写入：这次计算的修订已保留，"
                                          "设计库空闲时自动写入（标题中显示待写入的修订数）。"));
}

std::string LibraryLink::ShownCase() const {
  return io::DesignFileJson(book_, windows_.Check().Limits(), windows_.Design().Loads());
}

bool LibraryLink::WritePending(int waitMs) {
  if (!library_) return pending_.empty();
  library_->SetBusyTimeout(waitMs);
  while (!pending_.empty()) {
    const PendingRevision p = pending_.front();
    bool written = true;
    try {
      library_->AddRevision(p.design, p.caseJson, p.summary, "计算");
    } catch (const library::LibraryError& e) {
      // Busy, or no room on the disk: kept for the next try. Anything else (the design
      // removed for good by another program) can never be written: said, and let go.
      if (e.Busy() || e.WriteFailed()) break;
      QMessageBox::warning(&windows_.Design(), Title(), QStringLiteral("计算的修订未能写入设计库：") + Q(e.message));
      written = false;
    }
    pending_.pop_front();
    // The revision keeps what the sheets show: nothing is then left unsaved.
    if (written && pending_.empty() && p.design == current_) {
      windows_.ReadWindows();
      if (ShownCase() == p.caseJson) document_.MarkSaved();
    }
  }
  library_->SetBusyTimeout(library::Library::kBusyTimeoutMs);
  if (pending_.empty()) retry_.stop();
  else if (!retry_.isActive()) retry_.start();
  ShowName();
  return pending_.empty();
}

}  // namespace ei::ui
