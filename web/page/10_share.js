// The share link: index.html#case=<the case's JSON, URI-encoded> opens the case on the sheets
// and presses 计算 as ei-calc runs it (its answers, its presses, its cost sheet).
EI.share = (() => {
  const { engine, sheet, press, dialog } = EI;
  async function openCase(c) {
    sheet.show(engine.reset());
    press.state.report.length = 0;
    press.state.prompts.length = 0;
    press.state.limits = null;  // a case without limits is judged by the defaults, as in ei-calc
    const opened = { design: c.design || {}, options: c.options || [] };
    for (const k of ['cost', ...press.besideTheSheets]) if (c[k]) opened[k] = c[k];
    const typed = engine.open(JSON.stringify(opened));
    if (typed.error) return dialog.message('分享链接', typed.error);
    sheet.show(typed);
    press.keepOpened(typed);
    const queue = [...(c.answers || [])];
    for (let i = 0; i < (c.runs || 1); ++i) await press.design(queue);
    if (c.cost) press.cost();
  }
  return {
    openCase,
    async openFromLocation() {
      const m = /^#case=(.*)$/s.exec(location.hash);
      if (!m) return;
      let c;
      try {
        c = JSON.parse(decodeURIComponent(m[1]));
      } catch {
        return dialog.message('分享链接', '链接中的设计不是有效的 JSON');
      }
      await openCase(c);
    },
    link() {
      const c = { ...press.sheetCase(), cost: sheet.costInputs() };
      return `${location.href.split('#')[0]}#case=${encodeURIComponent(JSON.stringify(c))}`;
    },
    async copy() {
      const link = this.link();
      try { await navigator.clipboard.writeText(link); } catch { /* shown below anyway */ }
      const input = EI.sheet.el('input', { type: 'text', id: 'shareLink', readonly: '' });
      input.value = link;
      return dialog.open('分享链接', [input], [{ text: '关闭', default: true, cancel: true, value: () => null }], input);
    },
  };
})();
