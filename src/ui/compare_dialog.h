// "铁心比较": the design of the sheet on every catalogued core and stocked stack, in a table
// that sorts on any column. A double click (or Enter) on a row chooses that core and stack;
// the program then designs it on the sheet. The comparison of a sheet runs on threads of its
// own (a sheet with rectifier loads takes seconds): the dialog says 计算中… meanwhile and
// stays live, and closing it stops the comparison.
#pragma once

#include <QDialog>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "compare/core_compare.h"

class QCheckBox;
class QLabel;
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

  // What a comparison is run on: a copy of the sheets, the 王字 slot answer and the loads.
  struct Inputs {
    Workbook book;
    std::string slot = "0";
    loads::Loads loads;
  };
  // The comparison of `inputs`, run off the window's thread; the table fills when it is done.
  CompareDialog(Inputs inputs, QWidget* parent, const DesignLimits& limits = {}, const QString& note = {});
  ~CompareDialog() override;

  // While the comparison runs the dialog's property "busy" is true (read as a property, by
  // whatever drives a modal dialog without knowing its class) and BusyLabel() says "计算中…";
  // the label is hidden once the rows are in.
  QLabel* BusyLabel() const { return busy_; }

  // The heading of a column ("铜损(W)" heads the copper loss `Pm`, "铁损(W)" the iron loss `Pc`).
  static QString ColumnCaption(Column c);

  QTableWidget* Table() const { return table_; }
  QCheckBox* OnlyPassing() const { return onlyPassing_; }
  // The core and stack of the row double-clicked ("" while none is).
  const std::string& ChosenCore() const { return core_; }
  const std::string& ChosenStack() const { return stack_; }

 private:
  CompareDialog(QWidget* parent, const DesignLimits& limits, const QString& note);
  void Fill(const std::vector<CoreOption>& options);
  void Arrived(std::vector<CoreOption> options, const QString& failure);
  void Choose(int row);

  void ShowOnlyPassing(bool only);

  QTableWidget* table_ = nullptr;
  QCheckBox* onlyPassing_ = nullptr;
  QLabel* busy_ = nullptr;
  DesignLimits limits_;
  std::atomic<bool> cancel_{false};
  std::thread worker_;  // the comparison under way
  std::string core_, stack_;
};

}  // namespace ei::ui
