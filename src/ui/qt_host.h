// The engine's host in the desktop program: modal one-line prompts, the report document and
// the system's long date.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "design/host.h"
#include "model/sheet_model.h"

class QWidget;

namespace ei::ui {

class ReportDocument;

class QtHost final : public Host {
 public:
  explicit QtHost(ReportDocument& report) : report_(report) {}

  // The window the prompts belong to, and what to bring up to date on it before a prompt
  // opens (the engineer answers while looking at the sheet as the run has filled it so far).
  void SetPromptOwner(QWidget* owner, std::function<void()> beforePrompt);
  // The text a prompt opens with (the catalogue value a bobbin prompt offers to change);
  // "" for an empty answer.
  void SetPrefill(std::function<QString(const QString& prompt)> prefill) { prefill_ = std::move(prefill); }
  // Answers the next prompt showing `prompt` with `answer` without asking, once: a design
  // taken from the core comparison keeps the answer the comparison was made with.
  void PresetAnswer(std::string prompt, std::string answer);
  // Drops an answer set by PresetAnswer that no prompt took (the run ended before it).
  void ClearPreset() { preset_.reset(); }
  // The prompts answered since the last StartNoting, each with its answer (a preset one too).
  void StartNoting() { answered_.clear(); }
  const std::vector<PromptAnswer>& Answered() const { return answered_; }

  std::optional<std::string> Prompt(std::string_view text) override;
  void ReportLine(std::string_view line) override;
  std::string LongDate() override;

 private:
  std::optional<std::string> Ask(std::string_view text);  // the preset answer or the dialog's

  ReportDocument& report_;
  QWidget* owner_ = nullptr;
  std::function<void()> beforePrompt_;
  std::function<QString(const QString&)> prefill_;
  std::optional<std::pair<std::string, std::string>> preset_;
  std::vector<PromptAnswer> answered_;
};

}  // namespace ei::ui
