// What both sheets share as windows: the white paper, the caption, no minimise button, the
// background click that switches to the other sheet, and the close button.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <string_view>

class QLabel;
class QMenuBar;

class QGridLayout;

namespace ei::ui {

class SheetWindow : public QWidget {
  Q_OBJECT
 public:
  // `title` is the window caption, `size` the size of the sheet in pixels.
  SheetWindow(const QString& title, QSize size);

  // Puts `bar` above the sheet; the window grows by the bar's height, so the sheet keeps its
  // size and nothing of it is covered.
  void SetMenuBar(QMenuBar* bar);
  QMenuBar* MenuBar() const { return menuBar_; }
  // The part of the window the sheet takes: all of it but the menu bar.
  QRect SheetArea() const { return QRect(0, sheetTop_, width(), height() - sheetTop_); }
  // The image of the sheet as it stands, without the menu bar.
  QPixmap SheetImage();
  // The name of the design file the sheets hold, shown after the caption ("" for none).
  void SetDocumentName(const QString& name);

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
  // The sheet's head: its large heading and the banner in the middle, the date field at the
  // top right above the switching hint; the side columns are `sideWidth` wide.
  QGridLayout* MakeHeader(std::string_view heading, int headingPoints, QWidget* date,
                          int sideWidth, const QString& hint);

 private:
  QString caption_;
  QLabel* hint_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  int sheetTop_ = 0;
  bool pressOnBackground_ = false;
};

// Pixels of a length in twips (1/1440 inch) at the sheets' 15 twips a pixel.
constexpr int Twips(int twips) { return twips / 15; }

}  // namespace ei::ui
