#include "ui/sheet_document.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include "design/press_answers.h"
#include "io/case_io.h"
#include "library/design_export.h"
#include "ui/app_settings.h"
#include "ui/check_panel.h"
#include "ui/design_window.h"
#include "ui/kept_advise_settings.h"
#include "ui/library_dialog.h"
#include "ui/qt_text.h"
#include "ui/sheet_windows.h"
#include "ui/unsaved_changes.h"

namespace ei::ui {
namespace {

const QString kFilesTitle = QStringLiteral("设计文件");
const QString kJsonFilter = QStringLiteral("设计文件 (*.json)");

// The sheets' own input as a design file keeps it: the design sheet's texts and options, the
// prompt answers and the cost sheet's entered prices.
bool SameInput(const Workbook& a, const Workbook& b) {
  if (a.design.texts != b.design.texts || a.design.selected != b.design.selected || a.answers != b.answers)
    return false;
  for (std::size_t i = 0; i < kCostFieldCount; ++i)
    if (CostFields()[i].Is(kInput) && a.cost.texts[i] != b.cost.texts[i]) return false;
  return true;
}

}  // namespace

SheetDocument::SheetDocument(Workbook& book, SheetWindows& windows, FileDialogs& files)
    : book_(book), windows_(windows), files_(files),
      library_(std::make_unique<LibraryLink>(*this, book, windows)), saved_(book) {}

SheetDocument::~SheetDocument() = default;

QString SheetDocument::FileName() const { return filePath_.isEmpty() ? QString() : QFileInfo(filePath_).fileName(); }

void SheetDocument::SetFilePath(const QString& path) {
  filePath_ = path;
  windows_.SetDocumentName(FileName());
}

// ---- A new sheet and design files ----

bool SheetDocument::NewSheet(QWidget* parent) {
  if (!ConfirmDiscardChanges(parent)) return false;
  // The default sheet: every field, option and price at its default, the surface empty. What
  // the last design handed on goes with it: the cost sheet must not price a design no longer
  // shown, and a core size left over would skip the automatic choice of the next 计算.
  book_.design = DesignSheet();
  book_.cost = CostSheet();
  book_.answers.clear();
  windows_.Design().SetLoads({});
  windows_.ForgetLastDesign();
  windows_.ShowWindows();
  windows_.Design().ClearCarriedOverMarks();
  SetFilePath(QString());
  library_->Forget();
  MarkSaved();
  windows_.ShowDesign();
  return true;
}

bool SheetDocument::Save(QWidget* parent) {
  // A design opened from the design library is saved there, as a new revision.
  if (filePath_.isEmpty() && library_->Current() != 0) return library_->SaveSheet(parent);
  if (filePath_.isEmpty()) return SaveAs(parent);
  return WriteDesignFile(parent, filePath_);
}

bool SheetDocument::SaveAs(QWidget* parent) {
  const QString suggested = filePath_.isEmpty() ? QDir(settings::LastFolder()).filePath(QStringLiteral("EI-design.json")) : filePath_;
  const QString path = WithSuffix(files_.save(parent, QStringLiteral("保存设计文件"), suggested, kJsonFilter),
                                  QStringLiteral("json"));
  if (path.isEmpty()) return false;
  return WriteDesignFile(parent, path);
}

bool SheetDocument::WriteDesignFile(QWidget* parent, const QString& path) {
  windows_.ReadWindows();
  QString error;
  const DesignLimits& limits = windows_.Check().Limits();
  const std::string file = WithAdviseSettings(io::DesignFileJson(book_, limits, windows_.Design().Loads()), limits);
  if (!WriteWholeFile(path, QByteArray::fromStdString(file), error)) {
    SayWriteFailed(parent, kFilesTitle, path, error);
    return false;
  }
  SetFilePath(path);
  settings::RememberFileFolder(path);
  MarkSaved();
  return true;
}

bool SheetDocument::Open(QWidget* parent) {
  if (!ConfirmDiscardChanges(parent)) return false;
  const QString dir = filePath_.isEmpty() ? settings::LastFolder() : QFileInfo(filePath_).absolutePath();
  const QString path = files_.open(parent, QStringLiteral("打开设计文件"), dir, kJsonFilter);
  if (path.isEmpty()) return false;
  return OpenFile(parent, path);
}

bool SheetDocument::OpenFile(QWidget* parent, const QString& path) {
  QByteArray bytes;
  QString error;
  if (!ReadWholeFile(path, bytes, error)) {
    QMessageBox::warning(parent, kFilesTitle, QStringLiteral("无法打开设计文件：") + error);
    return false;
  }
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (library::IsDesignExport(text)) {
    // A design the library exported: its last revision goes on the sheets as a sheet of no
    // file, so that 保存 asks where to write a design file rather than put one over the
    // export and its history.
    std::string last;
    try {
      last = library::ReadDesignExport(text).revisions.back().caseJson;
    } catch (const library::LibraryError& e) {
      QMessageBox::warning(parent, kFilesTitle, QStringLiteral("无法打开设计文件：") + Q(e.message));
      return false;
    }
    if (!TakeDesignText(parent, last, QString())) return false;
  } else if (!TakeDesignText(parent, text, path)) {
    return false;
  }
  library_->Forget();
  return true;
}

bool SheetDocument::TakeDesignText(QWidget* parent, std::string_view text, const QString& path) {
  io::Case read;
  try {
    read = io::ParseCase(text);
  } catch (const io::CaseError& e) {
    QMessageBox::warning(parent, kFilesTitle, QStringLiteral("无法打开设计文件：") + Q(e.reason));
    return false;
  }
  // What the windows show now counts as the sheet the file replaces; its surface lines stay.
  // The values the previous design handed to the cost sheet, and the prices computed from
  // them, belong to a design no longer shown: they go, and the cost sheet waits for a 计算.
  windows_.ReadWindows();
  windows_.ForgetLastDesign();
  book_.design.texts = read.book.design.texts;
  book_.design.selected = read.book.design.selected;
  // The file's answers, to the prompts they belong to: the next press offers them again.
  book_.answers = PromptsOfAPress(book_, read.answers);
  CheckPanel& check = windows_.Check();
  if (read.hasLimits || read.limits.calibration.on) {
    DesignLimits limits = read.hasLimits ? read.limits : check.Limits();
    // A file saved with a calibration brings it; one without leaves the engineer's own on.
    limits.calibration = read.limits.calibration.on ? read.limits.calibration : check.Limits().calibration;
    check.SetLimits(limits);
  }
  windows_.Design().SetLoads(read.loads);
  TakeAdviseSettings(text, check.Limits());
  if (read.hasCost) {
    for (std::size_t i = 0; i < kCostFieldCount; ++i)
      if (CostFields()[i].Is(kInput)) book_.cost.texts[i] = read.book.cost.texts[i];
  }
  windows_.ShowWindows();
  windows_.Design().ClearCarriedOverMarks();
  SetFilePath(path);
  if (!path.isEmpty()) settings::RememberFileFolder(path);
  MarkSaved();
  return true;
}

// ---- Unsaved changes ----

bool SheetDocument::Modified() const {
  return !SameInput(windows_.Shown(), saved_) || windows_.Design().Loads() != savedLoads_;
}

void SheetDocument::MarkSaved() {
  saved_ = windows_.Shown();
  savedLoads_ = windows_.Design().Loads();
  UpdateModifiedMark();
}

void SheetDocument::WatchForChanges(SheetWindow& window) {
  // A run or an open changes many fields at once: one check after them all.
  auto schedule = [this] {
    if (markPending_) return;
    markPending_ = true;
    QTimer::singleShot(0, this, [this] {
      markPending_ = false;
      UpdateModifiedMark();
    });
  };
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) connect(edit, &QLineEdit::textChanged, this, schedule);
  for (QRadioButton* option : window.findChildren<QRadioButton*>())
    connect(option, &QRadioButton::toggled, this, schedule);
}

void SheetDocument::UpdateModifiedMark() { windows_.SetModifiedMark(Modified()); }

bool SheetDocument::ConfirmDiscardChanges(QWidget* parent) {
  if (!Modified()) return true;
  if (confirmDiscard_) return confirmDiscard_(parent);
  switch (AskAboutUnsavedChanges(parent)) {
    case UnsavedChoice::Save: return Save(parent);
    case UnsavedChoice::Discard: return true;
    case UnsavedChoice::Cancel: break;
  }
  return false;
}

}  // namespace ei::ui
