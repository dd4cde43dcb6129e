#include "design/read_inputs.h"

#include <array>

#include "model/text_form.h"
#include "model/winding_fields.h"

namespace ei {
using namespace wf;

float Single(RunContext& c, DF f) { return *ParseSingle(c.Text(f)); }

void ReadInputs(RunContext& c) {
  // Every input is checked once; the numbers are kept by field for the assignments below.
  std::array<double, kDesignFieldCount> value{};
  std::array<float, kDesignFieldCount> single{};
  auto fields = DesignFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& f = fields[i];
    if (!f.Is(kInput)) continue;
    const std::string& text = c.sheet.texts[i];
    bool ok;
    if (f.Is(kSingle)) {
      std::optional<float> v = ParseSingle(text);
      ok = v.has_value();
      if (ok) single[i] = *v;
    } else {
      std::optional<double> v = ParseDouble(text);
      ok = v.has_value();
      if (ok) value[i] = *v;
    }
    if (!ok) Refuse("「" + FieldWords(f) + "」不是数字");
  }
  auto num = [&](DF f) { return value[static_cast<std::size_t>(f)]; };
  auto sgl = [&](DF f) { return single[static_cast<std::size_t>(f)]; };
  DesignState& s = c.s;
  s.U1 = num(DF::cboU1);
  s.U23 = num(DF::txtU23);
  for (int w = 2; w <= 8; ++w) {
    s.U[w] = num(kLoadVolts[w]);
    s.I[w] = num(kLoadAmps[w]);
  }
  for (int w = 1; w <= 8; ++w) s.Np[w] = num(kStrands[w]);
  s.E5 = num(DF::cboE5);
  s.F = num(DF::cboF1);
  s.grade = num(DF::cboH50);
  c.shared.EI = sgl(DF::TxtEI);
  c.shared.H = sgl(DF::txtH);
  s.B = num(DF::txtB);
  s.W1 = num(DF::txtW1);
  s.n1IsText = s.W1 != 0;
  s.Dmax = num(DF::txtd00);
  c.shared.D[0] = sgl(DF::txtd10);
  s.D12 = num(DF::txtd12);
  s.D23 = num(DF::txtd23);
  s.d12IsText = s.d23IsText = true;
  c.shared.D[1] = sgl(DF::txtd20);
  for (int w = 3; w <= 8; ++w) {
    s.D[w] = num(kDiameters[w]);
    s.dIsText[w] = true;
  }
}

void OutputPower(RunContext& c) {
  DesignState& s = c.s;
  s.P2 = s.U[2] * s.I[2] + s.U[3] * s.I[3] + s.U[4] * s.I[4] + s.U[5] * s.I[5] +
         s.U[6] * s.I[6] + s.U[7] * s.I[7] + s.U[8] * s.I[8];
  c.Write(DF::txtP2, s.P2);
  if (s.U1 == 0) Refuse("初级电压为 0，无法计算");
  if (s.U[2] == 0) Refuse("S1 负载电压为 0，无法计算");
  if (s.I[2] == 0) Refuse("S1 负载电流为 0，无法计算");
  if (s.P2 == 0) Refuse("输出功率为 0，无法计算");
}

}  // namespace ei
