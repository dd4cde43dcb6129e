#include "design/read_inputs.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "model/text_form.h"
#include "model/winding_fields.h"

namespace ei {

float Single(RunContext& c, DF f) { return *ParseSingle(c.Text(f)); }

namespace {

// Whether two field texts are the same. Field texts are short (a number of a few digits,
// mostly within the string's own buffer), and comparing them a few bytes at a time saves the
// library call: a text of up to 16 bytes by its first and last word (overlapping where it is
// shorter than two), of up to 3 by its first and last pair of bytes, the terminating zero
// every string keeps after its characters making up the last pair of a single one.
bool SameText(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  auto same = [&](std::size_t at, auto word) {
    std::memcpy(&word, x + at, sizeof word);
    decltype(word) other;
    std::memcpy(&other, y + at, sizeof other);
    return word == other;
  };
  if (n >= 8) {
    if (n > 16) return a == b;
    return same(0, std::uint64_t{}) && same(n - 8, std::uint64_t{});
  }
  if (n >= 4) return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
  return n == 0 || (same(0, std::uint16_t{}) && same(n - 1, std::uint16_t{}));
}

}  // namespace

void ReadInputs(RunContext& c) {
  // Every input is checked once; the numbers are kept by field for the assignments below,
  // which read inputs only: in the cache where the caller keeps one (an input whose text is
  // the one read before then costs only the comparison), else here. A single is kept
  // widened to double; narrowed again it is the same single.
  InputCache* cache = c.inputs;
  std::array<double, kDesignFieldCount> own;
  double* value = cache ? cache->value.data() : own.data();
  auto fields = DesignFields();
  for (DF input : kDesignInputs) {
    const auto i = static_cast<std::size_t>(input);
    const std::string& text = c.sheet.texts[i];
    if (cache && cache->known[i] && SameText(cache->text[i], text)) continue;
    const FieldDef& f = fields[i];
    std::optional<double> v;
    if (f.Is(kSingle)) {
      if (const std::optional<float> s = ParseSingle(text)) v = *s;
    } else {
      v = ParseDouble(text);
    }
    if (!v) return c.RefuseRun("「" + FieldWords(f) + "」不是数字");
    value[i] = *v;
    if (cache) {
      cache->text[i] = text;
      cache->known[i] = true;
    }
  }
  auto num = [&](DF f) { return value[static_cast<std::size_t>(f)]; };
  auto sgl = [&](DF f) { return static_cast<float>(value[static_cast<std::size_t>(f)]); };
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
