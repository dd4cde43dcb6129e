// Generated sheets for comparing the WebAssembly engine with the native one: random designs
// (primary with or without tap, one to seven secondaries, core automatic or given, every
// option), prompts answered and left unanswered, several presses, cost sheets, limits, and
// boundary texts (subnormal and overflowing numbers, exponents, blanks, signs), where a
// reading or writing of a number that differs by one digit changes the result.
// Deterministic: the same seed gives the same lines.

export function rng(seed) {
  let a = seed >>> 0;
  return () => {  // mulberry32
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Texts at the edges of reading a number: subnormal, underflowing and overflowing doubles
// and singles, exponent forms, blanks and signs.
const BOUNDARY = ['5e-324', '4.9e-324', '2.4e-324', '2.5e-324', '1e-320', '2.2250738585072011e-308', '1e-400',
  '1e308', '1.7976931348623157e308', '1.8e308', '1e309', '3.4028235e38', '3.5e38', '1e39', '1.4e-45', '7e-46',
  '1e-44', '1.17549435e-38', '-0', '+12', ' 12 ', '\t9\t', '12.', '.5', '1e1', '1E+1', '0.000001', '1e-05', '',
  ' ', '1 2', '1,5', 'abc', '0x10', '12\n'];

export function generate(count, seed = 25) {
  const r = rng(seed);
  const pick = (list) => list[Math.floor(r() * list.length)];
  const num = (lo, hi, digits = 3) => String(Number((lo + r() * (hi - lo)).toPrecision(digits)));
  const volts = ['cboU2', 'cboU3', 'cboU4', 'cboU5', 'cboU6', 'cboU7', 'cboU8'];
  const amps = ['cboI2', 'cboI3', 'cboI4', 'cboI5', 'cboI6', 'cboI11', 'cboI12'];
  const boundaryFields = ['cboU1', 'cboU2', 'cboI2', 'txtd10', 'txtd20', 'TxtEI', 'txtH', 'txtB', 'txtW1', 'cboE5',
    'cboF1', 'txtd00', 'txtU23', 'txtNpp', 'cboU3', 'cboI3'];
  const lines = [];
  for (let k = 0; k < count; ++k) {
    const c = { design: {} };
    const d = c.design;
    d.cboU1 = pick(['110', '220', '230', '380', num(24, 400)]);
    if (r() < 0.2) d.txtU23 = pick(['110', '115', '20', num(1, 200)]);
    const secondaries = 1 + Math.floor(r() * 7);
    for (let s = 0; s < secondaries; ++s) {
      d[volts[s]] = num(3, 48);
      d[amps[s]] = num(0.05, s === 0 ? 4 : 0.8);
    }
    d.cboE5 = pick(['5', '10', '15', '20', num(3, 30)]);
    if (r() < 0.3) d.cboF1 = pick(['50', '60', '400']);
    if (r() < 0.2) d.cboH50 = pick(['50', '11', '18', '23']);
    if (r() < 0.6) {
      d.TxtEI = pick(['28', '35', '41', '48', '57', '66', '76', '76.2', '86', '96', '105', '114']);
      d.txtH = pick(['0', '16', '20', '26.5', '32', '40', num(10, 60)]);
    }
    if (r() < 0.2) d.txtB = num(0.8, 1.8);
    if (r() < 0.1) d.txtW1 = num(200, 3000, 4);
    if (r() < 0.1) d.txtd10 = num(0.1, 1.2);
    if (r() < 0.1) d.txtd20 = num(0.2, 2.5);
    if (r() < 0.1) d.txtNaa = pick(['1', '2', '3', '0']);
    if (r() < 0.12) d[pick(boundaryFields)] = pick(BOUNDARY);
    if (r() < 0.05) d[pick(boundaryFields)] = num(-1, 1, 17) + 'e' + pick(['-310', '-320', '-323', '-45', '38', '308', '309']);
    c.options = [pick(['opt14', 'opt15', 'opt16']), pick(['opt17', 'opt18', 'opt19']), pick(['opt3', 'opt4']),
      pick(['Opt5', 'Opt6']), pick(['Opt21', 'Opt22']), pick(['opt7', 'opt8', 'opt9']), pick(['opt11', 'opt11', 'opt10']),
      pick(['opt13', 'opt13', 'opt12'])];
    if (r() < 0.7) {
      const answers = [];
      const n = Math.floor(r() * 5);
      for (let a = 0; a < n; ++a) answers.push(pick(['26.5', '32', '48', '57', '1', '2', '7.7', '12', num(5, 40), 'x', '']));
      c.answers = answers;
    }
    if (r() < 0.15) c.runs = 2 + Math.floor(r() * 2);
    if (r() < 0.3) {
      c.cost = { txtX1: num(30, 90), txtX2: num(30, 90), cboX9: pick(['1.2', '1.5', '2']) };
      if (r() < 0.2) c.cost.txtY4 = pick(['0.3', 'x', '1e309', '5e-324']);
    }
    if (r() < 0.2) c.limits = { allowed_rise: pick([40, 60, 75]), mains_tolerance: pick([0, 10, 15]) };
    lines.push(JSON.stringify(c));
  }
  return lines;
}
