// The application: the workbook of both sheets, the design sheet shown at start, the cost
// sheet made the first time it is shown, switching on a background click, and the end.
// The menu bar of both sheets: design files, exports and the core comparison.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "advise/advise.h"
#include "design/run_design.h"
#include "loads/load_solve.h"
#include "model/sheet_model.h"
#include "process/winding_plan.h"
#include "ui/file_dialogs.h"
#include "ui/print_service.h"
#include "ui/cost_window.h"
#include "ui/qt_host.h"

class QMenu;

namespace ei::ui {

class CheckPanel;
class CostWindow;
class LibraryLink;
class DesignWindow;
class SheetWindow;

// The named menus of a sheet's menu bar.
struct SheetMenus {
  QMenu* file = nullptr;   // "文件": new, design files, printing, exports
  QMenu* sheet = nullptr;  // "设计" on the design sheet, "成本" on the cost sheet: its commands
  QMenu* view = nullptr;   // "视图": zoom, switching sheets
  QMenu* tools = nullptr;  // "工具": comparison, settings
};

class Sheets : public QObject {
  Q_OBJECT
 public:
  explicit Sheets(PrintSettings print = DefaultPrintSettings(), FileDialogs files = DefaultFileDialogs());
  ~Sheets() override;

  void Start();  // shows the design sheet
  void ShowDesign();
  void ShowCost();
  // "退  出" or a window's close button: asks first about unsaved changes (ConfirmDiscardChanges),
  // then ends; false when the engineer chose to stay.
  bool Quit(QWidget* parent);
  // Ends at once, asking nothing: both sheets close, the report document is ended.
  void End();
  // The same for a signal or the session's end: no window is shown (a report that cannot be
  // written is said on standard error).
  void Terminate();
  bool Ended() const { return ended_; }

  // "文件 → 新建": the default sheets again, after asking about unsaved changes.
  bool NewSheet(QWidget* parent);
  // True when the sheets as shown hold input that differs from the file last opened or saved
  // (or from the default sheet): a typed field, an option, the fields a 计算 wrote, an
  // entered price. Switching sheets changes nothing.
  bool Modified() const;
  bool HasUnsavedChanges() const { return Modified(); }
  // Before the sheets are replaced (opening a file, 新建, quitting): with unsaved changes asks
  // "保存 / 不保存 / 取消". True when the caller may go on: nothing to lose, the design was
  // saved, or the engineer let it go; false on 取消 or when the save did not happen. A
  // question set with SetDiscardQuestion replaces the box (true: go on without saving).
  bool ConfirmDiscardChanges(QWidget* parent);
  bool MayDiscardChanges(QWidget* parent) { return ConfirmDiscardChanges(parent); }
  void SetDiscardQuestion(std::function<bool(QWidget*)> ask) { confirmDiscard_ = std::move(ask); }
  // The desktop session is ending: the report document is completed; where the session
  // manager allows it, unsaved changes are asked about. False when the engineer chose to stay
  // (the caller then asks the session manager to cancel the logout).
  bool SessionEnding(bool mayAsk);
  // "工具 → 公司名称…": the banner of both sheets, kept between sessions.
  bool AskBanner(QWidget* parent);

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
  QString FilePath() const { return filePath_; }
  // Puts the design file text `text` on the sheets as OpenFile does (`path` is the file it
  // came from, "" for none); a text that cannot be used is refused with a message box.
  bool TakeDesignText(QWidget* parent, std::string_view text, const QString& path);
  // The design library: "文件 → 设计库…", "保存到设计库" (library_dialog.h).
  LibraryLink& Library() { return *library_; }

  // The data report of the sheet as it stands, as a PDF file; the sheet is not changed.
  bool ExportReportPdf(QWidget* parent);
  // The images of both sheets, one a page.
  bool ExportSheetsPdf(QWidget* parent);
  // The design sheet's fields as CSV, with a byte-order mark for spreadsheet programs.
  bool ExportCsv(QWidget* parent);
  // The winding process sheet of the design on the sheet ("计算" on a copy): one A4 page as
  // PDF, the layers as CSV; a design that does not fit or is refused exports nothing and the
  // engineer is told why. Its settings are edited and kept by EditProcessSettings.
  bool ExportProcessSheetPdf(QWidget* parent);
  bool ExportProcessSheetCsv(QWidget* parent);
  bool EditProcessSettings(QWidget* parent);
  // "铁心比较": the design on every core and stack; a double click (or Enter) on a row takes
  // that design into the sheet and calculates it, so the sheet shows the row's numbers.
  bool CompareCores(QWidget* parent);
  void TakeComparedDesign(const std::string& core, const std::string& stack, const std::string& slot);

  // "设计优化": the adviser over the sheet's design space; a double click on a candidate takes
  // it into the sheets and calculates it (sheets_advise.cpp).
  bool AdviseDesign(QWidget* parent);
  void TakeAdvisedDesign(const advise::Result& result, const advise::Settings& settings, std::uint32_t index);

  // "设计校核": the check of the last press of "计算", beside the design sheet.
  bool ShowCheck(QWidget* parent);
  // "样品实测与校准": the samples of the library design on the sheet and the calibration of its
  // family; a calibration switched on there judges the check, the process sheet and the adviser.
  bool MeasureSamples(QWidget* parent);
  CheckPanel& Check() { return *check_; }

  DesignWindow& Design() { return *design_; }
  CostWindow& Cost();  // made on first use, with its default texts
  CostWindow* CostIfMade() { return cost_.get(); }
  Workbook& Book() { return book_; }
  ReportDocument& Report() { return report_; }
  PrintSettings& Print() { return print_; }
  FileDialogs& Files() { return files_; }

 signals:
  void ended();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class LibraryLink;
  void InstallMenus(SheetWindow& window);
  // The design check panel, following every "计算" (sheets_check.cpp).
  void InstallCheck();
  // The design check that goes with the data report of `run`, under the panel's limits and
  // the workshop's winding settings (none for a refused run), with the items of the loads
  // the press solved.
  std::vector<CheckItem> CheckItems(const RunResult& run, const loads::Solution& solved) const;
  // The everyday commands with their shortcuts: new sheet, 计算, 清零, 打印, zoom, switching,
  // secondaries S2–S7, the banner (sheets_daily.cpp).
  void InstallDailyUse(SheetWindow& window, const SheetMenus& menus);
  // The process sheet's exports and settings (sheets_process.cpp).
  void InstallProcessSheet(SheetWindow& window, const SheetMenus& menus);
  bool PlanProcessSheet(QWidget* parent, DesignSheet& sheet, DesignShared& shared, process::WindingPlan& plan);
  bool WriteProcessFile(QWidget* parent, const QString& path, const QByteArray& bytes);
  // Brings the model up to date with what the windows show, and the windows with the model.
  void ReadWindows();
  void ShowWindows();
  void SetFilePath(const QString& path);
  bool WriteDesignFile(QWidget* parent, const QString& path);
  // The path an export goes to ("" when cancelled), with the suffix added when missing.
  QString AskExportPath(QWidget* parent, const QString& title, const QString& fileName, const QString& filter);
  // "无法写入 <path>：<error>" in a box titled by the command that wrote.
  void WriteFailed(QWidget* parent, const QString& title, const QString& path, const QString& error);
  bool WritePdf(QWidget* parent, const QString& path, const QByteArray& pdf);
  void Switch(SheetWindow& from, SheetWindow& to);

  // Window geometry and zoom from the last session, and back into the settings.
  void RestoreWindows();
  void KeepWindows();
  // Unsaved changes (sheets_unsaved.cpp): the sheets as shown, without touching the model;
  // the shown input becomes the saved one; every edit of `window` followed by both titles.
  Workbook Shown() const;
  void MarkSaved();
  void WatchForChanges(SheetWindow& window);
  void UpdateModifiedMark();
  void EndSheets(bool quiet);
  // Opening a design file: what the previous design handed to the cost sheet goes.
  void ForgetLastDesign();

  Workbook book_;
  PrintSettings print_;
  Workbook saved_;  // the input as last opened, saved or made new
  loads::Loads savedLoads_;  // the rectifier loads as then
  std::function<bool(QWidget*)> confirmDiscard_;
  PricedDesign lastDesign_;
  FileDialogs files_;
  ReportDocument report_;
  QtHost host_;
  std::unique_ptr<DesignWindow> design_;
  std::unique_ptr<CostWindow> cost_;
  CheckPanel* check_ = nullptr;  // a tool window of the design sheet, which owns it
  std::unique_ptr<LibraryLink> library_;
  QString filePath_;
  bool markPending_ = false;      // an update of the titles' mark is queued
  bool costNeedsDesign_ = false;  // opened since the last 计算: the cost sheet has no design
  bool ended_ = false;
};

}  // namespace ei::ui
