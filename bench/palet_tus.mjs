// By hand: how soon the palette paints each keystroke's list, in the real program's window,
// over a synced catalogue of the simulated database seeded with 100,000 objects.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/palet_tus.mjs [rounds]
//
// Each round opens the palette and types six letters. Per key: from the key-down (seen first,
// in the capture phase) to the first animation frame after the list of that text is in the
// page (the palette's header names the text its rows belong to). Keys come as fast as the
// protocol sends them, faster than a person types. Median, 95th percentile and maximum
// in milliseconds, against the bar of 50 ms; nothing is asserted.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// The program starts in a temporary folder: a relative path is read from here first.
if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { baglantilariEkle, kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const TUR = Number(process.argv[2] ?? 10);
const KELIMELER = ['tpk_73', 'tpr_79', 'employ', 'tpr_88', 'depart', 'tpk_74'];
const AD = 'PaletBench';

function ozet(ad, ornekler) {
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(2);
  console.log(`${ad}: n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} max=${yaz(s[s.length - 1])} ms (bar 50)`);
}

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };
execFileSync('node', [path.join(KOK, 'sidecar/benzetim/tohumla.mjs'), 'TSVDL', '100000', '0', '2000'], {
  env: { ...process.env, ...benzetim },
  stdio: ['ignore', 'ignore', 'inherit'],
});
const p = await programiBaslat({ ev, ortamEk: benzetim });
const olcumler = (etiket) => {
  try {
    return fs
      .readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8')
      .split('\n')
      .filter((s) => s.split(' | ')[1] === etiket);
  } catch {
    return [];
  }
};
try {
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: AD, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"]`, { clickCount: 2 });
  await p.bekle('senkron', () => olcumler('senkron_ui').length > 0, 300000);
  // Key-down times, and for every text the time its list was first painted.
  await p.sayfa.evaluate(() => {
    const o = { basla: [], boyandi: new Map() };
    window.__paletOlcum = o;
    window.addEventListener('keydown', (e) => e.key.length === 1 && o.basla.push(performance.now()), true);
    new MutationObserver(() => {
      const g = document.querySelector('.palet-girdi');
      const b = document.querySelector('.palet-baslik');
      if (!g || !b) return;
      const metin = g.value;
      if (o.boyandi.has(metin) || !b.dataset.metin || b.dataset.metin !== metin) return;
      o.boyandi.set(metin, null);
      requestAnimationFrame(() => o.boyandi.set(metin, performance.now()));
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const ornekler = [];
  let atlanan = 0;
  for (let t = 0; t < TUR; ++t) {
    const kelime = KELIMELER[t % KELIMELER.length];
    await p.sayfa.keyboard.down('Control');
    await p.sayfa.keyboard.press('p');
    await p.sayfa.keyboard.up('Control');
    await p.bekle('palet', () => p.sayfa.evaluate(() => document.activeElement?.classList.contains('palet-girdi')));
    await p.sayfa.evaluate(() => {
      window.__paletOlcum.basla = [];
      window.__paletOlcum.boyandi = new Map();
    });
    for (const c of kelime) await p.sayfa.keyboard.type(c);
    await p.bekle('son liste', () =>
      p.sayfa.evaluate((k) => typeof window.__paletOlcum.boyandi.get(k) === 'number', kelime),
    );
    const tur = await p.sayfa.evaluate((k) => {
      const o = window.__paletOlcum;
      return [...k].map((_, i) => (o.boyandi.get(k.slice(0, i + 1)) ?? NaN) - o.basla[i]);
    }, kelime);
    ornekler.push(...tur.filter((x) => Number.isFinite(x)));
    atlanan += tur.filter((x) => !Number.isFinite(x)).length;
    await p.sayfa.keyboard.press('Escape');
    await p.bekle('kapandı', () => p.sayfa.evaluate(() => !document.querySelector('.palet')));
  }
  const kopya = olcumler('palet_onbellek')[0]?.split(' | ')[2];
  console.log(`catalogue copy built in ${kopya} ms; ${TUR} rounds of six keys`);
  // A key typed before the previous list came back drops that list: it is never painted.
  console.log(`keys whose list a faster next key replaced before it was painted: ${atlanan}`);
  ozet('key-down to painted list', ornekler);
} finally {
  await p.kapat();
}
