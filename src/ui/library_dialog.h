// The design library in the desktop program: "文件 → 设计库…" (Ctrl+L), a window over the
// library with a search box, filters, a sortable list and the commands on its designs;
// "保存到设计库" (Ctrl+Shift+L); and a revision for every "计算" of a design that is in
// the library.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "design/run_design.h"
#include "library/design_list.h"
#include "library/library.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace ei::ui {

class SheetDocument;
class SheetWindows;

// The search's matches as a table: the ids in order, the rows read a page at a time as the
// view shows them.
class LibraryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit LibraryModel(library::Library& library, QObject* parent = nullptr);

  void Search(const library::Query& query);
  void Refresh();  // the same search again, after a change
  const library::Query& CurrentQuery() const { return query_; }
  library::DesignId IdAt(int row) const { return list_.IdAt(static_cast<std::size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order) override;

 signals:
  // A row could not be read (the file damaged or taken away meanwhile): said once a search.
  void readFailed(const QString& message);

 private:
  library::Library& library_;
  mutable library::DesignList list_;
  library::Query query_;
  mutable bool faultSaid_ = false;
};

// Runs a read or change of the library; a fault is shown in a message box over `parent` and
// false returned, so that no exception leaves through Qt's event loop.
bool Guarded(QWidget* parent, const std::function<void()>& act);

// The title of the library's windows and boxes.
QString LibraryTitle();

// A key figure of a design as the library's lists show it: the shortest text that reads back
// the same number, empty for none.
QVariant FigureCell(const std::optional<double>& value);

// The outcome of a run in the sheet's words ("能绕下", "绕不下", ...), "未计算" for none.
QString OutcomeWords(const std::string& outcome);

// What the library adds to the sheets: the library file (opened on first use), the design
// on the sheet when it came from the library, the menu entries and the window.
class LibraryLink : public QObject {
  Q_OBJECT
 public:
  // Works on `book` as `windows` show it, and on the design file `document` keeps.
  LibraryLink(SheetDocument& document, Workbook& book, SheetWindows& windows);
  ~LibraryLink() override;

  // The two entries of "文件", with their shortcuts.
  void AddActions(QMenu* file, QWidget* window);

  // The library, opened (or made) the first time; nullptr when it is refused, after a
  // message: the program works on without it.
  library::Library* Open(QWidget* parent);
  // The library file: the one kept in the settings, or designs.eilib in the program's data
  // folder. SetPath switches to another file (kept in the settings when `keep`).
  QString Path() const;
  void SetPath(const QString& path, bool keep);

  // "文件 → 设计库…".
  bool ShowWindow(QWidget* parent);
  // "保存到设计库": a new design, or a revision of the design on the sheet.
  bool SaveSheet(QWidget* parent);
  // Puts design `id` on the sheets, after the unsaved-changes question.
  bool OpenDesign(QWidget* parent, library::DesignId id);
  // A press of "计算" that was not refused: a revision when the sheet's design is in the
  // library. While another program holds the library the revision is kept, in order with
  // any kept before, and written once the library is free; the engineer is told when the
  // first is kept, and the sheet's title says how many wait.
  void Designed(const RunResult& result);
  std::size_t PendingRevisions() const { return pending_.size(); }
  // How long a revision of "计算" waits for another program's write before it is kept for
  // later (a retry waits far less, so that the window never stalls on it).
  int revisionWaitMs = library::Library::kBusyTimeoutMs;
  // The sheets no longer hold a design of the library (a new sheet, a design file opened).
  void Forget() {
    current_ = 0;
    lastOutcome_.clear();
  }
  library::DesignId Current() const { return current_; }

  // Asks for a folder (import and export); a hook so that tests can answer it.
  std::function<QString(QWidget* parent, const QString& title)> chooseFolder;
  // Asks for the CSV file of an export, confirming before it replaces one ("" = cancel).
  std::function<QString(QWidget* parent, const QString& suggested)> chooseCsvFile;
  // Asks for another library file, new or existing ("" = cancel); a hook for tests too.
  std::function<QString(QWidget* parent, const QString& current)> chooseLibrary;

 private:
  // Writes one change; a failure is shown and false returned.
  bool Change(QWidget* parent, const std::function<void(library::Library&)>& change);
  void ShowName();
  // The design file of what the sheets show now (read from the windows before).
  std::string ShownCase() const;
  // Writes the kept revisions in order, each waiting up to `waitMs`; true when none is left.
  bool WritePending(int waitMs);

  struct PendingRevision {
    library::DesignId design = 0;
    std::string caseJson;
    library::Summary summary;
  };
  std::deque<PendingRevision> pending_;
  QTimer retry_;  // runs while revisions are kept

  SheetDocument& document_;
  Workbook& book_;
  SheetWindows& windows_;
  std::unique_ptr<library::Library> library_;
  QString openPath_;  // the path library_ was opened from
  library::DesignId current_ = 0;
  std::string lastOutcome_;  // of the sheet's last "计算" ("" before the first)
};

// The library window.
class LibraryDialog : public QDialog {
  Q_OBJECT
 public:
  LibraryDialog(LibraryLink& link, library::Library& library, QWidget* parent);

  LibraryModel& Model() { return *model_; }
  QTableView* View() const { return view_; }
  QLineEdit* SearchBox() const { return search_; }
  // The selected designs, in the list's order.
  std::vector<library::DesignId> Selected() const;
  void Search();

  bool OpenSelected();
  bool DuplicateSelected();
  bool DeleteSelected();
  bool RestoreSelected();
  bool EmptyBin();
  bool ImportFolder();
  bool ExportFiles();
  bool ExportCsv();
  bool ShowHistory();
  // "更换设计库…": the window closes so that another library file can be chosen.
  bool SwitchRequested() const { return switchRequested_; }

 private:
  void BuildFilters(QVBoxLayout* root);
  void BuildList(QVBoxLayout* root);
  void BuildButtons(QVBoxLayout* root);
  // Each filter searches at once when changed; typing, after a short pause.
  void ConnectSearch();
  void UpdateButtons();
  bool switchRequested_ = false;

  LibraryLink& link_;
  library::Library& library_;
  LibraryModel* model_ = nullptr;
  QLineEdit* search_ = nullptr;
  QCheckBox* dated_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QComboBox* outcome_ = nullptr;
  QComboBox* core_ = nullptr;
  QCheckBox* bin_ = nullptr;
  QTableView* view_ = nullptr;
  QLabel* count_ = nullptr;
  QTimer* typing_ = nullptr;
  QPushButton *open_ = nullptr, *duplicate_ = nullptr, *delete_ = nullptr, *restore_ = nullptr,
              *empty_ = nullptr, *history_ = nullptr, *import_ = nullptr, *exportFiles_ = nullptr,
              *exportCsv_ = nullptr;
};

// The revisions of one design, and what changed between two of them.
class HistoryDialog : public QDialog {
  Q_OBJECT
 public:
  HistoryDialog(library::Library& library, library::DesignId id, QWidget* parent);
  QTableWidget* Revisions() const { return revisions_; }
  QTableWidget* Changes() const { return changes_; }
  // Shows the changes from revision row `before` to row `after`.
  void Compare(int before, int after);
  // "备注…": the note of the selected revision.
  bool EditNote();
  QLabel* Heading() const { return heading_; }

 private:
  // No changes shown: for no selection, or for the first revision (row `row`) alone.
  void ShowNoChanges(int row);

  library::Library& library_;
  std::vector<library::Revision> history_;
  QTableWidget* revisions_ = nullptr;
  QTableWidget* changes_ = nullptr;
  QLabel* heading_ = nullptr;
};

}  // namespace ei::ui
