#include "design/report.h"

#include <optional>

#include "model/text_form.h"

namespace ei {
namespace {

constexpr std::string_view kRule = "--------------------------------";  // 32 hyphens

// A number of the report, with the field whose text it shares where the field got this very
// number last in the run; one without a field is formed on its own.
struct Number {
  double value;
  std::optional<DF> field = std::nullopt;
};
struct SingleNumber {
  float value;
  std::optional<DF> field = std::nullopt;
};

// Builds one report line from its items and sends it to the printer. The line is put
// together in one buffer of the thread, which keeps its room from line to line: each Line
// is a temporary of one statement, so that no two are ever under way together.
class Line {
 public:
  explicit Line(RunContext& c) : c_(c), text_(Buffer()) { text_.clear(); }
  Line& operator<<(std::string_view item) {
    text_ += item;
    return *this;
  }
  // A number between blanks: a negative number has its sign where the leading blank would be.
  Line& operator<<(Number n) {
    if (n.field) return Spaced(c_.NumberText(*n.field, n.value, Scratch()));
    FormatDouble(n.value, Scratch());
    return Spaced(Scratch());
  }
  Line& operator<<(SingleNumber n) {
    if (n.field) return Spaced(c_.SingleText(*n.field, n.value, Scratch()));
    FormatSingle(n.value, Scratch());
    return Spaced(Scratch());
  }
  ~Line() { c_.host.ReportLine(text_); }

 private:
  static std::string& Buffer() {
    static thread_local std::string buffer;
    return buffer;
  }
  static std::string& Scratch() {
    static thread_local std::string scratch;
    return scratch;
  }
  Line& Spaced(std::string_view digits) {
    if (digits.empty() || digits.front() != '-') text_ += ' ';
    text_ += digits;
    text_ += ' ';
    return *this;
  }
  RunContext& c_;
  std::string& text_;
};

}  // namespace

std::string DateOfRun(RunContext& c) {
  std::string date = c.host.LongDate();
  c.WriteText(DF::txtRO, date);
  return date;
}

void PrintReport(RunContext& c, const std::string& date) {
  const DesignState& s = c.s;
  const auto text = [&](DF f) -> const std::string& { return c.Text(f); };
  // A number of the run that has no field of its own.
  const auto num = [](double v) { return Number{v}; };
  c.sheet.surfaceFontPoints = 10;

  Line(c) << date;
  Line(c) << "  负载磁通密度   B=" << Number{s.B, DF::txtB} << "T";
  Line(c) << "  假设电压调整率 U%=" << text(DF::cboE5) << "%";
  Line(c) << "  实际电压调整率 U2%=" << Number{s.w[kFirstSecondary].Upct, DF::txtU21} << "%";
  Line(c) << "  初  级  电  压 U1 = " << text(DF::cboU1) << "V";
  if (s.fIsText) Line(c) << "  频          率  F = " << text(DF::cboF1) << "Hz";
  else Line(c) << "  频          率  F = " << num(s.F) << "Hz";
  Line(c) << "  输  出  功  率 P2=" << Number{s.P2, DF::txtP2} << "w";
  Line(c) << kRule;
  const Winding& p = s.w[0];
  Line(c) << " R1=" << Number{p.R, DF::txtR1} << "ohm  G1=" << SingleNumber{static_cast<float>(p.G), DF::txtG1} << "g ";
  {
    Line l(c);
    if (s.U23 != 0) {
      // A tapped primary is wound of two wires, one a section: both sizes, as the sheet's 1-2
      // and 2-3 rows show them (the primary's own size stays 0).
      l << " D1-2=";
      if (s.tap12.dIsText) l << text(DF::txtd12);
      else l << num(s.tap12.D);
      l << "mm  D2-3=";
      if (s.tap23.dIsText) l << text(DF::txtd23);
      else l << num(s.tap23.D);
      l << "mm  N1=";
    } else {
      l << " D1=" << SingleNumber{static_cast<float>(p.D), DF::txtd10} << "mm  N1=";
    }
    if (s.n1IsText) l << text(DF::txtW1);
    else l << Number{p.N, DF::TextN1};
  }

  // The report numbers the windings from 1, the primary; the secondaries are 2 to 8.
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    const Winding& w = s.w[k];
    const WindingFields& f = kWindingFields[k];
    if (w.N == 0) continue;
    const int number = k + 1;
    const std::string n = std::to_string(number);
    const std::string& amps = text(*f.amps);
    const bool single = IsSingleRow(k);
    const Number Uload{w.Uload, *f.loadVolts}, U0{w.U0, *f.noLoadVolts};
    const Number Upct = number == 2 ? Number{w.Upct, DF::txtU21} : num(w.Upct);
    Line(c) << kRule;
    if (number == 2) {
      Line(c) << " U2=" << Uload << "V   I2 =" << amps << "A";
      Line(c) << "U20=" << U0;
    } else {
      Line(c) << " U" << n << "=" << Uload << "V    I" << n << "=" << amps << "A";
      if (number == 3) Line(c) << "U30=" << U0 << " U3%=" << Upct;
      else if (number != 4) Line(c) << "U" << n << "0=" << U0 << "U" << n << "%=" << Upct;
    }
    {
      Line l(c);
      l << " R" << n << "=" << Number{w.R, f.resistance} << "ohm  G" << n << "=";
      if (single) l << SingleNumber{static_cast<float>(w.G), f.weight};
      else l << Number{w.G, f.weight};
      l << "g ";
    }
    {
      Line l(c);
      l << " D" << n << "=";
      if (single) l << SingleNumber{static_cast<float>(w.D), f.diameter};
      else l << text(f.diameter);
      l << "mm  N" << n << "=" << Number{w.N, f.turns};
    }
    // Winding 4 prints its no-load voltage last.
    if (number == 4) Line(c) << "U40=" << U0 << "U4%=" << Upct;
  }

  Line(c) << kRule;
  Line(c) << " 铜    损 Pm=" << Number{s.Pm, DF::txtPm} << "w";
  Line(c) << " 铁心重量 Gc=" << SingleNumber{c.shared.Gc, DF::txtG11} << "Kg";
  Line(c) << " 铁    损 Pc=" << Number{s.Pc, DF::txtPc} << "w";
}

}  // namespace ei
