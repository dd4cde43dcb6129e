#include "design/report.h"

#include "model/text_form.h"
#include "model/winding_fields.h"

namespace ei {
namespace {

constexpr std::string_view kRule = "--------------------------------";  // 32 hyphens

std::string Around(std::string digits) {
  if (!digits.empty() && digits.front() == '-') return digits + " ";
  return " " + digits + " ";
}

// Builds one report line from its items and sends it to the printer.
class Line {
 public:
  explicit Line(RunContext& c) : c_(c) {}
  Line& operator<<(std::string_view item) {
    text_ += item;
    return *this;
  }
  ~Line() { c_.host.ReportLine(text_); }

 private:
  RunContext& c_;
  std::string text_;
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
  const DesignShared& sh = c.shared;
  const auto num = ReportNumber;
  const auto text = [&](DF f) -> const std::string& { return c.Text(f); };
  c.sheet.surfaceFontPoints = 10;

  Line(c) << date;
  Line(c) << "  负载磁通密度   B=" << num(s.B) << "T";
  Line(c) << "  假设电压调整率 U%=" << text(DF::cboE5) << "%";
  Line(c) << "  实际电压调整率 U2%=" << num(s.Upct[2]) << "%";
  Line(c) << "  初  级  电  压 U1 = " << text(DF::cboU1) << "V";
  Line(c) << "  频          率  F = " << (s.fIsText ? text(DF::cboF1) : num(s.F)) << "Hz";
  Line(c) << "  输  出  功  率 P2=" << num(s.P2) << "w";
  Line(c) << kRule;
  Line(c) << " R1=" << num(s.R[1]) << "ohm  G1=" << ReportSingle(sh.G[0]) << "g ";
  Line(c) << " D1=" << ReportSingle(sh.D[0]) << "mm  N1="
          << (s.n1IsText ? text(DF::txtW1) : num(s.N[1]));

  for (int w = 2; w <= 8; ++w) {
    if (s.N[w] == 0) continue;
    const std::string k = std::to_string(w);
    const std::string& amps = text(wf::kLoadAmps[w]);
    const std::string R = num(s.R[w]);
    const std::string G = w == 2 ? ReportSingle(sh.G[1]) : num(s.G[w]);
    const std::string D = w == 2 ? ReportSingle(sh.D[1]) : text(wf::kDiameters[w]);
    const std::string N = num(s.N[w]);
    Line(c) << kRule;
    if (w == 2) {
      Line(c) << " U2=" << num(s.Uload[2]) << "V   I2 =" << amps << "A";
      Line(c) << "U20=" << num(s.U0[2]);
    } else {
      Line(c) << " U" << k << "=" << num(s.Uload[w]) << "V    I" << k << "=" << amps << "A";
      if (w == 3) Line(c) << "U30=" << num(s.U0[3]) << " U3%=" << num(s.Upct[3]);
      else if (w != 4) Line(c) << "U" << k << "0=" << num(s.U0[w]) << "U" << k << "%=" << num(s.Upct[w]);
    }
    Line(c) << " R" << k << "=" << R << "ohm  G" << k << "=" << G << "g ";
    Line(c) << " D" << k << "=" << D << "mm  N" << k << "=" << N;
    // Winding 4 prints its no-load voltage last.
    if (w == 4) Line(c) << "U40=" << num(s.U0[4]) << "U4%=" << num(s.Upct[4]);
  }

  Line(c) << kRule;
  Line(c) << " 铜    损 Pm=" << num(s.Pm) << "w";
  Line(c) << " 铁心重量 Gc=" << ReportSingle(sh.Gc) << "Kg";
  Line(c) << " 铁    损 Pc=" << num(s.Pc) << "w";
}

}  // namespace ei
