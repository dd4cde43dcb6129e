#include "ui/sheet_widgets.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QTextOption>
#include <cmath>

#include "model/text_form.h"

namespace ei::ui {
namespace {

QColor Rgb(unsigned rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

void Paint(QWidget* w, unsigned base, unsigned text) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, Rgb(base));
  pal.setColor(QPalette::Text, Rgb(text));
  w->setPalette(pal);
}

// Numbers stand right in their cells; names, dates and colours stay left.
bool RightAligned(const FieldDef& def) {
  if (def.name == Def(DF::txtRO).name) return false;
  if (def.Is(kOrder)) return IsNumberText(def.text);
  return true;
}

}  // namespace

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString FieldCell::Text() const { return edit->text(); }

void FieldCell::SetText(const QString& text) const {
  if (edit->text() == text) return;
  if (combo) combo->setEditText(text);
  else edit->setText(text);
  edit->setCursorPosition(0);
}

CellKind KindOf(const FieldDef& def) {
  if (def.Is(kLocked)) return CellKind::Locked;
  if (def.Is(kResult) && !def.Is(kInput)) return CellKind::Result;
  return CellKind::Input;
}

FieldCell MakeField(const FieldDef& def, QWidget* parent) {
  FieldCell cell;
  if (def.IsDropDown()) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (std::string_view item : def.list) combo->addItem(Q(item));
    combo->setMaxVisibleItems(16);
    cell.widget = cell.combo = combo;
    cell.edit = combo->lineEdit();
  } else {
    cell.widget = cell.edit = new QLineEdit(parent);
  }
  cell.widget->setObjectName(Q(def.name));
  cell.widget->setAccessibleName(QString::fromStdString(FieldWords(def)));
  cell.widget->setAccessibleDescription(Q(def.name));
  cell.edit->setAlignment((RightAligned(def) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  cell.edit->setText(Q(def.text));
  cell.edit->setCursorPosition(0);
  cell.widget->setFixedHeight(20);
  cell.widget->setMinimumWidth(0);

  switch (KindOf(def)) {
    case CellKind::Input: Paint(cell.widget, paper::kInput, 0x000000); break;
    case CellKind::Result: Paint(cell.widget, paper::kResult, 0x000000); break;
    case CellKind::Locked:
      Paint(cell.widget, paper::kLockedBase, paper::kLockedText);
      cell.edit->setReadOnly(true);
      if (cell.combo) cell.combo->setEnabled(false);
      else cell.widget->setFocusPolicy(Qt::NoFocus);
      break;
  }
  return cell;
}

QLabel* Caption(const QString& text, QWidget* parent, bool note) {
  auto* label = new QLabel(text, parent);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Rgb(note ? paper::kNote : paper::kCaption));
  label->setPalette(pal);
  // WenQuanYi Micro Hei has an empty glyph for the degree-Celsius sign: draw it in DejaVu Sans.
  if (text.contains(QChar(0x2103))) {
    QFont font = label->font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), font.family()});
    label->setFont(font);
  }
  return label;
}

QLabel* Caption(std::string_view text, QWidget* parent, bool note) { return Caption(Q(text), parent, note); }

QFrame* Rule(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::NoFrame);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette pal = line->palette();
  pal.setColor(QPalette::Window, Rgb(paper::kRule));
  line->setPalette(pal);
  return line;
}

OptionFrame::OptionFrame(const FrameDef& def, QWidget* parent) : QGroupBox(Q(def.caption), parent), def_(def) {
  setObjectName(Q(def.name));
  setAccessibleName(Q(def.caption));
  setAccessibleDescription(Q(def.name));
  setAcceptDrops(true);
}

void OptionFrame::AddOption(QRadioButton* option, Opt id) { options_.emplace_back(id, option); }

QRadioButton* OptionFrame::Button(Opt id) const {
  for (const auto& [opt, button] : options_)
    if (opt == id) return button;
  return nullptr;
}

void OptionFrame::Select(Opt id) const {
  if (QRadioButton* b = Button(id)) b->setChecked(true);
}

Opt OptionFrame::Selected() const {
  for (const auto& [opt, button] : options_)
    if (button->isChecked()) return opt;
  return def_.defaultOption;
}

void OptionFrame::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }
void OptionFrame::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void OptionFrame::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  if (!def_.resetOnDrop) return;
  Select(def_.defaultOption);
  emit resetByDrop();
}

SheetSurface::SheetSurface(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("surface"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QStringLiteral("图面文字"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Rgb(paper::kSurface));
  setPalette(pal);
  setFrameShape(QFrame::NoFrame);
}

void SheetSurface::SetLines(const std::vector<std::string>& lines, int fontPoints) {
  QStringList next;
  next.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& l : lines) next.push_back(QString::fromStdString(l));
  if (next == lines_ && fontPoints == points_) return;
  lines_ = std::move(next);
  points_ = fontPoints;
  setAccessibleDescription(lines_.join(QLatin1Char('\n')));
  setToolTip(lines_.join(QLatin1Char('\n')));
  update();
}

void SheetSurface::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.setPen(Rgb(paper::kRule));
  p.drawLine(0, 0, 0, height() - 1);
  QFont f = font();
  f.setPointSize(points_);
  p.setFont(f);
  p.setPen(Qt::black);
  const QRect area = rect().adjusted(8, 4, -4, -4);
  // A line too long for the area breaks where a line may break ("胶芯绕线宽度(大)" / "(mm)11"),
  // inside a word only when the word alone is too long.
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  std::vector<int> heights;
  int total = 0;
  for (const QString& line : lines_) {
    const QRectF box = p.boundingRect(QRectF(0, 0, area.width(), 10000), line.isEmpty() ? QStringLiteral(" ") : line,
                                      option);
    heights.push_back(static_cast<int>(std::ceil(box.height())));
    total += heights.back();
  }
  // The newest lines stay in view when the lines outgrow the area.
  int y = area.top() + std::min(0, area.height() - total);
  p.setClipRect(area);
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const int h = heights[static_cast<std::size_t>(i)];
    if (y + h > area.top()) p.drawText(QRectF(area.left(), y, area.width(), h), lines_[i], option);
    y += h;
  }
}

}  // namespace ei::ui
