#include "design/read_inputs.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "model/text_form.h"
#include "model/winding_fields.h"

namespace ei {

float Single(RunContext& c, DF f) { return *ParseSingle(c.Text(f)); }

namespace {

// Whether two field texts are the same. Field texts are short (a number, mostly within the
// string's own buffer), and comparing them word by word saves the library call.
bool SameText(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 16) return a == b;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8) {
    std::uint64_t u, v, u2, v2;
    std::memcpy(&u, x, 8), std::memcpy(&v, y, 8);
    std::memcpy(&u2, x + n - 8, 8), std::memcpy(&v2, y + n - 8, 8);
    return u == v && u2 == v2;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

}  // namespace

void ReadInputs(RunContext& c) {
  // Every input is checked once; the numbers are kept by field for the assignments below,
  // which read inputs only.
  std::array<double, kDesignFieldCount> value;
  std::array<float, kDesignFieldCount> single;
  auto fields = DesignFields();
  InputCache* cache = c.inputs;
  for (DF input : kDesignInputs) {
    const auto i = static_cast<std::size_t>(input);
    const FieldDef& f = fields[i];
    const std::string& text = c.sheet.texts[i];
    if (cache && cache->known[i] && SameText(cache->text[i], text)) {
      // A single widened to double and narrowed again is the same single.
      value[i] = cache->value[i];
      single[i] = static_cast<float>(cache->value[i]);
      continue;
    }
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
    if (!ok) return c.RefuseRun("「" + FieldWords(f) + "」不是数字");
    if (cache) {
      cache->text[i] = text;
      cache->value[i] = f.Is(kSingle) ? static_cast<double>(single[i]) : value[i];
      cache->known[i] = true;
    }
  }
  auto num = [&](DF f) { return value[static_cast<std::size_t>(f)]; };
  auto sgl = [&](DF f) { return single[static_cast<std::size_t>(f)]; };
  DesignState& s = c.s;
  s.U1 = num(DF::cboU1);
  s.U23 = num(DF::txtU23);
  for (int k = 0; k < kWindingCount; ++k) {
    const WindingFields& f = kWindingFields[k];
    Winding& w = s.w[k];
    if (k >= kFirstSecondary) {
      w.U = num(f.volts);
      w.I = num(*f.amps);
    }
    w.Np = num(f.strands);
    if (IsSingleRow(k)) {
      c.shared.D[k] = sgl(f.diameter);
      w.D = c.shared.D[k];
    } else {
      w.D = num(f.diameter);
      w.dIsText = true;
    }
  }
  s.E5 = s.E5entered = num(DF::cboE5);
  s.F = num(DF::cboF1);
  s.grade = num(DF::cboH50);
  c.shared.EI = sgl(DF::TxtEI);
  c.shared.H = sgl(DF::txtH);
  s.B = num(DF::txtB);
  s.W1 = num(DF::txtW1);
  s.n1IsText = s.W1 != 0;
  s.Dmax = num(DF::txtd00);
  s.tap12.D = num(DF::txtd12);
  s.tap23.D = num(DF::txtd23);
  s.tap12.dIsText = s.tap23.dIsText = true;
}

void OutputPower(RunContext& c) {
  DesignState& s = c.s;
  const auto& w = s.w;
  // The load voltage times current of each secondary, added in row order.
  s.P2 = w[1].U * w[1].I;
  for (int k = 2; k < kWindingCount; ++k) s.P2 += w[k].U * w[k].I;
  c.Write(DF::txtP2, s.P2);
  if (s.U1 == 0) return c.RefuseRun("初级电压为 0，无法计算");
  if (w[1].U == 0) return c.RefuseRun("S1 负载电压为 0，无法计算");
  if (w[1].I == 0) return c.RefuseRun("S1 负载电流为 0，无法计算");
  if (s.P2 == 0) return c.RefuseRun("输出功率为 0，无法计算");
}

}  // namespace ei
