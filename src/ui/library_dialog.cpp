/*
 * Shows a library's designs as a filterable, sortable table and offers commands on the selected
 * rows. The filter widgets are gathered by LibraryDialog::Search into one query, laid over the
 * sort the model already holds; the model loads it inside a reset, and data() then reads rows as
 * the view paints them. kColumns ties each caption to its sort key and cell value. Library errors
 * end in a message box, through Guarded for commands and searches, or through the readFailed
 * signal for rows read while painting. The widgets must all exist before the signals are connected
 * and the first search runs.
 */
#include "ui/library_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "model/text_form.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"

namespace ei::ui {
namespace {

using library::Design;
using library::DesignId;

// The list's columns: caption, the column the library sorts by, the value shown.
struct ListColumn {
  const char* caption;
  // BuildList also picks column widths by this key, so a changed key must be changed there too.
  const char* sort;
  QVariant (*value)(const Design&);
};
// The order here is the order on screen, and the last entry is the one BuildList puts the first
// sort arrow on. The sort key need not be the text shown: the voltages column shows a text but
// sorts by "u1", the currents column by "i2".
const ListColumn kColumns[] = {
    {"编号", "id", [](const Design& d) { return QVariant(static_cast<qlonglong>(d.id)); }},
    {"名称", "name", [](const Design& d) { return QVariant(Q(d.name)); }},
    {"定货单位", "customer", [](const Design& d) { return QVariant(Q(d.summary.customer)); }},
    {"联系人", "contact", [](const Design& d) { return QVariant(Q(d.summary.contact)); }},
    {"定货日期", "order_day", [](const Design& d) { return QVariant(Q(d.summary.orderDate)); }},
    {"铁心", "core_size", [](const Design& d) { return QVariant(Q(d.summary.core)); }},
    {"叠厚", "stack", [](const Design& d) { return FigureCell(d.summary.stack); }},
    {"电压(V)", "u1", [](const Design& d) { return QVariant(Q(d.summary.voltages)); }},
    {"电流(A)", "i2", [](const Design& d) { return QVariant(Q(d.summary.currents)); }},
    {"结论", "outcome", [](const Design& d) { return QVariant(OutcomeWords(d.summary.outcome)); }},
    {"K1", "k1", [](const Design& d) { return FigureCell(d.summary.k1); }},
    {"K2", "k2", [](const Design& d) { return FigureCell(d.summary.k2); }},
    {"温升(K)", "temp_rise", [](const Design& d) { return FigureCell(d.summary.tempRise); }},
    {"成本报价(元)", "price", [](const Design& d) { return FigureCell(d.summary.price); }},
    {"修订", "revisions", [](const Design& d) { return QVariant(d.revisions); }},
    {"修改时间", "updated_at", [](const Design& d) { return QVariant(Q(d.updated.substr(0, 19))); }},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));


QString Title() { return LibraryTitle(); }

}  // namespace

QString LibraryTitle() { return QStringLiteral("设计库"); }

// A missing figure gives an invalid QVariant, so its cell stays blank instead of showing 0. A
// present one becomes text, which is why data() has to look at the text to align it as a number.
QVariant FigureCell(const std::optional<double>& v) { return v ? QVariant(Q(FormatDouble(*v))) : QVariant(); }

QString OutcomeWords(const std::string& outcome) {
  // The ei:: is needed: inside ei::ui this function hides the one of the same name that takes an
  // Outcome. A text that names no outcome is shown as not calculated.
  if (const std::optional<Outcome> o = OutcomeNamed(outcome)) return QString::fromUtf8(ei::OutcomeWords(*o));
  return QStringLiteral("未计算");
}

// ---- The list ----

LibraryModel::LibraryModel(library::Library& library, QObject* parent)
    : QAbstractTableModel(parent), library_(library), list_(library) {}

void LibraryModel::Search(const library::Query& query) {
  // The reset makes the view drop its rows and selection. Each beginResetModel needs its
  // endResetModel, so the failure path below closes the reset too before it throws on.
  beginResetModel();
  // Stored before loading, so that Refresh repeats this query even if the load fails.
  query_ = query;
  // A new search may report a read fault once more.
  faultSaid_ = false;
  try {
    list_.Load(query_);
  } catch (...) {
    // The caller says why the search failed; the rows it leaves cannot be read for the same
    // reason, and the view reading them afterwards must not say it again.
    faultSaid_ = true;
    endResetModel();
    throw;
  }
  endResetModel();
}

void LibraryModel::Refresh() { Search(query_); }

int LibraryModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows; the view asks with an invalid
  // one.
  return parent.isValid() ? 0 : static_cast<int>(list_.Size());
}

int LibraryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant LibraryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // The other roles are turned away before the row is read, so that asking for a tip, font or
  // colour costs no access to the library.
  if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) return {};
  // Rows are read as the view asks for them, from within its painting: a fault is said
  // once, after the painting, and the row shows empty.
  QVariant v;
  try {
    v = kColumns[index.column()].value(list_.At(static_cast<std::size_t>(index.row())));
  } catch (const library::LibraryError& e) {
    if (!faultSaid_) {
      faultSaid_ = true;
      // data() is const but the signal is not, hence the cast. BuildList connects the signal
      // queued, which is what puts the message after the painting.
      emit const_cast<LibraryModel*>(this)->readFailed(Q(e.message));
    }
    return {};
  }
  if (role == Qt::DisplayRole) return v;
  // The number and the revision count are not strings and go right, as does a figure's text when
  // IsNumberText accepts it; a name goes left. A blank figure also counts as a number here, with
  // nothing to show.
  const bool number = v.typeId() != QMetaType::QString || IsNumberText(v.toString().toStdString());
  return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
}

// True when `act` ran to its end, false once a LibraryError has been shown over `parent`. The
// steps of `act` after the one that threw are skipped, so callers put what depends on success
// inside it or test the result. Exceptions of other types pass through.
bool Guarded(QWidget* parent, const std::function<void()>& act) {
  try {
    act();
    return true;
  } catch (const library::LibraryError& e) {
    QMessageBox::warning(parent, Title(), Q(e.message));
    return false;
  }
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return QString::fromUtf8(kColumns[section].caption);
}

void LibraryModel::sort(int column, Qt::SortOrder order) {
  // Qt gives -1 when no column is sorted; the present order is then kept.
  if (column < 0 || column >= kColumnCount) return;
  // A copy of the last query with its sort changed, so the filters stay as they are.
  library::Query q = query_;
  q.sort = kColumns[column].sort;
  q.descending = order == Qt::DescendingOrder;
  Search(q);
}

// ---- The window ----

LibraryDialog::LibraryDialog(LibraryLink& link, library::Library& library, QWidget* parent)
    : QDialog(parent), link_(link), library_(library) {
  setObjectName(QStringLiteral("libraryDialog"));
  setWindowTitle(library.ReadOnly() ? Title() + QStringLiteral("（只读）") : Title());
  resize(1100, 600);
  KeepOnScreen(*this);
  auto* root = new QVBoxLayout(this);
  // The order matters: BuildButtons needs nothing of the list, but ConnectSearch needs the view's
  // selection model, and Search stops the timer that ConnectSearch makes and then updates the
  // buttons.
  BuildFilters(root);
  BuildList(root);
  BuildButtons(root);
  ConnectSearch();
  Search();
}

// The search box, the order dates, the outcome, the core and the bin, in one row.
void LibraryDialog::BuildFilters(QVBoxLayout* root) {
  auto* filters = new QHBoxLayout;
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("librarySearch"));
  search_->setPlaceholderText(QStringLiteral("定货单位、联系人、铁心（EI-57）、电压（12V）、电流（2A）或任意文字"));
  search_->setClearButtonEnabled(true);
  filters->addWidget(search_, 3);
  dated_ = new QCheckBox(QStringLiteral("定货日期"), this);
  dated_->setObjectName(QStringLiteral("libraryDated"));
  // The range starts as the year up to today. It stays disabled, and Search leaves it out, until
  // the box before it is ticked.
  from_ = new QDateEdit(QDate::currentDate().addYears(-1), this);
  to_ = new QDateEdit(QDate::currentDate(), this);
  for (QDateEdit* d : {from_, to_}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setEnabled(false);
  }
  from_->setObjectName(QStringLiteral("libraryFrom"));
  to_->setObjectName(QStringLiteral("libraryTo"));
  filters->addWidget(dated_);
  filters->addWidget(from_);
  filters->addWidget(new QLabel(QStringLiteral("至"), this));
  filters->addWidget(to_);
  outcome_ = new QComboBox(this);
  outcome_->setObjectName(QStringLiteral("libraryOutcome"));
  outcome_->addItem(QStringLiteral("全部结论"), QString());
  // The caption is for the eye; the outcome's name, kept as the item's data, is what Search puts
  // into the query.
  for (Outcome o : kOutcomes) outcome_->addItem(QString::fromUtf8(ei::OutcomeWords(o)), QString::fromLatin1(OutcomeName(o)));
  filters->addWidget(outcome_);
  core_ = new QComboBox(this);
  core_->setObjectName(QStringLiteral("libraryCore"));
  core_->addItem(QStringLiteral("全部铁心"), QString());
  // The bare size is the item's data, which Search parses: "76.2" is shown as EI-76.2 and searched
  // as the number 76.2.
  for (const char* c : {"28", "35", "41", "48", "57", "66", "76.2", "86", "96", "105", "114"})
    core_->addItem(QStringLiteral("EI-") + QString::fromLatin1(c), QString::fromLatin1(c));
  filters->addWidget(core_);
  bin_ = new QCheckBox(QStringLiteral("回收站"), this);
  bin_->setObjectName(QStringLiteral("libraryBin"));
  filters->addWidget(bin_);
  root->addLayout(filters);
}

// The matches as a sortable table, and their count under it.
void LibraryDialog::BuildList(QVBoxLayout* root) {
  model_ = new LibraryModel(library_, this);
  // Queued because the signal comes from within the view's painting, and a message box runs its
  // own event loop, which must not start there.
  connect(model_, &LibraryModel::readFailed, this,
          [this](const QString& message) { QMessageBox::warning(this, Title(), message); }, Qt::QueuedConnection);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("libraryTable"));
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Sorting by the heading's click, through the model: each sort is one search of the
  // library, and opening the window runs the first one once.
  view_->horizontalHeader()->setSectionsClickable(true);
  view_->horizontalHeader()->setSortIndicatorShown(true);
  // Set before the connection below, since changing the indicator would otherwise run a sort at
  // once. It just draws the arrow; the order of the first load comes from the query the model
  // starts with.
  view_->horizontalHeader()->setSortIndicator(kColumnCount - 1, Qt::DescendingOrder);
  connect(view_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, model_, &LibraryModel::sort);
  view_->horizontalHeader()->setStretchLastSection(true);
  // Widths set once: fitting them to the contents would read every row of the list.
  view_->horizontalHeader()->setDefaultSectionSize(64);
  for (int c = 0; c < kColumnCount; ++c) {
    // Chosen by sort key rather than by position, so that a column keeps its width when kColumns
    // is reordered. Columns not named here keep the default of 64.
    const std::string_view sort = kColumns[c].sort;
    if (sort == "name" || sort == "customer") view_->setColumnWidth(c, 150);
    if (sort == "order_day" || sort == "u1" || sort == "outcome") view_->setColumnWidth(c, 90);
    if (sort == "price") view_->setColumnWidth(c, 90);
  }
  // The vertical header sets the row height even though it is hidden.
  view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  view_->verticalHeader()->hide();
  root->addWidget(view_, 1);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("libraryCount"));
  root->addWidget(count_);

}

// The commands on the selected designs, on the library, and the window's own.
void LibraryDialog::BuildButtons(QVBoxLayout* root) {
  auto* buttons = new QHBoxLayout;
  // Makes one command button and returns it for UpdateButtons to enable or hide. The command's
  // bool result is dropped here, because each command reports to the engineer itself.
  auto button = [&](const char* name, const char* text, bool (LibraryDialog::*command)()) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so the focused one would take Enter. With that
    // off, Enter stays with the one default button, 打开.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
    buttons->addWidget(b);
    return b;
  };
  open_ = button("libraryOpen", "打开", &LibraryDialog::OpenSelected);
  open_->setDefault(true);
  duplicate_ = button("libraryDuplicate", "复制为新设计", &LibraryDialog::DuplicateSelected);
  history_ = button("libraryHistory", "历史…", &LibraryDialog::ShowHistory);
  delete_ = button("libraryDelete", "删除", &LibraryDialog::DeleteSelected);
  restore_ = button("libraryRestore", "恢复", &LibraryDialog::RestoreSelected);
  empty_ = button("libraryEmpty", "清空回收站", &LibraryDialog::EmptyBin);
  buttons->addStretch(1);
  import_ = button("libraryImport", "导入文件夹…", &LibraryDialog::ImportFolder);
  exportFiles_ = button("libraryExportFiles", "导出设计文件…", &LibraryDialog::ExportFiles);
  exportCsv_ = button("libraryExportCsv", "导出 CSV…", &LibraryDialog::ExportCsv);
  auto* other = new QPushButton(QStringLiteral("更换设计库…"), this);
  other->setObjectName(QStringLiteral("librarySwitch"));
  other->setAutoDefault(false);
  other->setToolTip(Q(library_.Path()));
  connect(other, &QPushButton::clicked, this, [this] {
    // Set before reject(), which ends the dialog: 关闭 rejects as well, and this flag is what tells
    // the two apart.
    switchRequested_ = true;
    reject();
  });
  buttons->addWidget(other);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  root->addLayout(buttons);
}

void LibraryDialog::ConnectSearch() {
  // Typing searches after a short pause; every filter at once.
  typing_ = new QTimer(this);
  // Each change of the text starts the timer again, so five keys typed less than 150 ms apart give
  // one search, 150 ms after the last.
  typing_->setSingleShot(true);
  typing_->setInterval(150);
  connect(typing_, &QTimer::timeout, this, &LibraryDialog::Search);
  connect(search_, &QLineEdit::textChanged, typing_, qOverload<>(&QTimer::start));
  connect(search_, &QLineEdit::returnPressed, this, &LibraryDialog::Search);
  connect(dated_, &QCheckBox::toggled, this, [this](bool on) {
    from_->setEnabled(on);
    to_->setEnabled(on);
    Search();
  });
  for (QDateEdit* d : {from_, to_}) connect(d, &QDateEdit::dateChanged, this, &LibraryDialog::Search);
  // Connected after the items were added: the first item put into an empty combo box moves its
  // index from -1 to 0, which would have started a search before the model and the timer existed.
  connect(outcome_, &QComboBox::currentIndexChanged, this, &LibraryDialog::Search);
  connect(core_, &QComboBox::currentIndexChanged, this, &LibraryDialog::Search);
  connect(bin_, &QCheckBox::toggled, this, &LibraryDialog::Search);
  connect(view_, &QTableView::doubleClicked, this, [this] {
    // Matches the 打开 button, which is disabled while the bin is shown.
    if (!bin_->isChecked()) OpenSelected();
  });
  // The selection model is the one made by setModel in BuildList; giving the view another model
  // would replace it and leave this connection behind.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LibraryDialog::UpdateButtons);
}

void LibraryDialog::Search() {
  // A search by Enter or by another filter already covers the typed text, so the pending one is
  // dropped.
  typing_->stop();
  // Starting from the model's query keeps the column and direction chosen in the heading; the
  // filters below are all written afresh.
  library::Query q = model_->CurrentQuery();
  q.text = search_->text().toStdString();
  q.fromDay = dated_->isChecked() ? from_->date().toString(Qt::ISODate).toStdString() : std::string();
  q.toDay = dated_->isChecked() ? to_->date().toString(Qt::ISODate).toStdString() : std::string();
  q.outcome = outcome_->currentData().toString().toStdString();
  q.coreSize = ParseDouble(core_->currentData().toString().toStdString());
  q.deleted = bin_->isChecked();
  const QString what = bin_->isChecked() ? QStringLiteral("回收站中 %1 个设计") : QStringLiteral("找到 %1 个设计");
  // If the load or the count throws, the label keeps its earlier text.
  Guarded(this, [&] {
    model_->Search(q);
    count_->setText(what.arg(model_->rowCount()) + QStringLiteral("（设计库共 %1 个）").arg(library_.Count()));
  });
  // Needed here because a model reset clears the selection without a selectionChanged signal.
  UpdateButtons();
}

// Showing the bin swaps 删除 for 恢复 and 清空回收站. A read-only library disables what would change it and
// leaves history and the exports. With two designs selected in a writable library outside the bin,
// 打开, 复制为新设计 and 历史… are off, while 删除 and both exports are on.
void LibraryDialog::UpdateButtons() {
  const bool bin = bin_->isChecked(), writable = !library_.ReadOnly();
  const int selected = static_cast<int>(Selected().size());
  open_->setEnabled(!bin && selected == 1);
  duplicate_->setEnabled(!bin && writable && selected == 1);
  history_->setEnabled(selected == 1);
  delete_->setVisible(!bin);
  delete_->setEnabled(writable && selected > 0);
  restore_->setVisible(bin);
  restore_->setEnabled(writable && selected > 0);
  empty_->setVisible(bin);
  empty_->setEnabled(writable && model_->rowCount() > 0);
  import_->setEnabled(writable);
  exportFiles_->setEnabled(selected > 0);
  exportCsv_->setEnabled(selected > 0);
}

std::vector<DesignId> LibraryDialog::Selected() const {
  std::vector<DesignId> ids;
  // selectedRows lists rows whose every column is selected, which the view's SelectRows behaviour
  // ensures.
  QModelIndexList rows = view_->selectionModel()->selectedRows();
  // The selection model promises no order, so the rows are sorted to hand the commands their ids
  // as the list shows them: row 5 clicked first and then row 2 gives row 2, row 5.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& i : rows) ids.push_back(model_->IdAt(i.row()));
  return ids;
}

}  // namespace ei::ui
