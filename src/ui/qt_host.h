// The engine's host in the desktop program: modal one-line prompts, the report document and
// the system's long date.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "design/host.h"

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

// Passes the prompts and the date on to another host and keeps the report lines itself, for a
// data report that goes to a file of its own instead of the print document.
class CapturingHost final : public Host {
 public:
  explicit CapturingHost(Host& prompts) : prompts_(prompts) {}

  std::optional<std::string> Prompt(std::string_view text) override { return prompts_.Prompt(text); }
  void ReportLine(std::string_view line) override { lines_.emplace_back(line); }
  std::string LongDate() override { return prompts_.LongDate(); }

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  Host& prompts_;
  std::vector<std::string> lines_;
};

}  // namespace ei::ui
