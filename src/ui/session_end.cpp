#include "ui/session_end.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include "ui/sheets.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ei::ui {
namespace {

#ifdef Q_OS_UNIX
int signalPair[2] = {-1, -1};  // [0] written by the handler, [1] read by the event loop

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // Non-blocking: when the pair is full a quit is on its way already.
  [[maybe_unused]] const ssize_t n = ::write(signalPair[0], &byte, 1);
  errno = saved;
}

void QuitOnSignals(QApplication& app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPair) != 0) return;
  for (int fd : signalPair) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  auto* notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
    char bytes[16];
    while (::read(signalPair[1], bytes, sizeof bytes) > 0) {
    }
    // Leaves every event loop, a modal prompt's too: a prompt open is a cancelled run.
    QCoreApplication::exit(0);
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}
#else
void QuitOnSignals(QApplication&) {}
#endif

}  // namespace

void EndWithSignalsAndSession(QApplication& app, Sheets& sheets) {
  QuitOnSignals(app);
  // Emitted however the event loop is left; after the program's own end it finds the sheets
  // ended already.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &sheets, [&sheets] { sheets.Terminate(); });
#ifndef QT_NO_SESSIONMANAGER
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &sheets, [&sheets](QSessionManager& manager) {
    if (!sheets.SessionEnding(manager.allowsInteraction())) manager.cancel();
    manager.release();
  });
#endif
}

}  // namespace ei::ui
