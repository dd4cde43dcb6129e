/*
 * Draws report text, headings and the check table down the pages of a paged device, and packs one
 * whole report into PDF bytes in memory. ReportPainter keeps one vertical position in device
 * units: drawing starts there and then moves it down, and a new page sets it back to zero. Page
 * size, margins and resolution are set before the painter begins, and the bytes are read only
 * after painter and writer are gone.
 */
#include "export/report_painter.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>

#include "export/pdf_export.h"

namespace ei::exports {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The resolution of the PDF pages: fine enough for any printer the file goes to.
constexpr int kPdfDpi = 600;

}  // namespace

ReportHeading HeadingOf(const DesignSheet& sheet) {
  return ReportHeading{Q(sheet[DF::Text15]),
                       QStringLiteral("EI-") + Q(sheet[DF::TxtEI]) + QStringLiteral(" × ") + Q(sheet[DF::txtH]),
                       Q(sheet[DF::txtRO])};
}

// The first installed family of the list wins. With none installed, the style hint and fixed pitch
// leave the choice to Qt. The size is in points, so it grows with the device: 10 pt is about 83
// units at 600 dpi.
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

// The painter must already be active, since Line and CheckTable measure with the font set here.
ReportPainter::ReportPainter(QPainter& painter, QPagedPaintDevice& device) : painter_(painter), device_(device) {
  painter_.setFont(ReportFont());
}

void ReportPainter::Room(double height) {
  const double page = painter_.viewport().height();
  // An empty page is never left behind, even for a block taller than the page, which would
  // otherwise cost a blank sheet. With a page of 6300, y_ at 6250 and a height of 100, 6350 is too
  // much and a new page starts.
  if (y_ > 0 && y_ + height > page) NewPage();
}

void ReportPainter::NewPage() {
  device_.newPage();
  ++pages_;
  y_ = 0;
}

void ReportPainter::Heading(const ReportHeading& h) {
  const QFont body = ReportFont();
  QFont bold = body;
  bold.setBold(true);
  const QFontMetricsF m(bold, painter_.device());
  const double gap = m.lineSpacing() * 0.6;
  // Comes before the y_ test below: if this opens a page, y_ is 0 and no rule is drawn at its top.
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
  // drawText takes the baseline, so the ascent is added to put the top of the text at y_. The
  // three texts go into one arg call, so a "%2" inside a customer's name is not replaced in its
  // turn.
  painter_.drawText(QPointF(0, y_ + m.ascent()),
                    QStringLiteral("定货单位：%1    铁心：%2    日期：%3").arg(h.customer, h.core, h.date));
  y_ += m.lineSpacing() * 1.4;
  // Line and CheckTable measure with the painter's current font, so bold must not stay set.
  painter_.setFont(body);
}

void ReportPainter::Line(const QString& line) {
  const QFontMetricsF m(painter_.font(), painter_.device());
  Room(m.lineSpacing());
  painter_.drawText(QPointF(0, y_ + m.ascent()), line);
  y_ += m.lineSpacing();
}

// Measures all cells first and draws afterwards, since a column's place depends on the widest text
// in those before it. Widths 100, 60, 60, 40 and a gap of 20 put the columns at 0, 120, 200 and
// 280.
void ReportPainter::CheckTable(const std::vector<CheckItem>& items) {
  // Each column as wide as its widest text and a gap: a Chinese caption is not two Latin
  // letters wide in every font, so padding with spaces cannot align them.
  const QFontMetricsF m(painter_.font(), painter_.device());
  const QString head[] = {QStringLiteral("项目"), QStringLiteral("数值"), QStringLiteral("限值"), QStringLiteral("结论")};
  double width[4] = {m.horizontalAdvance(head[0]), m.horizontalAdvance(head[1]), m.horizontalAdvance(head[2]),
                     m.horizontalAdvance(head[3])};
  std::vector<std::array<QString, 4>> rows;
  for (const CheckItem& i : items) {
    rows.push_back({QString::fromUtf8(CheckCaption(i.id)), Q(i.value), Q(i.limit), QString::fromUtf8(VerdictText(i.verdict))});
    for (int c = 0; c < 4; ++c) width[c] = std::max(width[c], m.horizontalAdvance(rows.back()[c]));
  }
  const double gap = m.horizontalAdvance(QStringLiteral("    "));
  const double left[4] = {0, width[0] + gap, width[0] + width[1] + 2 * gap, width[0] + width[1] + width[2] + 3 * gap};
  // Asks for room row by row, so a long table runs on to the next page; the column captions are
  // drawn once.
  const auto row = [&](const std::array<QString, 4>& cells) {
    Room(m.lineSpacing());
    const double base = y_ + m.ascent();
    painter_.drawText(QPointF(left[0], base), cells[0]);
    for (int c : {1, 2})  // the numbers flush right in their columns
      painter_.drawText(QPointF(left[c] + width[c] - m.horizontalAdvance(cells[c]), base), cells[c]);
    painter_.drawText(QPointF(left[3], base), cells[3]);
    y_ += m.lineSpacing();
  };
  Line(QStringLiteral("设计校核"));
  Line(QString());
  row({head[0], head[1], head[2], head[3]});
  painter_.save();
  QPen pen(Qt::black);
  pen.setWidthF(painter_.device()->logicalDpiX() / 254.0);  // 0.1 mm
  painter_.setPen(pen);
  painter_.drawLine(QPointF(0, y_ + m.descent()), QPointF(left[3] + width[3], y_ + m.descent()));
  painter_.restore();
  y_ += m.lineSpacing() * 0.4;
  for (const auto& cells : rows) row(cells);
}

bool ReportPdfBytes(const ReportHeading& heading, const std::vector<std::string>& lines,
                    const std::vector<CheckItem>& check, const Calibration& calibration, std::string& bytes,
                    std::string& error) {
  auto app = EnsureApplication();  // fonts need one (ei-calc has none of its own)
  QByteArray pdf;
  {
    // Buffer, writer and painter are declared in this order so that they are destroyed in reverse,
    // the painter first, on the early returns too.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfDpi);
    writer.setTitle(QStringLiteral("EI 型变压器技术数据单"));
    writer.setCreator(QStringLiteral("ei-transformer"));
    PreparePage(writer);
    QPainter painter;
    if (!painter.begin(&writer)) {
      error = "无法生成 PDF 文档";
      return false;
    }
    ReportPainter report(painter, writer);
    report.Heading(heading);
    for (const std::string& line : lines) report.Line(Q(line));
    if (!check.empty()) {
      // Unconditional, so the check gets its own page however little the report filled; Heading
      // then finds y_ at 0 and draws no rule.
      report.NewPage();
      report.Heading(heading);
      if (calibration.on) report.Line(Q(CalibrationLine(calibration)));
      report.CheckTable(check);
    }
    if (!painter.end()) {
      error = "PDF 文档未能完成";
      return false;
    }
  }  // the writer finishes the document when it goes
  if (pdf.isEmpty()) {
    error = "PDF 文档是空的";
    return false;
  }
  // Copied with its length, as PDF data may hold zero bytes. The caller's bytes change only on
  // success.
  bytes.assign(pdf.constData(), static_cast<std::size_t>(pdf.size()));
  return true;
}

}  // namespace ei::exports
