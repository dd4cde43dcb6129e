#include "ui/sheets.h"

#include "loads/load_solve.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "compare/core_compare.h"
#include "design/press_answers.h"
#include "design/run_design.h"
#include "design/scripted_host.h"
#include "io/case_io.h"
#include "ui/app_settings.h"
#include "ui/advise_dialog.h"
#include "ui/check_panel.h"
#include "ui/compare_dialog.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/kept_advise_settings.h"
#include "ui/library_dialog.h"
#include "ui/pdf_pages.h"
#include "export/report_painter.h"

namespace ei::ui {
namespace {

// Where the cost sheet opens: 60 twips from the left and 945 twips from the top of the screen.
constexpr QPoint kCostSheetPlace(Twips(60), Twips(945));

const QString kFilesTitle = QStringLiteral("设计文件");
const QString kExportTitle = QStringLiteral("导出");
const QString kJsonFilter = QStringLiteral("设计文件 (*.json)");
const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

QString Words(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Sheets::Sheets(PrintSettings print, FileDialogs files)
    : print_(std::move(print)), files_(std::move(files)), report_(print_), host_(report_),
      design_(std::make_unique<DesignWindow>(book_, host_, report_, print_)) {
  connect(design_.get(), &SheetWindow::backgroundClicked, this, &Sheets::ShowCost);
  connect(design_.get(), &DesignWindow::exitRequested, this, [this] { Quit(design_.get()); });
  connect(design_.get(), &SheetWindow::closeRequested, this, [this] { Quit(design_.get()); });
  connect(design_.get(), &DesignWindow::designed, this, [this](const RunResult& r, const QString& frequency) {
    lastDesign_ = PricedDesign{frequency, r.outcome};
    costNeedsDesign_ = false;  // the run has handed its values on
    // The quote names the steel grade the design was calculated with, as it does for a
    // candidate taken from the adviser.
    book_.cost[CF::cboH50] = book_.design[DF::cboH50];
    if (cost_) cost_->Cell(CF::cboH50).SetText(book_.cost[CF::cboH50]);
    if (cost_) {
      cost_->SetDesign(lastDesign_);
      cost_->SetNeedsDesign(false);
    }
  });
  library_ = std::make_unique<LibraryLink>(*this);
  connect(design_.get(), &DesignWindow::designed, this, [this](const RunResult& r) { library_->Designed(r); });
  InstallCheck();
  InstallMenus(*design_);
  WatchForChanges(*design_);
  connect(design_.get(), &DesignWindow::loadsChanged, this, [this] { UpdateModifiedMark(); });
  saved_ = book_;
}

Sheets::~Sheets() { report_.End(true); }

void Sheets::Start() {
  RestoreWindows();
  design_->show();
}

CostWindow& Sheets::Cost() {
  if (!cost_) {
    cost_ = std::make_unique<CostWindow>(book_, host_, print_);
    cost_->move(kCostSheetPlace);
    connect(cost_.get(), &SheetWindow::backgroundClicked, this, &Sheets::ShowDesign);
    connect(cost_.get(), &CostWindow::exitRequested, this, [this] { Quit(cost_.get()); });
    connect(cost_.get(), &SheetWindow::closeRequested, this, [this] { Quit(cost_.get()); });
    InstallMenus(*cost_);
    WatchForChanges(*cost_);
    cost_->SetDocumentName(filePath_.isEmpty() ? QString() : QFileInfo(filePath_).fileName());
    cost_->SetModifiedMark(Modified());
    cost_->SetDesign(lastDesign_);
    if (costNeedsDesign_) cost_->ForgetDesign();
    if (const double z = settings::Zoom(cost_->SheetCaption()); z > 0) cost_->SetZoom(z);
    if (const QByteArray g = settings::Geometry(cost_->SheetCaption()); !g.isEmpty()) cost_->restoreGeometry(g);
  }
  return *cost_;
}

// Hides `from` and shows `to` where it stood when it was last hidden: some window managers
// place a window anew each time it is mapped again.
void Sheets::Switch(SheetWindow& from, SheetWindow& to) {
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

void Sheets::ShowCost() {
  if (ended_) return;
  Switch(*design_, Cost());
}

void Sheets::ShowDesign() {
  if (ended_) return;
  if (cost_) Switch(*cost_, *design_);
  else design_->show();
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
  menus.sheet = menu("menuSheet", &window == design_.get() ? QStringLiteral("设计(&D)") : QStringLiteral("成本(&C)"));
  menus.view = menu("menuView", QStringLiteral("视图(&V)"));
  menus.tools = menu("menuTools", QStringLiteral("工具(&T)"));
  auto add = [&](QMenu* menu, const char* name, const QString& text, const QKeySequence& keys,
                 bool (Sheets::*command)(QWidget*)) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    QWidget* parent = &window;
    connect(action, &QAction::triggered, this, [this, parent, command] { (this->*command)(parent); });
  };
  QMenu* file = menus.file;
  add(file, "actionOpen", QStringLiteral("打开设计文件…"), QKeySequence(Qt::CTRL | Qt::Key_O), &Sheets::Open);
  add(file, "actionSave", QStringLiteral("保存设计文件"), QKeySequence(Qt::CTRL | Qt::Key_S), &Sheets::Save);
  add(file, "actionSaveAs", QStringLiteral("另存为…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
      &Sheets::SaveAs);
  library_->AddActions(file, &window);
  file->addSeparator();
  add(file, "actionReportPdf", QStringLiteral("导出数据报告 PDF…"), {}, &Sheets::ExportReportPdf);
  add(file, "actionSheetsPdf", QStringLiteral("导出两张单 PDF…"), {}, &Sheets::ExportSheetsPdf);
  add(file, "actionCsv", QStringLiteral("导出 CSV…"), {}, &Sheets::ExportCsv);
  QMenu* tools = menus.tools;
  add(tools, "actionCompare", QStringLiteral("铁心比较…"), QKeySequence(Qt::CTRL | Qt::Key_K),
      &Sheets::CompareCores);
  add(tools, "actionAdvise", QStringLiteral("设计优化…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
      &Sheets::AdviseDesign);
  add(tools, "actionCheck", QStringLiteral("设计校核…"), QKeySequence(Qt::CTRL | Qt::Key_J), &Sheets::ShowCheck);
  add(tools, "actionSamples", QStringLiteral("样品实测与校准…"), {}, &Sheets::MeasureSamples);
  InstallProcessSheet(window, menus);
  InstallDailyUse(window, menus);
  window.SetMenuBar(bar);
  // A field with the focus would take some of these keys for itself (Ctrl+K deletes to the end
  // of the line): on the sheets the menu comes first.
  for (QWidget* w : window.findChildren<QWidget*>())
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) w->installEventFilter(this);
}

bool Sheets::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->window()) {
      if (auto* sheet = qobject_cast<SheetWindow*>(w->window()); sheet && sheet->MenuBar()) {
        for (QAction* a : sheet->MenuBar()->findChildren<QAction*>()) {
          if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
            event->ignore();
            return true;
          }
        }
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void Sheets::ReadWindows() {
  design_->ReadInto(book_.design);
  if (cost_) cost_->ReadInto(book_.cost);
}

void Sheets::ShowWindows() {
  design_->Show(book_.design);
  if (cost_) cost_->Show(book_.cost);
}

void Sheets::SetFilePath(const QString& path) {
  filePath_ = path;
  const QString name = path.isEmpty() ? QString() : QFileInfo(path).fileName();
  design_->SetDocumentName(name);
  if (cost_) cost_->SetDocumentName(name);
}

// ---- Design files ----

bool Sheets::Save(QWidget* parent) {
  // A design opened from the design library is saved there, as a new revision.
  if (filePath_.isEmpty() && library_->Current() != 0) return library_->SaveSheet(parent);
  if (filePath_.isEmpty()) return SaveAs(parent);
  return WriteDesignFile(parent, filePath_);
}

bool Sheets::SaveAs(QWidget* parent) {
  const QString suggested = filePath_.isEmpty() ? QDir(settings::LastFolder()).filePath(QStringLiteral("EI-design.json")) : filePath_;
  const QString path = WithSuffix(files_.save(parent, QStringLiteral("保存设计文件"), suggested, kJsonFilter),
                                  QStringLiteral("json"));
  if (path.isEmpty()) return false;
  return WriteDesignFile(parent, path);
}

bool Sheets::WriteDesignFile(QWidget* parent, const QString& path) {
  ReadWindows();
  QString error;
  const std::string file = WithAdviseSettings(io::DesignFileJson(book_, check_->Limits(), design_->Loads()), check_->Limits());
  if (!WriteWholeFile(path, QByteArray::fromStdString(file), error)) {
    WriteFailed(parent, kFilesTitle, path, error);
    return false;
  }
  SetFilePath(path);
  settings::RememberFileFolder(path);
  MarkSaved();
  return true;
}

bool Sheets::Open(QWidget* parent) {
  if (!ConfirmDiscardChanges(parent)) return false;
  const QString dir = filePath_.isEmpty() ? settings::LastFolder() : QFileInfo(filePath_).absolutePath();
  const QString path = files_.open(parent, QStringLiteral("打开设计文件"), dir, kJsonFilter);
  if (path.isEmpty()) return false;
  return OpenFile(parent, path);
}

bool Sheets::OpenFile(QWidget* parent, const QString& path) {
  auto refuse = [&](const QString& reason) {
    QMessageBox::warning(parent, kFilesTitle, QStringLiteral("无法打开设计文件：") + reason);
    return false;
  };
  QByteArray bytes;
  QString error;
  if (!ReadWholeFile(path, bytes, error)) return refuse(error);
  if (!TakeDesignText(parent, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), path))
    return false;
  library_->Forget();
  return true;
}

bool Sheets::TakeDesignText(QWidget* parent, std::string_view text, const QString& path) {
  io::Case read;
  try {
    read = io::ParseCase(text);
  } catch (const io::CaseError& e) {
    QMessageBox::warning(parent, kFilesTitle, QStringLiteral("无法打开设计文件：") + Words(e.reason));
    return false;
  }
  // What the windows show now counts as the sheet the file replaces; its surface lines stay.
  // The values the previous design handed to the cost sheet, and the prices computed from
  // them, belong to a design no longer shown: they go, and the cost sheet waits for a 计算.
  ReadWindows();
  ForgetLastDesign();
  book_.design.texts = read.book.design.texts;
  book_.design.selected = read.book.design.selected;
  // The file's answers, to the prompts they belong to: the next press offers them again.
  book_.answers = PromptsOfAPress(book_, read.answers);
  if (read.hasLimits || read.limits.calibration.on) {
    DesignLimits limits = read.hasLimits ? read.limits : check_->Limits();
    // A file saved with a calibration brings it; one without leaves the engineer's own on.
    limits.calibration = read.limits.calibration.on ? read.limits.calibration : check_->Limits().calibration;
    check_->SetLimits(limits);
  }
  design_->SetLoads(read.loads);
  TakeAdviseSettings(text, check_->Limits());
  if (read.hasCost) {
    for (std::size_t i = 0; i < kCostFieldCount; ++i)
      if (CostFields()[i].Is(kInput)) book_.cost.texts[i] = read.book.cost.texts[i];
  }
  ShowWindows();
  design_->ClearCarriedOverMarks();
  SetFilePath(path);
  if (!path.isEmpty()) settings::RememberFileFolder(path);
  MarkSaved();
  return true;
}

// ---- Exports ----

QString Sheets::AskExportPath(QWidget* parent, const QString& title, const QString& fileName,
                              const QString& filter) {
  QString suggested;
  if (filePath_.isEmpty()) {
    suggested = QDir(settings::LastFolder()).filePath(QStringLiteral("EI-design") + fileName);
  } else {
    const QFileInfo info(filePath_);
    suggested = info.absoluteDir().filePath(info.completeBaseName() + fileName);
  }
  return WithSuffix(files_.save(parent, title, suggested, filter), QFileInfo(fileName).suffix());
}

void Sheets::WriteFailed(QWidget* parent, const QString& title, const QString& path, const QString& error) {
  QMessageBox::warning(parent, title, QStringLiteral("无法写入 %1：%2").arg(path, error));
}

bool Sheets::ExportReportPdf(QWidget* parent) {
  ReadWindows();
  // The run of "计算" with 数据要否打印 "要", on a copy: the sheet and the values it hands to
  // the cost sheet stay as they are, and the report goes to this file, not the print document.
  DesignSheet sheet = book_.design;
  DesignShared shared = book_.shared;
  sheet.Select(Opt::opt12);
  ScriptedHost capture;  // the window's prompts and date, the report lines kept here
  capture.promptsFrom = &host_;
  host_.SetPromptOwner(parent, nullptr);
  RunScratch scratch;
  const loads::LoadedPress press = loads::PressWithLoads(sheet, shared, capture, design_->Loads(), scratch);
  const RunResult& result = press.result;
  host_.SetPromptOwner(nullptr, nullptr);
  if (result.outcome != Outcome::Fits || capture.report.empty()) {
    const QString why = result.outcome == Outcome::Refused ? Words(result.message) : FitsText(result.outcome);
    QMessageBox::warning(parent, kExportTitle, QStringLiteral("数据报告未生成：") + why);
    return false;
  }
  const QString path = AskExportPath(parent, QStringLiteral("导出数据报告 PDF"), QStringLiteral("-report.pdf"),
                                     kPdfFilter);
  if (path.isEmpty()) return false;
  // The document ei-calc --report-pdf makes of the same run.
  std::string pdf, error;  // no bytes when it cannot be made, which WritePdf says
  exports::ReportPdfBytes(exports::HeadingOf(sheet), capture.report, CheckItems(result, press.solution), pdf, error);
  return WritePdf(parent, path, QByteArray::fromStdString(pdf));
}

bool Sheets::ExportSheetsPdf(QWidget* parent) {
  const QString path = AskExportPath(parent, QStringLiteral("导出两张单 PDF"), QStringLiteral("-sheets.pdf"),
                                     kPdfFilter);
  if (path.isEmpty()) return false;
  return WritePdf(parent, path, SheetsPdf({design_.get(), &Cost()}));
}

bool Sheets::WritePdf(QWidget* parent, const QString& path, const QByteArray& pdf) {
  QString error;
  if (pdf.isEmpty()) error = QStringLiteral("PDF 未能生成");
  else if (WriteWholeFile(path, pdf, error)) {
    settings::RememberFileFolder(path);
    return true;
  }
  WriteFailed(parent, kExportTitle, path, error);
  return false;
}

bool Sheets::ExportCsv(QWidget* parent) {
  const QString path = AskExportPath(parent, QStringLiteral("导出 CSV"), QStringLiteral(".csv"), kCsvFilter);
  if (path.isEmpty()) return false;
  ReadWindows();
  const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(io::DesignCsv(book_.design));
  QString error;
  if (!WriteWholeFile(path, bytes, error)) {
    WriteFailed(parent, kExportTitle, path, error);
    return false;
  }
  settings::RememberFileFolder(path);
  return true;
}

// ---- Core comparison ----

bool Sheets::CompareCores(QWidget* parent) {
  ReadWindows();
  std::string slot = "0";
  if (BobbinStyleOf(book_.design) == BobbinStyle::Wangzi) {
    // The 王字 bobbin's slot question, once for every core.
    host_.SetPromptOwner(parent, nullptr);
    std::optional<std::string> answer = host_.Prompt("初级大=0,次级大=1");
    host_.SetPromptOwner(nullptr, nullptr);
    if (!answer) return false;
    slot = *answer;
  }
  // The one answer stands for every row: the dialog says which, and taking a row uses it.
  const QString note = book_.design.On(Opt::opt9)
                           ? QStringLiteral("王字胶芯：每种铁心都按“初级大=0,次级大=1”的回答 %1 计算，取到设计单上的一行也用这个回答。")
                                 .arg(Words(slot))
                           : QString();
  CompareDialog dialog(ei::CompareCores(book_, slot), parent, check_->Limits(), note);
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenCore().empty()) return false;
  TakeComparedDesign(dialog.ChosenCore(), dialog.ChosenStack(), slot);
  return true;
}

void Sheets::TakeComparedDesign(const std::string& core, const std::string& stack, const std::string& slot) {
  // The row is the sheet designed afresh on that core: the values the last run left in the
  // inputs (wire diameters, flux density, primary turns) are cleared as "清  零" clears them,
  // and the bobbin is the catalogue's, as in the comparison.
  ReadWindows();
  ClearDesignSheet(book_.design);
  // The tap sections' results as a fresh sheet has them, which a run of an untapped primary
  // leaves so: empty, as after 计算, not the 0 of 清零.
  const DesignSheet fresh;
  for (DF f : {DF::txtR12, DF::txtG12, DF::txtR23, DF::txtG23}) book_.design[f] = fresh[f];
  book_.design[DF::TxtEI] = core;
  book_.design[DF::txtH] = stack;
  book_.design.Select(Opt::opt11);
  ShowWindows();
  ShowDesign();
  if (BobbinStyleOf(book_.design) == BobbinStyle::Wangzi) host_.PresetAnswer("初级大=0,次级大=1", slot);
  design_->Calculate();
  host_.ClearPreset();  // never an answer for a later press
}

}  // namespace ei::ui
