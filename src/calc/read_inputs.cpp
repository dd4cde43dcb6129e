/*
 * Turns the input texts of the design sheet into the numbers a run works with, and sums the load
 * power from them. ReadInputs checks every input field before it converts one, because Num and
 * Single dereference the parsed value without a test. OutputPower needs the voltages and currents
 * ReadInputs stored. Bad input ends the run through Refuse, which throws.
 */
#include "calc/read_inputs.h"

#include "calc/text_form.h"
#include "calc/winding_fields.h"

namespace ei {
using namespace wf;

double Num(const RunContext& c, DF f) { return *ParseDouble(c.Text(f)); }
float Single(const RunContext& c, DF f) { return *ParseSingle(c.Text(f)); }

void ReadInputs(RunContext& c) {
  auto fields = DesignFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& f = fields[i];
    if (!f.Is(kInput)) continue;
    const std::string& text = c.sheet.texts[i];
    // Each field is tested in the precision it is read in: "1e39" is a valid double but too large
    // for a float.
    bool ok = f.Is(kSingle) ? ParseSingle(text).has_value() : ParseDouble(text).has_value();
    if (!ok) Refuse("「" + FieldWords(f) + "」不是数字");
  }
  DesignState& s = c.s;
  s.U1 = Num(c, DF::cboU1);
  s.U23 = Num(c, DF::txtU23);
  for (int w = 2; w <= 8; ++w) {
    s.U[w] = Num(c, kLoadVolts[w]);
    s.I[w] = Num(c, kLoadAmps[w]);
  }
  for (int w = 1; w <= 8; ++w) s.Np[w] = Num(c, kStrands[w]);
  s.E5 = Num(c, DF::cboE5);
  s.F = Num(c, DF::cboF1);
  s.grade = Num(c, DF::cboH50);
  c.shared.EI = Single(c, DF::TxtEI);
  c.shared.H = Single(c, DF::txtH);
  s.B = Num(c, DF::txtB);
  s.W1 = Num(c, DF::txtW1);
  // Only a nonzero txtW1 sets this flag, while the diameters below are marked as text even at 0.
  s.n1IsText = s.W1 != 0;
  s.Dmax = Num(c, DF::txtd00);
  c.shared.D[0] = Single(c, DF::txtd10);
  s.D12 = Num(c, DF::txtd12);
  s.D23 = Num(c, DF::txtd23);
  s.d12IsText = s.d23IsText = true;
  c.shared.D[1] = Single(c, DF::txtd20);
  for (int w = 3; w <= 8; ++w) {
    s.D[w] = Num(c, kDiameters[w]);
    s.dIsText[w] = true;
  }
}

void OutputPower(RunContext& c) {
  DesignState& s = c.s;
  s.P2 = s.U[2] * s.I[2] + s.U[3] * s.I[3] + s.U[4] * s.I[4] + s.U[5] * s.I[5] +
         s.U[6] * s.I[6] + s.U[7] * s.I[7] + s.U[8] * s.I[8];
  // Written before the checks, so a refused run still shows its power on the sheet.
  c.Write(DF::txtP2, s.P2);
  if (s.U1 == 0) Refuse("初级电压为 0，无法计算");
  if (s.U[2] == 0) Refuse("S1 负载电压为 0，无法计算");
  if (s.I[2] == 0) Refuse("S1 负载电流为 0，无法计算");
  // Still possible after the checks above, since negative loads are accepted: 12 * 2 + (-24) * 1
  // is 0.
  if (s.P2 == 0) Refuse("输出功率为 0，无法计算");
}

}  // namespace ei
