// The design sheet Form1: the technical data sheet of one transformer, with "计算",
// "清  零", "打 印" and "退  出". The sheet model is the source of truth: the widgets are
// read into it before a command and show it again after.
#pragma once

#include <array>
#include <vector>

#include "design/run_design.h"
#include "loads/load_solve.h"
#include "loads/rectifier.h"
#include "model/sheet_model.h"
#include "ui/sheet_widgets.h"
#include "ui/sheet_window.h"

class QGridLayout;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace ei::ui {

class QtHost;
class ReportDocument;
struct PrintSettings;

class DesignWindow : public SheetWindow {
  Q_OBJECT
 public:
  DesignWindow(Workbook& book, QtHost& host, ReportDocument& report, const PrintSettings& print);

  const FieldCell& Cell(DF f) const { return cells_[static_cast<std::size_t>(f)]; }
  QRadioButton* Option(Opt o) const { return options_[static_cast<std::size_t>(o)]; }
  OptionFrame* FrameBox(Frame f) const { return frames_[static_cast<std::size_t>(f)]; }
  SheetSurface* Surface() const { return surface_; }

  // Copies every field text and the option of every frame into `sheet`.
  void ReadInto(DesignSheet& sheet) const;
  // Shows every text, option and surface line of `sheet`.
  void Show(const DesignSheet& sheet);

  // "计算": solves the rectifier loads (writing their windings' voltage and current), then
  // runs the design on the sheet as shown; a refused run leaves it as it was and says why
  // in a message box.
  RunResult Calculate();
  // The rectifier loads of S1 to S7, set with the 负载 buttons beside the rows (a design
  // file keeps them), and what the last 计算 solved for them.
  const loads::Loads& Loads() const { return loads_; }
  void SetLoads(const loads::Loads& loads);
  const loads::Solution& SolvedLoads() const { return solved_; }
  // The 负载 button of row 1 to 7 (S1 to S7), which opens the row's load dialog.
  QToolButton* LoadButton(int row) const { return loadButtons_[static_cast<std::size_t>(row - 1)]; }
  // "清  零".
  void Clear();
  // Rows S2 to S7 open for input (or locked, as the sheet stands).
  void SetSecondariesOpen(bool open);
  bool SecondariesOpen() const { return secondariesOpen_; }
  // The inputs that a run fills in and the next run keeps (the wire diameters, the flux
  // density, the primary turns): "清  零" sets them to 0, so that the next run sizes them
  // afresh. While one holds a value from the last run it is tinted and says so.
  static constexpr DF kCarriedOver[] = {DF::txtd10, DF::txtd20, DF::txtd12, DF::txtd30, DF::txtd40, DF::txtd50,
                                        DF::txtd60, DF::txtd90, DF::txtd80, DF::txtd23, DF::txtB,   DF::txtW1};
  bool IsCarriedOver(DF f) const;
  void ClearCarriedOverMarks();
  // "打 印": the image of the sheet to the printer; returns the printer or file printed to.
  QString PrintImage();

 signals:
  void exitRequested();
  // A run that was not refused: its outcome and the frequency it designed for.
  void designed(const RunResult& result, const QString& frequency);
  // Every press of "计算", refused or not (the design check follows it).
  void calculated(const RunResult& result);
  // A load was set, changed or removed.
  void loadsChanged();

 protected:
  // The carried-over tint is for the engineer at the screen, not for the printed sheet.
  void ShowForPrint(bool printing) override;

 private:
  void BuildHeader(QVBoxLayout* root);
  void BuildOrderAndCore(QVBoxLayout* root);
  void BuildWindingTable(QGridLayout* grid);
  void BuildFrames(QVBoxLayout* root);
  void BuildResultsAndCommands(QVBoxLayout* root);
  QWidget* Field(DF f, int width = 0);
  QPushButton* Command(const char* name, const char* caption);
  void MarkCarriedOver(DF f, bool carried);
  void MarkCarriedOverFromSheet();
  void ShowLoads();
  // Opens the load dialog of row 1 to 7 (S1 to S7).
  void EditLoad(int row);
  // What the last 计算 solved for the load of row `row`; nullptr when it solved none.
  const loads::SolvedLoad* SolvedFor(int row) const;
  // The catalogue value the surface shows for a bobbin prompt ("" when none).
  QString CatalogueValue(const QString& prompt) const;

  Workbook& book_;
  QtHost& host_;
  ReportDocument& report_;
  const PrintSettings& print_;
  RunScratch scratch_;
  std::array<FieldCell, kDesignFieldCount> cells_{};
  std::array<QRadioButton*, kOptionCount> options_{};
  std::array<OptionFrame*, kFrameCount> frames_{};
  SheetSurface* surface_ = nullptr;
  std::vector<QWidget*> tabChain_;
  std::array<bool, kDesignFieldCount> carried_{};
  bool secondariesOpen_ = false;
  bool printing_ = false;
  loads::Loads loads_;
  loads::Solution solved_;
  std::array<QToolButton*, loads::kLoadRows> loadButtons_{};
};

}  // namespace ei::ui
