// 设计校核: the design check of the last press as the engine judged it, item by item.
EI.check = (() => {
  const { el } = EI.sheet;
  function show(r) {
    const panel = document.getElementById('checkPanel');
    const rows = (r && r.checks) || [];
    const words = EI.sheet.tables();
    const table = el('table', { id: 'checkTable' }, el('tr', {}, ...['项目', '数值', '限值', '结论'].map((t) => el('th', { text: t }))));
    for (const i of rows) {
      const tr = el('tr', { 'data-item': i.item }, el('td', { text: words.checks[i.item] || i.item }), el('td', { text: i.value }),
        el('td', { text: i.limit }), el('td', { class: `verdict-${i.verdict}`, text: words.verdicts[i.verdict] }));
      if (i.remark) tr.title = i.remark;
      table.append(tr);
    }
    const head = !r ? '尚未计算' : r.outcome === 'refused' ? `未计算：${r.message}` : '';
    panel.replaceChildren(el('div', { class: 'title', text: '设计校核' }), head ? el('div', { text: head }) : table);
  }
  document.addEventListener('ei-calculated', (e) => show(e.detail));
  return {
    toggle() {
      const panel = document.getElementById('checkPanel');
      panel.hidden = !panel.hidden;
      show(EI.press.state.last);
    },
  };
})();
