// The revisions of one design in the library, what changed between two of them, and a
// revision's note.
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "io/case_io.h"
#include "library/revision_diff.h"
#include "ui/library_dialog.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"

namespace ei::ui {
namespace {

using library::Design;
using library::DesignId;

}  // namespace

// Reads the revisions once into history_, and table row r is history_[r] from then on. The
// selection handler, EditNote and Compare all index by row, so the two must keep the same order.
// The handler also takes row r - 1 as the revision before row r. `library` is held by reference
// for EditNote and has to outlive the dialog.
HistoryDialog::HistoryDialog(library::Library& library, DesignId id, QWidget* parent)
    : QDialog(parent), library_(library), history_(library.History(id)) {
  setObjectName(QStringLiteral("historyDialog"));
  const std::optional<Design> d = library.Get(id);
  // When Get finds no design, the title carries the number with an empty name.
  setWindowTitle(QStringLiteral("设计 #%1 %2 的修订").arg(id).arg(d ? Q(d->name) : QString()));
  resize(900, 640);
  KeepOnScreen(*this);
  auto* root = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Vertical, this);

  revisions_ = new QTableWidget(static_cast<int>(history_.size()), 8, split);
  revisions_->setObjectName(QStringLiteral("historyRevisions"));
  revisions_->setHorizontalHeaderLabels({QStringLiteral("修订"), QStringLiteral("时间"), QStringLiteral("备注"),
                                         QStringLiteral("结论"), QStringLiteral("K1"), QStringLiteral("K2"),
                                         QStringLiteral("温升(K)"), QStringLiteral("成本报价(元)")});
  for (int r = 0; r < static_cast<int>(history_.size()); ++r) {
    const library::Revision& rev = history_[static_cast<std::size_t>(r)];
    // The cells follow the order of the header labels, and EditNote rewrites the note by its
    // column, 2. The time is cut to its first 19 characters; a shorter one stays whole.
    const QVariant cells[] = {rev.number, Q(rev.time.substr(0, 19)), Q(rev.note), OutcomeWords(rev.summary.outcome),
                              FigureCell(rev.summary.k1), FigureCell(rev.summary.k2), FigureCell(rev.summary.tempRise),
                              FigureCell(rev.summary.price)};
    for (int c = 0; c < 8; ++c) revisions_->setItem(r, c, new QTableWidgetItem(cells[c].toString()));
  }
  revisions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  revisions_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Extended selection lets two revisions be picked for comparison.
  revisions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  revisions_->resizeColumnsToContents();
  revisions_->horizontalHeader()->setStretchLastSection(true);
  revisions_->verticalHeader()->hide();

  auto* lower = new QWidget(split);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  heading_ = new QLabel(lower);
  heading_->setObjectName(QStringLiteral("historyHeading"));
  lowerLayout->addWidget(heading_);
  changes_ = new QTableWidget(0, 4, lower);
  changes_->setObjectName(QStringLiteral("historyChanges"));
  changes_->setHorizontalHeaderLabels(
      {QStringLiteral("类别"), QStringLiteral("字段"), QStringLiteral("之前"), QStringLiteral("之后")});
  changes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  changes_->horizontalHeader()->setStretchLastSection(true);
  changes_->verticalHeader()->hide();
  lowerLayout->addWidget(changes_);
  root->addWidget(split, 1);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // ActionRole keeps the dialog open when the button is pressed; Close ends it through rejected.
  QPushButton* note = close->addButton(QStringLiteral("备注…"), QDialogButtonBox::ActionRole);
  note->setObjectName(QStringLiteral("historyNote"));
  note->setEnabled(!library.ReadOnly());
  connect(note, &QPushButton::clicked, this, &HistoryDialog::EditNote);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(close);

  // The rows are sorted because they may be picked in any order: row 4 and then row 1 still gives
  // Compare(1, 4). With more than two selected, only the topmost and lowest are compared. A single
  // row is compared with the one above it, and row 0 has none.
  connect(revisions_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    QList<int> rows;
    for (const QModelIndex& i : revisions_->selectionModel()->selectedRows()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    if (rows.size() == 1 && rows[0] > 0) Compare(rows[0] - 1, rows[0]);
    else if (rows.size() >= 2) Compare(rows.front(), rows.back());
    else ShowNoChanges(rows.isEmpty() ? -1 : rows[0]);
  });
  ShowNoChanges(-1);
  // Selecting the last row runs the handler connected above, so three revisions open with
  // Compare(1, 2). A lone revision is left unselected and the prompt stays.
  if (history_.size() >= 2) revisions_->selectRow(static_cast<int>(history_.size()) - 1);
}

bool HistoryDialog::EditNote() {
  // This is the row of the current cell, -1 when there is none, so with several rows selected just
  // one note is edited.
  const int row = revisions_->currentRow();
  if (row < 0 || row >= static_cast<int>(history_.size())) return false;
  library::Revision& rev = history_[static_cast<std::size_t>(row)];
  bool ok = false;
  const QString text = QInputDialog::getText(this, windowTitle(), QStringLiteral("修订 %1 的备注：").arg(rev.number),
                                             QLineEdit::Normal, Q(rev.note), &ok);
  // Cancel changes nothing, while OK on an empty field stores an empty note.
  if (!ok) return false;
  try {
    library_.SetNote(rev.design, rev.number, text.toStdString());
  } catch (const library::LibraryError& e) {
    QMessageBox::warning(this, windowTitle(), Q(e.message));
    return false;
  }
  // The copy and the cell change only after SetNote has succeeded, so a failed write leaves the
  // old note on screen.
  rev.note = text.toStdString();
  revisions_->item(row, 2)->setText(text);
  return true;
}

void HistoryDialog::ShowNoChanges(int row) {
  // Nothing to compare: what the table showed for an earlier selection goes with it.
  changes_->setRowCount(0);
  // The selection handler passes -1 for no selection, which gets the prompt, or 0 for the first
  // revision alone.
  if (row >= 0 && row < static_cast<int>(history_.size()))
    heading_->setText(QStringLiteral("修订 %1 是最早的修订，没有之前的修订可比。").arg(history_[static_cast<std::size_t>(row)].number));
  else
    heading_->setText(QStringLiteral("选一个修订看它改了什么，或选两个修订对比。"));
}

// Both rows index history_ unchecked, so callers must pass existing ones.
void HistoryDialog::Compare(int before, int after) {
  const auto& a = history_[static_cast<std::size_t>(before)];
  const auto& b = history_[static_cast<std::size_t>(after)];
  std::vector<library::FieldChange> changes;
  try {
    changes = library::Diff(a, b);
  } catch (const io::CaseError& e) {
    // Diff can throw CaseError; the reason then replaces the heading and the table is emptied, so
    // no earlier comparison stays under it.
    heading_->setText(QStringLiteral("修订无法比较：") + Q(e.reason));
    changes_->setRowCount(0);
    return;
  }
  heading_->setText(QStringLiteral("修订 %1 → 修订 %2：%3 处不同").arg(a.number).arg(b.number).arg(changes.size()));
  // The row count is set before the cells are filled, which also drops rows left from a longer
  // comparison.
  changes_->setRowCount(static_cast<int>(changes.size()));
  for (int r = 0; r < static_cast<int>(changes.size()); ++r) {
    const library::FieldChange& c = changes[static_cast<std::size_t>(r)];
    const QString cells[] = {Q(c.group), Q(c.words) + QStringLiteral("（") + Q(c.field) + QStringLiteral("）"),
                             Q(c.before), Q(c.after)};
    for (int col = 0; col < 4; ++col) changes_->setItem(r, col, new QTableWidgetItem(cells[col]));
  }
  changes_->resizeColumnsToContents();
}

}  // namespace ei::ui
