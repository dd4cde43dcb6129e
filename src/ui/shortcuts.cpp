/*
 * Puts one event filter on a sheet's buttons, line edits, combo boxes and radio buttons, which
 * turns a plain Return into a button click. A handled key press is consumed and does not reach the
 * widget; other events go on as usual.
 */
#include "ui/shortcuts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace ei::ui {
namespace {

class ReturnKeys : public QObject {
 public:
  ReturnKeys(QWidget* sheet, QPushButton* defaultButton) : QObject(sheet), default_(defaultButton) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out; Ctrl+Return
    // and the like pass through.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      button->animateClick();
      return true;
    }
    // An open drop-down list takes Return for itself: it picks the item.
    if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->view() && combo->view()->isVisible())
      return false;
    if (default_ && default_->isEnabled()) {
      default_->click();
      return true;
    }
    return false;
  }

 private:
  // Becomes null when the button is deleted, and the filter then lets Return through.
  QPointer<QPushButton> default_;
};

}  // namespace

// Only children that exist at the time of the call get the filter, so the sheet must be built
// first.
void InstallReturnKeys(QWidget* sheet, QPushButton* defaultButton) {
  auto* keys = new ReturnKeys(sheet, defaultButton);
  defaultButton->setDefault(true);  // drawn as the default button
  for (QWidget* w : sheet->findChildren<QWidget*>()) {
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QRadioButton*>(w))
      w->installEventFilter(keys);
  }
}

}  // namespace ei::ui
