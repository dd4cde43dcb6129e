// The application: the workbook of both sheets and their windows, the controllers that work
// on it (the document, the exports, the tools), the menu bar of both sheets wired to them,
// switching on a background click, and the end.
#pragma once

#include <QObject>
#include <memory>

#include "model/sheet_model.h"
#include "ui/file_dialogs.h"
#include "ui/print_service.h"
#include "ui/qt_host.h"

class QMenu;

namespace ei::ui {

class CheckPanel;
class CostWindow;
class DesignWindow;
class SheetDocument;
class SheetExports;
class SheetTools;
class SheetWindow;
class SheetWindows;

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
  // "退  出" or a window's close button: asks first about unsaved changes
  // (SheetDocument::ConfirmDiscardChanges), then ends; false when the engineer chose to stay.
  bool Quit(QWidget* parent);
  // Ends at once, asking nothing: both sheets close, the report document is ended.
  void End();
  // The same for a signal or the session's end: no window is shown (a report that cannot be
  // written is said on standard error).
  void Terminate();
  bool Ended() const;
  // The desktop session is ending: the report document is completed; where the session
  // manager allows it, unsaved changes are asked about. False when the engineer chose to stay
  // (the caller then asks the session manager to cancel the logout).
  bool SessionEnding(bool mayAsk);

  SheetDocument& Document() { return *document_; }
  SheetExports& Exports() { return *exports_; }
  SheetTools& Tools() { return *tools_; }
  DesignWindow& Design();
  CostWindow& Cost();  // made on first use, with its default texts
  CostWindow* CostIfMade();
  CheckPanel& Check();
  Workbook& Book() { return book_; }
  ReportDocument& Report() { return report_; }
  FileDialogs& Files() { return files_; }

 signals:
  void ended();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The menus and the change watch of a sheet's window, as it is made.
  void Wire(SheetWindow& window);
  void InstallMenus(SheetWindow& window);
  // The everyday commands with their shortcuts: new sheet, 计算, 清零, 打印, zoom, switching,
  // secondaries S2–S7, the banner (sheets_daily.cpp).
  void InstallDailyUse(SheetWindow& window, const SheetMenus& menus);
  // "工具 → 公司名称…": the banner of both sheets, kept between sessions.
  bool AskBanner(QWidget* parent);
  void EndSheets(bool quiet);

  Workbook book_;
  PrintSettings print_;
  FileDialogs files_;
  ReportDocument report_;
  QtHost host_;
  std::unique_ptr<SheetWindows> windows_;
  std::unique_ptr<SheetDocument> document_;
  std::unique_ptr<SheetExports> exports_;
  std::unique_ptr<SheetTools> tools_;
};

}  // namespace ei::ui
