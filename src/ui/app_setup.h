// Application-wide look of the sheets: the style and the CJK font.
#pragma once

#include <QByteArray>
#include <QString>

class QApplication;

namespace ei::ui {

// The organisation and application names of the settings, Fusion style, the WenQuanYi Micro Hei font (9 pt) when the font is installed, so the
// Chinese captions render the same on every desktop, and Qt's own Chinese dialog texts.
void SetupApplication(QApplication& app);

// Settles HOME, under which the settings and the design library are kept, before anything
// reads it: without it (a service, a stripped environment) Qt takes the file system's root.
// HOME set is kept. Otherwise the account's home folder (`accountHome`, from the password
// database) when the program may write there, else a private folder made in the temporary
// folder for this session. Returns what the engineer must be told ("" for nothing).
QString SettleHomeFolder(const QByteArray& accountHome);
// The account's home folder in the password database ("" when there is none).
QByteArray AccountHomeFolder();

}  // namespace ei::ui
