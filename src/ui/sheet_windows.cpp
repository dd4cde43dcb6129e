#include "ui/sheet_windows.h"

#include <QLineEdit>

#include "ui/app_settings.h"
#include "ui/check_panel.h"
#include "ui/design_window.h"

namespace ei::ui {
namespace {

// Where the cost sheet opens: 60 twips from the left and 945 twips from the top of the screen.
constexpr QPoint kCostSheetPlace(Twips(60), Twips(945));

// The zoom and the window geometry `window` had when the last session ended.
void RestorePlace(SheetWindow& window) {
  if (const double z = settings::Zoom(window.SheetCaption()); z > 0) window.SetZoom(z);
  if (const QByteArray g = settings::Geometry(window.SheetCaption()); !g.isEmpty()) window.restoreGeometry(g);
}

}  // namespace

SheetWindows::SheetWindows(Workbook& book, QtHost& host, ReportDocument& report, PrintSettings& print)
    : book_(book), host_(host), print_(print),
      design_(std::make_unique<DesignWindow>(book_, host_, report, print_)) {
  connect(design_.get(), &DesignWindow::designed, this,
          [this](const RunResult& r, const QString& frequency) { HandOn(r, frequency); });
  check_ = new CheckPanel(design_.get());
  connect(design_.get(), &DesignWindow::calculated, check_, [this](const RunResult& r) {
    check_->ShowRun(r, design_->SolvedLoads());
    check_->Present();
  });
}

SheetWindows::~SheetWindows() = default;

void SheetWindows::HandOn(const RunResult& r, const QString& frequency) {
  lastDesign_ = PricedDesign{frequency, r.outcome};
  costNeedsDesign_ = false;  // the run has handed its values on
  // The quote names the steel grade the design was calculated with, as it does for a
  // candidate taken from the adviser.
  book_.cost[CF::cboH50] = book_.design[DF::cboH50];
  if (cost_) {
    cost_->Cell(CF::cboH50).SetText(book_.cost[CF::cboH50]);
    cost_->SetDesign(lastDesign_);
    cost_->SetNeedsDesign(false);
  }
}

CostWindow& SheetWindows::Cost() {
  if (!cost_) {
    cost_ = std::make_unique<CostWindow>(book_, host_, print_);
    cost_->move(kCostSheetPlace);
    cost_->SetDocumentName(documentName_);  // a design opened before the cost sheet was made
    emit costMade(*cost_);
    cost_->SetDesign(lastDesign_);
    if (costNeedsDesign_) cost_->ForgetDesign();
    RestorePlace(*cost_);
  }
  return *cost_;
}

void SheetWindows::ReadWindows() {
  design_->ReadInto(book_.design);
  if (cost_) cost_->ReadInto(book_.cost);
}

void SheetWindows::ShowWindows() {
  design_->Show(book_.design);
  if (cost_) cost_->Show(book_.cost);
}

Workbook SheetWindows::Shown() const {
  Workbook shown = book_;
  design_->ReadInto(shown.design);
  if (cost_) cost_->ReadInto(shown.cost);
  return shown;
}

// Hides `from` and shows `to` where it stood when it was last hidden: some window managers
// place a window anew each time it is mapped again.
void SheetWindows::Switch(SheetWindow& from, SheetWindow& to) {
  if (const QVariant at = to.property("placedAt"); at.isValid() && !to.isVisible()) to.move(at.toPoint());
  to.show();
  to.raise();
  to.activateWindow();
  // The field the engineer was in takes the next keys over its whole text, as after a Tab.
  if (auto* edit = qobject_cast<QLineEdit*>(to.focusWidget())) edit->selectAll();
  if (from.isVisible()) {
    from.setProperty("placedAt", from.pos());
    from.hide();
  }
}

void SheetWindows::ShowCost() {
  if (ended_) return;
  Switch(*design_, Cost());
}

void SheetWindows::ShowDesign() {
  if (ended_) return;
  if (cost_) Switch(*cost_, *design_);
  else design_->show();
}

void SheetWindows::SetDocumentName(const QString& name) {
  documentName_ = name;
  design_->SetDocumentName(name);
  if (cost_) cost_->SetDocumentName(name);
}

void SheetWindows::SetModifiedMark(bool modified) {
  design_->SetModifiedMark(modified);
  if (cost_) cost_->SetModifiedMark(modified);
}

void SheetWindows::SetBanner(const QString& text) {
  design_->SetBanner(text);
  if (cost_) cost_->SetBanner(text);
}

void SheetWindows::ForgetLastDesign() {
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

void SheetWindows::Restore() {
  for (SheetWindow* w : {static_cast<SheetWindow*>(design_.get()), static_cast<SheetWindow*>(cost_.get())})
    if (w) RestorePlace(*w);
}

void SheetWindows::Keep() {
  for (SheetWindow* w : {static_cast<SheetWindow*>(design_.get()), static_cast<SheetWindow*>(cost_.get())}) {
    if (!w) continue;
    settings::SetGeometry(w->SheetCaption(), w->saveGeometry());
    settings::SetZoom(w->SheetCaption(), w->Zoom());
  }
}

void SheetWindows::CloseForGood() {
  design_->CloseForGood();
  if (cost_) cost_->CloseForGood();
}

}  // namespace ei::ui
