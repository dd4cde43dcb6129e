// The everyday commands of both sheets, their shortcuts and menus, and the banner.
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

#include "ui/app_settings.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/sheet_document.h"
#include "ui/sheet_exports.h"
#include "ui/sheet_windows.h"
#include "ui/sheets.h"

namespace ei::ui {
namespace {

// Creates a menu entry whose shortcuts fire only while its own window is active. That context
// matters because both sheets install the same keys, such as F5 and Ctrl+P; with application-wide
// shortcuts Qt would find them ambiguous and trigger neither. An empty `keys` leaves the entry
// without a shortcut.
QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  return action;
}

}  // namespace

// Call it once per sheet window, as a second call would add the entries again. 新建 goes to the top
// of the file menu and 打印 and 退出 to its end, so the design file entries must be in the menu before
// this call. The lambdas copy pointers and flags by value because they run long after the
// parameters are gone.
void Sheets::InstallDailyUse(SheetWindow& window, const SheetMenus& menus) {
  const bool isDesign = &window == &Design();
  QWidget* parent = &window;

  // 文件: 新建 first, 打印 after the design files, 退出 last.
  QAction* newSheet = new QAction(QStringLiteral("新建"), &window);
  newSheet->setObjectName(QStringLiteral("actionNew"));
  newSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  // On an empty menu value(0) gives a null pointer, and insertAction then appends the entry
  // instead.
  menus.file->insertAction(menus.file->actions().value(0), newSheet);
  connect(newSheet, &QAction::triggered, this, [this, parent] { document_->NewSheet(parent); });
  menus.file->addSeparator();
  // Not connected yet, since what it prints depends on the sheet; each branch below connects it.
  QAction* print = AddAction(menus.file, "actionPrint", QStringLiteral("打 印"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
  QAction* quit = AddAction(menus.file, "actionExit", QStringLiteral("退  出"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
  connect(quit, &QAction::triggered, this, [this, parent] { Quit(parent); });

  // 设计 / 成本: the sheet's own commands.
  QAction* calculate = AddAction(menus.sheet, "actionCalculate", QStringLiteral("计算"),
                                 {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                  QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  if (isDesign) {
    connect(calculate, &QAction::triggered, this, [this] { Design().Calculate(); });
    connect(print, &QAction::triggered, this, [this] { exports_->PrintDesign(); });
    QAction* clear = AddAction(menus.sheet, "actionClear", QStringLiteral("清  零"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)});  // Ctrl+L: 设计库
    connect(clear, &QAction::triggered, this, [this] { Design().Clear(); });
    menus.sheet->addSeparator();
    QAction* open = AddAction(menus.sheet, "actionSecondaries", QStringLiteral("启用次级 S2–S7"), {});
    open->setCheckable(true);
    // Set before toggled is connected, so that showing the present state does not write it back to
    // the design window and the settings.
    open->setChecked(Design().SecondariesOpen());
    connect(open, &QAction::toggled, this, [this](bool on) {
      Design().SetSecondariesOpen(on);
      settings::SetSecondariesOpen(on);
    });
  } else {
    connect(calculate, &QAction::triggered, this, [this] { Cost().Calculate(); });
    connect(print, &QAction::triggered, this, [this] { exports_->PrintCost(); });
    QAction* same = AddAction(menus.sheet, "actionSamePrice", QStringLiteral("全部同价"), {});
    connect(same, &QAction::triggered, this, [this] { Cost().SamePrice(); });
  }

  // 视图: zoom and switching.
  QAction* in = AddAction(menus.view, "actionZoomIn", QStringLiteral("放大"),
                          {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
  QAction* out = AddAction(menus.view, "actionZoomOut", QStringLiteral("缩小"),
                           {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  QAction* actual = AddAction(menus.view, "actionZoomActual", QStringLiteral("实际大小"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
  QAction* fit = AddAction(menus.view, "actionZoomFit", QStringLiteral("适合窗口"), {QKeySequence(Qt::CTRL | Qt::Key_9)});
  SheetWindow* w = &window;
  // With the window as context object, Qt drops these connections when the window is destroyed, so
  // `w` is not used after that.
  connect(in, &QAction::triggered, w, [w] { w->ZoomStep(true); });
  connect(out, &QAction::triggered, w, [w] { w->ZoomStep(false); });
  connect(actual, &QAction::triggered, w, [w] { w->SetZoom(1); });
  connect(fit, &QAction::triggered, w, &SheetWindow::FitToWindow);
  menus.view->addSeparator();
  // Both windows use the same keys for this entry, so pressing one again leads back to the first
  // sheet.
  QAction* other = AddAction(menus.view, "actionSwitch",
                             isDesign ? QStringLiteral("切换到成本计算单") : QStringLiteral("切换到设计数据单"),
                             {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::Key_F6)});
  connect(other, &QAction::triggered, this, [this, isDesign] {
    if (isDesign) ShowCost();
    else ShowDesign();
  });

  // 工具: the banner.
  menus.tools->addSeparator();
  QAction* banner = AddAction(menus.tools, "actionBanner", QStringLiteral("公司名称（横幅）…"), {});
  connect(banner, &QAction::triggered, this, [this, parent] { AskBanner(parent); });

  // The zoom of each sheet is kept between sessions.
  connect(w, &SheetWindow::zoomChanged, this, [w](double z) { settings::SetZoom(w->SheetCaption(), z); });
}

bool Sheets::AskBanner(QWidget* parent) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, QStringLiteral("公司名称"),
                                             QStringLiteral("每张单标题下的公司名称："), QLineEdit::Normal,
                                             settings::Banner(), &ok);
  // `ok` and not the text decides: an accepted empty text is passed on like any other, while
  // cancel leaves both the setting and the windows untouched.
  if (!ok) return false;
  settings::SetBanner(text);
  // The setting fills the dialog next time; this call hands the same text to the windows.
  windows_->SetBanner(text);
  return true;
}

}  // namespace ei::ui
