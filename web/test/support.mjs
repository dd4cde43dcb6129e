// Paths and runners shared by the tests of the WebAssembly build.
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const nativeCalc = process.env.EI_CALC || join(root, 'build', 'ei-calc');
export const webDir = process.env.EI_WEB_BUILD || join(root, 'build-web');
export const nodeCalc = join(webDir, 'ei-calc.js');
export const casesDir = join(root, 'tests', 'data', 'cases');

// The fixtures' cases, each as {name, text} (one line of JSON).
export function fixtureCases() {
  return readdirSync(casesDir)
    .filter((f) => f.endsWith('.json') && !f.endsWith('.expected.json'))
    .sort()
    .map((f) => ({ name: f.replace(/\.json$/, ''), text: JSON.stringify(JSON.parse(readFileSync(join(casesDir, f), 'utf8'))) }));
}

function run(command, args, input) {
  const r = spawnSync(command, args, { input, maxBuffer: 1 << 30 });
  if (r.error) throw r.error;
  return { status: r.status, stdout: r.stdout, stderr: r.stderr.toString() };
}
export const runNative = (args, input) => run(nativeCalc, args, input);
export const runNode = (args, input) => run(process.execPath, [nodeCalc, ...args], input);
