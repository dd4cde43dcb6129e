// 铁心比较: the sheet designed on every catalogued core and stock stack (ei-calc --compare).
EI.compare = (() => {
  const { el } = EI.sheet;
  const COLUMNS = [['core', '铁心'], ['stack', '迭厚'], ['outcome', '结果'], ['K1', 'K1'], ['K2', 'K2'], ['B', 'B(T)'], ['T3', '温升(K)'],
    ['Pc', '铁损(W)'], ['Pm', '铜损(W)'], ['Gc', '铁心重(kg)'], ['wire_weight', '线重(g)'], ['price', '报价(元)'], ['check', '校核'], ['message', '说明']];
  return {
    show() {
      const rows = EI.engine.compare(EI.press.sheetCase());
      if (rows.error) return EI.dialog.message('铁心比较', rows.error);
      const table = el('table', { id: 'compareTable' }, el('tr', {}, ...COLUMNS.map(([, t]) => el('th', { text: t }))));
      const { outcomes, verdicts } = EI.sheet.tables();
      const text = (r, k) => (k === 'outcome' ? outcomes[r[k]] : k === 'check' ? verdicts[r[k]] ?? '' : r[k]);
      for (const r of rows) table.append(el('tr', {}, ...COLUMNS.map(([k]) => el('td', { text: text(r, k) }))));
      return EI.dialog.open('铁心比较', [table], [{ text: '关闭', default: true, cancel: true, value: () => null }]);
    },
  };
})();
