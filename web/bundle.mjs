// Makes build-web/index.html: the page's template with its styles, the engine module and the
// page's scripts (web/page/NN_*.js, in their order) inline, so that the one file needs no
// other file, no server and no network.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [enginePath, outPath] = process.argv.slice(2);
const page = join(dirname(fileURLToPath(import.meta.url)), 'page');
const read = (f) => readFileSync(f, 'utf8');
// Inline text must not end its element early.
const inline = (text, tag) => {
  if (text.toLowerCase().includes(`</${tag}`)) throw new Error(`${tag} text holds </${tag}`);
  return text;
};
const engine = inline(read(enginePath), 'script');
const scripts = readdirSync(page).filter((f) => /^\d\d_.*\.js$/.test(f)).sort()
  .map((f) => `// ---- ${f}\n${read(join(page, f))}`).join('\n');
const html = read(join(page, 'index.html'))
  .replace('/*STYLE*/', () => inline(read(join(page, 'style.css')), 'style'))
  .replace('<!--ENGINE-->', () => `<script id="ei-engine">\n${engine}\n</script>`)
  .replace('<!--SCRIPTS-->', () => `<script>\n'use strict';\nconst EI = {};\n${inline(scripts, 'script')}\n</script>`);
writeFileSync(outPath, html);
