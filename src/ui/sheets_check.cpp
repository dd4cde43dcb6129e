// The design check (设计校核) in the program: the panel that follows every "计算", its menu
// command, and its page in the data report.
#include <QStringList>

#include "ui/check_panel.h"
#include "check/run_checks.h"
#include "ui/design_window.h"
#include "ui/process_settings_dialog.h"
#include "ui/sheets.h"

namespace ei::ui {

void Sheets::InstallCheck() {
  check_ = new CheckPanel(design_.get());
  connect(design_.get(), &DesignWindow::calculated, check_, [this](const RunResult& r) {
    check_->ShowRun(r);
    check_->Present();
  });
}

bool Sheets::ShowCheck(QWidget*) {
  check_->Present();
  check_->activateWindow();
  return true;
}

QStringList Sheets::CheckPage(const RunResult& run) const {
  QStringList page;
  if (run.outcome == Outcome::Refused) return page;
  for (const std::string& line : CheckReportLines(check::RunItems(run, check_->Limits(), StoredProcessSettings())))
    page << QString::fromStdString(line);
  return page;
}

}  // namespace ei::ui
