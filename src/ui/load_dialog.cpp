/*
 * Lets the engineer set, change or remove the rectifier load of one secondary winding. The
 * constructor fills the fields from the load passed in, or from a default one, and then connects
 * them to Check(). Each edit rebuilds a Load with Edited(), asks loads::LoadProblem about it and
 * opens OK only when there is no problem. The outcome lies in chosen_, which the caller reads
 * through Chosen() once the dialog has closed.
 */
#include "ui/load_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/sheet_widgets.h"

namespace ei::ui {
namespace {

using loads::Filter;
using loads::Load;
using loads::Rectifier;

// The order here and in kFilters must match the enumerators' numeric values: the constructor
// selects a combo entry by casting the enum to int, while Edited() turns the index back through
// these tables.
constexpr Rectifier kRectifiers[] = {Rectifier::Bridge, Rectifier::CentreTap, Rectifier::HalfWave};
constexpr Filter kFilters[] = {Filter::Capacitor, Filter::Choke, Filter::None};

QString Num(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

// All nine numbers go in with one arg() call, which replaces %1 to %9 in a single pass.
QString LoadDialog::SolvedText(const loads::SolvedLoad& s) {
  return QStringLiteral("交流电压 %1 V，有效值电流 %2 A（波形系数 %3）；直流电压 %4 V，纹波 %5 V；"
                        "二极管峰值电流 %6 A，平均电流 %7 A；绕组视在功率 %8 VA，直流功率 %9 W")
      .arg(Num(s.U, 2), Num(s.I, 3), Num(s.formFactor, 2), Num(s.steady.Vdc, 2), Num(s.steady.rippleV, 2),
           Num(s.steady.diodePeak, 2), Num(s.steady.diodeAvg, 3), Num(s.VA, 1), Num(s.Pdc, 1));
}

// chosen_ starts as the load passed in, so Cancel leaves Chosen() at the old value. `solved` is
// read only while the label is built and is not kept.
LoadDialog::LoadDialog(int row, const std::optional<Load>& load, const loads::SolvedLoad* solved, QWidget* parent)
    : QDialog(parent), row_(row), chosen_(load) {
  setWindowTitle(QStringLiteral("S%1 的整流负载").arg(row));
  setObjectName(QStringLiteral("loadDialog"));
  // A new load starts as the usual adapter's: a bridge and a reservoir capacitor.
  Load l = load.value_or(Load{Rectifier::Bridge, Filter::Capacitor, 12, 1, 2200, 0, 0.8, std::nullopt});
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  rectifier_ = new QComboBox(this);
  rectifier_->setObjectName(QStringLiteral("rectifier"));
  for (Rectifier r : kRectifiers) rectifier_->addItem(Q(loads::RectifierText(r)));
  rectifier_->setCurrentIndex(static_cast<int>(l.rectifier));
  filter_ = new QComboBox(this);
  filter_->setObjectName(QStringLiteral("filter"));
  for (Filter f : kFilters) filter_->addItem(Q(loads::FilterText(f)));
  filter_->setCurrentIndex(static_cast<int>(l.filter));
  vdc_ = NumberBox(l.Vdc, {.most = 10000, .decimals = 2, .suffix = " V", .name = "Vdc"}, this);
  idc_ = NumberBox(l.Idc, {.most = 1000, .decimals = 3, .suffix = " A", .name = "Idc"}, this);
  c_ = NumberBox(l.C_uF, {.most = 1e7, .decimals = 0, .suffix = " µF", .name = "C_uF"}, this);
  l_ = NumberBox(l.L_mH, {.most = 1e6, .decimals = 1, .suffix = " mH", .name = "L_mH"}, this);
  diode_ = NumberBox(l.diodeV, {.most = 10, .decimals = 2, .suffix = " V", .name = "diode_V"}, this);
  limitRipple_ = new QCheckBox(QStringLiteral("限制纹波（峰峰值）"), this);
  limitRipple_->setObjectName(QStringLiteral("limitRipple"));
  limitRipple_->setChecked(l.rippleMaxV.has_value());
  // Without a limit the box still shows 1.00 V as a starting figure; Edited() leaves it out while
  // the check box is clear.
  ripple_ = NumberBox(l.rippleMaxV.value_or(1.0),
      {.most = 10000, .decimals = 2, .suffix = " V", .name = "ripple_max_V"}, this);
  form->addRow(QStringLiteral("整流方式："), rectifier_);
  form->addRow(QStringLiteral("滤波："), filter_);
  form->addRow(QStringLiteral("直流电压："), vdc_);
  form->addRow(QStringLiteral("直流电流："), idc_);
  form->addRow(QStringLiteral("滤波电容："), c_);
  form->addRow(QStringLiteral("滤波电感："), l_);
  form->addRow(QStringLiteral("二极管压降（每只）："), diode_);
  form->addRow(limitRipple_, ripple_);
  root->addLayout(form);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("problem"));
  problem_->setStyleSheet(QStringLiteral("color: #b00000"));
  problem_->setWordWrap(true);
  root->addWidget(problem_);
  auto* solvedLabel = new QLabel(solved ? QStringLiteral("上次计算：") + SolvedText(*solved)
                                        : QStringLiteral("按“计算”后，这里显示求得的交流电压和有效值电流。"),
                                 this);
  solvedLabel->setObjectName(QStringLiteral("solved"));
  solvedLabel->setWordWrap(true);
  solvedLabel->setMaximumWidth(420);
  root->addWidget(solvedLabel);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  // A button with DestructiveRole triggers neither accepted nor rejected of the button box, so it
  // gets its own clicked connection below.
  auto* remove = buttons->addButton(QStringLiteral("去掉负载"), QDialogButtonBox::DestructiveRole);
  remove->setObjectName(QStringLiteral("removeLoad"));
  remove->setEnabled(load.has_value());
  root->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    chosen_ = Edited();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Removal also closes with accept(): the caller tells it from Cancel by the dialog's result, and
  // from OK by the empty Chosen().
  connect(remove, &QPushButton::clicked, this, [this] {
    chosen_.reset();
    accept();
  });
  // Connected only after the start values are set and ok_ and problem_ exist, because Check() uses
  // both. The closing Check() call sets the first state, which no signal has done.
  for (QDoubleSpinBox* s : {vdc_, idc_, c_, l_, diode_, ripple_})
    connect(s, &QDoubleSpinBox::valueChanged, this, [this] { Check(); });
  connect(rectifier_, &QComboBox::currentIndexChanged, this, [this] { Check(); });
  connect(filter_, &QComboBox::currentIndexChanged, this, [this] { Check(); });
  connect(limitRipple_, &QCheckBox::toggled, this, [this] { Check(); });
  Check();
}

Load LoadDialog::Edited() const {
  Load l;
  l.rectifier = kRectifiers[rectifier_->currentIndex()];
  l.filter = kFilters[filter_->currentIndex()];
  l.Vdc = vdc_->value();
  l.Idc = idc_->value();
  // A disabled field keeps its number on screen but counts as 0 here. With 2200 µF and 10 mH
  // entered, Choke gives both, Capacitor gives 2200 and 0, None gives 0 and 0.
  l.C_uF = l.filter == Filter::None ? 0 : c_->value();
  l.L_mH = l.filter == Filter::Choke ? l_->value() : 0;
  l.diodeV = diode_->value();
  if (limitRipple_->isChecked()) l.rippleMaxV = ripple_->value();
  return l;
}

// The fields a filter uses are open, and a load that cannot be solved says why and cannot
// be taken.
void LoadDialog::Check() {
  const Filter f = kFilters[filter_->currentIndex()];
  c_->setEnabled(f != Filter::None);
  l_->setEnabled(f == Filter::Choke);
  ripple_->setEnabled(limitRipple_->isChecked());
  // Edited() is judged rather than the raw fields, so a leftover figure in a disabled box cannot
  // block OK. Row 3 is named S3 in the message.
  const std::optional<std::string> problem = loads::LoadProblem(Edited(), "S" + std::to_string(row_));
  problem_->setText(problem ? Q(*problem) : QString());
  problem_->setVisible(problem.has_value());
  ok_->setEnabled(!problem);
}

}  // namespace ei::ui
