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
// Bounds `window` (a dialog or a tool window) to MostWindowSize and moves it onto the screen
// each time it is shown, and again once the window manager has framed it, so that its
// buttons never lie past the screen's edge.
void KeepOnScreen(QWidget& window);
// Places the tool window `panel` beside `sheet` without covering it, as far as the screen
// allows: on the sheet's right, the sheet stepping left where the room is on its left; on a
// screen too narrow for both, the panel narrows to the least it needs and then the sheet (a
// SheetWindow) narrows, its sheet zoomed down to stay whole in view. The panel's height stays
// within the screen.
void PlaceBeside(QWidget& panel, QWidget& sheet);

}  // namespace ei::ui
