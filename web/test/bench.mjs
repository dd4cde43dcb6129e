// Timings of the WebAssembly engine under Node.js beside the native one (not a test):
//   node web/test/bench.mjs
// --batch on 3000 generated sheets and --advise over the default space of a 12 V sheet, each
// as the whole command (Node.js's start included) and the best of three runs.
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { generate } from './gen_cases.mjs';
import { runNative, runNode } from './support.mjs';

const work = mkdtempSync(join(tmpdir(), 'ei-bench-'));
const batch = join(work, 'batch.jsonl');
writeFileSync(batch, generate(3000).join('\n') + '\n');
const advise = join(work, 'advise.json');
writeFileSync(advise, JSON.stringify({ design: { cboU1: '220', cboU2: '12', cboI2: '1.5' }, advise: { threads: 1 } }));

function best(run, args) {
  let ms = Infinity;
  for (let i = 0; i < 3; ++i) {
    const t0 = process.hrtime.bigint();
    run(args);
    ms = Math.min(ms, Number(process.hrtime.bigint() - t0) / 1e6);
  }
  return ms;
}
for (const [what, args] of [['--batch, 3000 sheets', ['--date', 'd', '--jobs', '1', '--batch', batch]], ['--advise, default space', ['--advise', advise]]]) {
  const native = best(runNative, args);
  const node = best(runNode, args);
  console.log(`${what}: node ${node.toFixed(0)} ms, native ${native.toFixed(0)} ms (one thread)`);
}
