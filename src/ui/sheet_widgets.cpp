/*
 * Builds the controls that the sheets and dialogs are laid out from and colours them through their
 * palettes. KindOf classes a field definition, MakeField builds and paints the cell, and SetLocked
 * can later switch that cell between the read-only and the input look. Text goes through the line
 * edit for plain fields and drop-downs alike. The drawing surface keeps its lines as strings and
 * lets an inner widget paint them, and its font and margins are worked out at use from a zoom
 * property found up the parent chain.
 */
#include "ui/sheet_widgets.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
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
  // This one field is left-aligned whatever its marks say, so it is tested first.
  if (def.name == Def(DF::txtRO).name) return false;
  // Judged once, by the text in the field table; what is typed later does not move the alignment.
  if (def.Is(kOrder)) return IsNumberText(def.text);
  return true;
}

}  // namespace

QString FieldCell::Text() const { return edit->text(); }

void FieldCell::SetText(const QString& text) const {
  // Setting equal text would still drop the selection, the cursor position and the undo history,
  // so it is skipped.
  if (edit->text() == text) return;
  if (combo) combo->setEditText(text);
  else edit->setText(text);
  // A text longer than the cell shows its beginning, not its end.
  edit->setCursorPosition(0);
}

// Locked wins over the other marks, and a field marked both result and input counts as input, so
// it stays white and in the Tab chain.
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
    // Without this, Return would add the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The list offers, it never completes: Qt's completer would turn a typed "2" into the
    // entry "24" on Return, Tab or 计算, and a design for another voltage would follow.
    combo->setCompleter(nullptr);
    for (std::string_view item : def.list) combo->addItem(Q(item));
    combo->setMaxVisibleItems(16);
    cell.widget = cell.combo = combo;
    // The line edit exists only because the box was made editable above.
    cell.edit = combo->lineEdit();
  } else {
    cell.widget = cell.edit = new QLineEdit(parent);
  }
  cell.widget->setObjectName(Q(def.name));
  cell.widget->setAccessibleName(Q(FieldWords(def)));
  cell.widget->setAccessibleDescription(Q(def.name));
  cell.edit->setAlignment((RightAligned(def) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  // Has to follow the filling of the list: the first item added to an empty combo box becomes
  // current and puts its own text into the line edit.
  cell.edit->setText(Q(def.text));
  cell.edit->setCursorPosition(0);
  cell.widget->setFixedHeight(20);
  cell.widget->setMinimumWidth(0);

  switch (KindOf(def)) {
    case CellKind::Input: Paint(cell.widget, paper::kInput, 0x000000); break;
    case CellKind::Result:
      Paint(cell.widget, paper::kResult, 0x000000);
      // Out of the Tab chain, still selectable and copyable with the mouse.
      cell.widget->setFocusPolicy(Qt::ClickFocus);
      break;
    case CellKind::Locked: SetLocked(cell, true); break;
  }
  return cell;
}

// Opening a cell means opening it for input: it turns white, and a plain line edit takes Tab
// again, whatever kind it was before.
void SetLocked(const FieldCell& cell, bool locked) {
  if (locked) Paint(cell.widget, paper::kLockedBase, paper::kLockedText);
  else Paint(cell.widget, paper::kInput, 0x000000);
  cell.edit->setReadOnly(locked);
  // A read-only line edit would not stop a choice from the list, so a drop-down is disabled whole;
  // a plain field stays enabled and only loses the focus.
  if (cell.combo) cell.combo->setEnabled(!locked);
  else cell.widget->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
}

QLabel* Caption(const QString& text, QWidget* parent, bool note) {
  auto* label = new QLabel(text, parent);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Rgb(note ? paper::kNote : paper::kCaption));
  label->setPalette(pal);
  // WenQuanYi Micro Hei has an empty glyph for the degree-Celsius sign: draw it in DejaVu Sans.
  if (text.contains(QChar(0x2103))) {
    QFont font = label->font();
    // The label's own family stays second, for the characters DejaVu Sans does not have.
    font.setFamilies({QStringLiteral("DejaVu Sans"), font.family()});
    label->setFont(font);
  }
  return label;
}

QLabel* Caption(std::string_view text, QWidget* parent, bool note) { return Caption(Q(text), parent, note); }

QDoubleSpinBox* NumberBox(double value, const NumberRange& r, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(r.name));
  box->setDecimals(r.decimals);
  box->setRange(r.least, r.most);
  box->setSingleStep(r.step);
  box->setSuffix(QString::fromUtf8(r.suffix));
  // A value outside the range is moved to the nearer end: with 0 to 10, a 12 shows as 10.
  box->setValue(value);
  return box;
}

QSpinBox* CountBox(int value, int least, int most, const char* name, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // Must come before the value: a new spin box ends at 99 and would cut a 150 down to that.
  box->setRange(least, most);
  box->setValue(value);
  return box;
}

QFrame* Rule(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::NoFrame);
  line->setFixedHeight(1);
  // A plain widget paints its Window colour only with this on; the line is nothing but that filled
  // background, one pixel high.
  line->setAutoFillBackground(true);
  QPalette pal = line->palette();
  pal.setColor(QPalette::Window, Rgb(paper::kRule));
  line->setPalette(pal);
  return line;
}

// The definition is kept by reference, so it must outlive the frame.
OptionFrame::OptionFrame(const FrameDef& def, QWidget* parent) : QGroupBox(Q(def.caption), parent), def_(def) {
  setObjectName(Q(def.name));
  setAccessibleName(Q(def.caption));
  setAccessibleDescription(Q(def.name));
  setAcceptDrops(true);
}

void OptionFrame::AddOption(QRadioButton* option, Opt id) {
  options_.emplace_back(id, option);
  // Tab stops at the frame's checked option (the arrow keys go on to the others): an option
  // takes Tab only while it is checked.
  const auto follow = [option](bool checked) { option->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); };
  // The signal reports changes only, so the state the option already has is applied by hand.
  follow(option->isChecked());
  connect(option, &QRadioButton::toggled, option, follow);
}

// Null when the option is not in this frame, which makes Select with such an id do nothing.
QRadioButton* OptionFrame::Button(Opt id) const {
  for (const auto& [opt, button] : options_)
    if (opt == id) return button;
  return nullptr;
}

void OptionFrame::Select(Opt id) const {
  if (QRadioButton* b = Button(id)) b->setChecked(true);
}

// Falls back to the default while no button is checked, also before the first AddOption.
Opt OptionFrame::Selected() const {
  for (const auto& [opt, button] : options_)
    if (button->isChecked()) return opt;
  return def_.defaultOption;
}

// The dragged data is not looked at: only a drag accepted here and in the move event can end in
// dropEvent.
void OptionFrame::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }
void OptionFrame::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void OptionFrame::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  // A frame without the reset still takes the drop, but changes nothing.
  if (!def_.resetOnDrop) return;
  Select(def_.defaultOption);
  // Sent even when the default was already selected.
  emit resetByDrop();
}

// The search starts at the widget itself and the nearest ancestor with the property wins.
double SheetZoomOf(const QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    const QVariant z = w->property("sheetZoom");
    if (z.isValid()) return z.toDouble();
  }
  return 1;
}

// The lines themselves, as large as they need; the scroll area around them shows a part.
class SheetSurface::LinesView : public QWidget {
 public:
  explicit LinesView(SheetSurface* surface) : QWidget(surface), surface_(surface) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // Width of the longest line and height of all lines, with the margins.
  QSize Needed() const {
    const QFontMetrics m(surface_->LineFont());
    int wide = 0;
    for (const QString& line : surface_->Lines()) wide = std::max(wide, m.horizontalAdvance(line));
    const int z = Margin();
    // Of the three margins across, two lie left of the text, where paintEvent starts, and one
    // right of it. At zoom 1 a margin is 4, so a longest line of 200 and 10 lines of 15 need 212
    // by 158.
    return QSize(wide + 3 * z, static_cast<int>(surface_->Lines().size()) * m.lineSpacing() + 2 * z);
  }
  int Margin() const { return static_cast<int>(std::lround(4 * SheetZoomOf(surface_))); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(surface_->LineFont());
    p.setPen(Qt::black);
    const QFontMetrics m(p.font());
    const int left = 2 * Margin();
    int y = Margin();
    for (const QString& line : surface_->Lines()) {
      // drawText wants the baseline, so the ascent is added to the top of the line.
      p.drawText(left, y + m.ascent(), line);
      y += m.lineSpacing();
    }
  }

 private:
  SheetSurface* surface_;
};

SheetSurface::SheetSurface(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("surface"));
  setAccessibleName(QStringLiteral("图面文字"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Rgb(paper::kSurface));
  pal.setColor(QPalette::Base, Rgb(paper::kSurface));
  setPalette(pal);
  viewport()->setAutoFillBackground(true);
  viewport()->setPalette(pal);
  view_ = new LinesView(this);
  view_->setAutoFillBackground(false);
  setWidget(view_);
}

QFont SheetSurface::LineFont() const {
  QFont f = font();
  // The stored size stays unzoomed: 9 points at zoom 1.5 are drawn at 13.5.
  f.setPointSizeF(points_ * SheetZoomOf(this));
  return f;
}

void SheetSurface::SetLines(const std::vector<std::string>& lines, int fontPoints) {
  QStringList next;
  next.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& l : lines) next.push_back(Q(l));
  // The same lines again leave the scroll position where the engineer put it.
  if (next == lines_ && fontPoints == points_) return;
  lines_ = std::move(next);
  points_ = fontPoints;
  setAccessibleDescription(lines_.join(QLatin1Char('\n')));
  setToolTip(lines_.join(QLatin1Char('\n')));
  Relayout();
}

void SheetSurface::Relayout() {
  const QSize needed = view_->Needed();
  // The view fills the viewport less one pixel, so that short text brings no scroll bar: in a 300
  // by 200 area, 212 by 158 becomes 299 by 199. The last step keeps it at 1 by 1 or more in a tiny
  // area. Resizing also renews the scroll ranges, so it comes before the bars are set.
  view_->resize(needed.expandedTo(maximumViewportSize() - QSize(1, 1)).expandedTo(QSize(1, 1)));
  view_->update();
  // The newest line in view, the lines' beginnings at the left.
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  horizontalScrollBar()->setValue(0);
}

void SheetSurface::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  Relayout();
}

void SheetSurface::changeEvent(QEvent* event) {
  QScrollArea::changeEvent(event);
  // Another font changes the measured widths and heights, so the view is sized again.
  if (event->type() == QEvent::FontChange) Relayout();
}

}  // namespace ei::ui
