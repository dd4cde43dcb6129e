#include "ui/qt_host.h"

#include <QInputDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "io/long_date.h"
#include "model/text_form.h"

#include "ui/print_service.h"

namespace ei::ui {

void QtHost::SetPromptOwner(QWidget* owner, std::function<void()> beforePrompt) {
  owner_ = owner;
  beforePrompt_ = std::move(beforePrompt);
}

void QtHost::PresetAnswer(std::string prompt, std::string answer) {
  preset_.emplace(std::move(prompt), std::move(answer));
}

std::optional<std::string> QtHost::Prompt(std::string_view text) {
  std::optional<std::string> answer = Ask(text);
  if (answer) answered_.push_back({std::string(text), *answer});
  return answer;
}

std::optional<std::string> QtHost::Ask(std::string_view text) {
  if (preset_) {
    std::optional<std::pair<std::string, std::string>> preset = std::exchange(preset_, std::nullopt);
    if (preset->first == text) return preset->second;
  }
  if (beforePrompt_) beforePrompt_();
  const QString label = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(QStringLiteral("EI 型变压器设计"));
  dialog.setLabelText(label);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setOkButtonText(QStringLiteral("确定"));
  dialog.setCancelButtonText(QStringLiteral("取消"));
  // Every prompt of the calculation asks for a number: "确定" waits for one, so a typo is
  // caught here and not after the last prompt, when the whole run would be refused.
  auto* box = dialog.findChild<QDialogButtonBox*>();
  QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
  auto check = [ok](const QString& answer) {
    if (ok) ok->setEnabled(ParseDouble(answer.trimmed().toStdString()).has_value());
  };
  QObject::connect(&dialog, &QInputDialog::textValueChanged, &dialog, check);
  dialog.setTextValue(prefill_ ? prefill_(label) : QString());
  check(dialog.textValue());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().trimmed().toStdString();
}

void QtHost::ReportLine(std::string_view line) {
  report_.AddLine(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

// The same long date as ei-calc writes, from the one portable source of both programs.
static std::string LongDateNow() { return io::SystemLongDate(); }

std::string QtHost::LongDate() { return LongDateNow(); }

}  // namespace ei::ui
