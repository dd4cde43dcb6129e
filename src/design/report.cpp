#include "design/report.h"

#include "model/text_form.h"

namespace ei {
namespace {

constexpr std::string_view kRule = "--------------------------------";  // 32 hyphens

// A number between blanks, in place: a negative number has its sign where the leading
// blank would be.
std::string Around(std::string digits) {
  if (digits.empty() || digits.front() != '-') digits.insert(digits.begin(), ' ');
  digits += ' ';
  return digits;
}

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
  ~Line() { c_.host.ReportLine(text_); }

 private:
  static std::string& Buffer() {
    static thread_local std::string buffer;
    return buffer;
  }
  RunContext& c_;
  std::string& text_;
};

}  // namespace

std::string ReportNumber(double v) { return Around(FormatDouble(v)); }
std::string ReportSingle(float v) { return Around(FormatSingle(v)); }

std::string DateOfRun(RunContext& c) {
  std::string date = c.host.LongDate();
  c.WriteText(DF::txtRO, date);
  return date;
}

void PrintReport(RunContext& c, const std::string& date) {
  const DesignState& s = c.s;
  const auto num = ReportNumber;
  const auto text = [&](DF f) -> const std::string& { return c.Text(f); };
  c.sheet.surfaceFontPoints = 10;

  Line(c) << date;
  Line(c) << "  负载磁通密度   B=" << num(s.B) << "T";
  Line(c) << "  假设电压调整率 U%=" << text(DF::cboE5) << "%";
  Line(c) << "  实际电压调整率 U2%=" << num(s.w[kFirstSecondary].Upct) << "%";
  Line(c) << "  初  级  电  压 U1 = " << text(DF::cboU1) << "V";
  Line(c) << "  频          率  F = " << (s.fIsText ? text(DF::cboF1) : num(s.F)) << "Hz";
  Line(c) << "  输  出  功  率 P2=" << num(s.P2) << "w";
  Line(c) << kRule;
  const Winding& p = s.w[0];
  Line(c) << " R1=" << num(p.R) << "ohm  G1=" << ReportSingle(static_cast<float>(p.G)) << "g ";
  const std::string n1 = s.n1IsText ? text(DF::txtW1) : num(p.N);
  if (s.U23 != 0) {
    // A tapped primary is wound of two wires, one a section: both sizes, as the sheet's 1-2
    // and 2-3 rows show them (the primary's own size stays 0).
    const auto size = [&](const TapSection& t, DF f) { return t.dIsText ? text(f) : num(t.D); };
    Line(c) << " D1-2=" << size(s.tap12, DF::txtd12) << "mm  D2-3=" << size(s.tap23, DF::txtd23) << "mm  N1=" << n1;
  } else {
    Line(c) << " D1=" << ReportSingle(static_cast<float>(p.D)) << "mm  N1=" << n1;
  }

  // The report numbers the windings from 1, the primary; the secondaries are 2 to 8.
  for (int k = kFirstSecondary; k < kWindingCount; ++k) {
    const Winding& w = s.w[k];
    const WindingFields& f = kWindingFields[k];
    if (w.N == 0) continue;
    const int number = k + 1;
    const std::string n = std::to_string(number);
    const std::string& amps = text(*f.amps);
    const std::string R = num(w.R);
    const bool single = IsSingleRow(k);
    const std::string G = single ? ReportSingle(static_cast<float>(w.G)) : num(w.G);
    const std::string D = single ? ReportSingle(static_cast<float>(w.D)) : text(f.diameter);
    const std::string N = num(w.N);
    Line(c) << kRule;
    if (number == 2) {
      Line(c) << " U2=" << num(w.Uload) << "V   I2 =" << amps << "A";
      Line(c) << "U20=" << num(w.U0);
    } else {
      Line(c) << " U" << n << "=" << num(w.Uload) << "V    I" << n << "=" << amps << "A";
      if (number == 3) Line(c) << "U30=" << num(w.U0) << " U3%=" << num(w.Upct);
      else if (number != 4) Line(c) << "U" << n << "0=" << num(w.U0) << "U" << n << "%=" << num(w.Upct);
    }
    Line(c) << " R" << n << "=" << R << "ohm  G" << n << "=" << G << "g ";
    Line(c) << " D" << n << "=" << D << "mm  N" << n << "=" << N;
    // Winding 4 prints its no-load voltage last.
    if (number == 4) Line(c) << "U40=" << num(w.U0) << "U4%=" << num(w.Upct);
  }

  Line(c) << kRule;
  Line(c) << " 铜    损 Pm=" << num(s.Pm) << "w";
  Line(c) << " 铁心重量 Gc=" << ReportSingle(c.shared.Gc) << "Kg";
  Line(c) << " 铁    损 Pc=" << num(s.Pc) << "w";
}

}  // namespace ei
