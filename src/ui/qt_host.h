// The engine's host in the desktop program: modal one-line prompts, the report document and
// the system's long date.
#pragma once

#include <functional>

#include "calc/host.h"

class QWidget;

namespace ei::ui {

class ReportDocument;

class QtHost final : public Host {
 public:
  explicit QtHost(ReportDocument& report) : report_(report) {}

  // The window the prompts belong to, and what to bring up to date on it before a prompt
  // opens (the engineer answers while looking at the sheet as the run has filled it so far).
  void SetPromptOwner(QWidget* owner, std::function<void()> beforePrompt);

  std::optional<std::string> Prompt(std::string_view text) override;
  void ReportLine(std::string_view line) override;
  std::string LongDate() override;

 private:
  ReportDocument& report_;
  QWidget* owner_ = nullptr;
  std::function<void()> beforePrompt_;
};

}  // namespace ei::ui
