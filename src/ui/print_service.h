// Printing of the desktop program: the image of a sheet ("打 印") and the data report that a
// design run appends line by line to the current print document. Without a printer both go
// to a PDF file whose path the engineer picks.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPixmap;
class QPrinter;
class QWidget;

namespace ei::ui {

class ReportPainter;
class SheetWindow;
struct ReportHeading;

// How the program reaches the printer; the hooks let tests print to a file without dialogs.
struct PrintSettings {
  // True when the system has a printer to print on.
  std::function<bool()> hasPrinter;
  // Asks for the PDF file to print to; an empty result means the engineer cancelled.
  std::function<QString(QWidget* parent, const QString& title, const QString& suggested)> choosePdfPath;
};

// The system printer when there is one, a save-file dialog otherwise.
PrintSettings DefaultPrintSettings();

// A file in the home directory, for the file dialog's first suggestion.
QString SuggestedPdfPath(const QString& fileName);

// Prints the sheet with all field texts as shown, drawn at the printer's resolution and
// scaled to the page inside 15 mm margins, to the default printer, or to a PDF file when
// there is no printer; `sheet` owns the dialogs. Returns what it wrote to ("" when the
// engineer cancelled the file dialog); the job is spooled before it returns.
QString PrintSheet(SheetWindow* sheet, const PrintSettings& settings, const QString& pdfName);

// Paints each sheet on a page of its own (landscape A4, 15 mm margins) onto `device`.
bool PaintSheetPages(const std::vector<SheetWindow*>& sheets, QPagedPaintDevice& device);

// The current print document of the data report: opened at the first line, a new page when
// the page is full, ended by End() (when the application exits).
class ReportDocument {
 public:
  explicit ReportDocument(const PrintSettings& settings);
  ~ReportDocument();
  ReportDocument(const ReportDocument&) = delete;
  ReportDocument& operator=(const ReportDocument&) = delete;

  void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }
  // A new press of "计算": a file dialog cancelled in an earlier run may be offered again.
  // `heading` gives the run's heading when its first report line is printed.
  void NewRun(std::function<ReportHeading()> heading = nullptr);
  void AddLine(const QString& line);
  // Ends the document: the printer receives the job, or the PDF file is completed.
  void End();

  bool IsOpen() const { return painter_ != nullptr; }
  QString Target() const { return target_; }   // printer name or PDF path of the document
  const QStringList& Lines() const { return lines_; }  // every line put on paper so far
  int Pages() const { return pages_; }

 private:
  bool Open();

  const PrintSettings& settings_;
  QWidget* dialogParent_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<ReportPainter> paper_;
  std::function<ReportHeading()> heading_;
  QString target_;
  QStringList lines_;
  int pages_ = 0;
  bool declined_ = false;
};

}  // namespace ei::ui
