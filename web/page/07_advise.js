// 设计优化: the adviser over the design space of the sheet (ei-calc --advise), shared out to
// Web Workers, one per processor core the browser reports. Each worker runs shares of the
// candidates as they fall free and sends back the judged candidates; the engine gathers them
// into the one answer, the same whatever the number of workers. The workers are made from
// this page's own engine script: nothing is loaded from elsewhere.
EI.advise = (() => {
  const { el } = EI.sheet;
  const WORKER = `
    let engine = null;
    self.onmessage = async (e) => {
      engine = engine || await createEngine();
      const { text, begin, end } = e.data;
      const out = engine.adviseShare(text, begin, end);
      if (typeof out === 'string') return self.postMessage({ error: JSON.parse(out).error });
      const bytes = out.slice();
      self.postMessage({ begin, bytes: bytes.buffer }, [bytes.buffer]);
    };`;
  let url = null;
  const workerUrl = () => url || (url = URL.createObjectURL(new Blob([EI.engine.source(), WORKER], { type: 'text/javascript' })));

  // The search of a case: resolves with the adviser's answer, or null when cancelled.
  // `onProgress(done, total)` follows it; `cancel` is handed to `onStart`.
  function run(c, { workers = navigator.hardwareConcurrency || 2, onStart, onProgress } = {}) {
    const counted = EI.engine.adviseCount(c);
    if (counted.error) return Promise.resolve(counted);
    const total = counted.count, text = JSON.stringify(c);
    const size = Math.max(256, Math.ceil(total / (workers * 8)));
    const shares = [];
    for (let b = 0; b < total; b += size) shares.push([b, Math.min(total, b + size)]);
    return new Promise((resolve) => {
      const pool = [], parts = [];
      let next = 0, done = 0, bytes = 0, over = false;
      const end = (value) => { over = true; for (const w of pool) w.terminate(); resolve(value); };
      const give = (w) => {
        if (next < shares.length) {
          const [begin, stop] = shares[next++];
          w.postMessage({ text, begin, end: stop });
        }
      };
      for (let i = 0; i < Math.min(workers, shares.length); ++i) {
        const w = new Worker(workerUrl());
        w.onmessage = (e) => {
          if (over) return;
          if (e.data.error) return end({ error: e.data.error });
          parts.push(new Uint8Array(e.data.bytes));
          bytes += e.data.bytes.byteLength;
          done += 1;
          onProgress?.(done, shares.length);
          if (done < shares.length) return give(w);
          const all = new Uint8Array(bytes);
          let at = 0;
          for (const p of parts) { all.set(p, at); at += p.length; }
          end(EI.engine.adviseFromShares(c, all));
        };
        w.onerror = (e) => end({ error: e.message || '设计优化的工作线程出错' });
        pool.push(w);
        give(w);
      }
      if (!shares.length) end(EI.engine.adviseFromShares(c, new Uint8Array(0)));
      onStart?.(() => end(null));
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
        EI.share.openCase(b.case);  // the candidate on both sheets, 计算 pressed and priced
      });
      t.append(el('tr', { 'data-candidate': b.candidate }, ...CHOICE.map(([k]) => el('td', { text: b.choice[k] })),
        ...FIGURES.map(([k]) => el('td', { text: b[k] })), el('td', {}, take)));
    }
    return t;
  }

  return {
    run,
    async show() {
      const workers = navigator.hardwareConcurrency || 2;
      const status = el('div', { id: 'adviseStatus', text: `正在搜索（${workers} 个工作线程）…` });
      const bar = el('progress', { id: 'adviseProgress', value: '0', max: '1' });
      let cancel = null;
      const box = EI.dialog.open('设计优化', [status, bar], [{ id: 'adviseCancel', text: '取消', cancel: true, value: () => { cancel?.(); return null; } }]);
      const t0 = performance.now();
      const answer = await run(EI.press.sheetCase(), {
        workers, onStart: (c) => { cancel = c; }, onProgress: (d, n) => { bar.max = n; bar.value = d; } });
      if (!answer) return box;
      document.getElementById('adviseCancel')?.click();
      if (answer.error) return EI.dialog.message('设计优化', answer.error);
      const secs = ((performance.now() - t0) / 1000).toFixed(1);
      const head = el('div', { id: 'adviseSummary', text: `${answer.candidates} 个方案，${answer.feasible} 个可行，用时 ${secs} 秒` });
      // Prices the adviser used that no one entered, and what they do to the ranking.
      const warnings = el('div', { id: 'adviseWarnings' }, ...(answer.warnings || []).map((w) => el('p', { class: 'warning', text: w.text })));
      const body = el('div', {}, head, warnings, table(answer));
      return EI.dialog.open('设计优化', [body], [{ text: '关闭', default: true, cancel: true, value: () => null }]);
    },
  };
})();
