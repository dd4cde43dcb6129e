#include "ui/qt_host.h"

#include <QDate>
#include <QInputDialog>
#include <QLocale>

#include "ui/print_service.h"

namespace ei::ui {

void QtHost::SetPromptOwner(QWidget* owner, std::function<void()> beforePrompt) {
  owner_ = owner;
  beforePrompt_ = std::move(beforePrompt);
}

std::optional<std::string> QtHost::Prompt(std::string_view text) {
  if (beforePrompt_) beforePrompt_();
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(QStringLiteral("EI 型变压器设计"));
  dialog.setLabelText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setOkButtonText(QStringLiteral("确定"));
  dialog.setCancelButtonText(QStringLiteral("取消"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

void QtHost::ReportLine(std::string_view line) {
  report_.AddLine(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

static std::string LongDateNow() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
}

std::string QtHost::LongDate() { return LongDateNow(); }

}  // namespace ei::ui
