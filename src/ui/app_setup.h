// Application-wide look of the sheets: the style and the CJK font.
#pragma once

class QApplication;

namespace ei::ui {

// The organisation and application names of the settings, Fusion style, the WenQuanYi Micro Hei font (9 pt) when the font is installed, so the
// Chinese captions render the same on every desktop, and Qt's own Chinese dialog texts.
void SetupApplication(QApplication& app);

}  // namespace ei::ui
