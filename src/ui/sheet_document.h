// The document the sheets show: a design file opened, saved or made new, the design library
// it may have come from, and the unsaved changes with the question before they are lost.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

#include "loads/load_solve.h"
#include "model/sheet_model.h"
#include "ui/file_dialogs.h"

namespace ei::ui {

class LibraryLink;
class SheetWindow;
class SheetWindows;

class SheetDocument : public QObject {
  Q_OBJECT
 public:
  SheetDocument(Workbook& book, SheetWindows& windows, FileDialogs& files);
  ~SheetDocument() override;

  // "文件 → 新建": the default sheets again, after asking about unsaved changes.
  bool NewSheet(QWidget* parent);
  // Design files (the ei-calc case format). Save writes to the file last opened or saved and
  // asks for one when there is none; each returns false when nothing was written or read.
  bool Save(QWidget* parent);
  bool SaveAs(QWidget* parent);
  bool Open(QWidget* parent);
  // Reads the design file at `path` into the sheets: the design sheet's texts and options and
  // the cost sheet's entered prices (when the file has them); what the previous design handed
  // to the cost sheet is cleared, so the cost sheet waits for a 计算 of this design. Only a
  // regular file is read, with a bound; a file that cannot be used is refused with a message
  // box and changes nothing. Asks nothing about unsaved changes: Open() does that first.
  bool OpenFile(QWidget* parent, const QString& path);
  // Puts the design file text `text` on the sheets as OpenFile does (`path` is the file it
  // came from, "" for none); a text that cannot be used is refused with a message box.
  bool TakeDesignText(QWidget* parent, std::string_view text, const QString& path);
  QString FilePath() const { return filePath_; }
  QString FileName() const;  // of FilePath(), "" for none
  // The design library: "文件 → 设计库…", "保存到设计库" (library_dialog.h).
  LibraryLink& Library() { return *library_; }

  // True when the sheets as shown hold input that differs from the file last opened or saved
  // (or from the default sheet): a typed field, an option, the fields a 计算 wrote, an
  // entered price. Switching sheets changes nothing.
  bool Modified() const;
  // Before the sheets are replaced (opening a file, 新建, quitting): with unsaved changes asks
  // "保存 / 不保存 / 取消". True when the caller may go on: nothing to lose, the design was
  // saved, or the engineer let it go; false on 取消 or when the save did not happen. A
  // question set with SetDiscardQuestion replaces the box (true: go on without saving).
  bool ConfirmDiscardChanges(QWidget* parent);
  void SetDiscardQuestion(std::function<bool(QWidget*)> ask) { confirmDiscard_ = std::move(ask); }
  // The input shown becomes the saved one.
  void MarkSaved();
  // Every edit of `window` followed by the mark in both titles.
  void WatchForChanges(SheetWindow& window);
  void UpdateModifiedMark();

 private:
  void SetFilePath(const QString& path);
  bool WriteDesignFile(QWidget* parent, const QString& path);

  Workbook& book_;
  SheetWindows& windows_;
  FileDialogs& files_;
  std::unique_ptr<LibraryLink> library_;
  Workbook saved_;           // the input as last opened, saved or made new
  loads::Loads savedLoads_;  // the rectifier loads as then
  std::function<bool(QWidget*)> confirmDiscard_;
  QString filePath_;
  bool markPending_ = false;  // an update of the titles' mark is queued
};

}  // namespace ei::ui
