// What the hand-run benchmarks share: a JSON-lines child driven as the C++ client drives the
// sidecar, and a worksheet of the real program connected to the simulated database.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';

// Starts `betik` with Node against the simulated database in `dizin`; `cagir(metod, params)`
// resolves with the reply's result or rejects with its error text, `bitir()` ends the child.
export function cocukBaslat(betik, dizin) {
  const cocuk = spawn(process.execPath, [betik], {
    env: { ...process.env, NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: dizin },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const bekleyen = new Map();
  let no = 0;
  readline.createInterface({ input: cocuk.stdout }).on('line', (s) => {
    const y = JSON.parse(s);
    const b = bekleyen.get(y.id);
    bekleyen.delete(y.id);
    if (y.hata) b.red(new Error(y.hata));
    else b.coz(y.sonuc);
  });
  const cagir = (metod, params) =>
    new Promise((coz, red) => {
      const id = ++no;
      bekleyen.set(id, { coz, red });
      cocuk.stdin.write(`${JSON.stringify({ id, metod, params })}\n`);
    });
  return { cagir, bitir: () => new Promise((r) => { cocuk.once('exit', r); cocuk.stdin.end(); }) };
}

// Saves a connection `ad` as user hr of the simulated database and opens it in the main window's
// worksheet, as a user would: the left panel's row, double-clicked.
export async function worksheetBagla(p, ad) {
  const kayit = await p.cagir('baglanti_kaydet', {
    tanim: { ad, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'hr', tip: 'dev' },
    sifre: 'hr',
    eskiAd: null,
    yeni: true,
  });
  if (!kayit.basarili) throw new Error(JSON.stringify(kayit.govde));
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('by-liste', '[]', '', coz));
  });
  // A double click the panel moved under is pressed again, as the end-to-end tests do.
  const { baglantiyiAc } = await import('../tests/e2e/destek.mjs');
  await baglantiyiAc(p.sayfa, ad);
  await p.bekle('worksheet bağlı', () => p.sayfa.evaluate((a) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === a, ad));
}

// Runs `is` under the page's CPU profiler (CDP), writes the profile to `dosya` (for DevTools) and
// prints the heaviest functions by self time.
export async function sayfaProfili(sayfa, dosya, is) {
  const cdp = await sayfa.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  await is();
  const { profile } = await cdp.send('Profiler.stop');
  await cdp.detach();
  fs.writeFileSync(dosya, JSON.stringify(profile));
  // each sample counts for the function it landed in
  const dugumler = new Map(profile.nodes.map((n) => [n.id, n]));
  const oz = new Map();
  const araliklar = profile.timeDeltas ?? [];
  profile.samples.forEach((id, i) => {
    const { functionName, url, lineNumber } = dugumler.get(id).callFrame;
    const ad = `${functionName || '(anonymous)'} ${url ? `${path.basename(url)}:${lineNumber + 1}` : ''}`.trim();
    oz.set(ad, (oz.get(ad) ?? 0) + (araliklar[i] ?? 0) / 1000);
  });
  const toplam = [...oz.values()].reduce((a, b) => a + b, 0);
  console.log(`page profile (${toplam.toFixed(0)} ms sampled), by self time:`);
  for (const [ad, t] of [...oz].sort((a, b) => b[1] - a[1]).slice(0, 20)) console.log(`  ${t.toFixed(1).padStart(8)} ms  ${((100 * t) / toplam).toFixed(1).padStart(5)} %  ${ad}`);
}
