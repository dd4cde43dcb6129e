// The engine, reached only here: JSON text in, JSON text out (web/binding.cpp). The module
// is the script #ei-engine of this page; its source also starts the adviser's workers.
EI.engine = (() => {
  let module = null;
  const call = (name, ...args) => {
    const out = module[name](...args);
    return typeof out === 'string' && out.length ? JSON.parse(out) : out;
  };
  return {
    async load() { module = await createEngine(); },
    source: () => document.getElementById('ei-engine').textContent,
    tables: () => call('tables'),
    longDate: (d, chinese) => module.longDate(d.getFullYear(), d.getMonth() + 1, d.getDate(), chinese),
    reset: () => call('reset'),
    press: (c, date) => call('press', JSON.stringify(c), date),
    pressCost: (c, date) => call('pressCost', JSON.stringify(c), date),
    clear: (c) => call('clear', JSON.stringify(c)),
    open: (text) => call('open', text),
    save: (c) => module.save(JSON.stringify(c)),  // the file's text
    processSheet: () => call('processSheet'),
    compare: (c) => call('compare', JSON.stringify(c)),
    advise: (c) => call('advise', JSON.stringify(c)),
    adviseCount: (c) => call('adviseCount', JSON.stringify(c)),
    adviseFromShares: (c, bytes) => call('adviseFromShares', JSON.stringify(c), bytes),
  };
})();
