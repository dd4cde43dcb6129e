#include "ui/sheets.h"

#include "ui/cost_window.h"
#include "ui/design_window.h"

namespace ei::ui {

// Where the cost sheet opens: 60 twips from the left and 945 twips from the top of the screen.
constexpr QPoint kCostSheetPlace(Twips(60), Twips(945));

Sheets::Sheets(PrintSettings print)
    : print_(std::move(print)), report_(print_), host_(report_),
      design_(std::make_unique<DesignWindow>(book_, host_, report_, print_)) {
  connect(design_.get(), &SheetWindow::backgroundClicked, this, &Sheets::ShowCost);
  connect(design_.get(), &DesignWindow::exitRequested, this, &Sheets::End);
  connect(design_.get(), &SheetWindow::closeRequested, this, &Sheets::End);
}

Sheets::~Sheets() { report_.End(); }

void Sheets::Start() { design_->show(); }

CostWindow& Sheets::Cost() {
  if (!cost_) {
    cost_ = std::make_unique<CostWindow>(book_, host_, print_);
    cost_->move(kCostSheetPlace);
    connect(cost_.get(), &SheetWindow::backgroundClicked, this, &Sheets::ShowDesign);
    connect(cost_.get(), &CostWindow::exitRequested, this, &Sheets::End);
    connect(cost_.get(), &SheetWindow::closeRequested, this, &Sheets::End);
  }
  return *cost_;
}

void Sheets::ShowCost() {
  if (ended_) return;
  CostWindow& cost = Cost();
  cost.show();
  cost.raise();
  cost.activateWindow();
  design_->hide();
}

void Sheets::ShowDesign() {
  if (ended_) return;
  design_->show();
  design_->raise();
  design_->activateWindow();
  if (cost_) cost_->hide();
}

void Sheets::End() {
  if (ended_) return;
  ended_ = true;
  report_.End();
  design_->close();
  if (cost_) cost_->close();
  emit ended();
}

}  // namespace ei::ui
