#include "ui/screen_fit.h"

#include <QEvent>
#include <QVariant>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "ui/sheet_window.h"

namespace ei::ui {
namespace {

// Fits its window into the screen at every show.
class ScreenKeeper : public QObject {
 public:
  explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show) {
      Fit();
      // The frame the window manager adds is known only once the window is on the screen.
      QTimer::singleShot(300, this, [this] { Fit(); });
    }
    return false;
  }

 private:
  void Fit() {
    if (!window_.isVisible() || window_.isMaximized() || window_.isFullScreen()) return;
    const QSize most = MostWindowSize(window_);
    if (window_.size() != window_.size().boundedTo(most)) window_.resize(window_.size().boundedTo(most));
    MoveOntoScreen(window_);
  }

  QWidget& window_;
};

}  // namespace

QSize MostWindowSize(const QWidget& window) {
  const QScreen* s = window.screen();
  if (!s) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QSize most = s->availableGeometry().size();
  // The frame the window manager draws around the window counts against the screen too.
  if (window.isVisible()) most -= window.frameGeometry().size() - window.geometry().size();
  return most.expandedTo(window.minimumSize());
}

void MoveOntoScreen(QWidget& window) {
  const QScreen* s = window.screen();
  if (!s) return;
  const QRect available = s->availableGeometry();
  QRect placed = window.frameGeometry();
  placed.moveLeft(std::clamp(placed.left(), available.left(),
                             std::max(available.left(), available.right() - placed.width() + 1)));
  placed.moveTop(std::clamp(placed.top(), available.top(),
                            std::max(available.top(), available.bottom() - placed.height() + 1)));
  window.move(placed.topLeft());
}

void KeepOnScreen(QWidget& window) {
  if (window.property("keptOnScreen").toBool()) return;
  window.setProperty("keptOnScreen", true);
  new ScreenKeeper(window);
}

void PlaceBeside(QWidget& panel, QWidget& sheet) {
  constexpr int kGap = 8;
  const QScreen* screen = sheet.screen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // The panel's frame is known only once it is on the screen: take it as the sheet's.
  const QSize frame = sheet.frameGeometry().size() - sheet.size();
  QSize size = panel.size().boundedTo(free.size() - frame);
  const int least = std::max(panel.minimumSizeHint().width(), panel.minimumWidth());
  const int room = free.width() - sheet.frameGeometry().width() - kGap - frame.width();
  if (room < size.width()) size.setWidth(std::max(least, room));
  if (room < size.width()) {
    if (auto* sheetWindow = qobject_cast<SheetWindow*>(&sheet))
      sheetWindow->FitIntoWidth(free.width() - kGap - size.width() - 2 * frame.width());
  }
  panel.resize(size);
  // The sheet steps left where the room for the panel is on its left.
  const QRect placed = sheet.frameGeometry();
  QPoint at = placed.topRight() + QPoint(kGap + 1, 0);
  const int rightmost = free.right() + 1 - size.width() - frame.width();  // the panel's left edge at the most
  const int shift = std::min(std::max(at.x() - rightmost, 0), std::max(placed.left() - free.left(), 0));
  if (shift > 0) {
    sheet.move(sheet.pos() - QPoint(shift, 0));
    at.rx() -= shift;
  }
  at.setX(std::max(free.left(), std::min(at.x(), rightmost)));
  at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height() - frame.height())));
  panel.move(at);
}

}  // namespace ei::ui
