// Design files in the desktop program's format (each opens in the other), the designs kept
// in this browser (IndexedDB) with search, and a case taken onto the sheets.
EI.files = (() => {
  const { el } = EI.sheet;
  const { engine, sheet, dialog, press } = EI;

  const current = () => ({ ...press.sheetCase(), cost: sheet.costInputs() });

  function take(fileText) {
    const r = engine.open(fileText);
    if (r.error) {
      dialog.message('设计文件', `无法打开设计文件：${r.error}`);
      return false;
    }
    sheet.show(r);
    press.keepOpened(r);
    delete document.body.dataset.outcome;
    return true;
  }

  function download(name, text) {
    const a = el('a', { href: URL.createObjectURL(new Blob([text], { type: 'application/json' })), download: name });
    document.body.append(a);
    a.click();
    a.remove();
  }

  // ---- IndexedDB: one store of {name, saved, text, words} ----
  const db = () => new Promise((resolve, reject) => {
    const r = indexedDB.open('ei-designs', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('designs', { keyPath: 'name' });
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const store = async (mode) => (await db()).transaction('designs', mode).objectStore('designs');
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });

  async function kept() {
    const all = await request((await store('readonly')).getAll());
    const search = el('input', { type: 'search', id: 'keptSearch', placeholder: '查找：客户、铁心、电压或任何文字' });
    const list = el('table', { id: 'keptList' });
    const fill = () => {
      const words = search.value.trim().toLowerCase().split(/\s+/).filter(Boolean);
      list.replaceChildren(el('tr', {}, el('th', { text: '名称' }), el('th', { text: '保存时间' }), el('th')));
      for (const d of all.filter((x) => words.every((w) => x.words.includes(w))).sort((a, b) => b.saved.localeCompare(a.saved))) {
        const openButton = el('button', { type: 'button', text: '打开' });
        openButton.addEventListener('click', () => { document.querySelector('#modal .dialog .buttons button')?.click(); take(d.text); });
        const remove = el('button', { type: 'button', text: '删除' });
        remove.addEventListener('click', async () => { await request((await store('readwrite')).delete(d.name)); all.splice(all.indexOf(d), 1); fill(); });
        list.append(el('tr', {}, el('td', { text: d.name }), el('td', { text: d.saved.replace('T', ' ').slice(0, 19) }), el('td', {}, openButton, remove)));
      }
    };
    search.addEventListener('input', fill);
    fill();
    return dialog.open('浏览器中的设计', [search, list], [{ text: '关闭', default: true, cancel: true, value: () => null }], search);
  }

  return {
    open() {
      const input = document.getElementById('fileInput');
      input.value = '';
      input.onchange = async () => { if (input.files[0]) take(await input.files[0].text()); };
      input.click();
    },
    save() {
      download('EI-design.json', engine.save(current()));
    },
    async keep() {
      const d = sheet.designTexts();
      const suggested = `${d.Text15} EI-${d.TxtEI}×${d.txtH} ${d.cboU1}V/${d.cboU2}V`;
      const name = await dialog.prompt('保存到浏览器的名称', suggested);
      if (!name) return;
      const text = engine.save(current());
      const words = [name, ...Object.values(d)].join(' ').toLowerCase();
      await request((await store('readwrite')).put({ name, saved: new Date().toISOString(), text, words }));
    },
    kept,
  };
})();
