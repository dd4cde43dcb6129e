// The everyday commands of both sheets, their shortcuts and menus; a new sheet; what the
// program keeps between sessions.
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

#include "ui/app_settings.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/library_dialog.h"
#include "ui/sheets.h"

namespace ei::ui {
namespace {

QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  return action;
}

}  // namespace

void Sheets::InstallDailyUse(SheetWindow& window, const SheetMenus& menus) {
  const bool isDesign = &window == design_.get();
  QWidget* parent = &window;

  // 文件: 新建 first, 打印 after the design files, 退出 last.
  QAction* newSheet = new QAction(QStringLiteral("新建"), &window);
  newSheet->setObjectName(QStringLiteral("actionNew"));
  newSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  menus.file->insertAction(menus.file->actions().value(0), newSheet);
  connect(newSheet, &QAction::triggered, this, [this, parent] { NewSheet(parent); });
  menus.file->addSeparator();
  QAction* print = AddAction(menus.file, "actionPrint", QStringLiteral("打 印"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
  QAction* quit = AddAction(menus.file, "actionExit", QStringLiteral("退  出"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
  connect(quit, &QAction::triggered, this, [this, parent] { Quit(parent); });

  // 设计 / 成本: the sheet's own commands.
  QAction* calculate = AddAction(menus.sheet, "actionCalculate", QStringLiteral("计算"),
                                 {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                  QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  if (isDesign) {
    connect(calculate, &QAction::triggered, this, [this] { design_->Calculate(); });
    connect(print, &QAction::triggered, this, [this] { design_->PrintImage(); });
    QAction* clear = AddAction(menus.sheet, "actionClear", QStringLiteral("清  零"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)});  // Ctrl+L: 设计库
    connect(clear, &QAction::triggered, this, [this] { design_->Clear(); });
    menus.sheet->addSeparator();
    QAction* open = AddAction(menus.sheet, "actionSecondaries", QStringLiteral("启用次级 S2–S7"), {});
    open->setCheckable(true);
    open->setChecked(design_->SecondariesOpen());
    connect(open, &QAction::toggled, this, [this](bool on) {
      design_->SetSecondariesOpen(on);
      settings::SetSecondariesOpen(on);
    });
  } else {
    connect(calculate, &QAction::triggered, this, [this] { Cost().Calculate(); });
    connect(print, &QAction::triggered, this, [this] { Cost().PrintImage(); });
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
  connect(in, &QAction::triggered, w, &SheetWindow::ZoomIn);
  connect(out, &QAction::triggered, w, &SheetWindow::ZoomOut);
  connect(actual, &QAction::triggered, w, [w] { w->SetZoom(1); });
  connect(fit, &QAction::triggered, w, &SheetWindow::FitToWindow);
  menus.view->addSeparator();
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
  if (!ok) return false;
  settings::SetBanner(text);
  design_->SetBanner(text);
  if (cost_) cost_->SetBanner(text);
  return true;
}

bool Sheets::NewSheet(QWidget* parent) {
  if (!MayDiscardChanges(parent)) return false;
  // The default sheet: every field, option and price at its default, the surface empty. What
  // the last design handed on goes with it: the cost sheet must not price a design no longer
  // shown, and a core size left over would skip the automatic choice of the next 计算.
  book_.design = DesignSheet();
  book_.cost = CostSheet();
  book_.answers.clear();
  design_->SetLoads({});
  ForgetLastDesign();
  ShowWindows();
  design_->ClearCarriedOverMarks();
  SetFilePath(QString());
  library_->Forget();
  MarkSaved();
  ShowDesign();
  return true;
}

void Sheets::RestoreWindows() {
  for (SheetWindow* w : {static_cast<SheetWindow*>(design_.get()), static_cast<SheetWindow*>(cost_.get())}) {
    if (!w) continue;
    if (const double z = settings::Zoom(w->SheetCaption()); z > 0) w->SetZoom(z);
    const QByteArray g = settings::Geometry(w->SheetCaption());
    if (!g.isEmpty()) w->restoreGeometry(g);
  }
}

void Sheets::KeepWindows() {
  for (SheetWindow* w : {static_cast<SheetWindow*>(design_.get()), static_cast<SheetWindow*>(cost_.get())}) {
    if (!w) continue;
    settings::SetGeometry(w->SheetCaption(), w->saveGeometry());
    settings::SetZoom(w->SheetCaption(), w->Zoom());
  }
}

}  // namespace ei::ui
