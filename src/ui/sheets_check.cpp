// The design check (设计校核) in the program: the panel that follows every "计算", its menu
// command, and its page in the data report.
#include "ui/check_panel.h"
#include "check/run_checks.h"
#include "loads/load_check.h"
#include "ui/design_window.h"
#include "ui/process_settings_dialog.h"
#include "ui/sheets.h"

namespace ei::ui {

void Sheets::InstallCheck() {
  check_ = new CheckPanel(design_.get());
  connect(design_.get(), &DesignWindow::calculated, check_, [this](const RunResult& r) {
    check_->ShowRun(r, design_->SolvedLoads());
    check_->Present();
  });
  connect(check_, &CheckPanel::adviseRequested, this, [this] { AdviseDesign(design_.get()); });
}

bool Sheets::ShowCheck(QWidget*) {
  check_->Present();
  check_->activateWindow();
  return true;
}

std::vector<CheckItem> Sheets::CheckItems(const RunResult& run, const loads::Solution& solved) const {
  if (run.outcome == Outcome::Refused) return {};
  std::vector<CheckItem> items = check::RunItems(run, check_->Limits(), StoredProcessSettings());
  loads::AddLoadItems(solved, check_->Limits().mainsTolerance, items);
  return items;
}

}  // namespace ei::ui
