/*
 * Shows a warning box with three buttons of its own and turns the one clicked into an
 * UnsavedChoice.
 */
#include "ui/unsaved_changes.h"

#include <QMessageBox>
#include <QPushButton>

namespace ei::ui {

UnsavedChoice AskAboutUnsavedChanges(QWidget* parent) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("unsavedChanges"));
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(QStringLiteral("设计文件"));
  box.setText(QStringLiteral("设计有未保存的修改。"));
  box.setInformativeText(QStringLiteral("是否保存？"));
  QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  save->setObjectName(QStringLiteral("save"));
  discard->setObjectName(QStringLiteral("discard"));
  cancel->setObjectName(QStringLiteral("cancel"));
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  // exec() gives no standard button code for added buttons, so the clicked one is found by
  // comparing pointers; whatever is neither save nor discard counts as Cancel.
  if (box.clickedButton() == save) return UnsavedChoice::Save;
  if (box.clickedButton() == discard) return UnsavedChoice::Discard;
  return UnsavedChoice::Cancel;
}

}  // namespace ei::ui
