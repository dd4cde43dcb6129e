// The data report on paper: lines in a monospaced CJK font inside margins of 15 mm, each
// run under a heading of its own (customer, core, date) and parted from the run before by
// a rule; a new page when one is full; the design check as a table of aligned columns. The
// desktop program prints with it and both programs' report PDF is made by ReportPdfBytes.
#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <vector>

#include "design/calibration.h"
#include "design/check_items.h"
#include "design/design_check.h"
#include "model/sheet_model.h"

class QPagedPaintDevice;
class QPainter;

namespace ei::exports {

// The margins of every printed page.
inline constexpr double kPageMarginMm = 15;

// What heads the report of one run.
struct ReportHeading {
  QString customer;  // 定货单位
  QString core;      // "EI-48 × 26.5"
  QString date;      // date of the run
};

// The heading of the run that left `sheet` as it is: its customer, core and stack, and date.
ReportHeading HeadingOf(const DesignSheet& sheet);

// A monospaced font with Chinese glyphs, chosen by name so that the locale cannot swap it.
QFont ReportFont();

// Sets A4 and the 15 mm margins on `device`; call before QPainter::begin.
void PreparePage(QPagedPaintDevice& device);

class ReportPainter {
 public:
  // `painter` is active on `device`.
  ReportPainter(QPainter& painter, QPagedPaintDevice& device);
  // Starts the report of a run: a rule when something stands on the page, then the heading.
  void Heading(const ReportHeading& heading);
  void Line(const QString& line);
  // The design check under its title, one row an item: caption, value, limit and verdict
  // each in a column of its own, the numbers right-aligned.
  void CheckTable(const std::vector<CheckItem>& items);
  // Continues on a new page.
  void NewPage();
  int Pages() const { return pages_; }

 private:
  void Room(double height);  // a new page unless `height` more fits on this one

  QPainter& painter_;
  QPagedPaintDevice& device_;
  double y_ = 0;
  int pages_ = 1;
};

// The data report of one run as a PDF document: A4 in 15 mm margins, `heading` over the
// report `lines`, and, when `check` holds items, the design check as a table on a page of its
// own under the same heading, headed by the calibration line where `calibration` judged it.
// False with `error` set when it could not be painted or finished.
bool ReportPdfBytes(const ReportHeading& heading, const std::vector<std::string>& lines,
                    const std::vector<CheckItem>& check, const Calibration& calibration, std::string& bytes,
                    std::string& error);

}  // namespace ei::exports
