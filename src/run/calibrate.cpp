/*
 * Turns samples, one JSON object per line, into the median ratio of measured to predicted for four
 * correction factors. CalibrateJson cuts the text into lines, ReadSample checks a line and splits
 * it into case text and readings, Predict runs the case, SampleRatios divides readings by
 * predictions, and Combine merges the ratios across samples. A line that cannot be used leaves
 * this chain as a thrown std::string or CaseError, which CalibrateJson records under its line
 * number before going on. Nothing is kept between calls.
 */
#include "run/calibrate.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "design/no_load.h"
#include "process/test_values.h"
#include "process/winding_plan.h"
#include "run/case_run.h"

namespace ei::run {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Takes its argument by value because it sorts it. The list must not be empty, since n = 0 would
// index before the start; both callers check first. {1.10, 0.98, 1.02} gives 1.02, and {1.0, 1.1}
// gives 1.05.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The primary's resistance from a set of winding resistances: the untapped winding, or the
// two sections of a tapped one together.
std::optional<double> PrimaryOf(const std::map<std::string, double>& R) {
  if (auto p = R.find("P1"); p != R.end()) return p->second;
  if (auto p = R.find("1-3"); p != R.end()) return p->second;
  // Sections in series add, so 4 Ω and 6 Ω make 10 Ω. A set with one section alone gives nothing
  // rather than half a primary.
  auto a = R.find("1-2"), b = R.find("2-3");
  if (a != R.end() && b != R.end()) return a->second + b->second;
  return std::nullopt;
}

}  // namespace

// Inverts the linear law R(t) = R20 · (1 + alpha · (t − 20)). With alpha 0.004, 11 Ω read at 45 °C
// is 11 / 1.1 = 10 Ω.
double At20(double R, double t, double alpha) { return R / (1 + alpha * (t - 20)); }

// The order of the blocks matters: the copper loss may need the resistance ratio, the magnetising
// part needs the iron loss, and the rise needs both ratios. A ratio stays unset where its reading
// is absent or unusable.
Ratios SampleRatios(const Predicted& p, const Measured& m, std::vector<Compared>* lines) {
  auto line = [&](std::string what, double predicted, double measured) {
    if (lines) lines->push_back({std::move(what), predicted, measured});
  };
  Ratios r;
  // Resistances: each winding taken to 20 °C by its metal, the sample's ratio the median
  // of its windings'.
  const double tR = m.R_temperature ? *m.R_temperature : m.ambient ? *m.ambient : 20;
  std::vector<double> windings;
  for (const auto& [name, R] : m.R) {
    auto at20 = p.R20.find(name);
    // A winding the prediction does not know, or predicts as zero, is passed over. The alpha.at
    // below throws for a name R20 holds without an alpha, so the two maps must agree on names.
    if (at20 == p.R20.end() || !(at20->second > 0)) continue;
    // tR falls back from R_temperature to the ambient and then to 20 °C, where the divisor is 1
    // and the reading stays as it is.
    const double measured20 = At20(R, tR, p.alpha.at(name));
    windings.push_back(measured20 / at20->second);
    line("R " + name + "（20 °C，Ω）", at20->second, measured20);
  }
  if (!windings.empty()) r.resistance = Median(windings);
  // Iron loss: the no-load input less the primary's copper loss at the no-load current,
  // with the primary's resistance as measured (the coil is at the room's temperature then).
  std::optional<double> ironLoss;
  if (m.P0_W) {
    // The predicted 20 °C resistance is corrected by this sample's ratio and warmed to tR. A
    // measured primary replaces it outright, being already a reading at tR.
    double R1 = p.R1 * r.resistance.value_or(1) * (1 + p.primaryAlpha * (tR - 20));
    if (std::optional<double> measured = PrimaryOf(m.R)) R1 = *measured;
    // Milliamperes become amperes here. With 5 W input, 200 mA and 10 Ω, the copper takes 0.04 ·
    // 10 = 0.4 W and leaves 4.6 W of iron loss.
    const double I0 = (m.I0_mA ? *m.I0_mA : p.I0) / 1000;
    const double Pfe = *m.P0_W - I0 * I0 * R1;
    line("铁损（W）", p.Pc, Pfe);
    // A loss of zero or less still shows in the comparison but gives no ratio, and the step below
    // then uses the predicted iron-loss current.
    if (Pfe > 0 && p.Pc > 0) {
      ironLoss = Pfe;
      r.ironLoss = Pfe / p.Pc;
    }
  }
  // Magnetising: the part of the no-load current at right angles to the iron-loss current.
  if (m.I0_mA) {
    line("空载电流（mA）", p.I0, *m.I0_mA);
    // Watts over volts, in mA: 4.6 W at 230 V is 20 mA.
    const double Ife = ironLoss ? *ironLoss / p.U1 * 1000 : p.ironLossCurrent;
    // Keeps the square root real. For 200 mA in total and 20 mA of iron-loss current, the
    // magnetising part is √(40000 − 400) ≈ 199 mA.
    if (*m.I0_mA > Ife && p.magnetising > 0) {
      const double Im = std::sqrt(*m.I0_mA * *m.I0_mA - Ife * Ife);
      line("励磁分量（mA）", p.magnetising, Im);
      r.magnetising = Im / p.magnetising;
    }
  }
  // The voltages go into the comparison alone and correct no factor, so a sample with nothing but
  // voltages ends with four unset ratios.
  for (const auto& [name, U] : m.U20)
    if (auto u = p.U20.find(name); u != p.U20.end()) line("空载电压 " + name + "（V）", u->second, U);
  for (const auto& [name, U] : m.U2)
    if (auto u = p.U2.find(name); u != p.U2.end()) line("负载电压 " + name + "（V）", u->second, U);
  // The rise, against the rise the thermal relation gives for the losses as measured, so
  // that a loss the samples correct is not counted again in the thermal factor.
  if (m.rise_K) {
    const double predicted = RiseAtLosses(p.figures, r.resistance.value_or(1), r.ironLoss.value_or(1));
    line("温升（K）", predicted, *m.rise_K);
    if (predicted > 0) r.thermal = *m.rise_K / predicted;
  }
  return r;
}

// The pointer to member lets one lambda serve the four factors. Each has its own samples and
// count, so a sample without a heat run still counts for resistance.
Fit Combine(const std::vector<std::pair<int, Ratios>>& samples) {
  Fit fit;
  auto combine = [&](std::optional<double> Ratios::*factor, std::optional<FactorFit>& out) {
    std::vector<double> values;
    FactorFit f;
    for (const auto& [line, ratios] : samples) {
      if (!(ratios.*factor)) continue;
      values.push_back(*(ratios.*factor));
      f.lines.push_back(line);
    }
    // Leaves the factor unset, which later drops it from the answer instead of reporting a ratio
    // of 1.
    if (values.empty()) return;
    f.n = static_cast<int>(values.size());
    f.value = Median(values);
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Ratios 0.95, 1.00 and 1.10 give 0.15 / 1.00 = 0.15. A single sample gives 0, which says
    // nothing about scatter, so read it together with n.
    f.spread = (*hi - *lo) / f.value;
    out = f;
  };
  combine(&Ratios::resistance, fit.resistance);
  combine(&Ratios::ironLoss, fit.ironLoss);
  combine(&Ratios::magnetising, fit.magnetising);
  combine(&Ratios::thermal, fit.thermal);
  return fit;
}

// A factor without samples keeps the default of Calibration, while `on` is set regardless.
Calibration Fit::AsCalibration() const {
  Calibration c;
  c.on = true;
  if (resistance) c.resistance = resistance->value;
  if (ironLoss) c.ironLoss = ironLoss->value;
  if (magnetising) c.magnetising = magnetising->value;
  if (thermal) c.thermal = thermal->value;
  return c;
}

Predicted Predict(std::string_view caseText, const std::string& date) {
  CaseRun run = RunCase(caseText, date);
  if (!run.result.wound) {
    throw std::string(run.result.outcome == Outcome::Refused ? "设计不能计算：" + run.result.message
                                                             : std::string("设计未能绕下"));
  }
  const process::WindingPlan plan = process::PlanWindings(run.book.design, *run.result.wound, run.process);
  Predicted p;
  for (const process::ResistanceTest& t : plan.tests.resistance) p.R20[t.value.winding] = t.at20;
  for (const process::PlannedWinding& w : plan.windings) p.alpha[w.name] = process::ConductorOf(w.metal).alpha;
  // A tapped primary's whole winding has the metal of its sections.
  if (p.alpha.count("1-2")) p.alpha["1-3"] = p.alpha["1-2"];
  p.R1 = PrimaryOf(p.R20).value_or(0);
  p.primaryAlpha = PrimaryOf(p.alpha).value_or(0);
  // PrimaryOf adds sections, which suits ohms but not a temperature coefficient, so a tapped
  // primary takes the coefficient of its first section.
  if (p.alpha.count("1-2")) p.primaryAlpha = p.alpha["1-2"];
  for (const process::TestValue& t : plan.tests.noLoadVoltage) p.U20[t.winding] = t.nominal;
  for (const process::TestValue& t : plan.tests.loadVoltage) p.U2[t.winding] = t.nominal;
  p.figures = run.result.figures;
  const AsDesigned& d = p.figures.design;
  p.U1 = d.U1;
  const NoLoadCurrent i0 = NoLoad(d, d.U1, d.F);
  p.magnetising = i0.magnetising;
  p.ironLossCurrent = i0.ironLoss;
  p.I0 = i0.total;
  p.Pc = i0.Pc;
  return p;
}

namespace {

// Refuses a key given twice in any object of the line, which a tree would keep only once.
void NoKeyTwice(std::string_view line) {
  // A stack with one set of keys per open object, so "P1" may stand in both "R" and "U20" but not
  // twice inside "R".
  std::vector<std::set<std::string>> open;
  bool twice = false;
  json::parser_callback_t cb = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) open.emplace_back();
    else if (event == json::parse_event_t::object_end && !open.empty()) open.pop_back();
    else if (event == json::parse_event_t::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second)
      twice = true;
    return true;
  };
  // Parsed for the callback's sake alone. Malformed text throws json::exception here, before the
  // duplicate check is reached.
  const json parsed = json::parse(line.begin(), line.end(), cb);
  (void)parsed;
  if (twice) throw std::string("有键出现了两次");
}

double Number(const json& v, const std::string& name) {
  if (!v.is_number()) throw "measured." + name + " 必须是数字";
  const double x = v.get<double>();
  if (!std::isfinite(x)) throw "measured." + name + " 必须是有限数";
  return x;
}

// A reading that becomes a ratio or a compared voltage must be above zero. The two temperatures go
// through Number instead, so −5 °C is accepted.
double Positive(const json& v, const std::string& name) {
  const double x = Number(v, name);
  if (!(x > 0)) throw "measured." + name + " 必须大于 0";
  return x;
}

std::map<std::string, double> PerWinding(const json& v, const std::string& name) {
  if (!v.is_object()) throw "measured." + name + " 必须是对象";
  std::map<std::string, double> out;
  for (const auto& [winding, value] : v.items()) out[winding] = Positive(value, name + "." + winding);
  return out;
}

}  // namespace

std::pair<std::string, Measured> ReadSample(std::string_view line) {
  json j;
  try {
    // Has to look at the raw line: the case is written out again from the parsed tree below, where
    // a repeated key would already have vanished.
    NoKeyTwice(line);
    j = json::parse(line.begin(), line.end());
  } catch (const json::exception&) {
    throw std::string("不是 JSON");
  }
  if (!j.is_object()) throw std::string("样品必须是一个 JSON 对象");
  // An unknown key is refused, here and inside "measured", so that a misspelt reading is reported
  // and not silently ignored.
  for (const auto& [key, value] : j.items())
    if (key != "case" && key != "measured") throw "未知的键 \"" + key + "\"";
  if (!j.contains("case") || !j["case"].is_object()) throw std::string("\"case\" 必须是对象");
  if (!j.contains("measured") || !j["measured"].is_object()) throw std::string("\"measured\" 必须是对象");
  Measured m;
  for (const auto& [key, v] : j["measured"].items()) {
    if (key == "ambient") m.ambient = Number(v, key);
    else if (key == "R_temperature") m.R_temperature = Number(v, key);
    else if (key == "I0_mA") m.I0_mA = Positive(v, key);
    else if (key == "P0_W") m.P0_W = Positive(v, key);
    else if (key == "rise_K") m.rise_K = Positive(v, key);
    else if (key == "R") m.R = PerWinding(v, key);
    else if (key == "U20") m.U20 = PerWinding(v, key);
    else if (key == "U2") m.U2 = PerWinding(v, key);
    else throw "\"measured\" 没有 \"" + key + "\"";
  }
  return {j["case"].dump(), m};
}

std::string CalibrateJson(std::string_view lines, const std::string& date, std::vector<std::string>& faults) {
  std::vector<std::pair<int, Ratios>> samples;
  int number = 0;
  while (!lines.empty()) {
    // With no newline left, find returns npos and the minimum takes the rest, so a last line needs
    // no line end. The clamp below keeps remove_prefix within the text.
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    // Counted before blank lines are skipped, so the numbers in the faults and in "lines" match
    // the input text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    try {
      auto [caseText, measured] = ReadSample(line);
      const Ratios r = SampleRatios(Predict(caseText, date), measured);
      if (!r.resistance && !r.ironLoss && !r.magnetising && !r.thermal) throw std::string("没有可用于校准的测量值");
      samples.emplace_back(number, r);
    } catch (const std::string& why) {
      faults.push_back("第 " + std::to_string(number) + " 行：" + why);
    } catch (const io::CaseError& e) {
      faults.push_back("第 " + std::to_string(number) + " 行：case：" + e.reason);
    }
  }
  const Fit fit = Combine(samples);
  ordered_json calibration = ordered_json::object(), fits = ordered_json::object();
  // Holds references into `fit`, which must therefore outlive the table.
  const struct {
    const char* name;
    const std::optional<FactorFit>& f;
  } factors[] = {{"resistance", fit.resistance}, {"iron_loss", fit.ironLoss},
                 {"magnetising", fit.magnetising}, {"thermal", fit.thermal}};
  for (const auto& [name, f] : factors) {
    // An unmeasured factor is missing from both objects; with no usable sample both are written
    // empty.
    if (!f) continue;
    calibration[name] = f->value;
    fits[name] = {{"n", f->n}, {"spread", f->spread}, {"lines", f->lines}};
  }
  return ordered_json{{"calibration", calibration}, {"fit", fits}}.dump();
}

}  // namespace ei::run
