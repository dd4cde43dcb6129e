// Start: the engine, the sheets from its tables, the keys and buttons, and a shared case.
(async () => {
  const { engine, sheet, press, check } = EI;
  await engine.load();
  sheet.build(engine.tables());
  sheet.show(engine.reset());
  sheet.setSecondariesOpen(false);
  const $ = (id) => document.getElementById(id);
  const on = (id, f) => $(id).addEventListener('click', f);
  const showSheet = (which) => {
    $('designSheet').hidden = which !== 'design';
    $('costSheet').hidden = which !== 'cost';
    $('tabDesign').classList.toggle('on', which === 'design');
    $('tabCost').classList.toggle('on', which === 'cost');
  };
  on('cmdcaculate', () => press.design());
  on('cmdclear', () => press.clear());
  on('cmdPrint', () => window.print());
  sheet.costRoot().getElementById('cmdCostCalculate').addEventListener('click', () => press.cost());
  on('tabDesign', () => showSheet('design'));
  on('tabCost', () => showSheet('cost'));
  on('cmdCheck', () => check.toggle());
  $('secondariesOpen').addEventListener('change', (e) => sheet.setSecondariesOpen(e.target.checked));
  for (const [id, module, fn] of [['cmdCompare', 'compare', 'show'], ['cmdAdvise', 'advise', 'show'], ['cmdProcess', 'printing', 'processSheet'],
    ['cmdReport', 'printing', 'report'], ['cmdOpen', 'files', 'open'], ['cmdSave', 'files', 'save'], ['cmdKeep', 'files', 'keep'],
    ['cmdKept', 'files', 'kept'], ['cmdShare', 'share', 'copy']]) {
    if (EI[module]) on(id, () => EI[module][fn]());
    else $(id).hidden = true;
  }
  // 计算 on Return in a field of the design sheet, or Ctrl+Enter anywhere on it.
  $('designSheet').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || !$('modal').hidden) return;
    if (e.ctrlKey || e.target instanceof HTMLInputElement) {
      e.preventDefault();
      press.design();
    }
  });
  sheet.costRoot().addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && (e.ctrlKey || e.target instanceof HTMLInputElement)) {
      e.preventDefault();
      press.cost();
    }
  });
  document.body.dataset.readyMs = String(Math.round(performance.now()));
  document.body.dataset.ready = '1';
  if (EI.share) await EI.share.openFromLocation();
})();
