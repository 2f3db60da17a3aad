// End to end: background jobs in the real program against the simulated database. A statement
// handed over from the editor's context menu appears in the long-operations box, runs and
// finishes, and its result window shows the kept rows; a slow job is cancelled from its row; a
// lost job offers Check; a big index build opens the estimate dialog, whose PARALLEL box changes
// the estimate and whose Run sends the rewritten statement; two selected statements are refused.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, CIKTI, baglantilariEkle, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
let ariza;
const DEV = `E2EIS${process.pid}-Dev`;
const TABLO = `E2E_IS_${process.pid}`;

const var_ = (secici) => p.sayfa.evaluate((s) => !!document.querySelector(s), secici);
const metin = (secici) => p.sayfa.evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, ad) });
const kurallar = (k) => fs.writeFileSync(ariza, JSON.stringify({ kurallar: k }));

async function editoreKoy(icerik, secim = null) {
  await p.sayfa.evaluate(
    (icerik, secim) => {
      const e = window.__aktifEditor;
      e.getModel().setValue(icerik);
      if (secim) e.setSelection(e.getModel().getFullModelRange());
      else e.setPosition(e.getModel().getFullModelRange().getEndPosition());
      e.focus();
    },
    icerik,
    secim,
  );
}

async function menudenArkaPlan() {
  const n = await p.sayfa.evaluate(() => {
    const e = window.__aktifEditor;
    const k = e.getScrolledVisiblePosition({ lineNumber: 1, column: 2 });
    const r = e.getDomNode().getBoundingClientRect();
    return { x: r.left + k.left + 2, y: r.top + k.top + k.height / 2 };
  });
  await p.sayfa.mouse.click(n.x, n.y, { button: 'right' });
  await p.sayfa.waitForSelector('.editor-baglam-menusu [data-eylem="arka-plan"]');
  await p.sayfa.click('.editor-baglam-menusu [data-eylem="arka-plan"]');
}

async function mesajlar() {
  if (await var_('.alt-sekmeler [data-sekme="mesajlar"]')) await p.sayfa.click('.alt-sekmeler [data-sekme="mesajlar"]');
  return p.sayfa.evaluate(() => [...document.querySelectorAll('.alt-mesaj .alt-metin')].map((e) => e.textContent));
}

const isSatiri = (sqlParcasi) =>
  p.sayfa.evaluate((s) => {
    // a failed job's tooltip is its error: look at the label too
    const satir = [...document.querySelectorAll('.is-satir')].find((e) => e.title.includes(s) || e.querySelector('.is-etiket').textContent.includes(s));
    return satir ? { id: satir.dataset.is, durum: satir.dataset.durum, metin: satir.textContent } : null;
  }, sqlParcasi);

async function dogrudan(sql) {
  const r = await p.cagir('ws_calistir', { baglanti: DEV, ws: 90, sql, degiskenler: {}, onayli: true });
  assert.equal(r.basarili, true, `${sql}: ${JSON.stringify(r.govde)}`);
}

before(async () => {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  ariza = path.join(ev, 'arizalar.json');
  kurallar([]);
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: ariza },
  });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [{ ad: DEV, kullanici: 'system', tip: 'dev', sifre: 'manager' }]);
  await baglantiyiAc(p.sayfa, DEV);
  await p.bekle('bağlandı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), DEV));
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor && !!document.querySelector('.ws-editor .monaco-editor')));
  await p.sayfa.select('[data-eylem="ws-baglanti"]', DEV);
  await dogrudan(`create table ${TABLO} (id number, ad varchar2(30))`);
  for (const [id, ad] of [[1, 'bir'], [2, 'iki']]) await dogrudan(`insert into ${TABLO} values (${id}, '${ad}')`);
  await p.cagir('ws_commit', { baglanti: DEV, ws: 90 });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: DEV }).catch(() => null);
  await p?.kapat();
});

test('a query handed to the background runs, finishes, and its result window shows the rows', async () => {
  assert.equal(await var_('.sp-isler'), false, 'the box starts folded');
  const sql = `select id, ad from ${TABLO} order by id`;
  await editoreKoy(sql);
  await menudenArkaPlan();
  await p.bekle('kutu açıldı ve iş listede', async () => (await isSatiri(TABLO)) !== null);
  await p.bekle('iş bitti', async () => (await isSatiri(TABLO))?.durum === 'bitti');
  assert.ok((await mesajlar()).includes('Sent to background — follow it under Long operations'));
  const satir = await isSatiri(TABLO);
  assert.match(satir.metin, /finished · \d+ sn · 2 rows/);
  await ekran('isler-kutu.png');

  await p.sayfa.click(`.is-satir[data-is="${satir.id}"] [data-eylem="is-sonuc"]`);
  await p.bekle('sonuç penceresi', () => var_('.is-sonuc-penceresi .izgara-hucre'));
  const hucreler = await p.sayfa.evaluate(() => [...document.querySelectorAll('.is-sonuc-penceresi .izgara-hucre')].map((h) => h.textContent));
  for (const h of ['1', 'bir', '2', 'iki']) assert.ok(hucreler.includes(h), JSON.stringify(hucreler));
  assert.match(await metin('.is-sonuc-ozet'), /^2 rows · select id, ad from/);
  await ekran('isler-sonuc.png');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('pencere kapandı', async () => !(await var_('.is-sonuc-penceresi')));

  // removed from its row once the protection has passed
  await p.bekle('kaldırılabilir', () => p.sayfa.evaluate((id) => document.querySelector(`.is-satir[data-is="${id}"] [data-eylem="is-sil"]`)?.disabled === false, satir.id));
  await p.sayfa.click(`.is-satir[data-is="${satir.id}"] [data-eylem="is-sil"]`);
  await p.bekle('listeden gitti', async () => (await isSatiri(TABLO)) === null);
});

test('a slow job cancelled from its row reads cancelled', async () => {
  kurallar([{ id: 'yavas', tur: 'gecikme', sql: 'E2E_YAVAS', ms: 60000 }]);
  await editoreKoy(`select 'E2E_YAVAS' as x from ${TABLO}`);
  await menudenArkaPlan();
  await p.bekle('sürüyor', async () => (await isSatiri('E2E_YAVAS'))?.durum === 'kosuyor');
  const { id } = await isSatiri('E2E_YAVAS');
  await p.sayfa.click(`.is-satir[data-is="${id}"] [data-eylem="is-iptal"]`);
  await p.bekle('iptal', async () => (await isSatiri('E2E_YAVAS'))?.durum === 'iptal');
  assert.match((await isSatiri('E2E_YAVAS')).metin, /cancelled/);
});

test('a lost job offers Check, which posts the server\'s sentence', async () => {
  kurallar([{ id: 'kop', tur: 'kopma', sql: 'E2E_KOPUK', hata: 'ORA-03113: end-of-file on communication channel' }]);
  await editoreKoy(`select 'E2E_KOPUK' as x from ${TABLO}`);
  await menudenArkaPlan();
  await p.bekle('kopuk', async () => (await isSatiri('E2E_KOPUK'))?.durum === 'kopuk');
  const { id } = await isSatiri('E2E_KOPUK');
  const not = await metin(`.is-satir[data-is="${id}"] .is-not`);
  assert.ok(not && not.trim().length > 0, 'a lost job carries the server\'s note or the advice to check');
  await p.sayfa.click(`.is-satir[data-is="${id}"] [data-eylem="is-denetle"]`);
  await p.bekle('denetim mesajı', async () => (await mesajlar()).some((m) => m.startsWith(`Background job (select 'E2E_KOPUK'`)));
  kurallar([]);
});

test('CREATE INDEX on a table of 2 GB opens the estimate dialog; PARALLEL changes the estimate; Run sends the rewrite', async () => {
  kurallar([{ id: 'seg', tur: 'segment', nesne: `SYSTEM.${TABLO}`, bayt: 2048 * 1048576 }]);
  await editoreKoy(`create index ${TABLO}_ix on ${TABLO} (ad);`);
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('kestirim diyaloğu', () => var_('.kestirim-diyalogu'));
  assert.equal(await metin('.kestirim-diyalogu [data-alan="boyut"]'), '2.0 GB');
  assert.match(await metin('.kestirim-diyalogu [data-alan="tahmin"]'), /46 sn/);
  await ekran('isler-kestirim.png');
  await p.sayfa.click('.kestirim-diyalogu [data-alan="paralel"]');
  await p.bekle('tahmin değişti', async () => /16 sn/.test(await metin('.kestirim-diyalogu [data-alan="tahmin"]')));
  const yeni = `create index ${TABLO}_ix on ${TABLO} (ad) PARALLEL 8`;
  assert.equal(await metin('.kestirim-diyalogu [data-alan="sql"]'), yeni);
  await p.sayfa.click('.kestirim-diyalogu [data-eylem="kestirim-calistir"]');
  await p.bekle('koşu bitti', async () => {
    const g = (await p.cagir('gecmis_listesi', { baglanti: DEV, aranan: `${TABLO}_ix` })).govde;
    return Array.isArray(g) && g.some((k) => k.sql_metin === yeni);
  });
  assert.equal(await var_('.kestirim-diyalogu'), false);
  kurallar([]);
});

test('two selected statements are not handed to the background', async () => {
  const once = (await p.cagir('uzun_isler')).govde.length;
  await editoreKoy('select 1 from dual;\nselect 2 from dual;', true);
  await menudenArkaPlan();
  await p.bekle('ret mesajı', async () => (await mesajlar()).includes('Only a single statement can run in the background — select one statement'));
  assert.equal((await p.cagir('uzun_isler')).govde.length, once);
});

test('a failed job posts its error from a click or Enter on its row; Clear finished removes the finished jobs', async () => {
  await editoreKoy('select * from e2e_yok_boyle_tablo');
  await menudenArkaPlan();
  await p.bekle('hata', async () => (await isSatiri('e2e_yok_boyle'))?.durum === 'hata');
  const { id } = await isSatiri('e2e_yok_boyle');
  // a message repeated at once is shown once with its count
  const hataMesajlari = async () => {
    await mesajlar();
    return p.sayfa.evaluate(() =>
      [...document.querySelectorAll('.alt-mesaj')]
        .filter((li) => li.querySelector('.alt-metin').textContent.startsWith('Background job failed (select * from e2e_yok_boyle_tablo): ORA-00942'))
        .reduce((n, li) => n + Number(li.querySelector('.alt-adet')?.textContent.slice(1) ?? 1), 0),
    );
  };
  const once = await hataMesajlari();
  await p.sayfa.click(`.is-satir[data-is="${id}"] .is-etiket`);
  await p.bekle('tıklama mesajı', async () => (await hataMesajlari()) === once + 1);
  await p.sayfa.focus(`.is-satir[data-is="${id}"]`);
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('Enter mesajı', async () => (await hataMesajlari()) === once + 2);

  // a job just finished is kept out of the clearing for a moment: wait until every finished one may go
  await p.bekle('koruma bitti', () =>
    p.sayfa.evaluate((id) => {
      const sil = [...document.querySelectorAll('.is-satir [data-eylem="is-sil"]')];
      return !!document.querySelector(`.is-satir[data-is="${id}"] [data-eylem="is-sil"]`) && sil.every((b) => !b.disabled);
    }, id),
  );
  await p.sayfa.click('[data-eylem="bitenleri-temizle"]');
  await p
    .bekle('bitenler gitti', async () => (await isSatiri('e2e_yok_boyle')) === null && (await isSatiri('E2E_YAVAS')) === null)
    .catch(async (e) => {
      const kutu = await metin('.sp-isler');
      const liste = (await p.cagir('uzun_isler')).govde.map((k) => [k.id, k.durum]);
      throw new Error(`${e.message}\nbox: ${kutu}\nback end: ${JSON.stringify(liste)}`);
    });
  // a lost job whose session the server still holds is kept by the back end; the others went
  assert.deepEqual((await p.cagir('uzun_isler')).govde.filter((k) => k.durum !== 'kopuk'), [], 'removed on the back end too');
});

test('a double click on a row opens its result; the close button and the backdrop close it', async () => {
  await editoreKoy(`select ad from ${TABLO} where id = 2`);
  await menudenArkaPlan();
  await p.bekle('bitti', async () => (await isSatiri(`where id = 2`))?.durum === 'bitti');
  const { id } = await isSatiri('where id = 2');
  await p.sayfa.click(`.is-satir[data-is="${id}"] .is-etiket`, { clickCount: 2 });
  await p.bekle('sonuç penceresi', () => var_('.is-sonuc-penceresi .izgara-hucre'));
  await p.sayfa.click('.is-sonuc-penceresi .kapat-dugmesi');
  await p.bekle('kapandı', async () => !(await var_('.is-sonuc-penceresi')));

  await p.sayfa.click(`.is-satir[data-is="${id}"] [data-eylem="is-sonuc"]`);
  await p.bekle('yeniden açıldı', () => var_('.is-sonuc-penceresi'));
  const perde = await p.sayfa.evaluate(() => {
    const r = document.querySelector('.is-sonuc-penceresi').parentElement.getBoundingClientRect();
    return { x: r.left + 5, y: r.top + 5 };
  });
  await p.bekle('perde kapattı', async () => {
    await p.sayfa.mouse.click(perde.x, perde.y);
    return !(await var_('.is-sonuc-penceresi'));
  });
});

test('the estimate dialog: Cancel sends nothing, ONLINE rewrites the text, the background button starts a job with it', async () => {
  kurallar([{ id: 'seg2', tur: 'segment', nesne: `SYSTEM.${TABLO}`, bayt: 3072 * 1048576, kez: 0 }]);
  const sql = `create index ${TABLO}_ix2 on ${TABLO} (id)`;
  const gecmisteMi = async (metin) => {
    const g = (await p.cagir('gecmis_listesi', { baglanti: DEV, aranan: `${TABLO}_ix2` })).govde;
    return Array.isArray(g) && g.some((k) => k.sql_metin === metin);
  };
  await editoreKoy(sql);
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('diyalog', () => var_('.kestirim-diyalogu'));
  await p.sayfa.click('.kestirim-diyalogu [data-eylem="kestirim-vazgec"]');
  await p.bekle('kapandı', async () => !(await var_('.kestirim-diyalogu')));
  assert.equal(await gecmisteMi(sql), false, 'nothing ran');

  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('diyalog', () => var_('.kestirim-diyalogu'));
  await p.sayfa.click('.kestirim-diyalogu [data-alan="online"]');
  await p.bekle('ONLINE eklendi', async () => (await metin('.kestirim-diyalogu [data-alan="sql"]')) === `${sql} ONLINE`);
  const once = (await p.cagir('uzun_isler')).govde.length;
  await p.sayfa.click('.kestirim-diyalogu [data-eylem="kestirim-arka-plan"]');
  await p.bekle('iş başladı', async () => (await p.cagir('uzun_isler')).govde.some((k) => k.sql === `${sql} ONLINE`));
  assert.equal((await p.cagir('uzun_isler')).govde.length, once + 1);
  assert.equal(await var_('.kestirim-diyalogu'), false);
  kurallar([]);
});

test('a DROP TABLE is not handed to the background', async () => {
  const once = (await p.cagir('uzun_isler')).govde.length;
  await editoreKoy(`drop table ${TABLO}`);
  await menudenArkaPlan();
  await p.bekle('ret mesajı', async () => (await mesajlar()).includes('TRUNCATE/DROP need confirmation — run them normally, not in the background'));
  assert.equal((await p.cagir('uzun_isler')).govde.length, once);
});
