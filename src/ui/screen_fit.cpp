#include "ui/screen_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ei::ui {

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

}  // namespace ei::ui
