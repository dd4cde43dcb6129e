// The design sheet in use: rows S2 to S7 open or locked, the marks of values a run carried
// over, the rectifier loads, reading and showing the sheet, and 计算, 清  零 and 打 印.
#include <QMessageBox>
#include <QToolButton>

#include "design/press_answers.h"
#include "export/report_painter.h"
#include "model/text_form.h"
#include "ui/design_window.h"
#include "ui/load_dialog.h"
#include "ui/print_service.h"
#include "ui/qt_host.h"
#include "ui/qt_text.h"

namespace ei::ui {

void DesignWindow::SetSecondariesOpen(bool open) {
  secondariesOpen_ = open;
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
    const FieldDef& def = DesignFields()[i];
    if (def.Is(kLocked)) SetLocked(cells_[i], !open);
  }
  for (DF f : kCarriedOver) MarkCarriedOver(f, carried_[static_cast<std::size_t>(f)]);
}

bool DesignWindow::IsCarriedOver(DF f) const { return carried_[static_cast<std::size_t>(f)]; }

void DesignWindow::MarkCarriedOver(DF f, bool carried) {
  carried_[static_cast<std::size_t>(f)] = carried;
  const FieldCell& cell = Cell(f);
  if (Def(f).Is(kLocked) && !secondariesOpen_) {
    cell.widget->setToolTip(QString());
    return;  // locked rows keep their read-only look
  }
  QPalette pal = cell.widget->palette();
  pal.setColor(QPalette::Base, QColor::fromRgb(carried && !printing_ ? paper::kCarried : paper::kInput));
  cell.widget->setPalette(pal);
  cell.widget->setToolTip(carried ? QStringLiteral("上次计算留下的值：下次“计算”沿用它；“清  零”把它设回 0，"
                                                   "下次计算重新确定。")
                                  : QString());
}

void DesignWindow::ShowForPrint(bool printing) {
  printing_ = printing;
  for (DF f : kCarriedOver) MarkCarriedOver(f, carried_[static_cast<std::size_t>(f)]);
}

void DesignWindow::MarkCarriedOverFromSheet() {
  for (DF f : kCarriedOver) {
    const std::optional<double> v = ParseDouble(book_.design[f]);
    MarkCarriedOver(f, v.has_value() && *v != 0);
  }
}

void DesignWindow::ClearCarriedOverMarks() {
  for (DF f : kCarriedOver) MarkCarriedOver(f, false);
}

void DesignWindow::SetLoads(const loads::Loads& loads) {
  loads_ = loads;
  solved_ = {};
  ShowLoads();
}

const loads::SolvedLoad* DesignWindow::SolvedFor(int row) const {
  const loads::SolvedLoad* solved = nullptr;
  for (const loads::SolvedLoad& s : solved_.rows)
    if (s.row == row) solved = &s;
  return solved;
}

void DesignWindow::EditLoad(int row) {
  const std::size_t at = static_cast<std::size_t>(row - 1);
  LoadDialog dialog(row, loads_[at], SolvedFor(row), this);
  if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == loads_[at]) return;
  loads_[at] = dialog.Chosen();
  ShowLoads();
  emit loadsChanged();
}

// Each button names its load's DC voltage (… without a load); its tip gives the load and
// what the last 计算 solved for it.
void DesignWindow::ShowLoads() {
  for (int row = 1; row <= loads::kLoadRows; ++row) {
    QToolButton* button = loadButtons_[static_cast<std::size_t>(row - 1)];
    if (button == nullptr) continue;
    const std::optional<loads::Load>& l = loads_[static_cast<std::size_t>(row - 1)];
    if (!l) {
      button->setText(QStringLiteral("…"));
      button->setToolTip(QStringLiteral("S%1 接整流负载：按直流电压和电流设定，计算时求出交流电压和有效值电流").arg(row));
      continue;
    }
    button->setText(QString::number(l->Vdc, 'g', 4) + QStringLiteral("V"));
    QString tip = QStringLiteral("%1，%2，直流 %3 V / %4 A")
                      .arg(QString::fromUtf8(loads::RectifierText(l->rectifier).data()),
                           QString::fromUtf8(loads::FilterText(l->filter).data()), QString::number(l->Vdc),
                           QString::number(l->Idc));
    if (const loads::SolvedLoad* s = SolvedFor(row)) tip += QStringLiteral("\n上次计算：") + LoadDialog::SolvedText(*s);
    button->setToolTip(tip);
  }
}

void DesignWindow::ReadInto(DesignSheet& sheet) const {
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) sheet.texts[i] = cells_[i].StdText();
  for (std::size_t f = 0; f < kFrameCount; ++f) sheet.selected[f] = frames_[f]->Selected();
}

void DesignWindow::Show(const DesignSheet& sheet) {
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) cells_[i].SetText(sheet.texts[i]);
  for (std::size_t f = 0; f < kFrameCount; ++f) frames_[f]->Select(sheet.selected[f]);
  surface_->SetLines(sheet.surface, sheet.surfaceFontPoints);
}

RunResult DesignWindow::Calculate() {
  ReadInto(book_.design);
  // The frequency the run designs for: with the core chosen automatically the calculation
  // works at 50 Hz whatever the field says.
  const std::optional<double> size = ParseDouble(book_.design[DF::TxtEI]);
  const QString frequency = size && *size == 0 ? QStringLiteral("50") : Q(book_.design[DF::cboF1]);
  report_.SetDialogParent(this);
  report_.NewRun([this] { return exports::HeadingOf(book_.design); });
  host_.SetPromptOwner(this, [this] { Show(book_.design); });
  // A prompt opens with the answer the last press gave it, else with the catalogue's value.
  KeptAnswers offered(book_.answers);
  host_.SetPrefill([this, &offered](const QString& prompt) {
    if (std::optional<std::string> kept = offered.For(prompt.toStdString())) return Q(*kept);
    return CatalogueValue(prompt);
  });
  host_.StartNoting();
  loads::LoadedPress press = loads::PressWithLoads(book_.design, book_.shared, host_, loads_, scratch_);
  RunResult result = std::move(press.result);
  solved_ = std::move(press.solution);
  ShowLoads();
  host_.SetPromptOwner(this, nullptr);
  host_.SetPrefill(nullptr);
  if (result.outcome != Outcome::Refused) book_.answers = host_.Answered();
  report_.RunEnded();
  Show(book_.design);
  emit calculated(result);
  if (result.outcome == Outcome::Refused) {
    QMessageBox::warning(this, windowTitle(), Q(result.message));
  } else {
    MarkCarriedOverFromSheet();
    emit designed(result, frequency);
  }
  return result;
}

QString DesignWindow::CatalogueValue(const QString& prompt) const {
  // The bobbin prompts follow the surface line that shows the catalogue value: the caption
  // immediately followed by the value.
  const std::string caption = prompt.toStdString();
  const auto& lines = book_.design.surface;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->size() <= caption.size() || it->compare(0, caption.size(), caption) != 0) continue;
    const std::string value = it->substr(caption.size());
    if (ParseDouble(value)) return Q(value);
  }
  return {};
}

void DesignWindow::Clear() {
  ReadInto(book_.design);
  ClearDesignSheet(book_.design);
  Show(book_.design);
  ClearCarriedOverMarks();
}

QString DesignWindow::PrintImage() {
  return PrintSheet(this, print_, QStringLiteral("EI-design.pdf"));
}

}  // namespace ei::ui
