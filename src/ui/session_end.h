// The end of the application from outside: a termination signal (SIGTERM, SIGINT, SIGHUP)
// or the end of the desktop session. Either completes the data report document, as the
// program's own end does, and leaves the event loop in the ordinary way.
#pragma once

class QApplication;

namespace ei::ui {

class Sheets;

// A signal handler only writes a byte to a socket pair; the event loop reads it and quits,
// and the application's aboutToQuit ends the sheets without a window to wait for. At the
// session's end the report is completed first and, where the session manager lets the program
// ask, unsaved changes are asked about (取消 asks to cancel the logout).
void EndWithSignalsAndSession(QApplication& app, Sheets& sheets);

}  // namespace ei::ui
