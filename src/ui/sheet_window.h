// What both sheets share as windows: the white paper, the caption, no minimise button, the
// background click that switches to the other sheet, and the close button.
#pragma once

#include <QWidget>

class QLabel;

namespace ei::ui {

class SheetWindow : public QWidget {
  Q_OBJECT
 public:
  // `title` is the window caption, `size` the client size in pixels.
  SheetWindow(const QString& title, QSize size);

  // True when a click at `pos` (window coordinates) falls on the sheet's background: not
  // on a field, button, option frame or label. The switching hint counts as background.
  bool IsBackground(QPoint pos) const;

 signals:
  void backgroundClicked();
  void closeRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // The discreet note telling how to reach the other sheet.
  QLabel* MakeSwitchHint(const QString& text);

 private:
  QLabel* hint_ = nullptr;
  bool pressOnBackground_ = false;
};

// Pixels of a length in twips (1/1440 inch) at the sheets' 15 twips a pixel.
constexpr int Twips(int twips) { return twips / 15; }

}  // namespace ei::ui
