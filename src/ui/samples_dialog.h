// "样品实测与校准": the built samples of the design on the sheet, kept in the design library
// with the revision they were built to. A form for a new sample's readings (or a test
// bench's CSV), each sample's prediction beside its measurement, and the calibration the
// samples of the design's family give, kept by name and switched on for the design check,
// the process sheet and the adviser. The sheets themselves are never changed.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "design/calibration.h"
#include "library/library.h"
#include "library/samples.h"
#include "ui/file_dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace ei::ui {

class SamplesDialog : public QDialog {
  Q_OBJECT
 public:
  // The samples of revision `revision` of design `id` of `lib`; `current` is the calibration
  // switched on now (off for none). The bench's CSV is chosen through `files`.
  SamplesDialog(library::Library& lib, library::DesignId id, int revision, const Calibration& current,
                const FileDialogs& files, QWidget* parent);

  // The calibration to switch on (or, with `on` false, off) once the dialog has closed;
  // empty when the engineer changed nothing.
  const std::optional<Calibration>& Chosen() const { return chosen_; }

  // For tests: the form's fields and tables, by what they hold.
  QLineEdit* Reading(const char* key) const;
  QTableWidget* Windings() const { return windings_; }
  QTableWidget* Samples() const { return samples_; }
  QTableWidget* Comparison() const { return comparison_; }
  QTableWidget* Factors() const { return factors_; }
  QLineEdit* CalibrationName() const { return name_; }
  QTabWidget* Pages() const { return pages_; }

  bool SaveSample();       // "保存样品": false (with a message) when a reading is no number
  void ImportCsv(const QString& path);
  void Calibrate();        // "计算校准" over the family (or all samples)
  bool KeepCalibration();  // "保存校准" under the name typed
  void SwitchOn();         // "启用"
  void SwitchOff();        // "停用"

 private:
  void BuildForm();
  void BuildSamples();
  void BuildCalibration();
  void ListSamples();
  void ShowComparison(int row);
  std::optional<std::string> MeasuredJson();

  library::Library& lib_;
  const FileDialogs& files_;
  library::DesignId id_;
  int revision_;
  std::string caseJson_;
  library::Family family_;
  std::optional<Calibration> fitted_;
  std::string fitJson_;
  std::optional<Calibration> chosen_;
  std::vector<library::Sample> kept_;
  std::vector<std::pair<const char*, QLineEdit*>> readings_;
  QTableWidget* windings_ = nullptr;
  QTableWidget* samples_ = nullptr;
  QTableWidget* comparison_ = nullptr;
  QTableWidget* factors_ = nullptr;
  QCheckBox* allSamples_ = nullptr;
  QLineEdit* name_ = nullptr;
  QComboBox* keptNames_ = nullptr;
  QLabel* state_ = nullptr;
  QTabWidget* pages_ = nullptr;
};

}  // namespace ei::ui
