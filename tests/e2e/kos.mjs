// Runs the end-to-end files one after another, each in its own test process. A file that fails
// is run once more on its own; one that passes then is named as intermittent at the end, so the
// fault stays visible without stopping every other result from counting. A file that fails twice
// fails the run.
import { spawnSync } from 'node:child_process';

const dosyalar = process.argv.slice(2);
if (dosyalar.length === 0) {
  console.error('kos.mjs: no test files given');
  process.exit(2);
}

const calistir = (dosya) => spawnSync(process.execPath, ['--test', dosya], { stdio: 'inherit' }).status === 0;

const kalan = dosyalar.filter((d) => !calistir(d));
const aralikli = [];
const basarisiz = [];
for (const d of kalan) {
  console.log(`# e2e: ${d} failed; running it once more on its own`);
  (calistir(d) ? aralikli : basarisiz).push(d);
}
if (aralikli.length) console.log(`# e2e: intermittent (failed, then passed on its own): ${aralikli.join(', ')}`);
if (basarisiz.length) console.log(`# e2e: failed twice: ${basarisiz.join(', ')}`);
console.log(`# e2e: ${dosyalar.length - kalan.length + aralikli.length} of ${dosyalar.length} files passed`);
process.exit(basarisiz.length ? 1 : 0);
