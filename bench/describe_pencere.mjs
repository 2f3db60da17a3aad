// By hand: a table's description in the real program's window, on a table of 500 columns, 60
// constraints, 40 indexes and 2,000 partitions in the simulated database, seeded and synced.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/describe_pencere.mjs [partitions]
//
// Figures, in milliseconds, measured in the page:
//   - the open: from the tree's double click to the columns tab painted with every column
//     (describe_getir included);
//   - the columns tab drawn again: from the click on its tab (coming from another tab) to the
//     next painted frame, several times (the bar: under 200 ms);
//   - the partitions list scrolled top to bottom, 20 rows a frame: the time between frames
//     (the bar: every frame under 16 ms), and the page's time in script, style and layout;
//   - as the floor of the open, the same describe_getir called through the bridge alone.
// Nothing is asserted.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { baglantilariEkle, kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { ozet } = await import('./pencere_ortak.mjs');

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const BOLUM = Number(process.argv[2] ?? 2000);
const KOLON = 500;
const NOT_NULL = 59;
const INDEKS = 39;
const AD = `BENCH-${process.pid}`;

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };

// The wide table, its indexes and partitions, made before the program starts so that the
// first synchronisation lists it.
const kolonlar = ['C1 NUMBER(10) CONSTRAINT GENIS_PK PRIMARY KEY'];
for (let i = 2; i <= KOLON; i++) kolonlar.push(`C${i} ${i % 3 ? 'VARCHAR2(40)' : 'NUMBER(12,2)'}${i <= NOT_NULL + 1 ? ' NOT NULL' : ''}`);
const tohum = `
  const s = (await import(${JSON.stringify(path.join(KOK, 'sidecar/benzetim/surucu.mjs'))})).default;
  const b = await s.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
  await b.execute(${JSON.stringify(`CREATE TABLE GENIS (${kolonlar.join(', ')})`)});
  for (let i = 1; i <= ${INDEKS}; i++) await b.execute('CREATE INDEX GENIS_IX' + i + ' ON GENIS (C' + (i + 1) + ', C' + (i + 100) + ')');
  await b.close();`;
execFileSync('node', ['--input-type=module', '-e', tohum], { env: { ...process.env, ...benzetim }, stdio: ['ignore', 'ignore', 'inherit'] });
execFileSync('node', [path.join(KOK, 'sidecar/benzetim/bolumle.mjs'), 'TSVDL', 'HR', 'GENIS', 'C1', String(BOLUM), '0'], {
  env: { ...process.env, ...benzetim },
  stdio: ['ignore', 'ignore', 'inherit'],
});

const gunluk = path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log');
const olcumler = (etiket) => {
  try {
    return fs.readFileSync(gunluk, 'utf8').split('\n').filter((s) => s.split(' | ')[1] === etiket);
  } catch {
    return [];
  }
};

const p = await programiBaslat({ ev, ortamEk: benzetim });
try {
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: AD, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"]`, { clickCount: 2 });
  await p.bekle('senkron', () => olcumler('senkron_ui').length > 0, 600000);
  const agac = `.baglanti-agaci[data-agac="${AD}"]`;
  const tip = `${agac} .agac-tip[data-owner="HR"][data-tip="TABLE"]`;
  const satir = `${agac} .agac-satir[data-ad="GENIS"]`;
  await p.bekle('tür satırı', () => p.sayfa.evaluate((s) => !!document.querySelector(s), tip), 120000);
  await p.sayfa.click(tip);
  await p.bekle('tablo satırı', () => p.sayfa.evaluate((s) => !!document.querySelector(s), satir));

  const tanim = '.sekme-bolmesi:not([hidden]) .desc-gorunum';
  const satirlar = () => p.sayfa.evaluate((s) => document.querySelectorAll(`${s} .desc-icerik .desc-tablo tbody tr`).length, tanim);

  // The open: double click to the columns painted.
  const bas = await p.sayfa.evaluate(() => performance.now());
  await p.sayfa.click(satir, { clickCount: 2 });
  await p.bekle('kolonlar', async () => (await satirlar()) === KOLON, 120000);
  const boyandi = await p.sayfa.evaluate(() => new Promise((coz) => requestAnimationFrame(() => setTimeout(() => coz(performance.now()), 0))));
  const sayilar = await p.sayfa.evaluate(
    (s) => Object.fromEntries([...document.querySelectorAll(`${s} [role="tab"]`)].map((e) => [e.dataset.sekme, e.querySelector('.rozet')?.textContent ?? ''])),
    tanim,
  );
  console.log(`tabs and counts: ${JSON.stringify(sayilar)}`);
  console.log(`open, double click to the columns painted: ${(boyandi - bas).toFixed(1)} ms (includes the double click and describe_getir)`);

  // The floor of the open: the same description through the bridge alone.
  const yalin = [];
  for (let i = 0; i < 5; i++) {
    const t0 = Date.now();
    const r = await p.cagir('describe_getir', { baglanti: AD, owner: 'HR', ad: 'GENIS' });
    if (!r.basarili) throw new Error(JSON.stringify(r.govde));
    yalin.push(Date.now() - t0);
  }
  ozet('describe_getir through the bridge alone', yalin);

  const sekmeCiz = (sekme) =>
    p.sayfa.evaluate(
      (s, sekme) =>
        new Promise((coz) => {
          const t0 = performance.now();
          document.querySelector(`${s} [role="tab"][data-sekme="${sekme}"]`).click();
          const kanal = new MessageChannel();
          kanal.port1.onmessage = () => coz(performance.now() - t0);
          requestAnimationFrame(() => kanal.port2.postMessage(0));
        }),
      tanim,
      sekme,
    );
  const cizimler = [];
  for (let i = 0; i < 8; i++) {
    await sekmeCiz('indeksler');
    cizimler.push(await sekmeCiz('kolonlar'));
  }
  ozet(`columns tab drawn (${KOLON} rows; tab click to painted, bar 200)`, cizimler);

  await sekmeCiz('partitionlar');
  await p.bekle('bölümler', async () => (await satirlar()) === BOLUM, 60000);
  const metrikler = async () => Object.fromEntries(Object.entries(await p.sayfa.metrics()).map(([k, v]) => [k, v * 1000]));
  const once = await metrikler();
  const kareler = await p.sayfa.evaluate(
    (s) =>
      new Promise((coz) => {
        const el = document.querySelector(`${s} .desc-icerik`);
        const satirBoyu = el.querySelector('tbody tr')?.getBoundingClientRect().height || 22;
        el.scrollTop = 0;
        const araliklar = [];
        let onceki = 0;
        const adim = (t) => {
          if (onceki) araliklar.push(t - onceki);
          onceki = t;
          if (el.scrollTop + el.clientHeight >= el.scrollHeight - 1) return coz(araliklar);
          el.scrollTop += 20 * satirBoyu;
          requestAnimationFrame(adim);
        };
        requestAnimationFrame(adim);
      }),
    tanim,
  );
  ozet(`partitions scroll (${BOLUM} rows), time between frames (bar 16)`, kareler);
  const sonra = await metrikler();
  const pay = (k) => (sonra[k] - once[k]).toFixed(0);
  console.log(`scroll, page time: script=${pay('ScriptDuration')} style=${pay('RecalcStyleDuration')} layout=${pay('LayoutDuration')} ms; DOM nodes=${sonra.Nodes / 1000}`);
} finally {
  await p.kapat();
}
