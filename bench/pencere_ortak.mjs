// What the benchmarks in the real window share: the program started against the simulated
// database with one connection open in the worksheet, and a table filled through veri_ice_aktar.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');
const { worksheetBagla } = await import('./ortak.mjs');

/** The program with the connection `ad` (HR on the simulated database) open in worksheet 1. */
export async function baglanmisPencere(ad) {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
  const p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  try {
    await kosullariKabulEt(p.sayfa);
    await worksheetBagla(p, ad);
    await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
  } catch (e) {
    await p.kapat();
    throw e;
  }
  return p;
}

/** Creates `tablo` with the columns and types given and fills it with `adet` rows of `satirUret(i)`. */
export async function tabloDoldur(p, ad, tablo, kolonlar, tipler, adet, satirUret) {
  const olustur = await p.cagir('ws_calistir', {
    baglanti: ad,
    ws: 90,
    sql: `CREATE TABLE ${tablo} (${kolonlar.map((k, i) => `${k} ${tipler[i]}`).join(', ')})`,
    degiskenler: {},
  });
  if (!olustur.basarili) throw new Error(JSON.stringify(olustur.govde));
  const ekle = `INSERT INTO "HR"."${tablo}" (${kolonlar.map((k) => `"${k}"`).join(', ')}) VALUES (${kolonlar.map((_, i) => `:${i + 1}`).join(', ')})`;
  const PARCA = 10000;
  for (let bas = 0; bas < adet; bas += PARCA) {
    const satirlar = Array.from({ length: Math.min(PARCA, adet - bas) }, (_, j) => satirUret(bas + j));
    const r = await p.cagir('veri_ice_aktar', { baglanti: ad, sql: ekle, satirlar });
    if (!r.basarili) throw new Error(JSON.stringify(r.govde));
  }
}

/** Median and spread of a list of figures, in one line. */
export function ozet(ad, ornekler, birim = 'ms') {
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(1);
  console.log(`${ad}: n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} p99=${yaz(yuzde(99))} max=${yaz(s[s.length - 1])} ${birim}`);
}
