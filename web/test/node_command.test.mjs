// node build-web/ei-calc.js is ei-calc: the same bytes out, the same status and reason, for
// single cases, batches of fixtures and generated sheets, and the other outputs.
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { generate } from './gen_cases.mjs';
import { fixtureCases, runNative, runNode } from './support.mjs';

const work = mkdtempSync(join(tmpdir(), 'ei-web-'));
const date = ['--date', '2026年12月25日星期五'];

function sameRun(args, input) {
  const a = runNative(args, input);
  const b = runNode(args, input);
  assert.equal(b.status, a.status, `status of ${args.join(' ')}: ${b.stderr}`);
  assert.equal(b.stderr, a.stderr, `reason of ${args.join(' ')}`);
  assert.ok(b.stdout.equals(a.stdout), `output of ${args.join(' ')} differs`);
  return a;
}

function batchFile(name, lines) {
  const path = join(work, name);
  writeFileSync(path, lines.join('\n') + '\n');
  return path;
}

test('the fixtures in one batch, byte for byte', () => {
  const file = batchFile('fixtures.jsonl', fixtureCases().map((c) => c.text));
  const a = sameRun([...date, '--batch', file]);
  assert.equal(a.status, 0);
});

test('4000 generated sheets with boundary numbers, byte for byte', () => {
  const lines = generate(4000);
  lines.push('not json', '{"design": {"nosuchfield": "1"}}', '[]');  // unusable lines: errors in place
  const file = batchFile('generated.jsonl', lines);
  const a = sameRun([...date, '--batch', file]);
  assert.equal(a.status, 2);
  sameRun([...date, '--jobs', '4', '--batch', file]);  // the threads asked for do not change a byte
  const outcomes = new Set(a.stdout.toString().trim().split('\n').map((l) => JSON.parse(l).outcome ?? 'error'));
  for (const o of ['fits', 'does-not-fit', 'temperature-stop', 'refused', 'error']) assert.ok(outcomes.has(o), o);
});

test('each fixture alone, from a file and from standard input, and its other outputs', () => {
  for (const c of fixtureCases()) {
    const file = join(work, `${c.name}.json`);
    writeFileSync(file, c.text);
    sameRun([...date, file]);
    sameRun([...date], c.text);
    sameRun(['--compare', file]);
    sameRun([...date, '--process-sheet-json', file]);
  }
});

test('the adviser gives the same answer, whatever thread count the case asks for', () => {
  const file = join(work, 'advise.json');
  writeFileSync(file, JSON.stringify({ design: { cboU1: '220', cboU2: '12', cboI2: '1.5' }, advise: { threads: 4 } }));
  sameRun(['--advise', file]);
});

test('unusable input and arguments: the same status and reason', () => {
  sameRun([], '{"design": 5}');
  sameRun([], 'nonsense');
  sameRun(['--batch', join(work, 'missing.jsonl')]);
  sameRun(['--compare', '--advise', join(work, 'advise.json')]);
  sameRun(['--limits-none']);
});
