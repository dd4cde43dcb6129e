// The building blocks of both sheets: field cells made from the field tables, option frames
// that reset on a drop, the drawing surface of the design sheet and small caption helpers.
#pragma once

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QScrollArea>
#include <QString>
#include <string>
#include <vector>

#include "model/sheet_model.h"
#include "ui/qt_text.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ei::ui {

// The font `f` at `points`, bold if asked.
inline QFont Sized(QFont f, int points, bool bold = false) {
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

// Colours of the paper sheet.
namespace paper {
inline constexpr unsigned kSheet = 0xffffff;       // the sheet itself
inline constexpr unsigned kInput = 0xffffff;       // cells the engineer types into
inline constexpr unsigned kResult = 0xe9ecef;      // cells the calculation writes
inline constexpr unsigned kLockedBase = 0xf5f5f5;  // read-only rows
inline constexpr unsigned kLockedText = 0x8c8c8c;
inline constexpr unsigned kCaption = 0x303a46;     // column and row captions
inline constexpr unsigned kNote = 0x6b7480;        // notes and hints
inline constexpr unsigned kRule = 0xb4bcc6;        // separating lines
inline constexpr unsigned kSurface = 0xfbfaf5;     // the drawing surface
inline constexpr unsigned kCarried = 0xfff3cf;     // inputs holding a value from the last run
}  // namespace paper

// One field of a sheet: a line edit, or an editable drop-down whose line edit holds the text.
struct FieldCell {
  QWidget* widget = nullptr;  // the control, named after the field
  QLineEdit* edit = nullptr;  // where the text lives
  QComboBox* combo = nullptr; // set for drop-down fields

  QString Text() const;
  void SetText(const QString& text) const;
  void SetText(const std::string& text) const { SetText(Q(text)); }
  std::string StdText() const { return Text().toStdString(); }
};

enum class CellKind { Input, Result, Locked };

// The kind of cell a field is shown as, from its marks.
CellKind KindOf(const FieldDef& def);

// Creates the control of `def`: object name = control name, accessible name = the field in
// words, accessible description = control name; read-only when locked; numbers right-aligned.
FieldCell MakeField(const FieldDef& def, QWidget* parent);

// Locks the field (read-only, locked look) or opens it for input.
void SetLocked(const FieldCell& cell, bool locked);

// A caption label (never a field); `note` draws it in the quieter note colour.
QLabel* Caption(const QString& text, QWidget* parent, bool note = false);
QLabel* Caption(std::string_view text, QWidget* parent, bool note = false);
QFrame* Rule(QWidget* parent);

// How a number box of a dialog takes its number: the range, the places shown, the step of the
// arrows and keys, the unit after the number (UTF-8) and the box's object name.
struct NumberRange {
  double least = 0, most = 0;
  int decimals = 2;
  double step = 1;
  const char* suffix = "";
  const char* name = "";
};
// A number box showing `value`. The places are set before the range and the value, so that
// both are rounded to what the box shows.
QDoubleSpinBox* NumberBox(double value, const NumberRange& range, QWidget* parent = nullptr);
// A box of whole numbers from `least` to `most` showing `value`.
QSpinBox* CountBox(int value, int least, int most, const char* name = "", QWidget* parent = nullptr);

// An option frame of the design sheet. A drag-and-drop that ends over it selects the frame's
// default option again when the frame has that reset.
class OptionFrame : public QGroupBox {
  Q_OBJECT
 public:
  OptionFrame(const FrameDef& def, QWidget* parent);
  const FrameDef& Def() const { return def_; }
  void AddOption(QRadioButton* option, Opt id);
  QRadioButton* Button(Opt id) const;
  void Select(Opt id) const;
  Opt Selected() const;

 signals:
  void resetByDrop();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  const FrameDef& def_;
  std::vector<std::pair<Opt, QRadioButton*>> options_;
};

// The design sheet's drawing surface: the lines a run prints, one below the other, in the
// sheet's surface font size (times the sheet's zoom). A line is never broken: a line wider
// than the area, or more lines than it holds, bring a scroll bar, and after every change the
// newest line is in view. Clicks on the lines go through to the sheet.
class SheetSurface : public QScrollArea {
  Q_OBJECT
 public:
  explicit SheetSurface(QWidget* parent);
  void SetLines(const std::vector<std::string>& lines, int fontPoints);
  const QStringList& Lines() const { return lines_; }
  int FontPoints() const { return points_; }
  // The font the lines are drawn in.
  QFont LineFont() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class LinesView;
  void Relayout();

  LinesView* view_ = nullptr;
  QStringList lines_;
  int points_ = 9;
};

// The zoom of the sheet `w` stands on (1 when none is set).
double SheetZoomOf(const QWidget* w);

}  // namespace ei::ui
