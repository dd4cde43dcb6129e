// The application: the workbook of both sheets, the design sheet shown at start, the cost
// sheet made the first time it is shown, switching on a background click, and the end.
#pragma once

#include <QObject>
#include <memory>

#include "calc/sheet_model.h"
#include "ui/print_service.h"
#include "ui/qt_host.h"

namespace ei::ui {

class CostWindow;
class DesignWindow;

class Sheets : public QObject {
  Q_OBJECT
 public:
  explicit Sheets(PrintSettings print = DefaultPrintSettings());
  ~Sheets() override;

  void Start();  // shows the design sheet
  void ShowDesign();
  void ShowCost();
  // "退  出" or a window's close button: both sheets close, the report document is ended.
  void End();
  bool Ended() const { return ended_; }

  DesignWindow& Design() { return *design_; }
  CostWindow& Cost();  // made on first use, with its default texts
  CostWindow* CostIfMade() { return cost_.get(); }
  Workbook& Book() { return book_; }
  ReportDocument& Report() { return report_; }
  PrintSettings& Print() { return print_; }

 signals:
  void ended();

 private:
  Workbook book_;
  PrintSettings print_;
  ReportDocument report_;
  QtHost host_;
  std::unique_ptr<DesignWindow> design_;
  std::unique_ptr<CostWindow> cost_;
  bool ended_ = false;
};

}  // namespace ei::ui
