// 设计优化: the adviser over the design space of the sheet (ei-calc --advise), run in a Web
// Worker so that the page stays usable, with 取消. The worker is made from this page's own
// engine script: nothing is loaded from elsewhere.
EI.advise = (() => {
  const { el } = EI.sheet;
  const WORKER = `
    self.onmessage = async (e) => {
      const engine = await createEngine();
      self.postMessage(engine.advise(e.data));
    };`;
  let url = null;
  const workerUrl = () => url || (url = URL.createObjectURL(new Blob([EI.engine.source(), WORKER], { type: 'text/javascript' })));

  // The search of a case: resolves with the adviser's answer, or null when cancelled.
  function run(c, onStart) {
    return new Promise((resolve, reject) => {
      const w = new Worker(workerUrl());
      w.onmessage = (e) => { w.terminate(); resolve(JSON.parse(e.data)); };
      w.onerror = (e) => { w.terminate(); reject(new Error(e.message)); };
      w.postMessage(JSON.stringify(c));
      onStart?.(() => { w.terminate(); resolve(null); });
    });
  }

  const CHOICE = [['core', '铁心'], ['stack', '迭厚'], ['grade', '材料'], ['finish', '片'], ['primary_metal', '初级线'], ['secondary_metal', '次级线'],
    ['bobbin', '胶心'], ['flux', '磁通密度']];
  const FIGURES = [['price', '报价(元)'], ['T3', '温升(K)'], ['loss', '损耗(W)'], ['weight', '重量(g)'], ['efficiency', '效率(%)']];

  function table(answer) {
    const t = el('table', { id: 'adviseTable' }, el('tr', {}, ...[...CHOICE, ...FIGURES].map(([, h]) => el('th', { text: h })), el('th')));
    for (const b of answer.best) {
      const take = el('button', { type: 'button', text: '采用' });
      take.addEventListener('click', () => {
        document.querySelector('#modal .dialog .buttons button')?.click();  // closes the list
        EI.files.take(b.case);
      });
      t.append(el('tr', { 'data-candidate': b.candidate }, ...CHOICE.map(([k]) => el('td', { text: b.choice[k] })),
        ...FIGURES.map(([k]) => el('td', { text: b[k] })), el('td', {}, take)));
    }
    return t;
  }

  return {
    run,
    async show() {
      const status = el('div', { id: 'adviseStatus', text: '正在搜索…' });
      const bar = el('progress');
      let cancel = null;
      const box = EI.dialog.open('设计优化', [status, bar], [{ id: 'adviseCancel', text: '取消', cancel: true, value: () => { cancel?.(); return null; } }]);
      const t0 = performance.now();
      const answer = await run(EI.press.sheetCase(), (c) => { cancel = c; });
      if (!answer) return box;
      document.getElementById('adviseCancel')?.click();
      if (answer.error) return EI.dialog.message('设计优化', answer.error);
      const secs = ((performance.now() - t0) / 1000).toFixed(1);
      const head = el('div', { id: 'adviseSummary', text: `${answer.candidates} 个方案，${answer.feasible} 个可行，用时 ${secs} 秒` });
      const body = el('div', {}, head, table(answer));
      return EI.dialog.open('设计优化', [body], [{ text: '关闭', default: true, cancel: true, value: () => null }]);
    },
  };
})();
