// The two sheet windows over one workbook: the design sheet with its check panel, the cost
// sheet made the first time it is needed, what a press of "计算" hands from one to the other,
// and the titles, banner and places both share.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "model/sheet_model.h"
#include "design/run_design.h"
#include "ui/cost_window.h"

namespace ei::ui {

class CheckPanel;
class DesignWindow;
class QtHost;
class ReportDocument;
class SheetWindow;
struct PrintSettings;

class SheetWindows : public QObject {
  Q_OBJECT
 public:
  SheetWindows(Workbook& book, QtHost& host, ReportDocument& report, PrintSettings& print);
  ~SheetWindows() override;

  DesignWindow& Design() { return *design_; }
  // Made on first use, with its default texts; costMade lets the menus and the titles in
  // before the design handed on and the last session's place and zoom.
  CostWindow& Cost();
  CostWindow* CostIfMade() const { return cost_.get(); }
  CheckPanel& Check() { return *check_; }
  QtHost& Host() { return host_; }

  // The workbook brought up to date with what the windows show, and the windows with it.
  void ReadWindows();
  void ShowWindows();
  // The workbook as the windows show it, leaving the workbook itself as it is.
  Workbook Shown() const;
  void ShowDesign();
  void ShowCost();

  // Both titles: the document's name and the mark of unsaved changes; both banners.
  void SetDocumentName(const QString& name);
  void SetModifiedMark(bool modified);
  void SetBanner(const QString& text);
  // The sheets are replaced: what the previous design handed to the cost sheet goes, with
  // what the cost sheet computed from it, and the check of its last press.
  void ForgetLastDesign();
  // Window geometry and zoom from the last session, and back into the settings.
  void Restore();
  void Keep();
  void CloseForGood();
  // The application is ending: neither sheet is shown again.
  void SetEnded() { ended_ = true; }
  bool Ended() const { return ended_; }

 signals:
  void costMade(CostWindow& cost);

 private:
  void Switch(SheetWindow& from, SheetWindow& to);
  void HandOn(const RunResult& run, const QString& frequency);

  Workbook& book_;
  QtHost& host_;
  PrintSettings& print_;
  std::unique_ptr<DesignWindow> design_;
  std::unique_ptr<CostWindow> cost_;
  CheckPanel* check_ = nullptr;  // a tool window of the design sheet, which owns it
  PricedDesign lastDesign_;
  QString documentName_;  // the titles' name, for a cost sheet made later
  bool costNeedsDesign_ = false;  // opened since the last 计算: the cost sheet has no design
  bool ended_ = false;
};

}  // namespace ei::ui
