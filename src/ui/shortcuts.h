// The keyboard on a sheet: Return presses the button that has the focus, and Return in a
// field or on an option presses the sheet's default button ("计算").
#pragma once

class QPushButton;
class QWidget;

namespace ei::ui {

void InstallReturnKeys(QWidget* sheet, QPushButton* defaultButton);

}  // namespace ei::ui
