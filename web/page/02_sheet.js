// The two sheets built from the engine's field tables: every field an <input> whose id is its
// control name, every option a radio button whose id is its name. The cost sheet shares
// control names with the design sheet (txtG12, txtRO, ...), so it lives in a tree of its own,
// the shadow root of #costSheet. Only the arrangement is written here, as the desktop
// program's windows arrange the same fields.
EI.sheet = (() => {
  const el = (tag, attrs = {}, ...children) => {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs)) {
      if (k === 'class') e.className = v;
      else if (k === 'text') e.textContent = v;
      else e.setAttribute(k, v);
    }
    for (const c of children) if (c) e.append(c);
    return e;
  };
  let tables = null;
  const defs = { design: new Map(), cost: new Map() };
  const roots = { design: document, cost: null };

  function field(sheet, name, cls = '') {
    const d = defs[sheet].get(name);
    const input = el('input', { id: name, class: `f ${cls}`, 'aria-label': d.words, autocomplete: 'off', spellcheck: 'false' });
    input.value = d.text;
    if (d.flags.includes('result') && !d.flags.includes('input')) input.classList.add('result');
    if (d.flags.includes('locked')) input.dataset.locked = '1';
    if (d.list.length) {
      const id = `list.${name}`;
      const root = roots[sheet];
      if (!root.getElementById(id)) (sheet === 'cost' ? root : document.body).append(el('datalist', { id }, ...d.list.map((v) => el('option', { value: v }))));
      input.setAttribute('list', id);
    }
    return input;
  }
  const caption = (sheet, name) => el('span', { class: 'cap', text: defs[sheet].get(name).caption });
  const unit = (text) => el('span', { text });

  // Caption, field and unit, as the desktop's label / field / unit triples.
  function pair(sheet, name, unitText, cls) {
    return [caption(sheet, name), el('span', { class: 'cell' }, field(sheet, name, cls), unitText ? unit(unitText) : null)];
  }

  const ROWS = ['P1', '1-2', '2-3', 'S1', 'S2', 'S3', 'S4', 'S5', 'S6', 'S7'];
  const COLUMNS = ['电压(V)', '电流(A)', '并联根数', '线径(mm)', '匝   数', '阻值(Ω)', '导线重量(g)', '空载电压', '负载电压', '引线颜色'];

  function windingTable() {
    const table = el('table', { class: 'windings' });
    const head = el('tr', {}, el('th'), ...COLUMNS.map((c) => el('th', { text: c })));
    table.append(head);
    const cells = new Map();
    for (const r of ROWS) {
      const tr = el('tr', {}, el('th', { text: r }));
      for (const c of COLUMNS) {
        const td = el('td');
        cells.set(`${r}|${c}`, td);
        tr.append(td);
      }
      table.append(tr);
    }
    cells.get('P1|电流(A)').textContent = '(U12)';
    cells.get('2-3|电流(A)').textContent = '(U23)';
    for (const d of tables.design) {
      const td = cells.get(`${d.row}|${d.caption}`);
      if (d.row && td) td.append(field('design', d.name));
    }
    return table;
  }

  function frames() {
    const box = el('div', { class: 'frames' });
    for (const f of tables.frames) {
      const set = el('fieldset', { id: f.name }, el('legend', { text: f.caption }));
      for (const o of f.options) {
        const radio = el('input', { type: 'radio', name: f.name, id: o.name, value: o.name });
        radio.checked = o.name === f.default;
        set.append(el('label', {}, radio, ` ${o.caption}`));
      }
      box.append(set);
    }
    return box;
  }

  function buildDesign(root) {
    const h = tables.headings;
    root.append(el('div', { class: 'head' }, el('span', { class: 'banner', text: h.banner }),
      el('span', { class: 'cell' }, caption('design', 'txtRO'), field('design', 'txtRO', 'wide'))));
    root.append(el('h1', { text: h.design }));
    const order = el('div', { class: 'grid four' });
    const rows = [[['Text15', '', 'wide'], ['Text3'], ['Text4', '', 'wide'], ['Text22', '', 'wide']],
      [['Text29'], ['Text23'], ['Text21', '只'], ['txtQ5', '元']],
      [['TxtEI'], ['cboF1', 'Hz'], ['cboH50'], ['cboE5']],
      [['txtB', 'T'], ['txtW1'], ['txtd00'], ['txtG11']],
      [['Combo25'], ['Combo23'], ['txtP2', '适用于输出功率小于500瓦']]];
    for (const row of rows) {
      for (const [name, u, cls] of row) {
        const [c, cell] = pair('design', name, u, cls);
        if (name === 'TxtEI') cell.append(caption('design', 'txtH'), field('design', 'txtH'));
        order.append(c, cell);
      }
    }
    root.append(order);
    root.append(el('div', { class: 'table-row' }, windingTable(), el('div', { id: 'surface', class: 'surface' })));
    root.append(frames());
    const results = el('div', { class: 'grid four' });
    for (const [name, u] of [['txtPc', 'W'], ['txtPm', 'W'], ['txtI7', 'mA'], ['txtI1', 'A'], ['txtT3', '℃'], ['txtU21'],
      ['TextK1', '(要求小于0.9)'], ['TextK2', '(要求小于0.85)']]) results.append(...pair('design', name, u));
    // The temperature rise is kept on the sheet but not shown, as on the desktop sheet.
    results.querySelector('#txtT3').classList.add('hidden-text');
    const commands = el('div', { class: 'commands' },
      el('button', { id: 'cmdcaculate', type: 'button', text: '计算' }), el('button', { id: 'cmdclear', type: 'button', text: '清  零' }),
      el('button', { id: 'cmdPrint', type: 'button', text: '打 印' }));
    root.append(el('div', { class: 'bottom' }, results, commands));
  }

  function buildCost(root) {
    root.append(el('div', { class: 'head' }, el('span', { class: 'banner', text: tables.headings.banner }),
      el('span', { class: 'cell' }, caption('cost', 'txtRO'), field('cost', 'txtRO', 'wide'))));
    root.append(el('h1', { text: tables.headings.cost }));
    const top = el('div', { class: 'grid four' }, ...pair('cost', 'TxtEI'), ...pair('cost', 'txtH'), ...pair('cost', 'cboH50'));
    root.append(top);
    const table = el('table', { class: 'windings' });
    const cols = ['线径(mm)', '导线重量(g)', '铜线单价 元/Kg', '铜线价(元）'];
    table.append(el('tr', {}, el('th'), ...cols.map((c) => el('th', { text: c }))));
    for (const r of ['P1', 'S1', 'S2', 'S3', 'S4', 'S5', 'S6', 'S7']) {
      const tr = el('tr', {}, el('th', { text: r }));
      for (const c of cols) {
        const d = tables.cost.find((x) => x.row === r && x.caption === c);
        tr.append(el('td', {}, d ? field('cost', d.name) : null));
      }
      table.append(tr);
    }
    root.append(table);
    const rest = el('div', { class: 'grid four' });
    for (const d of tables.cost) if (!d.row && !['TxtEI', 'txtH', 'cboH50', 'txtRO'].includes(d.name)) rest.append(...pair('cost', d.name));
    root.append(rest);
    root.append(el('div', { class: 'commands' }, el('button', { id: 'cmdCostCalculate', type: 'button', text: '计算' })));
  }

  const input = (sheet, name) => roots[sheet].getElementById(name);

  return {
    el,
    build(t) {
      tables = t;
      for (const d of t.design) defs.design.set(d.name, d);
      for (const d of t.cost) defs.cost.set(d.name, d);
      buildDesign(document.getElementById('designSheet'));
      roots.cost = document.getElementById('costSheet').attachShadow({ mode: 'open' });
      roots.cost.append(document.querySelector('style').cloneNode(true));
      const paper = el('div', { class: 'sheet' });
      roots.cost.append(paper);
      buildCost(paper);
    },
    tables: () => tables,
    costRoot: () => roots.cost,
    input,
    // The sheets' state in the case format: every field's text, the option on in each frame.
    designTexts() {
      const out = {};
      for (const d of tables.design) out[d.name] = input('design', d.name).value;
      return out;
    },
    costInputs() {
      const out = {};
      for (const d of tables.cost) if (d.flags.includes('input')) out[d.name] = input('cost', d.name).value;
      return out;
    },
    options: () => tables.frames.map((f) => f.options.find((o) => document.getElementById(o.name).checked).name),
    show(state) {
      if (state.design) for (const [k, v] of Object.entries(state.design)) input('design', k).value = v;
      if (state.cost) for (const [k, v] of Object.entries(state.cost)) input('cost', k).value = v;
      if (state.options) for (const o of state.options) document.getElementById(o).checked = true;
      if (state.surface) document.getElementById('surface').textContent = state.surface.join('\n');
    },
    setSecondariesOpen(open) {
      for (const e of document.querySelectorAll('input.f[data-locked]')) e.readOnly = !open;
    },
  };
})();
