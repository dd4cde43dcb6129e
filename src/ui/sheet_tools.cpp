#include "ui/sheet_tools.h"

#include <QMessageBox>
#include <QStringList>

#include "advise/slot_host.h"
#include "compare/core_compare.h"
#include "design/calibration.h"
#include "ui/advise_dialog.h"
#include "ui/check_panel.h"
#include "ui/compare_dialog.h"
#include "ui/design_window.h"
#include "ui/kept_advise_settings.h"
#include "ui/library_dialog.h"
#include "ui/process_settings_dialog.h"
#include "ui/qt_host.h"
#include "ui/qt_text.h"
#include "ui/samples_dialog.h"
#include "ui/sheet_document.h"
#include "ui/sheet_windows.h"

namespace ei::ui {

SheetTools::SheetTools(Workbook& book, SheetWindows& windows, SheetDocument& document, FileDialogs& files)
    : book_(book), windows_(windows), document_(document), files_(files) {}

// ---- Core comparison ----

bool SheetTools::CompareCores(QWidget* parent) {
  windows_.ReadWindows();
  QtHost& host = windows_.Host();
  std::string slot = "0";
  const bool wangzi = BobbinStyleOf(book_.design) == BobbinStyle::Wangzi;
  if (wangzi) {
    // The 王字 bobbin's slot question, once for every core.
    host.SetPromptOwner(parent, nullptr);
    std::optional<std::string> answer = host.Prompt("初级大=0,次级大=1");
    host.SetPromptOwner(nullptr, nullptr);
    if (!answer) return false;
    slot = *answer;
  }
  // The one answer stands for every row: the dialog says which, and taking a row uses it.
  QStringList notes;
  if (wangzi)
    notes << QStringLiteral("王字胶芯：每种铁心都按“初级大=0,次级大=1”的回答 %1 计算，取到设计单上的一行也用这个回答。")
                 .arg(Q(slot));
  // The 校核 column judges with the calibration switched on: said.
  const DesignLimits& limits = windows_.Check().Limits();
  if (limits.calibration.on) notes << Q(CalibrationLine(limits.calibration));
  // The rows are worked out off the window's thread: the dialog is live at once.
  CompareDialog dialog(CompareDialog::Inputs{book_, slot, windows_.Design().Loads()}, parent, limits,
                       notes.join(QLatin1Char('\n')));
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenCore().empty()) return false;
  TakeComparedDesign(dialog.ChosenCore(), dialog.ChosenStack(), slot);
  return true;
}

void SheetTools::TakeComparedDesign(const std::string& core, const std::string& stack, const std::string& slot) {
  // The row is the sheet designed afresh on that core: the values the last run left in the
  // inputs (wire diameters, flux density, primary turns) are cleared as "清  零" clears them,
  // and the bobbin is the catalogue's, as in the comparison.
  windows_.ReadWindows();
  ClearDesignSheet(book_.design);
  // The tap sections' results as a fresh sheet has them, which a run of an untapped primary
  // leaves so: empty, as after 计算, not the 0 of 清零.
  const DesignSheet fresh;
  for (DF f : {DF::txtR12, DF::txtG12, DF::txtR23, DF::txtG23}) book_.design[f] = fresh[f];
  book_.design[DF::TxtEI] = core;
  book_.design[DF::txtH] = stack;
  book_.design.Select(Opt::opt11);
  windows_.ShowWindows();
  windows_.ShowDesign();
  QtHost& host = windows_.Host();
  if (BobbinStyleOf(book_.design) == BobbinStyle::Wangzi) host.PresetAnswer("初级大=0,次级大=1", slot);
  windows_.Design().Calculate();
  host.ClearPreset();  // never an answer for a later press
}

// ---- The adviser ----

bool SheetTools::AdviseDesign(QWidget* parent) {
  windows_.ReadWindows();
  advise::Settings settings = KeptAdviseSettings(windows_.Check().Limits());
  settings.process = StoredProcessSettings();  // for the build check, as the check panel judges it
  settings.loads = windows_.Design().Loads();  // the listed candidates are judged under them
  AdviseDialog dialog(book_, settings, parent);
  if (dialog.exec() != QDialog::Accepted || !dialog.LastResult()) return false;
  TakeAdvisedDesign(*dialog.LastResult(), dialog.RanSettings(), dialog.Chosen());
  return true;
}

void SheetTools::TakeAdvisedDesign(const advise::Result& r, const advise::Settings& settings, std::uint32_t index) {
  // The sheet designed afresh with the candidate's core, stack, grade, finish, metals, bobbin
  // and flux density, as the adviser ran it: results cleared as "清  零" clears them, the
  // catalogue bobbin; the cost sheet gets the unit prices the candidate was priced with and
  // prices it at once, so that both sheets show the candidate; the check gets the limits it
  // was judged by.
  windows_.ReadWindows();
  const advise::Choice ch = advise::ChoiceOf(r.space, index);
  ClearDesignSheet(book_.design);
  advise::ApplyChoice(r.space, ch, book_.design);
  book_.design.Select(Opt::opt11);
  book_.cost = advise::CostSheetOf(book_, r.space, settings, ch);
  windows_.Check().SetLimits(settings.limits);
  windows_.ShowWindows();
  windows_.ShowDesign();
  if (const std::string slot = advise::SlotAnswer(r.space, ch); !slot.empty())
    windows_.Host().PresetAnswer(std::string(advise::kSlotQuestion), slot);
  if (windows_.Design().Calculate().outcome != Outcome::Refused) windows_.Cost().Calculate();
}

// ---- The design check and what judges it ----

bool SheetTools::ShowCheck(QWidget*) {
  CheckPanel& check = windows_.Check();
  check.Present();
  check.activateWindow();
  return true;
}

bool SheetTools::EditProcessSettings(QWidget* parent) {
  ProcessSettingsDialog dialog(StoredProcessSettings(), parent);
  while (dialog.exec() == QDialog::Accepted) {
    const process::ProcessSettings s = dialog.Settings();
    if (std::optional<std::string> problem = process::SettingsProblem(s)) {
      QMessageBox::warning(parent, ProcessSheetTitle(), Q(*problem));
      continue;
    }
    StoreProcessSettings(s);
    CheckPanel& check = windows_.Check();
    check.SetLimits(check.Limits());  // the design check judges the layer build again
    return true;
  }
  return false;
}

bool SheetTools::MeasureSamples(QWidget* parent) {
  LibraryLink& link = document_.Library();
  library::Library* lib = link.Open(parent);
  if (!lib) return false;
  const library::DesignId id = link.Current();
  const std::optional<library::Design> d = id ? lib->Get(id) : std::nullopt;
  if (!d) {
    QMessageBox::information(parent, QStringLiteral("样品实测与校准"),
                             QStringLiteral("样品随设计库中设计的版本保存：请先“保存到设计库”，或从设计库打开设计。"));
    return false;
  }
  CheckPanel& check = windows_.Check();
  SamplesDialog dialog(*lib, id, d->revisions, check.Limits().calibration, files_, parent);
  dialog.exec();
  if (dialog.Chosen()) {
    DesignLimits limits = check.Limits();
    limits.calibration = *dialog.Chosen();
    check.SetLimits(limits);
  }
  return true;
}

}  // namespace ei::ui
