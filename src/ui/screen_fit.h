// A window within the screen it is on: the largest size the screen's available area leaves
// for it once the window manager's frame is counted, and a move that brings the whole frame
// into that area. The frame is known only once the window is shown; before that the window
// itself counts.
#pragma once

#include <QSize>

class QWidget;

namespace ei::ui {

QSize MostWindowSize(const QWidget& window);
void MoveOntoScreen(QWidget& window);

}  // namespace ei::ui
