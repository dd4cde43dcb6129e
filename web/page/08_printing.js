// The data report and the winding process sheet as A4 pages for the browser's print (15 mm
// margins, the text as text): the report's lines as the engine printed them, the process
// sheet from the engine's JSON (ei-calc --process-sheet-json).
EI.printing = (() => {
  const { el } = EI.sheet;
  const pages = () => document.getElementById('printPages');
  const print = (...nodes) => {
    pages().replaceChildren(...nodes);
    window.print();
  };
  const rows = (pairs) => el('table', {}, ...pairs.map(([k, v]) => el('tr', {}, el('th', { text: k }), el('td', { text: v ?? '' }))));
  const grid = (head, body) => el('table', {}, el('tr', {}, ...head.map((h) => el('th', { text: h }))),
    ...body.map((r) => el('tr', {}, ...r.map((v) => el('td', { text: v ?? '' })))));
  const TESTS = { resistance: '直流电阻', no_load_voltage: '空载电压', load_voltage: '负载电压', no_load_current: '空载电流' };
  const fmt = (v) => (v === null || v === undefined ? '' : typeof v === 'object' ? JSON.stringify(v) : String(v));

  function processPage(p) {
    const o = p.order, c = p.core;
    const page = el('div', { class: 'page', id: 'processPage' }, el('h2', { text: '绕线工艺单' }));
    // A design the workshop cannot wind as planned says so first, as the desktop's sheet does.
    if (p.warning) page.append(el('p', { class: 'warning', id: 'processWarning', text: p.warning }));
    page.append(rows([['定货单位', o.customer], ['联系人', o.contact], ['数量', o.quantity], ['交货日期', o.delivery_date],
      ['铁心', `EI-${c.EI} × ${c.H_mm} mm，${c.steel}，${c.finish}，${c.Gc_kg} kg，B = ${c.B_T} T，${c.frequency_hz} Hz`],
      ['导线牌号', o.wire_grade], ['心片厚度', o.lamination_mm], ['胶心', p.bobbin.style], ['日期', o.date]]));
    page.append(grid(['绕组', '绕线区', '线径(mm)', '外径(mm)', '并绕', '匝数', '每层匝数', '层数', '叠厚(mm)', '起头', '结尾', '线长(m)'],
      p.windings.map((w) => [w.winding, w.space, fmt(w.wire.bare_mm), fmt(w.wire.overall_mm), fmt(w.wire.strands), fmt(w.turns),
        fmt(w.turns_per_layer), fmt(w.layers.length), fmt(w.build_mm), `${w.start.terminal} ${w.start.colour}`,
        `${w.finish.terminal} ${w.finish.colour}`, fmt(Number(w.length_m.toFixed(2)))])));
    const ins = p.insulation;
    page.append(rows([['层间绝缘', `${ins.interlayer.material} ${ins.interlayer.thickness_mm} mm × ${ins.interlayer.wraps}`],
      ['绕组间绝缘', `${ins.interwinding.material} ${ins.interwinding.thickness_mm} mm × ${ins.interwinding.wraps}`],
      ['外包绝缘', `${ins.outer.material} ${ins.outer.thickness_mm} mm × ${ins.outer.wraps}`], ['留边(mm)', fmt(ins.margin_mm)],
      ['绕线区', p.bobbin.spaces.map((s) => `${s.name} 宽 ${s.width_mm} mm，深 ${s.depth_mm} mm，叠厚 ${s.build_mm} mm`).join('；')],
      ['叠厚校核', `${p.build.value} / ${p.build.limit} mm：${p.build.verdict === 'fail' ? '不通过' : '通过'}`]]));
    const tests = [];
    for (const [kind, list] of Object.entries(p.tests)) {
      const one = list && !Array.isArray(list) && list.winding ? [list] : list;
      if (Array.isArray(one)) tests.push(...one.map((t) => [TESTS[kind] || kind, t.winding, t.condition, fmt(t.nominal), fmt(t.low), fmt(t.high), t.unit]));
    }
    page.append(grid(['试验', '绕组', '条件', '标称', '下限', '上限', '单位'], tests));
    const hipot = p.tests.hipot;
    if (hipot) page.append(rows([['耐压试验', [hipot.volts === null ? '' : `${fmt(hipot.volts)} V`, `${fmt(hipot.seconds)} s`].filter(Boolean).join('，')]]));
    return page;
  }

  return {
    report() {
      const lines = EI.press.state.report;
      if (!lines.length) return EI.dialog.message('数据报告', '还没有数据报告：把“数据要否打印”选为“要”再按“计算”');
      print(el('div', { class: 'page', id: 'reportPage' }, el('pre', { text: lines.join('\n') })));
    },
    processSheet() {
      const p = EI.engine.processSheet();
      if (p.error) return EI.dialog.message('绕线工艺单', p.error);
      print(processPage(p));
    },
  };
})();
