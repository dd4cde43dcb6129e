// Zoom of a sheet as a whole: the sheet is laid out for 96 dpi at zoom 1, and every size in
// it (fonts, fixed and minimum sizes of the fields, layout margins, spacings, column widths,
// fixed gaps) is taken from that layout times the zoom, so the sheet grows and shrinks like a
// page and a field never covers another.
#pragma once

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <vector>

class QLayout;
class QSpacerItem;
class QWidget;

namespace ei::ui {

// The zoom steps of Ctrl+= and Ctrl+-, and the bounds of any zoom.
inline constexpr double kZoomSteps[] = {0.5, 0.6, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
inline constexpr double kLeastZoom = 0.3;
inline constexpr double kMostZoom = 4.0;

// The next step above (up) or below `zoom`.
double NextZoomStep(double zoom, bool up);
// `zoom` within the bounds.
double BoundedZoom(double zoom);
// The largest zoom at which a sheet of `sheet` pixels (at zoom 1) fits into `room`.
double FitZoom(QSize sheet, QSize room);

class SheetZoom {
 public:
  // Remembers the zoom-1 sizes of `sheet` and everything in it; call once the sheet is built.
  void Capture(QWidget* sheet, QSize sheetSize);
  // Lays the sheet out at `zoom`; the sheet widget gets the fixed size sheetSize × zoom.
  void Apply(double zoom);
  double Zoom() const { return zoom_; }
  QSize SheetSize() const { return size_; }

 private:
  struct WidgetBase {
    QPointer<QWidget> widget;
    QSize min, max;
    double points = -1;  // point size of its font, or
    int pixels = -1;     // pixel size when the font is set in pixels
  };
  struct LayoutBase {
    QPointer<QObject> owner;
    QLayout* layout = nullptr;
    QMargins margins;
    int spacing = -1, hspacing = -1, vspacing = -1;
    std::vector<int> columnMin, rowMin;
    std::vector<std::pair<QSpacerItem*, QSize>> spacers;
  };

  QPointer<QWidget> sheet_;
  QSize size_;
  double zoom_ = 1;
  std::vector<WidgetBase> widgets_;
  std::vector<LayoutBase> layouts_;
};

}  // namespace ei::ui
