// Writing a case: the design file in the case format, and the design sheet as CSV.
#include "io/case_io.h"
#include "io/design_file_json.h"
#include "io/limits_json.h"
#include "io/loads_json.h"

#include <nlohmann/json.hpp>

#include "design/press_answers.h"
#include "model/csv_cell.h"

namespace ei::io {

nlohmann::ordered_json DesignFileObject(const Workbook& book, const DesignLimits& limits, const loads::Loads& loads) {
  nlohmann::ordered_json file;
  nlohmann::ordered_json design = nlohmann::ordered_json::object();
  auto defs = DesignFields();
  for (std::size_t i = 0; i < defs.size(); ++i) design[std::string(defs[i].name)] = book.design.texts[i];
  file["design"] = std::move(design);
  nlohmann::ordered_json options = nlohmann::ordered_json::array();
  for (std::size_t f = 0; f < kFrameCount; ++f)
    options.push_back(std::string(Def(book.design.Selected(static_cast<Frame>(f))).name));
  file["options"] = std::move(options);
  // The answers that a press on the sheet as saved takes from those of the last press, so
  // that the file designs as the sheet did (a 王字 bobbin's slot, the bobbin sizes).
  if (std::vector<std::string> answers = AnswersOfAPress(book); !answers.empty()) file["answers"] = std::move(answers);
  nlohmann::ordered_json cost = nlohmann::ordered_json::object();
  auto costDefs = CostFields();
  for (std::size_t i = 0; i < costDefs.size(); ++i)
    if (costDefs[i].Is(kInput)) cost[std::string(costDefs[i].name)] = book.cost.texts[i];
  file["cost"] = std::move(cost);
  file["limits"] = LimitsJson(limits);
  // A calibration in use goes with the design, so that the file is judged as it was.
  if (limits.calibration.on) file["calibration"] = CalibrationJson(limits.calibration);
  if (loads::AnyLoad(loads)) file["loads"] = LoadsJson(loads);
  return file;
}

std::string DesignFileJson(const Workbook& book, const DesignLimits& limits, const loads::Loads& loads) {
  return DesignFileObject(book, limits, loads).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

namespace {

// The unit of a design-sheet field's value, as a spreadsheet column shows it; "" for texts
// and plain numbers. The core weight is in kg, whatever its caption says.
std::string_view UnitOf(DF f) {
  switch (f) {
    case DF::cboU1: case DF::txtU23: case DF::cboU2: case DF::cboU3: case DF::cboU4: case DF::cboU5:
    case DF::cboU6: case DF::cboU7: case DF::cboU8: case DF::txtU20: case DF::txtU30: case DF::txtU40:
    case DF::txtU50: case DF::txtU60: case DF::txtU70: case DF::txtU80: case DF::txtU22: case DF::txtU33:
    case DF::txtU44: case DF::txtU55: case DF::txtU66: case DF::txtU77: case DF::txtU88:
      return "V";
    case DF::cboI2: case DF::cboI3: case DF::cboI4: case DF::cboI5: case DF::cboI6: case DF::cboI11:
    case DF::cboI12: case DF::txtI1:
      return "A";
    case DF::txtI7: return "mA";
    case DF::txtNpp: case DF::txtNaa: case DF::txtNbb: case DF::txtNcc: case DF::txtNdd: case DF::txtNee:
    case DF::txtNff: case DF::txtNgg:
      return "根";
    case DF::txtd00: case DF::txtd10: case DF::txtd12: case DF::txtd23: case DF::txtd20: case DF::txtd30:
    case DF::txtd40: case DF::txtd50: case DF::txtd60: case DF::txtd80: case DF::txtd90: case DF::txtH:
    case DF::Combo23:
      return "mm";
    case DF::TextN1: case DF::txtW1: case DF::txtN12: case DF::txtN23: case DF::TextN2: case DF::TexTN3:
    case DF::TextN4: case DF::TextN5: case DF::TexTN6: case DF::TextN7: case DF::TextN8:
      return "匝";
    case DF::txtR1: case DF::txtR12: case DF::txtR23: case DF::TextR2: case DF::TextR3: case DF::TextR4:
    case DF::TextR5: case DF::TextR6: case DF::TextR7: case DF::TextR8:
      return "Ω";
    case DF::txtG1: case DF::txtG12: case DF::txtG23: case DF::txtG2: case DF::txtG3: case DF::txtG4:
    case DF::txtG5: case DF::txtG6: case DF::txtG7: case DF::txtG8:
      return "g";
    case DF::txtG11: return "kg";
    case DF::txtP2: case DF::txtPc: case DF::txtPm: return "W";
    case DF::txtB: return "T";
    case DF::cboF1: return "Hz";
    case DF::cboE5: case DF::txtU21: return "%";
    case DF::txtT3: return "℃";
    case DF::Text21: return "只";
    case DF::txtQ5: return "元";
    default: return "";
  }
}

}  // namespace

std::string DesignCsv(const DesignSheet& sheet) {
  std::string out = "控件,名称,行,单位,内容\r\n";
  auto line = [&](std::string_view name, std::string_view words, std::string_view row, std::string_view unit,
                  std::string_view text) {
    out += CsvCell(name) + "," + CsvCell(words) + "," + CsvCell(row) + "," + CsvCell(unit) + "," + CsvCell(text) +
           "\r\n";
  };
  auto defs = DesignFields();
  for (std::size_t i = 0; i < defs.size(); ++i)
    line(defs[i].name, FieldWords(defs[i]), defs[i].row, UnitOf(static_cast<DF>(i)), sheet.texts[i]);
  // The option on in every frame: the frame's caption, the option's control name and caption.
  for (std::size_t f = 0; f < kFrameCount; ++f) {
    const OptionDef& on = Def(sheet.Selected(static_cast<Frame>(f)));
    line(on.name, Frames()[f].caption, "", "", on.caption);
  }
  return out;
}

}  // namespace ei::io
