// The winding process sheet (绕线工艺单) in the desktop program: its two exports in the 文件
// menu and its settings in the 工具 menu.
#include <QAction>
#include <QMenu>
#include <QMessageBox>

#include "design/scripted_host.h"
#include "export/process_sheet_pdf.h"
#include "io/safe_file.h"
#include "process/layer_csv.h"
#include "ui/app_settings.h"
#include "ui/check_panel.h"
#include "ui/process_settings_dialog.h"
#include "ui/sheets.h"

namespace ei::ui {
namespace {

const QString kProcessTitle = QStringLiteral("绕线工艺单");

}  // namespace

void Sheets::InstallProcessSheet(SheetWindow& window, const SheetMenus& menus) {
  QWidget* parent = &window;
  auto add = [&](QMenu* menu, const char* name, const QString& text, bool (Sheets::*command)(QWidget*)) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, parent, command] { (this->*command)(parent); });
  };
  add(menus.file, "actionProcessPdf", QStringLiteral("导出绕线工艺单 PDF…"), &Sheets::ExportProcessSheetPdf);
  add(menus.file, "actionProcessCsv", QStringLiteral("导出绕线工艺单 CSV…"), &Sheets::ExportProcessSheetCsv);
  add(menus.tools, "actionProcessSettings", QStringLiteral("绕线工艺设置…"), &Sheets::EditProcessSettings);
}

bool Sheets::PlanProcessSheet(QWidget* parent, DesignSheet& sheet, DesignShared& shared,
                              process::WindingPlan& plan) {
  ReadWindows();
  // "计算" on a copy, as for the data report: the sheet and the values it hands to the cost
  // sheet stay as they are, and a report it would print goes nowhere.
  sheet = book_.design;
  shared = book_.shared;
  ScriptedHost capture;  // the window's prompts and date; a report is not kept
  capture.promptsFrom = &host_;
  capture.keepLines = false;
  host_.SetPromptOwner(parent, nullptr);
  const RunResult result = RunDesign(sheet, shared, capture);
  host_.SetPromptOwner(nullptr, nullptr);
  if (std::optional<std::string> why = process::WhyNoPlan(result)) {
    QMessageBox::warning(parent, kProcessTitle, QStringLiteral("绕线工艺单未生成：") + QString::fromStdString(*why));
    return false;
  }
  plan = process::PlanWindings(sheet, *result.wound, StoredProcessSettings(), check_->Limits().calibration);
  // Exported all the same, with the warning at its head, so that the engineer sees what to change.
  if (std::optional<std::string> warning = process::BuildWarning(plan))
    QMessageBox::warning(parent, kProcessTitle,
                         QString::fromStdString(*warning) + QStringLiteral("\n\n工艺单照样导出，页首注明此警告。"));
  return true;
}

bool Sheets::WriteProcessFile(QWidget* parent, const QString& path, const QByteArray& bytes) {
  std::string error = "内容未能生成";
  if (!bytes.isEmpty() &&
      io::WriteFileAtomic(path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          error)) {
    settings::RememberFileFolder(path);
    return true;
  }
  WriteFailed(parent, kProcessTitle, path, QString::fromStdString(error));
  return false;
}

bool Sheets::ExportProcessSheetPdf(QWidget* parent) {
  DesignSheet sheet;
  DesignShared shared;
  process::WindingPlan plan;
  if (!PlanProcessSheet(parent, sheet, shared, plan)) return false;
  const QString path = AskExportPath(parent, QStringLiteral("导出绕线工艺单 PDF"), QStringLiteral("-process.pdf"),
                                     QStringLiteral("PDF (*.pdf)"));
  if (path.isEmpty()) return false;
  return WriteProcessFile(parent, path, exports::ProcessSheetPdf(sheet, shared, plan));
}

bool Sheets::ExportProcessSheetCsv(QWidget* parent) {
  DesignSheet sheet;
  DesignShared shared;
  process::WindingPlan plan;
  if (!PlanProcessSheet(parent, sheet, shared, plan)) return false;
  const QString path = AskExportPath(parent, QStringLiteral("导出绕线工艺单 CSV"), QStringLiteral("-layers.csv"),
                                     QStringLiteral("CSV (*.csv)"));
  if (path.isEmpty()) return false;
  return WriteProcessFile(parent, path, QByteArray::fromStdString(process::LayerCsv(plan)));
}

bool Sheets::EditProcessSettings(QWidget* parent) {
  ProcessSettingsDialog dialog(StoredProcessSettings(), parent);
  while (dialog.exec() == QDialog::Accepted) {
    const process::ProcessSettings s = dialog.Settings();
    if (std::optional<std::string> problem = process::SettingsProblem(s)) {
      QMessageBox::warning(parent, kProcessTitle, QString::fromStdString(*problem));
      continue;
    }
    StoreProcessSettings(s);
    check_->SetLimits(check_->Limits());  // the design check judges the layer build again
    return true;
  }
  return false;
}

}  // namespace ei::ui
