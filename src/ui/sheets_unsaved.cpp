// Unsaved changes of the sheets: what counts as one, the mark in both titles, the question
// before the sheets are replaced, and the ends of the application that ask it or do not.
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "ui/check_panel.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/sheets.h"
#include "ui/unsaved_changes.h"

namespace ei::ui {
namespace {

// The sheets' own input as a design file keeps it: the design sheet's texts and options, the
// prompt answers and the cost sheet's entered prices.
bool SameInput(const Workbook& a, const Workbook& b) {
  if (a.design.texts != b.design.texts || a.design.selected != b.design.selected || a.answers != b.answers)
    return false;
  for (std::size_t i = 0; i < kCostFieldCount; ++i)
    if (CostFields()[i].Is(kInput) && a.cost.texts[i] != b.cost.texts[i]) return false;
  return true;
}

}  // namespace

Workbook Sheets::Shown() const {
  Workbook shown = book_;
  design_->ReadInto(shown.design);
  if (cost_) cost_->ReadInto(shown.cost);
  return shown;
}

bool Sheets::Modified() const { return !SameInput(Shown(), saved_) || design_->Loads() != savedLoads_; }

void Sheets::MarkSaved() {
  saved_ = Shown();
  savedLoads_ = design_->Loads();
  UpdateModifiedMark();
}

void Sheets::WatchForChanges(SheetWindow& window) {
  // A run or an open changes many fields at once: one check after them all.
  auto schedule = [this] {
    if (markPending_) return;
    markPending_ = true;
    QTimer::singleShot(0, this, [this] {
      markPending_ = false;
      UpdateModifiedMark();
    });
  };
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) connect(edit, &QLineEdit::textChanged, this, schedule);
  for (QRadioButton* option : window.findChildren<QRadioButton*>())
    connect(option, &QRadioButton::toggled, this, schedule);
}

void Sheets::UpdateModifiedMark() {
  const bool modified = Modified();
  design_->SetModifiedMark(modified);
  if (cost_) cost_->SetModifiedMark(modified);
}

bool Sheets::ConfirmDiscardChanges(QWidget* parent) {
  if (!Modified()) return true;
  if (confirmDiscard_) return confirmDiscard_(parent);
  switch (AskAboutUnsavedChanges(parent)) {
    case UnsavedChoice::Save: return Save(parent);
    case UnsavedChoice::Discard: return true;
    case UnsavedChoice::Cancel: break;
  }
  return false;
}

bool Sheets::Quit(QWidget* parent) {
  if (ended_) return true;
  if (!ConfirmDiscardChanges(parent)) return false;
  End();
  return true;
}

void Sheets::End() { EndSheets(false); }

void Sheets::Terminate() { EndSheets(true); }

void Sheets::EndSheets(bool quiet) {
  if (ended_) return;
  ended_ = true;
  KeepWindows();
  report_.End(quiet);
  design_->CloseForGood();
  if (cost_) cost_->CloseForGood();
  emit ended();
}

bool Sheets::SessionEnding(bool mayAsk) {
  // The report first: whatever the engineer answers, the document printed so far is complete.
  // Without leave to interact, a failure to write it goes to standard error.
  report_.End(!mayAsk);
  if (!mayAsk || ended_) return true;
  QWidget* parent = cost_ && cost_->isVisible() ? static_cast<QWidget*>(cost_.get()) : design_.get();
  return ConfirmDiscardChanges(parent);
}

void Sheets::ForgetLastDesign() {
  // The values the previous design handed on, and what the cost sheet computed from them.
  book_.shared = DesignShared{};
  const CostSheet fresh;
  for (std::size_t i = 0; i < kCostFieldCount; ++i)
    if (!CostFields()[i].Is(kInput)) book_.cost.texts[i] = fresh.texts[i];
  lastDesign_ = PricedDesign{};
  costNeedsDesign_ = true;
  if (cost_) cost_->ForgetDesign();
  if (check_) check_->Forget();
}

}  // namespace ei::ui
