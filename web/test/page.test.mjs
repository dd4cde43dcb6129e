// The page in Debian's chromium: the fixtures' cases typed and pressed as an engineer does
// (prompts answered in the page's dialog) give every field ei-calc gives; design files open
// and save; the adviser's best is ei-calc's; the share link; the page alone from an empty
// folder, with every request that is not the file itself refused.
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { launch } from './browser.mjs';
import { casesDir, fixtureCases, runNative, webDir } from './support.mjs';
import { execFileSync } from 'node:child_process';

const runText = (command, args) => execFileSync(command, args).toString();

const work = mkdtempSync(join(tmpdir(), 'ei-page-'));
// The page alone in an empty folder: nothing beside it to load.
const alone = mkdtempSync(join(tmpdir(), 'ei-alone-'));
copyFileSync(join(webDir, 'index.html'), join(alone, 'index.html'));
const pageUrl = pathToFileURL(join(alone, 'index.html')).href;

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A page on which every request but the file itself (and the page's own blob: worker) fails.
async function openPage(hash = '') {
  const page = await browser.newPage();
  const refused = [];
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const url = r.url();
    if (url.startsWith(pageUrl) || url.startsWith('blob:') || url.startsWith('data:')) r.continue();
    else { refused.push(url); r.abort(); }
  });
  const t0 = Date.now();
  await page.goto(pageUrl + hash);
  await page.waitForFunction(() => document.body.dataset.ready === '1', { timeout: 10000 });
  // From the start of the navigation to the sheets usable, as the page measured it.
  const readyMs = Number(await page.evaluate(() => document.body.dataset.readyMs));
  return { page, refused, errors, readyMs, wallMs: Date.now() - t0 };
}

const longDate = (page) => page.evaluate(() => EI.press.today());

// Types a case onto the sheets as the engineer would: every field it names, every option.
async function typeCase(page, c) {
  await page.evaluate((c) => {
    const set = (e, v) => { e.value = v; e.dispatchEvent(new Event('input', { bubbles: true })); };
    for (const [k, v] of Object.entries(c.design || {})) set(document.getElementById(k), v);
    for (const o of c.options || []) document.getElementById(o).click();
    const cost = document.getElementById('costSheet').shadowRoot;
    for (const [k, v] of Object.entries(c.cost || {})) set(cost.getElementById(k), v);
  }, c);
}

// One press of 计算 with the prompts answered in the page's dialog from `answers` (taken from
// the front), 取消 once none is left; resolves when the page has set its outcome.
async function pressAnswering(page, answers, how = 'click') {
  await page.evaluate(() => { delete document.body.dataset.outcome; });
  if (how === 'click') await page.click('#cmdcaculate');
  else { await page.focus('#cboU1'); await page.keyboard.press('Enter'); }
  for (;;) {
    const state = await page.waitForFunction(() => (document.body.dataset.outcome ? 'done' : document.getElementById('promptInput') ? 'prompt' : ''), { timeout: 10000 });
    if ((await state.jsonValue()) === 'done') break;
    await page.$eval('#promptInput', (e) => { e.dataset.answered = '1'; });
    if (answers.length) {
      await page.$eval('#promptInput', (e) => { e.value = ''; });
      await page.type('#promptInput', answers.shift());
      await page.keyboard.press('Enter');
    } else {
      await page.click('#promptCancel');
    }
    await page.waitForFunction(() => !document.querySelector('#promptInput[data-answered]'));
  }
  // A refusal's message box is closed as the engineer would close it.
  if (await page.$('#messageOk')) await page.click('#messageOk');
}

// What the page shows, in the keys of ei-calc's result.
function shown(page, withCost) {
  return page.evaluate((withCost) => {
    const t = EI.sheet.tables();
    const design = Object.fromEntries(t.design.map((d) => [d.name, document.getElementById(d.name).value]));
    const options = t.frames.map((f) => f.options.find((o) => document.getElementById(o.name).checked).name);
    const surfaceText = document.getElementById('surface').textContent;
    const out = { outcome: document.body.dataset.outcome, design, options, surface: surfaceText ? surfaceText.split('\n') : [],
      prompts: EI.press.state.prompts, report: EI.press.state.report };
    if (withCost) {
      const cost = document.getElementById('costSheet').shadowRoot;
      out.cost = Object.fromEntries(t.cost.map((d) => [d.name, cost.getElementById(d.name).value]));
      out.cost_outcome = document.body.dataset.costOutcome;
    }
    const rows = [...document.querySelectorAll('#checkTable tr[data-item]')];
    out.checks = rows.map((r) => [r.dataset.item, ...[...r.children].slice(1, 3).map((c) => c.textContent)].join('|'));
    return out;
  }, withCost);
}

function expected(c, date) {
  const file = join(work, 'case.json');
  writeFileSync(file, JSON.stringify(c));
  const r = runNative(['--date', date, file]);
  assert.equal(r.status, 0, r.stderr);
  const e = JSON.parse(r.stdout.toString());
  const out = { outcome: e.outcome, design: e.design, options: e.options, surface: e.surface, prompts: e.prompts, report: e.report };
  if (c.cost) { out.cost = e.cost; out.cost_outcome = e.cost_outcome; }
  out.checks = (e.checks || []).map((i) => [i.item, i.value, i.limit].join('|'));
  return out;
}

test('the page alone from an empty folder asks for nothing else, and is ready within a second', async () => {
  await (await openPage()).page.close();  // the browser's own start is not the page's
  const { page, refused, errors, readyMs } = await openPage();
  assert.deepEqual(refused, []);
  assert.deepEqual(errors, []);
  assert.ok(readyMs < 1000, `ready after ${readyMs} ms`);
  // The field table through the binding: every field and option of the desktop sheets.
  const counts = await page.evaluate(() => [EI.sheet.tables().design.length, document.querySelectorAll('#designSheet input.f').length,
    EI.sheet.tables().cost.length, document.getElementById('costSheet').shadowRoot.querySelectorAll('input.f').length,
    document.querySelectorAll('#designSheet input[type=radio]').length, EI.sheet.tables().frames.flatMap((f) => f.options).length]);
  assert.equal(counts[1], counts[0]);
  assert.equal(counts[3], counts[2]);
  assert.equal(counts[4], counts[5]);
  assert.ok(counts[0] > 100 && counts[5] > 10);
  await page.close();
});

test('every fixture typed and pressed in the page equals ei-calc, field for field', async () => {
  for (const { name, text } of fixtureCases()) {
    const c = JSON.parse(text);
    const { page, refused } = await openPage();
    await typeCase(page, { design: c.design, options: c.options, cost: c.cost });
    await page.click('#cmdCheck');
    const answers = [...(c.answers || [])];
    for (let i = 0; i < (c.runs || 1); ++i) await pressAnswering(page, answers, i === 0 ? 'enter' : 'click');
    if (c.cost) {
      await page.evaluate(() => document.getElementById('costSheet').shadowRoot.getElementById('cmdCostCalculate').click());
      if (await page.$('#messageOk')) await page.click('#messageOk');
    }
    assert.deepEqual(await shown(page, !!c.cost), expected(c, await longDate(page)), name);
    assert.deepEqual(refused, []);
    await page.close();
  }
});

test('the share link opens its case and presses 计算 as ei-calc runs it', async () => {
  const c = JSON.parse(readFileSync(join(casesDir, 'wangzi_resized_adapter.json'), 'utf8'));
  const { page } = await openPage(`#case=${encodeURIComponent(JSON.stringify(c))}`);
  await page.waitForFunction(() => document.body.dataset.outcome && document.body.dataset.costOutcome);
  if (await page.$('#messageOk')) await page.click('#messageOk');
  await page.click('#cmdCheck');
  assert.deepEqual(await shown(page, true), expected(c, await longDate(page)));
  await page.close();
});

test('a design file opens onto the sheets, and the file saved opens in ei-calc as the same design', async () => {
  const { page } = await openPage();
  const downloads = mkdtempSync(join(work, 'dl-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmdOpen')]);
  await chooser.accept([join(casesDir, 'seven_secondaries_cost.json')]);
  await page.waitForFunction(() => document.getElementById('cboU8').value !== '0');
  await pressAnswering(page, []);
  await page.click('#cmdSave');
  let saved = [];
  for (let i = 0; i < 50 && !saved.length; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    saved = readdirSync(downloads).filter((f) => f.endsWith('.json'));
  }
  assert.deepEqual(saved, ['EI-design.json']);
  const file = JSON.parse(readFileSync(join(downloads, saved[0]), 'utf8'));
  assert.deepEqual(Object.keys(file).slice(0, 2), ['design', 'options']);
  // The saved sheet is the sheet shown, and ei-calc designs it as the page did.
  const onPage = await shown(page, false);
  assert.deepEqual(file.design, onPage.design);
  const again = expected(file, await longDate(page));
  assert.deepEqual(again.design, onPage.design);
  // A file that is not a design is refused with the reason, the sheets untouched.
  writeFileSync(join(work, 'bad.json'), '{"design": {"nosuch": "1"}}');
  const [bad] = await Promise.all([page.waitForFileChooser(), page.click('#cmdOpen')]);
  await bad.accept([join(work, 'bad.json')]);
  await page.waitForSelector('#messageText');
  assert.match(await page.$eval('#messageText', (e) => e.textContent), /无法打开设计文件/);
  await page.click('#messageOk');
  assert.deepEqual((await shown(page, false)).design, onPage.design);
  await page.close();
});

// The case written as a design file and opened in a fresh page through 打开; the file's path
// goes with the page, for ei-calc to run the same file.
async function openFile(c, name) {
  const file = join(work, name);
  writeFileSync(file, JSON.stringify(c));
  const { page } = await openPage();
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmdOpen')]);
  await chooser.accept([file]);
  await page.waitForFunction(() => document.getElementById('cboU2').value === '12');
  return { page, file };
}

// The same, and 计算 pressed once.
async function openFileAndPress(c, name) {
  const { page } = await openFile(c, name);
  await pressAnswering(page, []);
  return page;
}

test("a design file's limits, every one, judge the presses in the page and go into the file saved", async () => {
  const c = { design: { cboU2: '12', cboI2: '1.5' }, options: [],
    limits: { allowed_rise: 55, current_density_min: 2, current_density_max: 5, mains_tolerance: 6, other_frequency: 60, flux_max: 1.6, no_load_current_max: 30 } };
  const page = await openFileAndPress(c, 'limits.json');
  assert.deepEqual((await shown(page, false)).checks, expected(c, await longDate(page)).checks);
  const saved = JSON.parse(await page.evaluate(() => EI.engine.save(EI.press.sheetCase())));
  assert.deepEqual(saved.limits, c.limits);
  await page.close();
});

test("a design file's rectifier loads and calibration, which the page has no controls for, go with its presses, into the file saved and into the share link", async () => {
  const c = { design: { cboU2: '12', cboI2: '1.5' }, options: [],
    loads: { S1: { rectifier: 'bridge', filter: 'capacitor', Vdc: 12, Idc: 1, C_uF: 2200, diode_V: 0.8, ripple_max_V: 1 } },
    calibration: { resistance: 1.03, iron_loss: 0.91, magnetising: 1.12, thermal: 1.08 } };
  const page = await openFileAndPress(c, 'loads.json');
  const onPage = await shown(page, false), native = expected(c, await longDate(page));
  assert.deepEqual(onPage.design, native.design);
  assert.deepEqual(onPage.checks, native.checks);
  const saved = JSON.parse(await page.evaluate(() => EI.engine.save(EI.press.sheetCase())));
  assert.deepEqual(Object.keys(saved.loads), ['S1']);
  assert.deepEqual([saved.loads.S1.rectifier, saved.loads.S1.Vdc, saved.loads.S1.Idc, saved.loads.S1.C_uF], ['bridge', 12, 1, 2200]);
  assert.deepEqual(saved.calibration, c.calibration);
  // The share link of the sheet carries them too: opened, it presses as ei-calc runs its case.
  const link = await page.evaluate(() => EI.share.link());
  const shared = JSON.parse(decodeURIComponent(link.split('#case=')[1]));
  assert.deepEqual(shared.calibration, c.calibration);
  const other = (await openPage(`#${link.split('#')[1]}`)).page;
  await other.waitForFunction(() => document.body.dataset.outcome && document.body.dataset.costOutcome);
  await other.click('#cmdCheck');
  assert.deepEqual((await shown(other, true)).checks, expected(shared, await longDate(other)).checks);
  await other.close();
  await page.close();
});

// The calibration moves the process sheet's resistances and no-load current: a process sheet
// made without it differs from ei-calc's. After a press that is refused the page has none, as
// ei-calc has none for that sheet, rather than the sheet of the press before.
test("the process sheet of an opened design file is ei-calc's on that file, its calibration included", async () => {
  const c = { design: { cboU2: '12', cboI2: '1.5' }, options: [],
    calibration: { resistance: 1.1, iron_loss: 0.9, magnetising: 1.3, thermal: 1.05 } };
  const { page, file } = await openFile(c, 'calibrated_process.json');
  await pressAnswering(page, []);
  const r = runNative(['--date', await longDate(page), '--process-sheet-json', file]);
  assert.equal(r.status, 0, r.stderr);
  const native = JSON.parse(r.stdout.toString());
  assert.ok(native.calibrated);
  assert.deepEqual(await page.evaluate(() => EI.engine.processSheet()), native);
  const refused = await page.evaluate((date) => {
    const sheet = EI.press.sheetCase();
    return EI.engine.press({ ...sheet, design: { ...sheet.design, cboU1: 'abc' } }, date).outcome;
  }, await longDate(page));
  assert.equal(refused, 'refused');
  assert.ok((await page.evaluate(() => EI.engine.processSheet())).error);
  await page.close();
});

// The rise limit and the thermal factor are such that the calibration turns one row of the
// comparison (EI-96 × 40) from a note to a failure and changes the adviser's feasible set and
// its best candidate: a comparison or adviser that went without the calibration differs.
test("the comparison and the adviser of an opened design file are ei-calc's on that file, its loads and calibration included", async () => {
  const c = { design: { cboU2: '12', cboI2: '1.5' }, options: [], limits: { allowed_rise: 30 },
    // A ripple some of the adviser's listed candidates miss once the load is solved on them.
    loads: { S1: { rectifier: 'bridge', filter: 'capacitor', Vdc: 12, Idc: 1, C_uF: 2200, diode_V: 0.8, ripple_max_V: 3 } },
    calibration: { resistance: 1.03, iron_loss: 0.91, magnetising: 1.12, thermal: 1.3 } };
  const { page, file } = await openFile(c, 'loads_compare.json');
  const native = (flag) => {
    const r = runNative([flag, file]);
    assert.equal(r.status, 0, r.stderr);
    return JSON.parse(r.stdout.toString());
  };
  // The case the page sends carries what the file holds beside the sheet.
  const sent = await page.evaluate(() => EI.press.sheetCase());
  assert.deepEqual(sent.calibration, c.calibration);
  assert.deepEqual(Object.keys(sent.loads), ['S1']);
  assert.deepEqual([sent.loads.S1.rectifier, sent.loads.S1.Vdc, sent.loads.S1.Idc, sent.loads.S1.C_uF], ['bridge', 12, 1, 2200]);

  const rows = native('--compare');
  assert.deepEqual(await page.evaluate(() => EI.engine.compare(EI.press.sheetCase())), rows);
  // The dialog's 校核 column: each row's verdict in the sheet's words.
  await page.click('#cmdCompare');
  await page.waitForSelector('#compareTable');
  const column = await page.$$eval('#compareTable tr', (trs) => {
    const at = [...trs[0].children].findIndex((th) => th.textContent === '校核');
    return trs.slice(1).map((tr) => tr.children[at].textContent);
  });
  const verdicts = await page.evaluate(() => EI.sheet.tables().verdicts);
  assert.deepEqual(column, rows.map((r) => verdicts[r.check] ?? ''));
  await page.click('#modal .dialog .buttons button');

  const advice = native('--advise');
  assert.equal(advice.calibrated, true);
  assert.deepEqual(await page.evaluate(() => EI.advise.run(EI.press.sheetCase(), { workers: 2 })), advice);
  await page.click('#cmdAdvise');
  await page.waitForSelector('#adviseTable', { timeout: 20000 });
  assert.match(await page.$eval('#adviseSummary', (e) => e.textContent), new RegExp(`^${advice.candidates} 个方案，${advice.feasible} 个可行`));
  assert.equal(await page.$eval('#adviseTable tr[data-candidate]', (r) => Number(r.dataset.candidate)), advice.best[0].candidate);
  // The listed candidates were judged under the loads, and the dialog says so.
  const listedOnly = advice.warnings.find((w) => w.kind === 'loads_listed_only');
  assert.ok(listedOnly);
  assert.ok((await page.$$eval('#adviseWarnings p', (ps) => ps.map((p) => p.textContent))).includes(listedOnly.text));
  await page.close();
});

test("the adviser shared out to the page's workers gives ei-calc --advise's answer", async () => {
  const c = { design: { cboU1: '220', cboU2: '12', cboI2: '1.5' }, options: [] };
  const { page } = await openPage();
  await typeCase(page, c);
  const file = join(work, 'advise.json');
  writeFileSync(file, JSON.stringify(await page.evaluate(() => EI.press.sheetCase())));
  const native = JSON.parse(runNative(['--advise', file]).stdout.toString());
  // One worker, four, and as many as the browser reports cores: one answer.
  for (const workers of [1, 4, 0]) {
    const t0 = Date.now();
    const inPage = await page.evaluate((n) => EI.advise.run(EI.press.sheetCase(), n ? { workers: n } : {}), workers);
    assert.deepEqual(inPage, native, `${workers} workers`);
    if (workers === 4) console.log(`# the adviser's default space with 4 workers: ${Date.now() - t0} ms`);
  }
  // 取消 stops the search: no answer, and the page goes on.
  const cancelled = await page.evaluate(() => EI.advise.run(EI.press.sheetCase(), { onStart: (cancel) => setTimeout(cancel, 50) }));
  assert.equal(cancelled, null);
  // Through the dialog: the best candidate heads its table.
  await page.click('#cmdAdvise');
  await page.waitForSelector('#adviseTable', { timeout: 20000 });
  assert.equal(await page.$eval('#adviseTable tr[data-candidate]', (r) => Number(r.dataset.candidate)), native.best[0].candidate);
  // The sheet's prices were never entered: the dialog says so, in ei-calc's words.
  assert.ok(native.warnings.length > 0);
  assert.deepEqual(await page.$$eval('#adviseWarnings p', (ps) => ps.map((p) => p.textContent)), native.warnings.map((w) => w.text));
  // 采用 takes the best candidate onto both sheets, designed and priced as its case runs.
  await page.click('#adviseTable tr[data-candidate] button');
  await page.waitForFunction(() => document.body.dataset.outcome && document.body.dataset.costOutcome);
  const taken = expected(native.best[0].case, await longDate(page));
  const onPage = await shown(page, true);
  assert.deepEqual(onPage.design, taken.design);
  assert.deepEqual(onPage.cost, taken.cost);
  await page.close();
});

test('a press of 计算 takes under 5 ms once the page is loaded', async () => {
  const { page } = await openPage();
  const ms = await page.evaluate(() => {
    const c = EI.press.sheetCase();
    const date = EI.press.today();
    EI.engine.press(c, date);
    const t0 = performance.now();
    for (let i = 0; i < 50; ++i) EI.engine.press(c, date);
    return (performance.now() - t0) / 50;
  });
  assert.ok(ms < 5, `${ms} ms a press`);
  await page.close();
});

test('Ctrl+Enter presses 计算; the process sheet and the data report print as A4 pages of real text', async () => {
  const { page } = await openPage();
  await typeCase(page, { design: { cboU2: '12', cboI2: '1.5' }, options: ['opt12'] });
  await page.focus('#opt12');
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => document.body.dataset.outcome === 'fits');
  await page.evaluate(() => { window.print = () => { document.body.dataset.printed = document.getElementById('printPages').textContent.length; }; });
  const pdfText = async () => {
    const file = join(work, 'print.pdf');
    await page.emulateMediaType('print');
    writeFileSync(file, await page.pdf({ preferCSSPageSize: true }));
    await page.emulateMediaType('screen');
    return runText('pdftotext', ['-layout', file, '-']);
  };
  await page.click('#cmdProcess');
  const process = await pdfText();
  assert.match(process, /绕线工艺单/);
  assert.match(process, /P1/);
  assert.match(process, /S1/);
  assert.match(process, /直流电阻/);
  assert.doesNotMatch(process.replace(/Saturday|Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|January|February|March|April|May|June|July|August|September|October|November|December|QZ-\d|EI-|mm|kg|Hz|mA|\bV\b|\bs\b|\bT\b|\bB\b|\bP1\b|\bS\d\b|\d/g, ''), /[A-Za-z]{3,}/);
  await page.click('#cmdReport');
  const report = await pdfText();
  const lines = await page.evaluate(() => EI.press.state.report);
  assert.ok(lines.length > 5);
  for (const l of lines.slice(0, 5).filter((x) => x.trim())) assert.ok(report.includes(l.trim().split(/\s+/)[0]), l);
  // A4 with 15 mm margins: 595 x 842 points, the text inside 42.5 points from each edge.
  const box = runText('pdftotext', ['-bbox', join(work, 'print.pdf'), '-']);
  assert.match(box, /<page width="59[45]\.\d+" height="84[12]\.\d+">/);
  const xs = [...box.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)"/g)].map((m) => m.slice(1).map(Number));
  assert.ok(xs.length > 10);
  for (const [x0, y0, x1, y1] of xs) assert.ok(x0 >= 42 && y0 >= 42 && x1 <= 553.5 && y1 <= 800, `${x0} ${y0} ${x1} ${y1}`);
  await page.close();
});

test('designs kept in the browser are found by any word and open onto the sheets', async () => {
  const { page } = await openPage();
  for (const [name, volts] of [['甲客户 台灯', '12'], ['乙客户 充电器', '9']]) {
    await typeCase(page, { design: { cboU2: volts } });
    await page.click('#cmdKeep');
    await page.waitForSelector('#promptInput');
    await page.$eval('#promptInput', (e) => { e.value = ''; });
    await page.type('#promptInput', name);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('promptInput'));
  }
  await typeCase(page, { design: { cboU2: '24' } });
  await page.click('#cmdKept');
  await page.waitForSelector('#keptList');
  const rows = () => page.$$eval('#keptList tr', (r) => r.slice(1).map((x) => x.children[0].textContent));
  assert.deepEqual((await rows()).sort(), ['乙客户 充电器', '甲客户 台灯']);
  await page.type('#keptSearch', '台灯');
  assert.deepEqual(await rows(), ['甲客户 台灯']);
  await page.click('#keptList tr:nth-child(2) button');
  await page.waitForFunction(() => document.getElementById('modal').hidden);
  assert.equal(await page.$eval('#cboU2', (e) => e.value), '12');
  await page.close();
});
