/*
 * Builds the two sheet windows and the controllers that work on the same workbook, and connects
 * them by signals. A menu action or window signal arrives here and is passed to a controller or to
 * the window pair, with the sheet it came from as parent for dialogs. The design sheet is wired
 * during construction, the cost sheet from the costMade signal when it is first made. Ways of
 * ending the application meet in EndSheets, which does its work once.
 */
#include "ui/sheets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "ui/check_panel.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/library_dialog.h"
#include "ui/sheet_document.h"
#include "ui/sheet_exports.h"
#include "ui/sheet_tools.h"
#include "ui/sheet_windows.h"

namespace ei::ui {

// Members are built in the order the header declares them, whatever the order here. SheetWindows
// keeps references to book_, host_ and print_, so those must stay declared before windows_, and
// the controllers after it.
Sheets::Sheets(PrintSettings print, FileDialogs files)
    : print_(std::move(print)), files_(std::move(files)), report_(print_), host_(report_),
      windows_(std::make_unique<SheetWindows>(book_, host_, report_, print_)),
      document_(std::make_unique<SheetDocument>(book_, *windows_, files_)),
      exports_(std::make_unique<SheetExports>(book_, *windows_, *document_, files_)),
      tools_(std::make_unique<SheetTools>(book_, *windows_, *document_, files_)) {
  DesignWindow* design = &windows_->Design();
  connect(design, &SheetWindow::backgroundClicked, this, &Sheets::ShowCost);
  connect(design, &DesignWindow::exitRequested, this, [this, design] { Quit(design); });
  connect(design, &SheetWindow::closeRequested, this, [this, design] { Quit(design); });
  // SheetWindows connected its own handler to this signal in its constructor, and Qt calls slots
  // in order of connection, so the run has been handed to the cost sheet before the library hears
  // of it.
  connect(design, &DesignWindow::designed, this, [this](const RunResult& r) { document_->Library().Designed(r); });
  connect(&windows_->Check(), &CheckPanel::adviseRequested, this, [this, design] { tools_->AdviseDesign(design); });
  Wire(*design);
  connect(design, &DesignWindow::loadsChanged, this, [this] { document_->UpdateModifiedMark(); });
  // costMade is emitted inside the first Cost() call, so this connection must exist before
  // anything asks for the cost sheet; otherwise it would have no menus and no way to quit.
  connect(windows_.get(), &SheetWindows::costMade, this, [this](CostWindow& cost) {
    connect(&cost, &SheetWindow::backgroundClicked, this, &Sheets::ShowDesign);
    connect(&cost, &CostWindow::exitRequested, this, [this, &cost] { Quit(&cost); });
    connect(&cost, &SheetWindow::closeRequested, this, [this, &cost] { Quit(&cost); });
    Wire(cost);
    // Cost() passes on the document name but not the mark of unsaved changes, which may have been
    // set long before this sheet was made.
    cost.SetModifiedMark(document_->Modified());
  });
}

// Runs while all members still exist; report_ is declared before windows_ and so outlives the
// windows.
Sheets::~Sheets() { report_.End(true); }

void Sheets::Start() {
  // Before show(), so that the window opens with its kept place and zoom. A cost sheet made later
  // restores its own in Cost().
  windows_->Restore();
  windows_->Design().show();
}

DesignWindow& Sheets::Design() { return windows_->Design(); }
CostWindow& Sheets::Cost() { return windows_->Cost(); }
CostWindow* Sheets::CostIfMade() { return windows_->CostIfMade(); }
CheckPanel& Sheets::Check() { return windows_->Check(); }

void Sheets::ShowCost() { windows_->ShowCost(); }
void Sheets::ShowDesign() { windows_->ShowDesign(); }

// Needs document_, exports_ and tools_ already built, and is meant to run once for a window: a
// second run would build another menu bar.
void Sheets::Wire(SheetWindow& window) {
  InstallMenus(window);
  document_->WatchForChanges(window);
}

void Sheets::InstallMenus(SheetWindow& window) {
  // One menu bar a sheet, with named menus ("menuFile", "menuSheet", "menuView", "menuTools")
  // that every feature appends its actions to.
  auto* bar = new QMenuBar(&window);
  bar->setObjectName(QStringLiteral("menuBar"));
  auto menu = [&](const char* name, const QString& text) {
    QMenu* m = bar->addMenu(text);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  SheetMenus menus;
  menus.file = menu("menuFile", QStringLiteral("文件(&F)"));
  menus.sheet = menu("menuSheet", &window == &Design() ? QStringLiteral("设计(&D)") : QStringLiteral("成本(&C)"));
  menus.view = menu("menuView", QStringLiteral("视图(&V)"));
  menus.tools = menu("menuTools", QStringLiteral("工具(&T)"));
  // Each command is a controller's, on its window.
  auto add = [&](QMenu* menu, const char* name, const QString& text, const QKeySequence& keys, auto& controller,
                 auto command) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    // The action fires long after this function has returned, so the handler copies plain pointers
    // to the window and the controller instead of referring to the locals here.
    QWidget* parent = &window;
    auto* target = &controller;
    connect(action, &QAction::triggered, this, [target, parent, command] { (target->*command)(parent); });
  };
  SheetDocument& document = *document_;
  SheetExports& exports = *exports_;
  SheetTools& tools = *tools_;
  QMenu* file = menus.file;
  add(file, "actionOpen", QStringLiteral("打开设计文件…"), QKeySequence(Qt::CTRL | Qt::Key_O), document,
      &SheetDocument::Open);
  add(file, "actionSave", QStringLiteral("保存设计文件"), QKeySequence(Qt::CTRL | Qt::Key_S), document,
      &SheetDocument::Save);
  add(file, "actionSaveAs", QStringLiteral("另存为…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), document,
      &SheetDocument::SaveAs);
  document.Library().AddActions(file, &window);
  file->addSeparator();
  add(file, "actionReportPdf", QStringLiteral("导出数据报告 PDF…"), {}, exports, &SheetExports::ReportPdf);
  add(file, "actionSheetsPdf", QStringLiteral("导出两张单 PDF…"), {}, exports, &SheetExports::SheetsPdf);
  add(file, "actionCsv", QStringLiteral("导出 CSV…"), {}, exports, &SheetExports::Csv);
  QMenu* tool = menus.tools;
  add(tool, "actionCompare", QStringLiteral("铁心比较…"), QKeySequence(Qt::CTRL | Qt::Key_K), tools,
      &SheetTools::CompareCores);
  add(tool, "actionAdvise", QStringLiteral("设计优化…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), tools,
      &SheetTools::AdviseDesign);
  add(tool, "actionCheck", QStringLiteral("设计校核…"), QKeySequence(Qt::CTRL | Qt::Key_J), tools,
      &SheetTools::ShowCheck);
  add(tool, "actionSamples", QStringLiteral("样品实测与校准…"), {}, tools, &SheetTools::MeasureSamples);
  // The winding process sheet: its two exports, then its settings.
  add(file, "actionProcessPdf", QStringLiteral("导出绕线工艺单 PDF…"), {}, exports, &SheetExports::ProcessSheetPdf);
  add(file, "actionProcessCsv", QStringLiteral("导出绕线工艺单 CSV…"), {}, exports, &SheetExports::ProcessSheetCsv);
  add(tool, "actionProcessSettings", QStringLiteral("绕线工艺设置…"), {}, tools, &SheetTools::EditProcessSettings);
  InstallDailyUse(window, menus);
  window.SetMenuBar(bar);
  // A field with the focus would take some of these keys for itself (Ctrl+K deletes to the end
  // of the line): on the sheets the menu comes first.
  for (QWidget* w : window.findChildren<QWidget*>())
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) w->installEventFilter(this);
}

// Compares the whole key combination with the shortcuts in the menu bar of the field's own window:
// Ctrl+Shift+K matches actionAdvise, not actionCompare with its Ctrl+K. Entries without a shortcut
// are skipped.
bool Sheets::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->window()) {
      if (auto* sheet = qobject_cast<SheetWindow*>(w->window()); sheet && sheet->MenuBar()) {
        for (QAction* a : sheet->MenuBar()->findChildren<QAction*>()) {
          if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
            // Returning true keeps the event from the field, which would otherwise accept it and
            // claim the key; leaving it ignored lets Qt go on to trigger the menu's shortcut.
            event->ignore();
            return true;
          }
        }
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

// ---- The end ----

bool Sheets::Ended() const { return windows_->Ended(); }

// Returns true at once when the end has already come, so a late request asks nothing. Otherwise
// both sheets stay open until the question is answered, and a refusal changes nothing here.
bool Sheets::Quit(QWidget* parent) {
  if (Ended()) return true;
  if (!document_->ConfirmDiscardChanges(parent)) return false;
  End();
  return true;
}

void Sheets::End() { EndSheets(false); }

void Sheets::Terminate() { EndSheets(true); }

void Sheets::EndSheets(bool quiet) {
  if (Ended()) return;
  // Set first: a call that comes back here during the steps below returns at once, and ShowCost
  // and ShowDesign no longer bring up a sheet.
  windows_->SetEnded();
  // Geometry and zoom are read from the windows themselves, so this comes before they close.
  windows_->Keep();
  report_.End(quiet);
  windows_->CloseForGood();
  emit ended();
}

// Closes no window even when it returns true; that is left to End or Terminate. The report may
// therefore be ended here, again in EndSheets and once more in the destructor.
bool Sheets::SessionEnding(bool mayAsk) {
  // The report first: whatever the engineer answers, the document printed so far is complete.
  // Without leave to interact, a failure to write it goes to standard error.
  report_.End(!mayAsk);
  if (!mayAsk || Ended()) return true;
  // CostIfMade rather than Cost(), so that a logout does not create the cost sheet. Switching
  // hides one sheet as it shows the other, so the question goes over the one in view.
  CostWindow* cost = CostIfMade();
  QWidget* parent = cost && cost->isVisible() ? static_cast<QWidget*>(cost) : &Design();
  return document_->ConfirmDiscardChanges(parent);
}

}  // namespace ei::ui
