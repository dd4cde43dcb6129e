#include "loads/load_solve.h"

#include <cmath>
#include <numbers>

#include "model/text_form.h"
#include "model/winding_fields.h"

namespace ei::loads {

std::optional<std::string> ReplayHost::Prompt(std::string_view text) {
  if (next_ < said_.size() && said_[next_].first == text) return said_[next_++].second;
  said_.resize(next_);  // the presses took another turn here: what followed no longer holds
  std::optional<std::string> answer = inner_.Prompt(text);
  if (answer) {
    said_.emplace_back(std::string(text), *answer);
    ++next_;
  }
  return answer;
}

namespace {

// The solving stops when a press leaves every written text as it was, and after this many
// presses at most (it settles in three to five).
constexpr int kMostPresses = 25;

std::string RowName(int row) { return "S" + std::to_string(row); }

// The texts written: the voltage to 0.01 V and the current to 0.001 A, as an engineer types them.
std::string VoltsText(double v) { return FormatDouble(std::round(v * 100) / 100); }
std::string AmpsText(double a) { return FormatDouble(std::round(a * 1000) / 1000); }

// The winding as the rectifier sees it in a design: its open-circuit EMF and the resistance
// behind it, hot as the design takes it, the primary's referred by the turns ratio. A centre
// tap is two halves in turn, each with half the turns and half the resistance.
struct Seen {
  double emf = 0;         // of the whole winding, V rms
  double resistance = 0;  // of what one pulse flows through, ohm
};

Seen SeenIn(const CircuitFigures& c, int row, Rectifier r) {
  const double ratio = c.N[static_cast<std::size_t>(row)] / c.N[0];
  const double secondary = c.Kt * c.R[static_cast<std::size_t>(row)];
  const double primary = c.Kt * c.R[0];
  Seen s;
  s.emf = c.U1 * ratio;
  const bool halves = r == Rectifier::CentreTap;
  const double turns = halves ? ratio / 2 : ratio;
  s.resistance = (halves ? secondary / 2 : secondary) + primary * turns * turns;
  return s;
}

// The voltage to write: the sheet winds a secondary for its EMF behind the primary's drop
// to be the voltage plus the winding's own drop at the current, so this is the voltage at
// which the sheet's turns give the EMF the rectifier needs.
double VoltageFor(double emfNeeded, double rmsCurrent, const CircuitFigures& c, int row) {
  const double dropShare = (c.U1 - c.Kt * c.I1 * c.R[0]) / c.U1;
  return emfNeeded * dropShare - c.Kt * rmsCurrent * c.R[static_cast<std::size_t>(row)];
}

// Before the first press: a source resistance of a twentieth of the load's, which a
// winding of a small transformer about has.
constexpr double kFirstResistanceShare = 0.05;

// The peak of the primary's magnetising ampere-turns.
double MagnetisingAmpereTurns(const CircuitFigures& c) { return std::numbers::sqrt2 * c.Imag * c.N[0]; }

// Why a half-wave winding's DC current would saturate the core, or nullopt. Judged at every
// press, so that a load the core cannot carry is named as such before the solving runs
// into the drops it causes.
std::optional<std::string> Magnetised(const CircuitFigures& c, int row, const Load& l) {
  if (l.rectifier != Rectifier::HalfWave) return std::nullopt;
  const double dc = c.N[static_cast<std::size_t>(row)] * l.Idc;
  const double magnetising = MagnetisingAmpereTurns(c);
  if (dc <= kMostDcShareOfMagnetising * magnetising) return std::nullopt;
  return RowName(row) + " 半波整流的直流安匝 " + FormatDouble(std::round(dc)) + " 超过初级励磁安匝峰值 " +
         FormatDouble(std::round(magnetising)) + "，铁心会被直流磁化而饱和：请改用桥式或中心抽头全波整流";
}

struct Trial {
  std::string U, I;
};

}  // namespace

Solution SolveLoads(DesignSheet& sheet, const DesignShared& shared, ReplayHost& prompts, const Loads& loads) {
  Solution sol;
  std::vector<int> rows;
  for (int k = 0; k < kLoadRows; ++k) {
    if (!loads[static_cast<std::size_t>(k)]) continue;
    if (std::optional<std::string> p = LoadProblem(*loads[static_cast<std::size_t>(k)], RowName(k + 1))) {
      sol.refusal = *p;
      return sol;
    }
    rows.push_back(k + 1);
  }
  if (rows.empty()) return sol;

  std::array<Trial, kWindingCount> trial{};
  std::array<std::optional<Steady>, kWindingCount> last{};
  try {
    // First voltages and currents from the load alone.
    for (int row : rows) {
      const Load& l = *loads[static_cast<std::size_t>(row - 1)];
      const double rs = kFirstResistanceShare * l.Vdc / l.Idc;
      const Operating op = OperatingPoint(l, rs, 50);
      const double emf = l.rectifier == Rectifier::CentreTap ? 2 * op.emf : op.emf;
      trial[static_cast<std::size_t>(row)] = {VoltsText(emf - op.steady.windingRms * rs), AmpsText(op.steady.windingRms)};
      last[static_cast<std::size_t>(row)] = op.steady;
    }
    RunScratch scratch;
    CircuitFigures circuit;
    for (;;) {
      DesignSheet s = sheet;
      DesignShared sh = shared;
      for (int row : rows) {
        const WindingFields& f = kWindingFields[static_cast<std::size_t>(row)];
        s[f.volts] = trial[static_cast<std::size_t>(row)].U;
        s[*f.amps] = trial[static_cast<std::size_t>(row)].I;
      }
      prompts.Rewind();
      const RunResult run = RunDesign(s, sh, prompts, scratch);
      ++sol.presses;
      if (run.outcome == Outcome::Refused) {
        sol.refusal = "整流负载求解时计算被拒绝：" + run.message;
        return sol;
      }
      circuit = run.circuit;
      bool settled = true;
      for (int row : rows) {
        const Load& l = *loads[static_cast<std::size_t>(row - 1)];
        if (circuit.N[static_cast<std::size_t>(row)] == 0 || circuit.N[0] == 0) {
          sol.refusal = RowName(row) + " 有负载，但设计没有计算这个绕组（前面的次级电压为 0）";
          return sol;
        }
        if (std::optional<std::string> p = Magnetised(circuit, row, l)) {
          sol.refusal = *p;
          return sol;
        }
        const Seen seen = SeenIn(circuit, row, l.rectifier);
        const Operating op = OperatingPoint(l, seen.resistance, circuit.F, last[static_cast<std::size_t>(row)]);
        last[static_cast<std::size_t>(row)] = op.steady;
        const double emf = l.rectifier == Rectifier::CentreTap ? 2 * op.emf : op.emf;
        const Trial next{VoltsText(VoltageFor(emf, op.steady.windingRms, circuit, row)), AmpsText(op.steady.windingRms)};
        if (!(ParseDouble(next.U).value_or(0) > 0)) {
          sol.refusal = RowName(row) + " 的整流负载无法由这个设计供给（绕组压降太大）";
          return sol;
        }
        if (next.U != trial[static_cast<std::size_t>(row)].U || next.I != trial[static_cast<std::size_t>(row)].I)
          settled = false;
        trial[static_cast<std::size_t>(row)] = next;
      }
      if (settled || sol.presses >= kMostPresses) break;
    }
    // The last press ran on the texts now written: the circuit is that of the sheet's own
    // press, with whole turns, so the DC voltage reached may differ a little from the one asked.
    for (int row : rows) {
      const Load& l = *loads[static_cast<std::size_t>(row - 1)];
      const Seen seen = SeenIn(circuit, row, l.rectifier);
      SolvedLoad r;
      r.row = row;
      r.load = l;
      r.U = *ParseDouble(trial[static_cast<std::size_t>(row)].U);
      r.I = *ParseDouble(trial[static_cast<std::size_t>(row)].I);
      r.emf = seen.emf;
      r.resistance = seen.resistance;
      r.frequency = circuit.F;
      const double drive = l.rectifier == Rectifier::CentreTap ? seen.emf / 2 : seen.emf;
      r.steady = Simulate(l, {drive, seen.resistance, circuit.F}, last[static_cast<std::size_t>(row)]);
      r.formFactor = r.steady.windingRms / r.steady.Idc;
      r.VA = r.U * r.I;
      r.Pdc = r.steady.Vdc * r.steady.Idc;
      r.magnetisingAmpereTurns = MagnetisingAmpereTurns(circuit);
      if (l.rectifier == Rectifier::HalfWave) r.dcAmpereTurns = circuit.N[static_cast<std::size_t>(row)] * r.steady.Idc;
      sol.rows.push_back(r);
    }
  } catch (const SimulationError& e) {
    sol.refusal = "整流负载：" + e.reason;
    sol.rows.clear();
    return sol;
  }
  for (const SolvedLoad& r : sol.rows) {
    const WindingFields& f = kWindingFields[static_cast<std::size_t>(r.row)];
    sheet[f.volts] = trial[static_cast<std::size_t>(r.row)].U;
    sheet[*f.amps] = trial[static_cast<std::size_t>(r.row)].I;
  }
  return sol;
}

LoadedPress PressWithLoads(DesignSheet& sheet, DesignShared& shared, Host& host, const Loads& loads,
                           RunScratch& scratch) {
  LoadedPress p;
  if (!AnyLoad(loads)) {
    p.result = RunDesign(sheet, shared, host, scratch);
    return p;
  }
  ReplayHost replay(host);
  p.solution = SolveLoads(sheet, shared, replay, loads);
  if (p.solution.refusal) {
    p.result.outcome = Outcome::Refused;
    p.result.message = *p.solution.refusal;
    return p;
  }
  replay.Rewind();
  replay.passReport = true;
  p.result = RunDesign(sheet, shared, replay, scratch);
  return p;
}

}  // namespace ei::loads
