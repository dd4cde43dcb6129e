// "铁心比较": the design of the sheet on every catalogued core and stocked stack, in a table
// that sorts on any column. A double click (or Enter) on a row chooses that core and stack;
// the program then designs it on the sheet.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "compare/core_compare.h"

class QCheckBox;
class QTableWidget;

namespace ei::ui {

class CompareDialog : public QDialog {
  Q_OBJECT
 public:
  enum Column { kCore, kStack, kFits, kK1, kK2, kB, kT3, kPc, kPm, kGc, kWire, kPrice, kCheck, kColumnCount };

  // `limits` judge each row's design check (the 校核 column and the filter 只看校核通过);
  // `note`, where given, stands above the table (what every row was designed with).
  CompareDialog(const std::vector<CoreOption>& options, QWidget* parent, const DesignLimits& limits = {},
                const QString& note = {});

  // The heading of a column ("铜损(W)" heads the copper loss `Pm`, "铁损(W)" the iron loss `Pc`).
  static QString ColumnCaption(Column c);

  QTableWidget* Table() const { return table_; }
  QCheckBox* OnlyPassing() const { return onlyPassing_; }
  // The core and stack of the row double-clicked ("" while none is).
  const std::string& ChosenCore() const { return core_; }
  const std::string& ChosenStack() const { return stack_; }

 private:
  void Choose(int row);

  void ShowOnlyPassing(bool only);

  QTableWidget* table_ = nullptr;
  QCheckBox* onlyPassing_ = nullptr;
  std::string core_, stack_;
};

}  // namespace ei::ui
