// The design check (设计校核) in the program: the panel that follows every "计算", its menu
// command, and its page in the data report.
#include <QStringList>

#include "ui/check_panel.h"
#include "process/winding_plan.h"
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
  std::vector<CheckItem> items = CheckDesign(run.figures, check_->Limits());
  if (run.wound) items.push_back(process::BuildItem(*run.wound, StoredProcessSettings()));
  for (const std::string& line : CheckReportLines(items))
    page << QString::fromStdString(line);
  return page;
}

}  // namespace ei::ui
