/*
 * Records the readings measured on samples of one design revision, sets them beside the computed
 * prediction and fits calibration factors from them. The constructor loads the revision's case and
 * family, builds three pages and lists the stored samples. Typed or imported readings go into the
 * library and are read back into kept_, from which ShowComparison takes the selected row.
 * Calibrate leaves its result in fitted_ and fitJson_ for KeepCalibration to store, while SwitchOn
 * and SwitchOff only set chosen_ and the state line.
 */
#include "ui/samples_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "model/text_form.h"
#include "run/calibrate.h"
#include "ui/file_dialogs.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"

namespace ei::ui {
namespace {

using nlohmann::json;

// The readings of a sample besides the windings': key of the "measured" object, caption.
struct ReadingField {
  const char* key;
  const char* caption;
};
// Each key serves three times: as the object name of its line edit, as the argument of Reading,
// and, for the numeric ones, as the key written by MeasuredJson. The order here is the order of
// the form's rows.
constexpr ReadingField kReadings[] = {
    {"date", "测量日期"},          {"mark", "样品编号"},           {"ambient", "环境温度 (°C)"},
    {"R_temperature", "电阻测量温度 (°C)"}, {"I0_mA", "空载电流 (mA)"}, {"P0_W", "空载损耗 (W)"},
    {"rise_K", "温升 (K，电阻法)"}, {"note", "备注"},
};
// These three are passed to AddSample as fields of their own, so MeasuredJson neither parses them
// as numbers nor writes them into its object.
bool IsText(std::string_view key) { return key == "date" || key == "mark" || key == "note"; }

// The order must match the headers given in BuildForm and the keys array in MeasuredJson, which
// are both indexed by these values. kWindingColumns is the number of columns.
enum WindingColumn { kName, kR, kU20, kU2, kWindingColumns };

QTableWidget* Table(QWidget* parent, const char* name, const QStringList& headers) {
  auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->setVisible(false);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

// Cells are read-only unless asked otherwise, so that only the cells for readings can be typed
// into. The caller hands the item to a table with setItem, which takes ownership.
QTableWidgetItem* Cell(const QString& text, bool editable = false) {
  auto* c = new QTableWidgetItem(text);
  if (!editable) c->setFlags(c->flags() & ~Qt::ItemIsEditable);
  return c;
}

// What the state line says while no calibration is switched on.
QString NotCalibrated() { return QStringLiteral("未启用校准：校核按计算的预测。"); }

// The lamination finish of a family, as the heading and the suggested calibration name give it.
QString Finish(const library::Family& f) { return f.white ? QStringLiteral("白片") : QStringLiteral("黑片"); }

QString Shown(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

SamplesDialog::SamplesDialog(library::Library& lib, library::DesignId id, int revision, const Calibration& current,
                             const FileDialogs& files, QWidget* parent)
    : QDialog(parent), lib_(lib), files_(files), id_(id), revision_(revision) {
  setObjectName(QStringLiteral("samplesDialog"));
  setWindowTitle(QStringLiteral("样品实测与校准"));
  const std::optional<library::Revision> r = lib_.GetRevision(id, revision);
  // Without such a revision caseJson_ and family_ stay as they were constructed, and the dialog
  // still opens.
  if (r) {
    caseJson_ = r->caseJson;
    family_ = library::FamilyOf(*r);
  }
  const std::optional<library::Design> d = lib_.Get(id);
  auto* root = new QVBoxLayout(this);
  auto* head = new QLabel(QStringLiteral("设计 %1「%2」第 %3 版　系列：%4，%5，%6")
                              .arg(id)
                              .arg(d ? Q(d->name) : QString())
                              .arg(revision)
                              .arg(Q(family_.core), Q(family_.grade), Finish(family_)),
                          this);
  root->addWidget(head);
  state_ = new QLabel(this);
  state_->setObjectName(QStringLiteral("samplesState"));
  state_->setWordWrap(true);
  state_->setText(current.on ? Q(CalibrationLine(current)) : NotCalibrated());
  root->addWidget(state_);
  // The form, the samples and the calibration on pages of their own: all three one above
  // the other would not fit a small or scaled screen (1920 x 1080 at scale 2 leaves 540 lines).
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("samplesPages"));
  root->addWidget(pages_, 1);
  // The order matters: BuildForm may overwrite the text of state_, and all three add their page to
  // pages_, so both must exist by now. BuildCalibration also needs family_ for the suggested name,
  // and ListSamples fills the table that BuildSamples makes.
  BuildForm();
  BuildSamples();
  BuildCalibration();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button has the reject role, so this is the signal it causes. There is nothing to
  // accept: samples and calibrations are written to the library by their own buttons.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
  ListSamples();
  resize(720, 560);
  KeepOnScreen(*this);
}

// Builds the entry page. The rows of the winding table come from a prediction for this revision,
// so the names under which readings are saved are the ones the prediction uses. If the prediction
// throws, the state line says so in place of the calibration text.
void SamplesDialog::BuildForm() {
  auto* box = new QGroupBox(QStringLiteral("实测值（空着的不算测量）"), pages_);
  auto* layout = new QHBoxLayout(box);
  auto* form = new QFormLayout;
  for (const ReadingField& f : kReadings) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QString::fromLatin1(f.key));
    if (std::string_view(f.key) == "date") edit->setText(QDate::currentDate().toString(Qt::ISODate));
    readings_.emplace_back(f.key, edit);
    form->addRow(QString::fromUtf8(f.caption), edit);
  }
  layout->addLayout(form);
  windings_ = Table(box, "sampleWindings",
                    {QStringLiteral("绕组"), QStringLiteral("电阻 (Ω)"), QStringLiteral("空载电压 (V)"),
                     QStringLiteral("负载电压 (V)")});
  try {
    const run::Predicted p = run::Predict(caseJson_, "");
    for (const auto& [name, r20] : p.R20) {
      const int row = windings_->rowCount();
      windings_->insertRow(row);
      windings_->setItem(row, kName, Cell(Q(name)));
      windings_->setItem(row, kR, Cell({}, true));
      // Only windings with a predicted no-load voltage accept voltages; for the others just the
      // resistance cell can be edited.
      const bool secondary = p.U20.count(name) != 0;
      windings_->setItem(row, kU20, Cell({}, secondary));
      windings_->setItem(row, kU2, Cell({}, secondary));
    }
  } catch (...) {
    state_->setText(QStringLiteral("这一版的设计没有绕下，不能记样品。"));
  }
  layout->addWidget(windings_, 1);
  auto* column = new QVBoxLayout;
  auto* save = new QPushButton(QStringLiteral("保存样品"), box);
  save->setObjectName(QStringLiteral("saveSample"));
  connect(save, &QPushButton::clicked, this, [this] { SaveSample(); });
  auto* csv = new QPushButton(QStringLiteral("从 CSV 导入…"), box);
  csv->setObjectName(QStringLiteral("importSamples"));
  connect(csv, &QPushButton::clicked, this, [this] {
    const QString path = files_.open(this, QStringLiteral("导入测试台读数"), {}, QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) ImportCsv(path);
  });
  column->addWidget(save);
  column->addWidget(csv);
  column->addStretch();
  layout->addLayout(column);
  pages_->addTab(box, QStringLiteral("新样品"));
}

void SamplesDialog::BuildSamples() {
  auto* box = new QGroupBox(QStringLiteral("本设计的样品：预测与实测"), pages_);
  auto* layout = new QHBoxLayout(box);
  samples_ = Table(box, "sampleList",
                   {QStringLiteral("版本"), QStringLiteral("日期"), QStringLiteral("编号"), QStringLiteral("备注")});
  samples_->setSelectionBehavior(QAbstractItemView::SelectRows);
  samples_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The signal carries the new row first, and the lambda takes only that. A row of -1, meaning no
  // current cell, reaches ShowComparison too and clears the comparison.
  connect(samples_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowComparison(row); });
  comparison_ = Table(box, "sampleComparison",
                      {QStringLiteral("项目"), QStringLiteral("预测"), QStringLiteral("实测"), QStringLiteral("实测/预测")});
  layout->addWidget(samples_, 2);
  layout->addWidget(comparison_, 3);
  pages_->addTab(box, QStringLiteral("样品与对比"));
}

void SamplesDialog::BuildCalibration() {
  auto* box = new QGroupBox(QStringLiteral("校准"), pages_);
  auto* layout = new QVBoxLayout(box);
  auto* row = new QHBoxLayout;
  allSamples_ = new QCheckBox(QStringLiteral("用库中全部样品（不只同系列）"), box);
  allSamples_->setObjectName(QStringLiteral("allSamples"));
  auto* compute = new QPushButton(QStringLiteral("计算校准"), box);
  compute->setObjectName(QStringLiteral("computeCalibration"));
  connect(compute, &QPushButton::clicked, this, [this] { Calibrate(); });
  row->addWidget(allSamples_);
  row->addStretch();
  row->addWidget(compute);
  layout->addLayout(row);
  factors_ = Table(box, "calibrationFactors",
                   {QStringLiteral("因数"), QStringLiteral("实测/预测"), QStringLiteral("样品数"), QStringLiteral("离散")});
  layout->addWidget(factors_);
  auto* keep = new QHBoxLayout;
  name_ = new QLineEdit(QStringLiteral("%1 %2 %3").arg(Q(family_.core), Q(family_.grade), Finish(family_)), box);
  name_->setObjectName(QStringLiteral("calibrationName"));
  auto* save = new QPushButton(QStringLiteral("保存校准"), box);
  save->setObjectName(QStringLiteral("keepCalibration"));
  connect(save, &QPushButton::clicked, this, [this] { KeepCalibration(); });
  keptNames_ = new QComboBox(box);
  keptNames_->setObjectName(QStringLiteral("keptCalibrations"));
  for (const std::string& n : library::CalibrationNames(lib_)) keptNames_->addItem(Q(n));
  auto* on = new QPushButton(QStringLiteral("启用"), box);
  on->setObjectName(QStringLiteral("calibrationOn"));
  connect(on, &QPushButton::clicked, this, [this] { SwitchOn(); });
  auto* off = new QPushButton(QStringLiteral("停用"), box);
  off->setObjectName(QStringLiteral("calibrationOff"));
  connect(off, &QPushButton::clicked, this, [this] { SwitchOff(); });
  keep->addWidget(new QLabel(QStringLiteral("名称"), box));
  keep->addWidget(name_, 1);
  keep->addWidget(save);
  keep->addWidget(keptNames_, 1);
  keep->addWidget(on);
  keep->addWidget(off);
  layout->addLayout(keep);
  pages_->addTab(box, QStringLiteral("校准"));
}

// Returns null for a key that is not in kReadings. The callers use the result unchecked, so a key
// renamed in the table must be renamed in SaveSample as well.
QLineEdit* SamplesDialog::Reading(const char* key) const {
  for (const auto& [k, edit] : readings_)
    if (std::string_view(k) == key) return edit;
  return nullptr;
}

// Collects the filled-in numbers as a JSON object; empty fields are left out instead of counting
// as zero. The first text that is no number brings a warning and nullopt, so nothing is saved in
// part. For example, 120 in I0_mA and 2.5 as the resistance of a winding A give
// {"I0_mA":120.0,"R":{"A":2.5}}.
std::optional<std::string> SamplesDialog::MeasuredJson() {
  json m = json::object();
  auto number = [&](const QString& text, const QString& what) -> std::optional<double> {
    const std::optional<double> v = ParseDouble(text.trimmed().toStdString());
    if (!v) QMessageBox::warning(this, windowTitle(), what + QStringLiteral(" 不是数字：") + text);
    return v;
  };
  for (const ReadingField& f : kReadings) {
    const QString text = Reading(f.key)->text();
    if (IsText(f.key) || text.trimmed().isEmpty()) continue;
    const std::optional<double> v = number(text, QString::fromUtf8(f.caption));
    if (!v) return std::nullopt;
    m[f.key] = *v;
  }
  // Indexed by WindingColumn. The slot of kName is only a filler, as the loop below starts at kR.
  const char* keys[kWindingColumns] = {"", "R", "U20", "U2"};
  for (int r = 0; r < windings_->rowCount(); ++r)
    for (int c = kR; c < kWindingColumns; ++c) {
      const QTableWidgetItem* cell = windings_->item(r, c);
      if (!cell || cell->text().trimmed().isEmpty()) continue;
      const std::string name = windings_->item(r, kName)->text().toStdString();
      const std::optional<double> v = number(cell->text(), windings_->horizontalHeaderItem(c)->text() + " " + Q(name));
      if (!v) return std::nullopt;
      // The inner object comes into being with its first reading, so a column with no readings
      // leaves no key behind.
      m[keys[c]][name] = *v;
    }
  return m.dump();
}

// Returns true only once the sample is in the library. A text that is no number, or a
// LibraryError, leaves the list and the current page as they are, with the typed values still in
// the form.
bool SamplesDialog::SaveSample() {
  const std::optional<std::string> measured = MeasuredJson();
  if (!measured) return false;
  try {
    library::AddSample(lib_, {0, id_, revision_, Reading("date")->text().toStdString(),
                              Reading("mark")->text().toStdString(), Reading("note")->text().toStdString(),
                              *measured});
  } catch (const library::LibraryError& e) {
    QMessageBox::warning(this, windowTitle(), Q(e.message));
    return false;
  }
  ListSamples();
  // Making the last row current also fills the comparison, through the currentCellChanged
  // connection. The list must have been refilled before this.
  samples_->setCurrentCell(samples_->rowCount() - 1, 0);
  pages_->setCurrentWidget(samples_->parentWidget());  // the sample beside its prediction
  return true;
}

// Imports what it can and shows the number added together with the reason for each refusal. The
// list is read again even after a LibraryError, but not when the file could not be read.
void SamplesDialog::ImportCsv(const QString& path) {
  QByteArray text;
  QString error;
  if (!ReadWholeFile(path, text, error)) {
    QMessageBox::warning(this, windowTitle(), QStringLiteral("无法读取 ") + path + QStringLiteral("：") + error);
    return;
  }
  try {
    const library::SampleImport report =
        library::ImportSamplesCsv(lib_, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QString said = QStringLiteral("导入了 %1 个样品。").arg(report.added);
    for (const std::string& why : report.refused) said += QStringLiteral("\n未导入 ") + Q(why);
    QMessageBox::information(this, windowTitle(), said);
  } catch (const library::LibraryError& e) {
    QMessageBox::warning(this, windowTitle(), Q(e.message));
  }
  ListSamples();
}

// Keeps kept_ and the table in step: row i shows kept_[i], and ShowComparison relies on that to
// find the sample. Sorting the table or adding rows elsewhere would break the link.
void SamplesDialog::ListSamples() {
  kept_ = library::SamplesOf(lib_, id_);
  samples_->setRowCount(0);
  for (const library::Sample& s : kept_) {
    const int row = samples_->rowCount();
    samples_->insertRow(row);
    samples_->setItem(row, 0, Cell(QString::number(s.revision)));
    samples_->setItem(row, 1, Cell(Q(s.date)));
    samples_->setItem(row, 2, Cell(Q(s.mark)));
    samples_->setItem(row, 3, Cell(Q(s.note)));
  }
}

void SamplesDialog::ShowComparison(int row) {
  comparison_->setRowCount(0);
  if (row < 0 || row >= static_cast<int>(kept_.size())) return;
  const library::Sample& s = kept_[static_cast<std::size_t>(row)];
  try {
    // The prediction is made for the revision the sample was measured on, which may differ from
    // the one the dialog was opened for.
    const std::optional<library::Revision> r = lib_.GetRevision(s.design, s.revision);
    if (!r) return;
    // ReadSample takes a whole document with a case and its readings, so the stored readings are
    // wrapped with an empty case. {"I0_mA":120.0} becomes {"case":{},"measured":{"I0_mA":120.0}},
    // and only the second part of the result is used.
    const run::Measured m = run::ReadSample(R"({"case":{},"measured":)" + s.measuredJson + "}").second;
    std::vector<run::Compared> lines;
    run::SampleRatios(run::Predict(r->caseJson, ""), m, &lines);
    for (const run::Compared& c : lines) {
      const int at = comparison_->rowCount();
      comparison_->insertRow(at);
      comparison_->setItem(at, 0, Cell(Q(c.what)));
      comparison_->setItem(at, 1, Cell(Shown(c.predicted, 3)));
      comparison_->setItem(at, 2, Cell(Shown(c.measured, 3)));
      comparison_->setItem(at, 3, Cell(Shown(c.Ratio(), 3)));
    }
  } catch (...) {
    comparison_->insertRow(0);
    comparison_->setItem(0, 0, Cell(QStringLiteral("这一版的设计不能计算，没有预测可比。")));
  }
}

// Fits the factors from the samples of this family or, with the box ticked, of the whole library.
// A nullopt family means no restriction. fitJson_ and fitted_ are replaced in the same run, so
// KeepCalibration stores factors together with the fit they came from.
void SamplesDialog::Calibrate() {
  const std::optional<library::Family> family =
      allSamples_->isChecked() ? std::nullopt : std::optional<library::Family>(family_);
  std::vector<std::string> faults;
  const json answer = json::parse(run::CalibrateJson(library::SampleLines(lib_, family), "", faults));
  fitJson_ = answer["fit"].dump();
  Calibration k;
  k.on = true;
  factors_->setRowCount(0);
  for (const CalibrationFactor& f : CalibrationFactors()) {
    const int row = factors_->rowCount();
    factors_->insertRow(row);
    factors_->setItem(row, 0, Cell(QString::fromUtf8(f.words)));
    // A factor without measurements keeps the value a new Calibration gives it, and its count and
    // spread cells stay empty.
    if (!answer["calibration"].contains(f.key)) {
      factors_->setItem(row, 1, Cell(QStringLiteral("无样品测量，取 1")));
      continue;
    }
    k.*f.member = answer["calibration"][f.key].get<double>();
    const json& fit = answer["fit"][f.key];
    factors_->setItem(row, 1, Cell(Shown(k.*f.member, 3)));
    factors_->setItem(row, 2, Cell(QString::number(fit["n"].get<int>())));
    // The spread is a fraction, shown in percent: 0.034 appears as "3.4 %".
    factors_->setItem(row, 3, Cell(Shown(100 * fit["spread"].get<double>(), 1) + QStringLiteral(" %")));
  }
  fitted_ = k;
  // Only the first fault is named. The factors are taken over all the same.
  if (!faults.empty()) state_->setText(QStringLiteral("未计入的样品：") + Q(faults.front()));
}

// Stores the last fit under the typed name, working one out first if there is none. An existing
// fit is not repeated, so ticking the box for all samples has no effect here until Calibrate runs
// again.
bool SamplesDialog::KeepCalibration() {
  if (!fitted_) Calibrate();
  const std::string name = name_->text().trimmed().toStdString();
  if (name.empty()) {
    QMessageBox::warning(this, windowTitle(), QStringLiteral("请给校准起个名称。"));
    return false;
  }
  const Calibration& k = *fitted_;
  json factors = json::object();
  // Writes every factor, including those no sample measured, so the stored set is complete.
  for (const CalibrationFactor& f : CalibrationFactors()) factors[f.key] = k.*f.member;
  try {
    library::KeepCalibration(lib_, name, factors.dump(), fitJson_);
  } catch (const library::LibraryError& e) {
    QMessageBox::warning(this, windowTitle(), Q(e.message));
    return false;
  }
  // Saving again under a listed name must not list it twice. Selecting the name makes it the one
  // SwitchOn will load.
  if (keptNames_->findText(Q(name)) < 0) keptNames_->addItem(Q(name));
  keptNames_->setCurrentText(Q(name));
  return true;
}

// A stored calibration under the selected name goes before the fit just worked out; the fit is
// used only when the library has none by that name. To switch on a new fit while a stored one is
// selected, keep it first.
void SamplesDialog::SwitchOn() {
  Calibration k;
  if (const std::optional<std::string> kept = library::CalibrationFactors(lib_, keptNames_->currentText().toStdString())) {
    const json f = json::parse(*kept);
    // A factor missing from the stored object counts as 1.0, which leaves its prediction unscaled.
    for (const CalibrationFactor& factor : CalibrationFactors()) k.*factor.member = f.value(factor.key, 1.0);
    k.name = keptNames_->currentText().toStdString();
  } else if (fitted_) {
    k = *fitted_;  // worked out here and not kept: it has no name yet
  } else {
    QMessageBox::warning(this, windowTitle(), QStringLiteral("先计算或选一个已保存的校准。"));
    return;
  }
  k.on = true;
  chosen_ = k;
  state_->setText(Q(CalibrationLine(k)));
}

// Replaces the choice with a newly made Calibration. fitted_ and the stored calibrations are
// untouched, so SwitchOn can bring one back.
void SamplesDialog::SwitchOff() {
  chosen_ = Calibration{};
  state_->setText(NotCalibrated());
}

}  // namespace ei::ui
