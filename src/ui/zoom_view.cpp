/*
 * Chooses zoom factors and resizes a whole sheet to them. Capture records the sizes, fonts and
 * gaps at zoom 1, and Apply multiplies those records, not the current sizes, so rounding does not
 * build up over repeated zooming. Capture must therefore run first, while the sheet is still
 * unscaled; without it Apply does nothing.
 */
#include "ui/zoom_view.h"

#include <QGridLayout>
#include <QLayout>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ei::ui {
namespace {

int Scaled(int v, double z) { return static_cast<int>(std::lround(v * z)); }

// A maximum of QWIDGETSIZE_MAX means no limit and is kept as it is when `keepUnbounded` is set;
// other results are capped at that value.
QSize Scaled(QSize s, double z, bool keepUnbounded) {
  auto one = [&](int v) { return keepUnbounded && v >= QWIDGETSIZE_MAX ? v : std::min(Scaled(v, z), QWIDGETSIZE_MAX); };
  return QSize(one(s.width()), one(s.height()));
}

}  // namespace

// The margin of 1e-6 keeps a zoom that sits on a step, give or take rounding, from getting the
// same step back. From 1.0 up gives 1.1; from 0.95 down gives 0.9.
double NextZoomStep(double zoom, bool up) {
  if (up) {
    for (double step : kZoomSteps)
      if (step > zoom + 1e-6) return step;
    // Past the last step: 3.0 goes to 3.75, and from there 4.6875 is cut to 4.0.
    return BoundedZoom(zoom * 1.25);
  }
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
    if (*it < zoom - 1e-6) return *it;
  // Below the first step: 0.5 goes to 0.4, then 0.32, then 0.3.
  return BoundedZoom(zoom / 1.25);
}

double BoundedZoom(double zoom) {
  // Needed before the clamp, which would let a NaN through.
  if (!std::isfinite(zoom)) return 1;
  return std::clamp(zoom, kLeastZoom, kMostZoom);
}

double FitZoom(QSize sheet, QSize room) {
  if (sheet.isEmpty() || room.isEmpty()) return 1;
  // The tighter direction decides: a 1000×800 sheet in a 900×600 room gives 0.9 and 0.75, so 0.75.
  const double z = std::min(static_cast<double>(room.width()) / sheet.width(),
                            static_cast<double>(room.height()) / sheet.height());
  // A hair below the exact quotient, so that rounding never asks for a scroll bar.
  return BoundedZoom(std::floor(z * 1000) / 1000);
}

void SheetZoom::Capture(QWidget* sheet, QSize sheetSize) {
  sheet_ = sheet;
  size_ = sheetSize;
  widgets_.clear();
  layouts_.clear();
  QList<QWidget*> all = sheet->findChildren<QWidget*>();
  all.prepend(sheet);
  for (QWidget* w : all) {
    if (w->isWindow() && w != sheet) continue;  // drop-down popups keep the desktop's size
    WidgetBase b{w, w->minimumSize(), w->maximumSize(), w->font().pointSizeF(), w->font().pixelSize()};
    widgets_.push_back(b);
  }
  QList<QLayout*> layouts = sheet->findChildren<QLayout*>();
  for (QLayout* l : layouts) {
    LayoutBase b;
    // The guarded pointer tells Apply whether the layout still exists. The spacers are raw
    // pointers covered only by this check, so they must stay in their layout after the capture.
    b.owner = l;
    b.layout = l;
    b.margins = l->contentsMargins();
    if (auto* g = qobject_cast<QGridLayout*>(l)) {
      b.hspacing = g->horizontalSpacing();
      b.vspacing = g->verticalSpacing();
      for (int c = 0; c < g->columnCount(); ++c) b.columnMin.push_back(g->columnMinimumWidth(c));
      for (int r = 0; r < g->rowCount(); ++r) b.rowMin.push_back(g->rowMinimumHeight(r));
    } else {
      b.spacing = l->spacing();
    }
    for (int i = 0; i < l->count(); ++i)
      if (QSpacerItem* s = l->itemAt(i)->spacerItem(); s && !s->sizeHint().isNull())
        b.spacers.emplace_back(s, s->sizeHint());
    layouts_.push_back(std::move(b));
  }
}

void SheetZoom::Apply(double zoom) {
  if (!sheet_) return;
  zoom_ = BoundedZoom(zoom);
  const double z = zoom_;
  for (const WidgetBase& b : widgets_) {
    if (!b.widget) continue;
    QFont f = b.widget->font();
    // Only the size changes; family and weight come from the present font. A font set in pixels
    // reports no point size, and its scaled size is kept at 1 or more.
    if (b.points > 0) f.setPointSizeF(b.points * z);
    else if (b.pixels > 0) f.setPixelSize(std::max(1, Scaled(b.pixels, z)));
    b.widget->setFont(f);
    // The sheet itself gets its fixed size at the end.
    if (b.widget != sheet_) {
      b.widget->setMinimumSize(Scaled(b.min, z, false));
      b.widget->setMaximumSize(Scaled(b.max, z, true));
    }
  }
  for (const LayoutBase& b : layouts_) {
    if (!b.owner) continue;
    QLayout* l = b.layout;
    l->setContentsMargins(Scaled(b.margins.left(), z), Scaled(b.margins.top(), z), Scaled(b.margins.right(), z),
                          Scaled(b.margins.bottom(), z));
    if (auto* g = qobject_cast<QGridLayout*>(l)) {
      if (b.hspacing >= 0) g->setHorizontalSpacing(Scaled(b.hspacing, z));
      if (b.vspacing >= 0) g->setVerticalSpacing(Scaled(b.vspacing, z));
      for (std::size_t c = 0; c < b.columnMin.size(); ++c)
        g->setColumnMinimumWidth(static_cast<int>(c), Scaled(b.columnMin[c], z));
      for (std::size_t r = 0; r < b.rowMin.size(); ++r)
        g->setRowMinimumHeight(static_cast<int>(r), Scaled(b.rowMin[r], z));
    } else if (b.spacing >= 0) {
      l->setSpacing(Scaled(b.spacing, z));
    }
    for (const auto& [spacer, size] : b.spacers)
      spacer->changeSize(Scaled(size.width(), z), Scaled(size.height(), z), spacer->sizePolicy().horizontalPolicy(),
                         spacer->sizePolicy().verticalPolicy());
    // changeSize does not make the layout recompute by itself.
    l->invalidate();
  }
  sheet_->setProperty("sheetZoom", z);
  sheet_->setFixedSize(Scaled(size_, z, false));
  sheet_->updateGeometry();
  if (QLayout* top = sheet_->layout()) {
    // Lays out at once, so that the minimum size read next reflects the new fonts and gaps.
    top->activate();
    // Text does not scale quite linearly (hinting, whole pixels): where the captions need a
    // little more than the zoomed sheet, the sheet takes it rather than clip them.
    const QSize need = top->minimumSize();
    if (need.width() > sheet_->width() || need.height() > sheet_->height()) {
      // expandedTo takes the larger value in each direction, so the sheet only grows here.
      sheet_->setFixedSize(sheet_->size().expandedTo(need));
      top->activate();
    }
  }
  sheet_->update();
}

}  // namespace ei::ui
