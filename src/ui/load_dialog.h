// 负载: the rectifier load of one secondary as the customer states it (rectifier, filter,
// DC voltage and current, capacitor, choke, diode drop, allowed ripple), opened from the
// button beside the winding's row, with what the last 计算 solved for it.
#pragma once

#include <QDialog>
#include <optional>

#include "loads/load_solve.h"
#include "loads/rectifier.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace ei::ui {

class LoadDialog : public QDialog {
  Q_OBJECT
 public:
  // `row` 1 to 7 (S1 to S7); `solved` is the last 计算's figures of this winding, if any.
  LoadDialog(int row, const std::optional<loads::Load>& load, const loads::SolvedLoad* solved, QWidget* parent);

  // The load as set; nullopt once "去掉负载" was pressed.
  std::optional<loads::Load> Chosen() const { return chosen_; }

  // The last 计算's figures of a loaded winding, in one line for the engineer.
  static QString SolvedText(const loads::SolvedLoad& s);

 private:
  loads::Load Edited() const;
  void Check();

  int row_;
  std::optional<loads::Load> chosen_;
  QComboBox* rectifier_ = nullptr;
  QComboBox* filter_ = nullptr;
  QDoubleSpinBox* vdc_ = nullptr;
  QDoubleSpinBox* idc_ = nullptr;
  QDoubleSpinBox* c_ = nullptr;
  QDoubleSpinBox* l_ = nullptr;
  QDoubleSpinBox* diode_ = nullptr;
  QCheckBox* limitRipple_ = nullptr;
  QDoubleSpinBox* ripple_ = nullptr;
  QLabel* problem_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace ei::ui
