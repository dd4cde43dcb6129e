/*
 * Draws the report of one or more runs as text down A4 pages. Heading and Line both ask Room for
 * space first, then draw at y_ and move it down; y_ is the top of the next free line in painter
 * units. PreparePage has to run before the painter begins, and ReportPainter then takes an active
 * painter.
 */
#include "ui/report_painter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace ei::ui {

QFont ReportFont() {
  QFont font;
  for (const char* family : {"WenQuanYi Micro Hei Mono", "Noto Sans Mono CJK SC", "Sarasa Mono SC",
                             "WenQuanYi Zen Hei Mono", "Noto Sans CJK SC"}) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
      font.setFamily(QString::fromLatin1(family));
      break;
    }
  }
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  return font;
}

void PreparePage(QPagedPaintDevice& device) {
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                        QPageLayout::Millimeter);
}

ReportPainter::ReportPainter(QPainter& painter, QPagedPaintDevice& device) : painter_(painter), device_(device) {
  painter_.setFont(ReportFont());
}

// On an empty page nothing is moved, so a block taller than the page is drawn there instead of
// leaving a blank page. With a page of 1000, y_ at 980 and height 30, 1010 > 1000 starts a new
// one.
void ReportPainter::Room(double height) {
  const double page = painter_.viewport().height();
  if (y_ > 0 && y_ + height > page) {
    device_.newPage();
    ++pages_;
    y_ = 0;
  }
}

void ReportPainter::Heading(const ReportHeading& h) {
  const QFont body = ReportFont();
  QFont bold = body;
  bold.setBold(true);
  const QFontMetricsF m(bold, painter_.device());
  const double gap = m.lineSpacing() * 0.6;
  // Comes before the y_ test: Room may set y_ to 0, and a heading at the top of a page gets no
  // rule.
  Room(2 * gap + 2 * m.lineSpacing());
  if (y_ > 0) {
    y_ += gap;
    painter_.save();
    QPen pen(Qt::black);
    pen.setWidthF(painter_.device()->logicalDpiX() / 254.0);  // 0.1 mm
    painter_.setPen(pen);
    painter_.drawLine(QPointF(0, y_), QPointF(painter_.viewport().width(), y_));
    painter_.restore();
    y_ += gap;
  }
  painter_.setFont(bold);
  painter_.drawText(QPointF(0, y_ + m.ascent()),
                    QStringLiteral("定货单位：%1    铁心：%2    日期：%3").arg(h.customer, h.core, h.date));
  y_ += m.lineSpacing() * 1.4;
  painter_.setFont(body);
}

void ReportPainter::Line(const QString& line) {
  const QFontMetricsF m(painter_.font(), painter_.device());
  Room(m.lineSpacing());
  painter_.drawText(QPointF(0, y_ + m.ascent()), line);
  y_ += m.lineSpacing();
}

}  // namespace ei::ui
