// The presses of 计算 and 清  零. A run that meets a prompt the page has no answer for is
// refused by the engine with the prompt listed: the page asks it in its dialog and presses
// again with the answer, which gives the run the engine would have made with the answer
// typed at once (a refused press leaves the sheets as they were).
EI.press = (() => {
  const { engine, sheet, dialog } = EI;
  // `limits`, `loads` and `calibration`: what the design file opened holds beside the sheets,
  // in its own keys, for every case the page builds.
  const state = { report: [], prompts: [], last: null, limits: null, loads: null, calibration: null };
  const BESIDE_THE_SHEETS = ['limits', 'loads', 'calibration'];

  const today = () => engine.longDate(new Date(), (navigator.language || 'zh').toLowerCase().startsWith('zh'));
  // The one case of the sheets as shown: every press, the file saved, the share link, the
  // comparison and the adviser are given this, so that each answers as ei-calc does the file.
  const sheetCase = (extra = {}) => {
    const c = { design: sheet.designTexts(), options: sheet.options(), ...extra };
    for (const k of BESIDE_THE_SHEETS) if (state[k]) c[k] = state[k];
    return c;
  };

  // What an opened file (the engine's answer to `open`) holds beside the sheets. Its loads and
  // calibration are the design's and replace those of the file before; a file without limits
  // leaves the limits in use, as the desktop program does.
  function keepOpened(r) {
    if (r.limits) state.limits = r.limits;
    state.loads = r.loads || null;
    state.calibration = r.calibration || null;
  }

  // The answer the desktop prefills for a bobbin prompt: the catalogue value the surface shows
  // as the caption followed by the value.
  function prefill(prompt, surface) {
    for (let i = surface.length - 1; i >= 0; --i) {
      const line = surface[i];
      if (line.length > prompt.length && line.startsWith(prompt)) return line.slice(prompt.length);
    }
    return '';
  }

  // One press; `queue` holds answers given in advance (a shared case), used before asking.
  async function design(queue = []) {
    const answers = [];
    for (;;) {
      const r = engine.press(sheetCase({ answers: answers.slice() }), today());
      if (r.error) {
        await dialog.message('计算', r.error);
        return r;
      }
      const unanswered = r.outcome === 'refused' && r.prompts.length > answers.length;
      if (!unanswered) {
        finish(r);
        return r;
      }
      const prompt = r.prompts[answers.length];
      const answer = queue.length ? queue.shift() : await dialog.prompt(prompt, prefill(prompt, r.surface));
      if (answer === null) {  // cancelled: a prompt left unanswered is the engine's cancel
        finish(r);
        return r;
      }
      answers.push(answer);
    }
  }

  function finish(r) {
    state.last = r;
    state.prompts.push(...r.prompts);
    state.report.push(...r.report);
    sheet.show(r);
    document.body.dataset.outcome = r.outcome;
    document.dispatchEvent(new CustomEvent('ei-calculated', { detail: r }));
    if (r.outcome === 'refused') dialog.message('计算', r.message);
  }

  function cost() {
    const r = engine.pressCost({ cost: sheet.costInputs() }, today());
    if (r.error) return dialog.message('成本计算', r.error);
    sheet.show({ cost: r.cost });
    document.body.dataset.costOutcome = r.cost_outcome;
    if (r.cost_outcome === 'refused') dialog.message('成本计算', r.cost_message);
    return r;
  }

  function clear() {
    const r = engine.clear(sheetCase());
    if (r.error) return dialog.message('清  零', r.error);
    sheet.show(r);
    delete document.body.dataset.outcome;
  }

  return { state, design, cost, clear, sheetCase, keepOpened, besideTheSheets: BESIDE_THE_SHEETS, today };
})();
