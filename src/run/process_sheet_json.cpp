/*
 * Writes a winding plan, with the order and core data of its design, as the process sheet in one
 * line of JSON. ProcessSheetJson goes through the sheet section by section, and the small helpers
 * above it turn tapes, test values and options into fragments it places. Keys come out in the
 * order they are added, because ordered_json is used throughout. The figures come from the plan,
 * apart from rounding, and the order texts from the design sheet.
 */
#include "run/process_sheet_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "model/text_form.h"
#include "process/test_values.h"

namespace ei::run {
namespace {

using nlohmann::ordered_json;
using process::ProcessSettings;

// Used for computed widths, builds and overall diameters, so their digits are set in one place.
// Bare diameters, depths and tape thicknesses go out as the plan holds them.
double Mm(double v) { return process::Rounded(v, 3); }

ordered_json Tape(const process::Insulation& t) {
  // nlohmann reads a braced list as an object when its elements are pairs that start with a
  // string. An element of another shape would turn the whole result into an array.
  return {{"material", t.material}, {"thickness_mm", t.thickness}, {"wraps", t.wraps}};
}

// `withLow` is false for the no-load current, which is given an upper limit alone. "remark"
// appears only when there is one, so a reader must treat both keys as optional.
ordered_json Value(const process::TestValue& t, bool withLow = true) {
  ordered_json j{{"winding", t.winding}, {"condition", t.condition}, {"nominal", t.nominal}};
  if (withLow) j["low"] = t.low;
  j["high"] = t.high;
  j["unit"] = t.unit;
  if (!t.remark.empty()) j["remark"] = t.remark;
  return j;
}

ordered_json Values(const std::vector<process::TestValue>& list) {
  ordered_json a = ordered_json::array();
  for (const process::TestValue& t : list) a.push_back(Value(t));
  return a;
}

ordered_json Resistances(const std::vector<process::ResistanceTest>& list) {
  ordered_json a = ordered_json::array();
  for (const process::ResistanceTest& r : list) {
    ordered_json j = Value(r.value);
    // Added to the ordinary test value; this at20 is the same figure Predict in calibrate.cpp
    // compares measured windings with.
    j["nominal_20c"] = r.at20;
    j["resistivity_20c"] = r.resistivity;
    a.push_back(std::move(j));
  }
  return a;
}

// A value the engineer set, or null where none is set: the sheet then leaves it blank.
ordered_json SetOrNull(double v) { return v > 0 ? ordered_json(v) : ordered_json(nullptr); }

// Returns two keys meant to be merged into "tests". An unset voltage or resistance becomes null,
// while the seconds and the DC test voltage are written as they stand.
ordered_json Dielectric(const process::DielectricTest& d) {
  return {{"hipot",
           {{"insulation", process::InsulationName(d.insulation)},
            {"test", process::DurationName(d.duration)},
            {"volts", SetOrNull(d.hipotVolts)},
            {"seconds", d.seconds}}},
          {"insulation_resistance", {{"volts_dc", d.insulationVolts}, {"min_mohm", SetOrNull(d.insulationMegohms)}}}};
}

std::string Text(const DesignSheet& sheet, DF f) { return sheet[f]; }

// Gives the caption, the text a reader sees, where the case result in case_run.cpp writes the
// option's name.
std::string OptionOn(const DesignSheet& sheet, Frame f) {
  return std::string(Def(sheet.Selected(f)).caption);
}

}  // namespace

// The three arguments must belong to the same design: texts come from `sheet`, core values from
// `shared` and the winding data from `plan`, and nothing here compares them.
std::string ProcessSheetJson(const DesignSheet& sheet, const DesignShared& shared,
                             const process::WindingPlan& plan) {
  const ProcessSettings& s = plan.settings;
  ordered_json out;
  // A design whose layers do not come out in its bobbin says so first.
  const std::optional<std::string> warning = process::BuildWarning(plan);
  // The key is present even without a warning, as null; "calibrated" below appears only when a
  // calibration is on.
  out["warning"] = warning ? ordered_json(*warning) : ordered_json(nullptr);
  if (plan.calibration.on) out["calibrated"] = CalibrationLine(plan.calibration);
  // Copied as the sheet's texts without parsing, so the quantity and lamination are JSON strings,
  // not numbers.
  out["order"] = {{"customer", Text(sheet, DF::Text15)},     {"contact", Text(sheet, DF::Text3)},
                  {"phone", Text(sheet, DF::Text4)},         {"fax", Text(sheet, DF::Text22)},
                  {"order_date", Text(sheet, DF::Text29)},   {"delivery_date", Text(sheet, DF::Text23)},
                  {"quantity", Text(sheet, DF::Text21)},     {"wire_grade", Text(sheet, DF::Combo25)},
                  {"lamination_mm", Text(sheet, DF::Combo23)}, {"date", Text(sheet, DF::txtRO)}};
  out["core"] = {{"EI", FormatSingle(shared.EI)},       {"H_mm", FormatSingle(shared.H)},
                 {"Gc_kg", FormatSingle(shared.Gc)},    {"steel", Text(sheet, DF::cboH50)},
                 {"finish", OptionOn(sheet, Frame::FrameH18)}, {"B_T", Text(sheet, DF::txtB)},
                 {"frequency_hz", plan.frequency}};
  ordered_json spaces = ordered_json::array();
  for (const process::WindingSpace& sp : plan.spaces)
    spaces.push_back({{"name", sp.name},
                      {"width_mm", sp.width},
                      {"usable_width_mm", Mm(sp.usableWidth)},
                      {"depth_mm", sp.depth},
                      {"build_mm", Mm(sp.build)}});
  out["bobbin"] = {{"style", OptionOn(sheet, Frame::FrameS11)}, {"spaces", std::move(spaces)}};
  // Starts as a plain tape and gains the rule for where it is laid, so both sit in one object; the
  // other two tapes have no such rule.
  ordered_json interlayer = Tape(s.interlayer);
  interlayer["from_mm"] = s.interlayerRule.fromBare;
  interlayer["every_layers"] = s.interlayerRule.every;
  interlayer["each_layer_from_mm"] = s.interlayerRule.eachLayerFrom;
  interlayer["volts"] = s.interlayerRule.volts;
  out["insulation"] = {{"interlayer", std::move(interlayer)},
                       {"interwinding", Tape(s.interwinding)},
                       {"outer", Tape(s.outer)},
                       {"margin_mm", s.margin},
                       {"bulge", s.bulge}};
  ordered_json windings = ordered_json::array();
  for (const process::PlannedWinding& w : plan.windings) {
    ordered_json layers = ordered_json::array();
    // One object per layer: layers of 40, 40 and 23 turns become
    // [{"turns":40},{"turns":40},{"turns":23}].
    for (int n : w.layers) layers.push_back({{"turns", n}});
    ordered_json j;
    j["winding"] = w.name;
    // `space` is an index into plan.spaces and is not range-checked here; writing the name lets a
    // reader match the entry under "bobbin".
    j["space"] = plan.spaces[static_cast<std::size_t>(w.space)].name;
    // The grade is one field of the sheet, repeated for each winding, whereas the metal is the
    // winding's own.
    j["wire"] = {{"grade", Text(sheet, DF::Combo25)},
                 {"metal", w.metal},
                 {"bare_mm", w.bare},
                 {"overall_mm", Mm(w.overall)},
                 {"overall_from", w.overallBasis},
                 {"strands", w.strands}};
    j["turns"] = w.turns;
    j["turns_per_layer"] = w.turnsPerLayer;
    j["layers"] = std::move(layers);
    j["last_layer_fill"] = process::Rounded(w.lastLayerFill, 3);
    j["layer_volts"] = process::Rounded(w.layerVolts, 1);
    j["interlayer_every"] = w.tapeEvery;
    j["build_mm"] = Mm(w.build);
    j["build_after_mm"] = Mm(w.buildAfter);
    j["start"] = {{"terminal", w.start.terminal}, {"colour", w.start.colour}};
    j["finish"] = {{"terminal", w.finish.terminal}, {"colour", w.finish.colour}};
    // Null marks a winding without a tap.
    j["tap_turn"] = w.tapTurn ? ordered_json(*w.tapTurn) : ordered_json(nullptr);
    j["length_m"] = w.lengthM;
    j["weight_g"] = w.weightG;
    j["buy_length_m"] = w.buyLengthM;
    j["buy_weight_g"] = w.buyWeightG;
    windings.push_back(std::move(j));
  }
  out["windings"] = std::move(windings);
  out["scrap_percent"] = s.scrapPercent;
  const process::TestPlan& t = plan.tests;
  ordered_json noLoad = Value(t.noLoadCurrent, false);
  noLoad["magnetising_ma"] = t.magnetising;
  noLoad["iron_loss_ma"] = t.ironLoss;
  ordered_json tests = {{"temperature_c", t.temperature},
                        {"resistance", Resistances(t.resistance)},
                        {"no_load_voltage", Values(t.noLoadVoltage)},
                        {"load_voltage", Values(t.loadVoltage)},
                        {"no_load_current", std::move(noLoad)}};
  // update merges at the top level, so "hipot" and "insulation_resistance" stand beside the other
  // tests. A key that matched one above would replace it.
  tests.update(Dielectric(t.dielectric));
  out["tests"] = std::move(tests);
  // The verdict is worked out from the plan itself, so this section needs no earlier design check.
  const CheckItem build = process::CheckBuild(plan);
  out["build"] = {{"item", CheckName(build.id)},
                  {"value", build.value},
                  {"limit", build.limit},
                  {"verdict", VerdictName(build.verdict)}};
  // The sheet's free texts may hold bytes that are not valid UTF-8, on which dump would throw by
  // default; `replace` substitutes them. The indent of −1 keeps the output on one line.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ei::run
