// The question asked before the sheets are replaced while they hold unsaved changes.
#pragma once

class QWidget;

namespace ei::ui {

enum class UnsavedChoice { Save, Discard, Cancel };

// "保存 / 不保存 / 取消" over the unsaved changes of the design, modal on `parent`; Escape or the
// window's close button count as 取消. The box is named "unsavedChanges".
UnsavedChoice AskAboutUnsavedChanges(QWidget* parent);

}  // namespace ei::ui
