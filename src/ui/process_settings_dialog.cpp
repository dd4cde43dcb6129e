/*
 * Edits the winding-process settings and keeps them in QSettings between sessions.
 * StoredProcessSettings reads them over the defaults, the dialog's constructor copies a
 * ProcessSettings into its fields, Settings() builds a new one from the fields, and
 * StoreProcessSettings writes one back. The dialog itself stores nothing, so a caller has to take
 * Settings() and store it. Combo box indices, stored numbers and array positions stand for
 * enumerators, so their order matters on both sides.
 */
#include "ui/process_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "process/test_values.h"
#include "ui/screen_fit.h"
#include "ui/sheet_widgets.h"

namespace ei::ui {
namespace {

using process::Insulation;
using process::DielectricPreset;
using process::ProcessSettings;

// The most wraps of a tape and the most layers between two interlayer tapes.
constexpr int kMostLayers = 100;

// Prefix of the keys: for the tape "interlayer" the wraps lie under processSheet/interlayerWraps.
const QString kGroup = QStringLiteral("processSheet/");

void StoreTape(QSettings& s, const QString& key, const Insulation& t) {
  s.setValue(kGroup + key + QStringLiteral("Material"), Q(t.material));
  s.setValue(kGroup + key + QStringLiteral("Thickness"), t.thickness);
  s.setValue(kGroup + key + QStringLiteral("Wraps"), t.wraps);
}

// The values `t` holds on entry serve as fallbacks, so a missing key leaves that member as it was.
// A stored text that is no number converts to 0, and StoredProcessSettings has the result checked
// afterwards.
void ReadTape(const QSettings& s, const QString& key, Insulation& t) {
  t.material = s.value(kGroup + key + QStringLiteral("Material"), Q(t.material))
                   .toString()
                   .toStdString();
  t.thickness = s.value(kGroup + key + QStringLiteral("Thickness"), t.thickness).toDouble();
  t.wraps = s.value(kGroup + key + QStringLiteral("Wraps"), t.wraps).toInt();
}

// The interlayer rule, under keys of its own: a tape step kept before the rule (every layer
// for every wire) does not carry over into it.
void StoreRule(QSettings& s, const process::InterlayerRule& r) {
  s.setValue(kGroup + QStringLiteral("interlayerRuleFrom"), r.fromBare);
  s.setValue(kGroup + QStringLiteral("interlayerRuleEvery"), r.every);
  s.setValue(kGroup + QStringLiteral("interlayerRuleEachLayerFrom"), r.eachLayerFrom);
  s.setValue(kGroup + QStringLiteral("interlayerRuleVolts"), r.volts);
}

// Works like ReadTape: each member of `r` is its own fallback, so settings kept without these keys
// get the rule's defaults.
void ReadRule(const QSettings& s, process::InterlayerRule& r) {
  r.fromBare = s.value(kGroup + QStringLiteral("interlayerRuleFrom"), r.fromBare).toDouble();
  r.every = s.value(kGroup + QStringLiteral("interlayerRuleEvery"), r.every).toInt();
  r.eachLayerFrom = s.value(kGroup + QStringLiteral("interlayerRuleEachLayerFrom"), r.eachLayerFrom).toDouble();
  r.volts = s.value(kGroup + QStringLiteral("interlayerRuleVolts"), r.volts).toDouble();
}

// The insulation kind, the test and the values of each kind.
const QString kKindKeys[process::kInsulationKinds] = {QStringLiteral("Basic"), QStringLiteral("Reinforced")};

// The enums go out as plain integers, and ReadDielectric takes 1 for Reinforced and for Type, so
// those numbers belong to the stored format. The preset figures get one key per kind, for k = 0
// processSheet/hipotBasic and processSheet/megohmsBasic.
void StoreDielectric(QSettings& q, const ProcessSettings& s) {
  q.setValue(kGroup + QStringLiteral("insulation"), static_cast<int>(s.insulation));
  q.setValue(kGroup + QStringLiteral("duration"), static_cast<int>(s.duration));
  for (int k = 0; k < process::kInsulationKinds; ++k) {
    q.setValue(kGroup + QStringLiteral("hipot") + kKindKeys[k], s.dielectric[k].hipotVolts);
    q.setValue(kGroup + QStringLiteral("megohms") + kKindKeys[k], s.dielectric[k].insulationMegohms);
  }
}

void ReadDielectric(const QSettings& q, ProcessSettings& s) {
  const int kind = q.value(kGroup + QStringLiteral("insulation"), 0).toInt();
  const int duration = q.value(kGroup + QStringLiteral("duration"), 0).toInt();
  // Only 1 selects the second choice; a missing key, 0 or an unknown number such as 7 gives Basic,
  // and in the same way Routine. No out-of-range number is cast to an enum this way.
  s.insulation = kind == 1 ? process::InsulationKind::Reinforced : process::InsulationKind::Basic;
  s.duration = duration == 1 ? process::TestDuration::Type : process::TestDuration::Routine;
  for (int k = 0; k < process::kInsulationKinds; ++k) {
    DielectricPreset& p = s.dielectric[k];
    p.hipotVolts = q.value(kGroup + QStringLiteral("hipot") + kKindKeys[k], p.hipotVolts).toDouble();
    p.insulationMegohms = q.value(kGroup + QStringLiteral("megohms") + kKindKeys[k], p.insulationMegohms).toDouble();
  }
}

}  // namespace

// The fields are made without a parent: putting them into a layout of this dialog gives them one,
// and the dialog then deletes them. The values in `s` are only copied into the fields.
ProcessSettingsDialog::ProcessSettingsDialog(const ProcessSettings& s, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("processSettingsDialog"));
  setWindowTitle(QStringLiteral("绕线工艺设置"));
  // Two columns of settings, so that on a low screen the whole dialog stays in view.
  auto* root = new QVBoxLayout(this);
  auto* columns = new QGridLayout;
  root->addLayout(columns);
  int placed = 0;
  // A group of settings: a box of labelled rows in the next place of the columns; rows may
  // be added to its form afterwards.
  const auto group = [&](const QString& title, std::initializer_list<std::pair<QString, QWidget*>> rows) {
    auto* box = new QGroupBox(title);
    auto* form = new QFormLayout(box);
    for (const auto& [label, field] : rows) form->addRow(label, field);
    // Fills the grid downwards, two boxes to a column: box 0 goes to row 0, column 0, box 1 to row
    // 1, column 0, box 2 to row 0, column 1. The sixth box, number 5, lands in row 1, column 2.
    columns->addWidget(box, placed % 2, placed / 2);
    ++placed;
    return form;
  };
  // Besides building the box, this leaves the three widgets in `f`, from which Settings() later
  // reads the tape. `name` also forms the object names, as in interlayerMaterial.
  auto tape = [&](const QString& title, const Insulation& t, const char* name, TapeFields& f) {
    f.material = new QLineEdit(Q(t.material));
    f.material->setObjectName(QString::fromLatin1(name) + QStringLiteral("Material"));
    // The name built here is a temporary whose c_str() is valid only until the statement ends, so
    // NumberBox must not keep the pointer.
    f.thickness = NumberBox(t.thickness,
        {.most = 5, .decimals = 3, .suffix = " mm", .name = (std::string(name) + "Thickness").c_str()});
    f.wraps = CountBox(t.wraps, 0, kMostLayers, (std::string(name) + "Wraps").c_str());
    return group(title, {{QStringLiteral("材料"), f.material},
                         {QStringLiteral("厚度"), f.thickness},
                         {QStringLiteral("层数"), f.wraps}});
  };
  QFormLayout* inter = tape(QStringLiteral("层间绝缘"), s.interlayer, "interlayer", interlayer_);
  const process::InterlayerRule& rule = s.interlayerRule;
  tapeFrom_ = NumberBox(rule.fromBare, {.most = 5, .decimals = 3, .suffix = " mm", .name = "interlayerFrom"});
  // Starts at 1, which is tape on each layer, as a step of 0 layers has no meaning; the wraps of a
  // tape may be 0.
  every_ = CountBox(rule.every, 1, kMostLayers, "interlayerEvery");
  tapeEachFrom_ = NumberBox(rule.eachLayerFrom,
      {.most = 5, .decimals = 3, .suffix = " mm", .name = "interlayerEachLayerFrom"});
  tapeVolts_ = NumberBox(rule.volts, {.most = 10000, .decimals = 0, .suffix = " V", .name = "interlayerVolts"});
  inter->addRow(QStringLiteral("裸径从（以下不垫）"), tapeFrom_);
  inter->addRow(QStringLiteral("起每几层一垫"), every_);
  inter->addRow(QStringLiteral("每层一垫的裸径从"), tapeEachFrom_);
  inter->addRow(QStringLiteral("层间电压超过则每层一垫"), tapeVolts_);
  tape(QStringLiteral("绕组间绝缘"), s.interwinding, "interwinding", interwinding_);
  tape(QStringLiteral("外包绝缘"), s.outer, "outer", outer_);

  // Bulge is a plain factor held from 1 to 1.99, while the scrap is a percentage: 5 % more is 1.05
  // in the one and 5 in the other.
  bulge_ = NumberBox(s.bulge, {.least = 1, .most = 1.99, .decimals = 2, .name = "bulge"});
  margin_ = NumberBox(s.margin, {.most = 10, .decimals = 2, .suffix = " mm", .name = "margin"});
  scrap_ = NumberBox(s.scrapPercent, {.most = 100, .decimals = 1, .suffix = " %", .name = "scrap"});
  group(QStringLiteral("排线与用线"), {{QStringLiteral("鼓胀系数"), bulge_},
                                        {QStringLiteral("挡墙余量（每侧）"), margin_},
                                        {QStringLiteral("用线损耗余量"), scrap_}});

  // The ± tolerances stop at 99 %, which keeps the lower edge of such a band above zero: 10 V less
  // 99 % is still 0.1 V. The no-load current has an upper limit only and may go to 1000 %.
  resistance_ = NumberBox(s.resistanceTolerance,
      {.most = 99, .decimals = 1, .suffix = " %", .name = "resistanceTolerance"});
  voltage_ = NumberBox(s.voltageTolerance, {.most = 99, .decimals = 1, .suffix = " %", .name = "voltageTolerance"});
  noLoad_ = NumberBox(s.noLoadCurrentTolerance,
      {.most = 1000, .decimals = 1, .suffix = " %", .name = "noLoadCurrentTolerance"});
  room_ = NumberBox(s.roomTemperature, {.most = 40, .decimals = 1, .suffix = " °C", .name = "roomTemperature"});
  group(QStringLiteral("测试"), {{QStringLiteral("测量室温"), room_},
                                 {QStringLiteral("电阻公差 ±（线规表无公差时）"), resistance_},
                                 {QStringLiteral("电压公差 ±"), voltage_},
                                 {QStringLiteral("空载电流上限 +"), noLoad_}});

  // The dielectric values by insulation kind, as the engineer takes them from the product
  // standard; a value not set stays blank on the sheet.
  insulation_ = new QComboBox;
  insulation_->setObjectName(QStringLiteral("insulation"));
  duration_ = new QComboBox;
  duration_->setObjectName(QStringLiteral("duration"));
  // Items are added in the order of the enumerators, because the enum is cast to the index below
  // and the index back to the enum in Settings().
  for (process::InsulationKind k : {process::InsulationKind::Basic, process::InsulationKind::Reinforced})
    insulation_->addItem(QString::fromUtf8(process::InsulationName(k)));
  for (process::TestDuration d : {process::TestDuration::Routine, process::TestDuration::Type})
    duration_->addItem(QStringLiteral("%1（%2 s）")
                           .arg(QString::fromUtf8(process::DurationName(d)))
                           .arg(process::DurationSeconds(d)));
  insulation_->setCurrentIndex(static_cast<int>(s.insulation));
  duration_->setCurrentIndex(static_cast<int>(s.duration));
  QFormLayout* dielectric =
      group(QStringLiteral("耐压与绝缘电阻"), {{QStringLiteral("绝缘类别"), insulation_}, {QStringLiteral("试验"), duration_}});
  // Object names by kind, then by field. The rows have to follow InsulationKind, since `k` also
  // indexes s.dielectric and is cast to that enum.
  const char* names[process::kInsulationKinds][2] = {{"hipotBasic", "megohmsBasic"},
                                                     {"hipotReinforced", "megohmsReinforced"}};
  for (int k = 0; k < process::kInsulationKinds; ++k) {
    const QString kind = QString::fromUtf8(process::InsulationName(static_cast<process::InsulationKind>(k)));
    hipot_[k] = NumberBox(s.dielectric[k].hipotVolts,
        {.most = 100000, .decimals = 0, .suffix = " V", .name = names[k][0]});
    // A spin box shows this text in place of the number while it stands at its minimum; value()
    // still returns that minimum, and Settings() passes it on.
    hipot_[k]->setSpecialValueText(QStringLiteral("未设定"));
    megohms_[k] = NumberBox(s.dielectric[k].insulationMegohms,
        {.most = 100000, .decimals = 1, .suffix = " MΩ", .name = names[k][1]});
    megohms_[k]->setSpecialValueText(QStringLiteral("未设定"));
    dielectric->addRow(kind + QStringLiteral(" 耐压（交流）"), hipot_[k]);
    dielectric->addRow(kind + QStringLiteral(" 绝缘电阻（直流 %1 V）").arg(process::kInsulationTestVolts), megohms_[k]);
  }
  // The boxes use rows 0 and 1; the empty row 2 takes the spare height, so they are not stretched
  // when the dialog grows.
  columns->setRowStretch(2, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
  // Called last, when the layouts already hold the groups and the buttons.
  KeepOnScreen(*this);
}

ProcessSettings ProcessSettingsDialog::Settings() const {
  ProcessSettings s;
  auto tape = [](const TapeFields& f, Insulation& t) {
    t.material = f.material->text().toStdString();
    t.thickness = f.thickness->value();
    t.wraps = f.wraps->value();
  };
  tape(interlayer_, s.interlayer);
  tape(interwinding_, s.interwinding);
  tape(outer_, s.outer);
  // Filled by position: fromBare, every, eachLayerFrom, volts. Three of them take doubles, so
  // swapping two of those would compile unnoticed. The hipot and megohms pair below depends on its
  // order in the same way.
  s.interlayerRule = {tapeFrom_->value(), every_->value(), tapeEachFrom_->value(), tapeVolts_->value()};
  s.bulge = bulge_->value();
  s.margin = margin_->value();
  s.scrapPercent = scrap_->value();
  s.resistanceTolerance = resistance_->value();
  s.voltageTolerance = voltage_->value();
  s.noLoadCurrentTolerance = noLoad_->value();
  s.roomTemperature = room_->value();
  s.insulation = static_cast<process::InsulationKind>(insulation_->currentIndex());
  s.duration = static_cast<process::TestDuration>(duration_->currentIndex());
  for (int k = 0; k < process::kInsulationKinds; ++k) s.dielectric[k] = {hipot_[k]->value(), megohms_[k]->value()};
  return s;
}

// QSettings without arguments finds its storage by the application's organization and program
// names, so those must be set before the first call. Each read falls back on the default already
// in `s`.
ProcessSettings StoredProcessSettings() {
  const QSettings q;
  ProcessSettings s;
  ReadTape(q, QStringLiteral("interlayer"), s.interlayer);
  ReadTape(q, QStringLiteral("interwinding"), s.interwinding);
  ReadTape(q, QStringLiteral("outer"), s.outer);
  ReadRule(q, s.interlayerRule);
  s.bulge = q.value(kGroup + QStringLiteral("bulge"), s.bulge).toDouble();
  s.margin = q.value(kGroup + QStringLiteral("margin"), s.margin).toDouble();
  s.scrapPercent = q.value(kGroup + QStringLiteral("scrapPercent"), s.scrapPercent).toDouble();
  s.resistanceTolerance = q.value(kGroup + QStringLiteral("resistanceTolerance"), s.resistanceTolerance).toDouble();
  s.voltageTolerance = q.value(kGroup + QStringLiteral("voltageTolerance"), s.voltageTolerance).toDouble();
  s.noLoadCurrentTolerance =
      q.value(kGroup + QStringLiteral("noLoadCurrentTolerance"), s.noLoadCurrentTolerance).toDouble();
  s.roomTemperature = q.value(kGroup + QStringLiteral("roomTemperature"), s.roomTemperature).toDouble();
  ReadDielectric(q, s);
  // A problem found anywhere drops the whole stored set, not just the value concerned: the caller
  // gets plain defaults.
  if (process::SettingsProblem(s)) return ProcessSettings{};
  return s;
}

// Each key written here has its reader in StoredProcessSettings; a key renamed on one side only
// would silently bring back the default. QSettings writes out pending changes at the latest when
// `q` is destroyed.
void StoreProcessSettings(const ProcessSettings& s) {
  QSettings q;
  StoreTape(q, QStringLiteral("interlayer"), s.interlayer);
  StoreTape(q, QStringLiteral("interwinding"), s.interwinding);
  StoreTape(q, QStringLiteral("outer"), s.outer);
  StoreRule(q, s.interlayerRule);
  q.setValue(kGroup + QStringLiteral("bulge"), s.bulge);
  q.setValue(kGroup + QStringLiteral("margin"), s.margin);
  q.setValue(kGroup + QStringLiteral("scrapPercent"), s.scrapPercent);
  q.setValue(kGroup + QStringLiteral("resistanceTolerance"), s.resistanceTolerance);
  q.setValue(kGroup + QStringLiteral("voltageTolerance"), s.voltageTolerance);
  q.setValue(kGroup + QStringLiteral("noLoadCurrentTolerance"), s.noLoadCurrentTolerance);
  q.setValue(kGroup + QStringLiteral("roomTemperature"), s.roomTemperature);
  StoreDielectric(q, s);
}

}  // namespace ei::ui
