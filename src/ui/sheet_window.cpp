/*
 * Shows a sheet as a paper widget centred in a scroll area, and fits its zoom to the window and
 * the screen. The constructor makes the empty paper; once the controls stand on it, FinishSheet
 * must run, as it captures the layout that zooming starts from and puts the wheel filter on the
 * widgets present by then. Zoom changes go through SetZoom, while window sizes are derived from
 * the zoomed paper and capped by the screen. The first show fits the sheet, and KeepOnScreen
 * corrects that once the window's frame is known. Printing records the paper as a picture and
 * scales it onto the page.
 */
#include "ui/sheet_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/app_settings.h"
#include "ui/screen_fit.h"
#include "ui/sheet_widgets.h"

namespace ei::ui {
namespace {

void PaintWhite(QWidget* w) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, QColor::fromRgb(paper::kSheet));
  w->setPalette(pal);
}

}  // namespace

SheetWindow::SheetWindow(const QString& title, QSize size) : QWidget(nullptr), caption_(title), sheetSize_(size) {
  setObjectName(title);
  setWindowTitle(title);
  // With CustomizeWindowHint the title bar is asked for just the parts named here, so there is no
  // button to minimise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  PaintWhite(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("sheetScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setAlignment(Qt::AlignCenter);
  // The paper keeps the size the zoom gives it; where that exceeds the window, scroll bars appear.
  scroll_->setWidgetResizable(false);
  PaintWhite(scroll_->viewport());
  paper_ = new QWidget;
  paper_->setObjectName(QStringLiteral("paper"));
  PaintWhite(paper_);
  paper_->setFixedSize(size);
  scroll_->setWidget(paper_);
  outer->addWidget(scroll_);
  setMinimumSize(160, 120);
  resize(size);
}

void SheetWindow::SetMenuBar(QMenuBar* bar) {
  bar->setParent(this);
  bar->setNativeMenuBar(false);  // a global menu elsewhere on the screen would leave a gap
  menuBar_ = bar;
  // As the layout's menu bar it stands above the scroll area and does not scroll with the paper.
  layout()->setMenuBar(bar);
  // The bar takes height from the window, so the window is sized again to keep the paper's room.
  resize(WindowSizeForSheet());
}

QRect SheetWindow::SheetArea() const {
  int top = 0;
  if (menuBar_) {
    // A visible bar tells its real place: at y 0 and 24 high its bottom is 23, so the sheet starts
    // at 24. Before the window is shown that geometry means nothing yet, so the height is worked
    // out for the present width, with the size hint as the last resort.
    top = menuBar_->isVisible() ? menuBar_->geometry().bottom() + 1 : menuBar_->heightForWidth(width());
    if (top <= 0) top = menuBar_->sizeHint().height();
  }
  return QRect(0, top, width(), height() - top);
}

QSize SheetWindow::SheetRoom() const { return SheetArea().size(); }

// Parts scrolled out of view are in the image too, at the current zoom; unlike PaintSheet, this
// leaves the buttons on.
QPixmap SheetWindow::SheetImage() { return paper_->grab(); }

void SheetWindow::SetDocumentName(const QString& name) {
  documentName_ = name;
  UpdateTitle();
}

void SheetWindow::SetModifiedMark(bool modified) {
  if (modified == modified_) return;
  modified_ = modified;
  UpdateTitle();
}

void SheetWindow::UpdateTitle() {
  // Caption "A" with document "b" and unsaved changes gives "A - b *"; without a document name it
  // is "A *".
  QString title = documentName_.isEmpty() ? caption_ : caption_ + QStringLiteral(" - ") + documentName_;
  if (modified_) title += QStringLiteral(" *");
  setWindowTitle(title);
}

void SheetWindow::CloseForGood() {
  // Set before close(), because closeEvent runs inside that call and accepts only when it finds
  // the flag.
  closable_ = true;
  close();
}

void SheetWindow::SetBanner(const QString& text) {
  // There is no banner until MakeHeader has run; a text set earlier is dropped.
  if (banner_) banner_->setText(text);
}

void SheetWindow::SetZoom(double zoom) {
  zoom = BoundedZoom(zoom);
  // An equal zoom alone is not enough to skip the work: the paper may stand at another size than
  // this zoom gives, and then it is applied again.
  if (std::abs(zoom - zoom_.Zoom()) < 1e-9 && paper_->size() == zoom_.SheetSize() * zoom) return;
  zoom_.Apply(zoom);
  emit zoomChanged(zoom_.Zoom());
}

void SheetWindow::ZoomStep(bool in) { SetZoom(NextZoomStep(Zoom(), in)); }
// The huge limit never caps the result, so the sheet may grow as well as shrink here; the other
// callers pass the current zoom and can only shrink it.
void SheetWindow::FitToWindow() { ZoomToFit(SheetRoom(), QWIDGETSIZE_MAX); }

void SheetWindow::FitIntoWidth(int width) {
  if (width >= this->width()) return;
  const QSize room = SheetRoom();
  // Noted before the window is narrowed, since afterwards the sheet may be cut off. A sheet that
  // was already partly out of view keeps its zoom and just gets less room.
  const bool whole = paper_->width() <= room.width() && paper_->height() <= room.height();
  resize(width, height());
  if (!whole) return;
  ZoomToFit(SheetRoom(), Zoom());
  // The smaller zoom also makes the sheet lower, so the window's height follows it.
  resize(WindowSizeForSheet());
}

void SheetWindow::ZoomToFit(QSize room, double most) {
  SetZoom(std::min(most, FitZoom(sheetSize_, room)));
  // Where the captions took a little more than the zoom gave, a step or two further down.
  for (int i = 0; i < 4 && (paper_->width() > room.width() || paper_->height() > room.height()); ++i) {
    // The side that sticks out more decides. A paper 808 wide in a room of 800 gives 1.01, so zoom
    // 0.8 goes to about 0.787; the extra 0.005 keeps rounding from leaving it a little too large
    // again. After four rounds it stays as it is.
    const double over = std::max(static_cast<double>(paper_->width()) / room.width(),
                                 static_cast<double>(paper_->height()) / room.height());
    SetZoom(Zoom() / over - 0.005);
  }
}

QSize SheetWindow::MostWindowSize() const { return ui::MostWindowSize(*this); }

QSize SheetWindow::WindowSizeForSheet() const {
  const int menu = SheetArea().top();
  const QSize sheet = paper_->size();
  // A sheet larger than the screen allows gets the largest window and is scrolled inside it.
  return QSize(sheet.width(), sheet.height() + menu).boundedTo(MostWindowSize());
}

void SheetWindow::PaintSheet(QPainter& painter, const QRectF& page) {
  const QSize s = paper_->size();
  if (s.isEmpty()) return;
  // The tighter side sets the scale, so nothing is cut off: a sheet of 800 by 600 on a page of
  // 1000 by 1400 gets 1.25 from the width, not 2.33 from the height.
  const double scale = std::min(page.width() / s.width(), page.height() / s.height());
  // Recorded first, then played onto the page: QWidget::render rasterises onto a printer
  // directly, but a picture keeps every text, line and fill as itself.
  QPointer<QWidget> focused = paper_->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
  // Otherwise the text cursor or focus frame would be recorded with the sheet.
  if (focused) focused->clearFocus();
  ShowForPrint(true);
  // The command buttons and the hint how to switch sheets are for the screen: left off.
  std::vector<QWidget*> off = LeftOffPaper();
  for (QPushButton* b : paper_->findChildren<QPushButton*>()) off.push_back(b);
  if (hint_) off.push_back(hint_);
  QRegion printed(paper_->rect());
  // A widget that is not on the paper has no place in its coordinates and is skipped; one listed
  // twice does no harm, as its area is already gone.
  for (QWidget* w : off)
    if (w->isVisible() && paper_->isAncestorOf(w)) printed -= QRect(w->mapTo(paper_, QPoint(0, 0)), w->size());
  QPicture picture;
  {
    // The recorder must be finished before the picture is played, hence its own block.
    QPainter recorder(&picture);
    paper_->render(&recorder, QPoint(), printed, QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
  // The recording is complete, and nothing below reads the widgets, so they go back to their
  // screen state here.
  ShowForPrint(false);
  if (focused) focused->setFocus();
  // A picture plays at its own resolution, scaled to that of the device.
  const double played = static_cast<double>(painter.device()->logicalDpiX()) / picture.logicalDpiX();
  painter.save();
  // Centred across the page, but starting at its top edge.
  painter.translate(page.left() + (page.width() - s.width() * scale) / 2, page.top());
  // With a device of 1200 dpi and a picture of 96, played is 12.5. For a scale of 10 the painter
  // gets 0.8, which the picture's own enlargement by 12.5 brings back to 10.
  painter.scale(scale / played, scale / played);
  painter.drawPicture(QPointF(0, 0), picture);
  painter.restore();
}

void SheetWindow::FinishSheet() {
  zoom_.Capture(paper_, sheetSize_);
  paper_->setProperty("sheetZoom", 1.0);
  // The viewport gets the filter too, so that Ctrl and the wheel also zoom beside the paper.
  scroll_->viewport()->installEventFilter(this);
  paper_->installEventFilter(this);
  // Widgets added to the paper after this call do not get the filter.
  for (QWidget* w : paper_->findChildren<QWidget*>()) w->installEventFilter(this);
  resize(WindowSizeForSheet());
}

QLabel* SheetWindow::MakeSwitchHint(const QString& text) {
  // Remembered because IsBackground counts a click on the hint as one on the background, and
  // PaintSheet leaves it off the page.
  hint_ = ui::Caption(text, this, true);
  QFont f = hint_->font();
  f.setPointSize(8);
  hint_->setFont(f);
  hint_->setObjectName(QStringLiteral("switchHint"));
  hint_->setCursor(Qt::PointingHandCursor);
  return hint_;
}

QGridLayout* SheetWindow::MakeHeader(std::string_view heading, int headingPoints, QWidget* date,
                                     int sideWidth, const QString& hint) {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  // Both side columns get the same least width, so the heading stays in the middle although only
  // the right one is filled.
  grid->setColumnMinimumWidth(0, sideWidth);
  grid->setColumnMinimumWidth(2, sideWidth);
  grid->setColumnStretch(1, 1);
  auto* title = ui::Caption(heading, this);
  title->setObjectName(QStringLiteral("heading"));
  title->setFont(Sized(font(), headingPoints, true));
  title->setAlignment(Qt::AlignCenter);
  grid->addWidget(title, 0, 1);
  banner_ = ui::Caption(settings::Banner(), this, true);
  banner_->setObjectName(QStringLiteral("banner"));
  banner_->setFont(Sized(font(), 10));
  banner_->setAlignment(Qt::AlignCenter);
  grid->addWidget(banner_, 1, 1);
  grid->addWidget(date, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(MakeSwitchHint(hint), 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  return grid;
}

bool SheetWindow::IsBackground(QPoint pos) const {
  if (!SheetArea().contains(pos)) return false;
  for (QWidget* w = childAt(pos); w != nullptr && w != this; w = w->parentWidget()) {
    // Tested before the types below: the hint is itself a label and would otherwise be refused.
    if (w == hint_) return true;
    // The walk goes up through the parents, so anything inside a group box is not background
    // either, whatever its own type.
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QScrollBar*>(w))
      return false;
  }
  return true;
}

void SheetWindow::mousePressEvent(QMouseEvent* event) {
  pressOnBackground_ = event->button() == Qt::LeftButton && IsBackground(event->position().toPoint());
  event->accept();
}

void SheetWindow::mouseReleaseEvent(QMouseEvent* event) {
  // Both ends must lie on the background: a press there that is dragged onto a field before
  // release is no click.
  const bool click = pressOnBackground_ && event->button() == Qt::LeftButton &&
                     IsBackground(event->position().toPoint());
  pressOnBackground_ = false;
  event->accept();
  if (click) emit backgroundClicked();
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  if (closable_) {
    event->accept();
    return;
  }
  // The application decides (it may ask about unsaved changes); when it ends, it has allowed
  // the close meanwhile (its own close() from within this event does nothing).
  emit closeRequested();
  // Relies on the listener running during the signal: an answer that came later would find the
  // close already refused.
  event->setAccepted(closable_);
}

void SheetWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  setMaximumSize(MostWindowSize());
  // Only the first show fits the sheet; a later one keeps the zoom and size the engineer has
  // chosen.
  if (sized_) return;
  sized_ = true;
  // On a small screen, or at a large scale factor, the whole sheet is shown at first: the
  // zoom goes down until it fits the largest window the screen allows.
  const QSize most = MostWindowSize();
  const QSize room(most.width(), most.height() - SheetArea().top());
  if (paper_->width() > room.width() || paper_->height() > room.height())
    ZoomToFit(room, Zoom());
  if (size() != size().boundedTo(most)) resize(size().boundedTo(most));
  // Kept for KeepOnScreen, which may have to shrink the window again and must know whether the
  // sheet was whole.
  wholeAtShow_ = paper_->width() <= width() && paper_->height() <= height() - SheetArea().top();
  // The frame the window manager adds is known only once the window is on the screen.
  QTimer::singleShot(300, this, &SheetWindow::KeepOnScreen);
}

void SheetWindow::KeepOnScreen() {
  // By the time the timer fires the window may be hidden or maximised; its size is then left
  // alone.
  if (!isVisible() || !screen() || isMaximized() || isFullScreen()) {
    wholeAtShow_ = false;
    return;
  }
  const QRect available = screen()->availableGeometry();
  // The frame includes the title bar and borders, so the window counts as on the screen only when
  // these are too.
  const QRect frame = frameGeometry();
  if (available.contains(frame)) {
    wholeAtShow_ = false;
    return;
  }
  const QSize most = ui::MostWindowSize(*this);
  setMaximumSize(most);
  // The whole sheet was in view when the window opened: so it stays.
  const bool sheetFitted = std::exchange(wholeAtShow_, false);
  const QSize next = size().boundedTo(most);
  const QSize room(next.width(), next.height() - SheetArea().top());
  // Shrunk before it is moved, so that the move works with the final size.
  resize(next);
  MoveOntoScreen(*this);
  // A sheet that was whole in view stays whole in view.
  if (sheetFitted && (paper_->width() > room.width() || paper_->height() > room.height())) ZoomToFit(room, Zoom());
}

bool SheetWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      const int delta = wheel->angleDelta().y();
      // A purely sideways turn has no vertical part and does not zoom, but is still consumed.
      if (delta != 0) ZoomStep(delta > 0);
      wheel->accept();
      // Keeps the widget under the pointer from scrolling or changing its value as well; a wheel
      // turn without Ctrl goes on to it as usual.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ei::ui
