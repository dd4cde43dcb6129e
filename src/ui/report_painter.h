// The data report on paper: lines in a monospaced CJK font inside margins of 15 mm, each
// run under a heading of its own (customer, core, date) and parted from the run before by
// a rule; a new page when one is full.
#pragma once

#include <QFont>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace ei::ui {

// The margins of every printed page.
inline constexpr double kPageMarginMm = 15;

// What heads the report of one run.
struct ReportHeading {
  QString customer;  // 定货单位
  QString core;      // "EI-48 × 26.5"
  QString date;      // date of the run
};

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
  int Pages() const { return pages_; }

 private:
  void Room(double height);  // a new page unless `height` more fits on this one

  QPainter& painter_;
  QPagedPaintDevice& device_;
  double y_ = 0;
  int pages_ = 1;
};

}  // namespace ei::ui
