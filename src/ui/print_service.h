// Printing of the desktop program: the image of a sheet ("打 印") and the data report that a
// design run appends line by line to the current print document. Without a printer both go
// to a PDF file whose path the engineer picks.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "export/report_painter.h"

class QPagedPaintDevice;
class QPainter;
class QPixmap;
class QPrinter;
class QWidget;

namespace ei::ui {

class SheetWindow;
using exports::ReportHeading;
using exports::ReportPainter;

// How the program reaches the printer; the hooks let tests print to a file without dialogs.
struct PrintSettings {
  // True when the system has a printer to print on.
  std::function<bool()> hasPrinter;
  // Asks for the PDF file to print to; an empty result means the engineer cancelled.
  std::function<QString(QWidget* parent, const QString& title, const QString& suggested)> choosePdfPath;
  // A PDF file the data report always goes to, printer or not, without a dialog; "" (or no
  // hook) for none.
  std::function<QString()> reportPdfPath;
};

// The system printer when there is one, a save-file dialog otherwise; the data report goes to
// the PDF file named by the environment variable EI_REPORT_PDF when that is set.
PrintSettings DefaultPrintSettings();

// A file in the home directory, for the file dialog's first suggestion.
QString SuggestedPdfPath(const QString& fileName);

// Prints the sheet with all field texts as shown, drawn at the printer's resolution and
// scaled to the page inside 15 mm margins, to the default printer, or to a PDF file when
// there is no printer; `sheet` owns the dialogs. Returns what it wrote to ("" when the
// engineer cancelled the file dialog, or when it failed, which a message box says); the job
// is spooled before it returns. A PDF file is painted in memory and written whole.
QString PrintSheet(SheetWindow* sheet, const PrintSettings& settings, const QString& pdfName);

// Paints each sheet on a page of its own (landscape A4, 15 mm margins) onto `device`.
bool PaintSheetPages(const std::vector<SheetWindow*>& sheets, QPagedPaintDevice& device);

// The current print document of the data report: opened at the first line, a new page when
// the page is full, ended by End() (when the application exits). On a printer the lines go
// to the job as they come and the job is spooled at the end. Into a PDF file the whole
// document printed so far is painted again after every run and replaces the file atomically,
// so whatever ends the program (a signal, a logout, a crash) the file holds every report of
// the session as a complete document; a failed write is said in a message box and tried
// again after the next run and at the end.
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
  // The run has ended: a PDF file gets the whole document so far, when the run printed.
  void RunEnded();
  // Ends the document: the printer receives the job, or the PDF file is completed. With
  // `quiet`, a failure goes to standard error instead of a message box (no window may be
  // waited for: a signal or the session's end).
  void End(bool quiet = false);

  bool IsOpen() const { return open_; }
  QString Target() const { return target_; }   // printer name or PDF path of the document
  const QStringList& Lines() const { return lines_; }  // every line put on paper so far
  int Pages() const { return pages_; }
  // True while reports of the PDF file's document have not reached the file.
  bool Unwritten() const { return !pdfPath_.isEmpty() && written_ < lines_.size(); }

 private:
  // The report of one run in the PDF file's document.
  struct Run {
    ReportHeading heading;
    bool headed = false;
    QStringList lines;
  };

  bool Open();
  // Paints every run of the document into memory and replaces the PDF file with it.
  bool WritePdf(QString& error);
  void WriteFailed(const QString& error, bool quiet);

  const PrintSettings& settings_;
  QWidget* dialogParent_ = nullptr;
  // On a printer: its job, painted as the lines come.
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<ReportPainter> paper_;
  // Into a PDF file: the runs, painted whole after each.
  QString pdfPath_;
  std::vector<Run> runs_;
  bool runStarted_ = false;  // this run has its entry in runs_
  qsizetype written_ = 0;    // lines_ up to here are in the file
  std::function<ReportHeading()> heading_;
  QString target_;
  QStringList lines_;
  int pages_ = 0;
  bool open_ = false;
  bool declined_ = false;
};

}  // namespace ei::ui
