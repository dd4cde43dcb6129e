// "工具 → 设计优化…": the adviser over the design sheet's design space, and a chosen
// candidate taken into both sheets.
#include "advise/slot_host.h"
#include "ui/advise_dialog.h"
#include "ui/check_panel.h"
#include "ui/design_window.h"
#include "ui/kept_advise_settings.h"
#include "ui/process_settings_dialog.h"
#include "ui/sheets.h"

namespace ei::ui {

bool Sheets::AdviseDesign(QWidget* parent) {
  ReadWindows();
  advise::Settings settings = KeptAdviseSettings(check_->Limits());
  settings.process = StoredProcessSettings();  // for the build check, as the check panel judges it
  AdviseDialog dialog(book_, settings, parent);
  if (dialog.exec() != QDialog::Accepted || !dialog.LastResult()) return false;
  TakeAdvisedDesign(*dialog.LastResult(), dialog.RanSettings(), dialog.Chosen());
  return true;
}

void Sheets::TakeAdvisedDesign(const advise::Result& r, const advise::Settings& settings, std::uint32_t index) {
  // The sheet designed afresh with the candidate's core, stack, grade, finish, metals, bobbin
  // and flux density, as the adviser ran it: results cleared as "清  零" clears them, the
  // catalogue bobbin; the cost sheet gets the unit prices the candidate was priced with and
  // prices it at once, so that both sheets show the candidate; the check gets the limits it
  // was judged by.
  ReadWindows();
  const advise::Choice ch = advise::ChoiceOf(r.space, index);
  ClearDesignSheet(book_.design);
  advise::ApplyChoice(r.space, ch, book_.design);
  book_.design.Select(Opt::opt11);
  book_.cost = advise::CostSheetOf(book_, r.space, settings, ch);
  check_->SetLimits(settings.limits);
  ShowWindows();
  ShowDesign();
  if (const std::string slot = advise::SlotAnswer(r.space, ch); !slot.empty())
    host_.PresetAnswer(std::string(advise::kSlotQuestion), slot);
  if (design_->Calculate().outcome != Outcome::Refused) Cost().Calculate();
}

}  // namespace ei::ui
