// "工具 → 绕线工艺设置…": the workshop's settings of the winding process sheet (insulation,
// margins, scrap allowance, test tolerances and temperature, the dielectric values of each
// insulation kind), kept in the program's settings.
#pragma once

#include <QDialog>

#include "process/winding_plan.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace ei::ui {

class ProcessSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  ProcessSettingsDialog(const process::ProcessSettings& settings, QWidget* parent);
  process::ProcessSettings Settings() const;

 private:
  struct TapeFields {
    QLineEdit* material;
    QDoubleSpinBox* thickness;
    QSpinBox* wraps;
  };
  TapeFields interlayer_, interwinding_, outer_;
  QSpinBox* every_ = nullptr;
  QDoubleSpinBox* tapeFrom_ = nullptr;
  QDoubleSpinBox* tapeEachFrom_ = nullptr;
  QDoubleSpinBox* tapeVolts_ = nullptr;
  QDoubleSpinBox* bulge_ = nullptr;
  QDoubleSpinBox* margin_ = nullptr;
  QDoubleSpinBox* scrap_ = nullptr;
  QDoubleSpinBox* resistance_ = nullptr;
  QDoubleSpinBox* voltage_ = nullptr;
  QDoubleSpinBox* noLoad_ = nullptr;
  QDoubleSpinBox* room_ = nullptr;
  QComboBox* insulation_ = nullptr;
  QComboBox* duration_ = nullptr;
  QDoubleSpinBox* hipot_[process::kInsulationKinds] = {};
  QDoubleSpinBox* megohms_[process::kInsulationKinds] = {};
};

// The settings kept in QSettings ("processSheet/..."), the defaults where none are kept or
// the kept ones cannot be used.
process::ProcessSettings StoredProcessSettings();
void StoreProcessSettings(const process::ProcessSettings& settings);

// The title of every box about the process sheet, its exports and its settings.
inline QString ProcessSheetTitle() { return QStringLiteral("绕线工艺单"); }

}  // namespace ei::ui
