// The application: the workbook of both sheets, the design sheet shown at start, the cost
// sheet made the first time it is shown, switching on a background click, and the end.
// The menu bar of both sheets: design files, exports and the core comparison.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "model/sheet_model.h"
#include "ui/file_dialogs.h"
#include "ui/print_service.h"
#include "ui/qt_host.h"

namespace ei::ui {

class CostWindow;
class DesignWindow;
class SheetWindow;

class Sheets : public QObject {
  Q_OBJECT
 public:
  explicit Sheets(PrintSettings print = DefaultPrintSettings(), FileDialogs files = DefaultFileDialogs());
  ~Sheets() override;

  void Start();  // shows the design sheet
  void ShowDesign();
  void ShowCost();
  // "退  出" or a window's close button: both sheets close, the report document is ended.
  void End();
  bool Ended() const { return ended_; }

  // Design files (the ei-calc case format). Save writes to the file last opened or saved and
  // asks for one when there is none; each returns false when nothing was written or read.
  bool Save(QWidget* parent);
  bool SaveAs(QWidget* parent);
  bool Open(QWidget* parent);
  // Reads the design file at `path` into the sheets: the design sheet's texts and options and
  // the cost sheet's entered prices (when the file has them). A file that cannot be used is
  // refused with a message box and changes nothing.
  bool OpenFile(QWidget* parent, const QString& path);
  QString FilePath() const { return filePath_; }

  // The data report of the sheet as it stands, as a PDF file; the sheet is not changed.
  bool ExportReportPdf(QWidget* parent);
  // The images of both sheets, one a page.
  bool ExportSheetsPdf(QWidget* parent);
  // The design sheet's fields as CSV, with a byte-order mark for spreadsheet programs.
  bool ExportCsv(QWidget* parent);
  // "铁心比较": the design on every core and stack; a double click takes a core into the sheet.
  bool CompareCores(QWidget* parent);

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
  void InstallMenus(SheetWindow& window);
  // Brings the model up to date with what the windows show, and the windows with the model.
  void ReadWindows();
  void ShowWindows();
  void SetFilePath(const QString& path);
  bool WriteDesignFile(QWidget* parent, const QString& path);
  // The path an export goes to ("" when cancelled), with the suffix added when missing.
  QString AskExportPath(QWidget* parent, const QString& title, const QString& fileName, const QString& filter);
  void WriteFailed(QWidget* parent, const QString& path, const QString& error);

  Workbook book_;
  PrintSettings print_;
  FileDialogs files_;
  ReportDocument report_;
  QtHost host_;
  std::unique_ptr<DesignWindow> design_;
  std::unique_ptr<CostWindow> cost_;
  QString filePath_;
  bool ended_ = false;
};

}  // namespace ei::ui
