// By hand: the long-operations box of the real program's window with many jobs listed.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/isler_kutusu.mjs [jobs]
//
// Starts that many background jobs (a one-row query each, against the simulated database), opens
// the box, and reads the time from each poll's answer to the box being drawn again, over ten polls
// of 1500 ms, as measured in the page (median, 95th percentile, maximum, in milliseconds); also the
// gaps between animation frames over the same polls, and with the box folded for comparison. Nothing is asserted.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');

const ADET = Number(process.argv[2] ?? 1000);
const AD = `BENCH-${process.pid}`;

function ozet(ad, ornekler) {
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(1);
  console.log(`${ad}: n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} max=${yaz(s[s.length - 1])} ms`);
}

const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-bench-ev-'));
const p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
try {
  await kosullariKabulEt(p.sayfa);
  const kayit = await p.cagir('baglanti_kaydet', {
    tanim: { ad: AD, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'hr', tip: 'dev' },
    sifre: 'hr',
    eskiAd: null,
    yeni: true,
  });
  if (!kayit.basarili) throw new Error(JSON.stringify(kayit.govde));
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('by-liste', '[]', '', coz));
  });
  await p.bekle('bağlantı satırı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"]`), AD));
  await p.sayfa.click(`.sp-satir[data-baglanti="${AD}"]`, { clickCount: 2 });
  await p.bekle('bağlandı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), AD));

  // in batches, so that not every job holds a session at the same time
  for (let bas = 0; bas < ADET; bas += 25) {
    const ids = [];
    for (let i = bas; i < Math.min(ADET, bas + 25); i++) {
      const r = await p.cagir('uzun_is_baslat', { baglanti: AD, sql: `select ${i} as n from dual` });
      if (!r.basarili) throw new Error(JSON.stringify(r.govde));
      ids.push(r.govde);
    }
    await p.bekle('parti bitti', async () => {
      const l = (await p.cagir('uzun_isler')).govde;
      return l.filter((k) => k.durum === 'kosuyor').length === 0;
    }, 120000);
  }

  const kareAraliklari = (n) =>
    p.sayfa.evaluate(
      (n) =>
      new Promise((coz) => {
        const araliklar = [];
        let once = performance.now();
        const bitis = once + 1500 * n;
        const kare = (t) => {
          araliklar.push(t - once);
          once = t;
          if (t < bitis) requestAnimationFrame(kare);
          else coz(araliklar);
        };
        requestAnimationFrame(kare);
      }),
      n,
    );
  // the same window with the box folded: what the page's frames cost without it
  const bosKareler = await kareAraliklari(4);
  await p.sayfa.evaluate(() => performance.clearMeasures('isler-yenileme'));
  await p.sayfa.click('.sp-kutu[data-kutu="isler"] .sp-kutu-ac');
  await p.bekle('kutu dolu', () => p.sayfa.evaluate((n) => document.querySelectorAll('.is-satir').length === n, ADET), 60000);
  const kareler = await kareAraliklari(10);
  const yenilemeler = await p.sayfa.evaluate(() => performance.getEntriesByName('isler-yenileme').map((e) => e.duration));
  console.log(`${ADET} jobs listed`);
  ozet('re-render after a poll (first one included)', yenilemeler);
  ozet('re-render after a poll (later polls)', yenilemeler.slice(1));
  ozet('frame gaps, box open, 10 polls', kareler);
  ozet('frame gaps, box folded (baseline)', bosKareler);
} finally {
  await p.cagir('baglanti_sil', { ad: AD }).catch(() => null);
  await p.kapat();
}
