// What both sheets share as windows: the white paper, the caption, no minimise button, the
// background click that switches to the other sheet, the close button, the zoom of the
// sheet as a whole, and painting the sheet onto a printer's page.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <string_view>
#include <vector>

#include "ui/zoom_view.h"

class QGridLayout;
class QLabel;
class QMenuBar;
class QPainter;
class QScrollArea;

namespace ei::ui {

class SheetWindow : public QWidget {
  Q_OBJECT
 public:
  // `title` is the window caption, `size` the size of the sheet in pixels at zoom 1.
  SheetWindow(const QString& title, QSize size);

  // The sheet itself, the paper every field stands on: the sheets build their layout on it.
  QWidget* Paper() const { return paper_; }
  // Puts `bar` above the sheet.
  void SetMenuBar(QMenuBar* bar);
  QMenuBar* MenuBar() const { return menuBar_; }
  // The part of the window the sheet takes: all of it but the menu bar.
  QRect SheetArea() const;
  // The image of the sheet as it stands, without the menu bar.
  QPixmap SheetImage();
  // The name of the design file the sheets hold, shown after the caption ("" for none).
  void SetDocumentName(const QString& name);
  // Marks the title with " *" while the sheets hold unsaved changes.
  void SetModifiedMark(bool modified);
  bool ModifiedMark() const { return modified_; }
  // Closes the window for the end of the application; a close from anywhere else (the window's
  // close button) only asks for it through closeRequested.
  void CloseForGood();
  QString SheetCaption() const { return caption_; }
  // The banner line under the heading.
  void SetBanner(const QString& text);

  // Zoom of the sheet as a whole (1 = the sheet at 96 dpi).
  double Zoom() const { return zoom_.Zoom(); }
  void SetZoom(double zoom);
  // One step of the zoom steps, in (larger) or out.
  void ZoomStep(bool in);
  // The zoom at which the whole sheet fills the window.
  void FitToWindow();
  // Narrows the window to `width` (no wider than it is), the sheet zoomed down to stay whole
  // in view where it was, the window's height following the sheet's.
  void FitIntoWidth(int width);

  // Paints the sheet with every field text as shown, scaled to fit `page` (device
  // coordinates of `painter`) and at the top of it: fields, captions and lines are drawn
  // as themselves, so a printer or PDF gets sharp text at its own resolution.
  void PaintSheet(QPainter& painter, const QRectF& page);

  // True when a click at `pos` (window coordinates) falls on the sheet's background: not
  // on a field, button, option frame, label or scroll bar. The switching hint counts as
  // background.
  bool IsBackground(QPoint pos) const;

 signals:
  void backgroundClicked();
  void closeRequested();
  void zoomChanged(double zoom);

 protected:
  // Called around painting the sheet for paper: what only the screen should show (marks for
  // the engineer, the focus frame) goes while `printing`.
  virtual void ShowForPrint(bool printing) { (void)printing; }
  // What paper leaves out besides the command buttons and the switching hint, which are the
  // screen's only.
  virtual std::vector<QWidget*> LeftOffPaper() const { return {}; }

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Called by each sheet once its fields are built: remembers the zoom-1 layout, sizes the
  // window for the screen and takes Ctrl+wheel from every part of the sheet.
  void FinishSheet();
  // The discreet note telling how to reach the other sheet.
  QLabel* MakeSwitchHint(const QString& text);
  // The sheet's head: its large heading and the banner in the middle, the date field at the
  // top right above the switching hint; the side columns are `sideWidth` wide.
  QGridLayout* MakeHeader(std::string_view heading, int headingPoints, QWidget* date,
                          int sideWidth, const QString& hint);
  // Width of the date field of both sheets: room for the longest long dates,
  // "Wednesday, September 30, 2026" (a field too narrow cuts them on screen and its
  // clipped glyphs still print past the page's margin).
  static constexpr int kDateFieldWidth = 184;

 private:
  // The largest window size the screen it is on allows.
  QSize MostWindowSize() const;
  // The size the window takes for its sheet at the current zoom, within MostWindowSize().
  QSize WindowSizeForSheet() const;
  // Moves and shrinks the window, frame included, into the available screen, and the sheet
  // into the window if it was whole in view before.
  void KeepOnScreen();
  // The largest zoom up to `most` at which the whole sheet fits into `room`.
  void ZoomToFit(QSize room, double most);
  // The room the sheet has in the window (the window without the menu bar).
  QSize SheetRoom() const;
  void UpdateTitle();

  QString caption_;
  QString documentName_;
  bool modified_ = false;
  bool closable_ = false;
  QSize sheetSize_;
  QWidget* paper_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* hint_ = nullptr;
  QLabel* banner_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  SheetZoom zoom_;
  bool pressOnBackground_ = false;
  bool sized_ = false;
  bool wholeAtShow_ = false;  // the whole sheet was in view when the window first opened
};

// Pixels of a length in twips (1/1440 inch) at the sheets' 15 twips a pixel.
constexpr int Twips(int twips) { return twips / 15; }

}  // namespace ei::ui
