// End to end: the SQL tuning view of a running plug-in in the DBA panel, HR on the simulated
// database and the fixture plug-in: the consent asked once, Analyze with its steps, cards,
// recommendations, plan and history; a statement by SQL ID from V$SQL and the shared-pool search,
// also the whole text of a long multibyte statement;
// votes and a comment to a loopback feedback server, also while it is down; a denied connection
// that reaches the plug-in with nothing; the plug-in ending mid-run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, programiBaslat, veriKlasoru } from './destek.mjs';
import { sunucuBaslat } from '../destek/http_sunucusu.mjs';

const DESTEK = path.join(path.dirname(fileURLToPath(import.meta.url)), '../destek/eklenti');
const HR = `TU${process.pid}`;
const SC = `TU${process.pid}-SC`;
let p;
let ev;
let sunucu;

const klasor = () => path.join(veriKlasoru(ev), 'eklentiler', 'tuner');
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const hepsi = (s) => p.sayfa.evaluate((x) => [...document.querySelectorAll(x)].map((e) => e.textContent), s);
const sayfaMetni = () => p.sayfa.evaluate(() => document.body.innerText);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, `eklenti-tuning-${ad}.png`) });
const gelenler = () => {
  try {
    return fs.readFileSync(path.join(klasor(), 'gelenler.jsonl'), 'utf8').trim().split('\n').filter(Boolean).map((s) => JSON.parse(s));
  } catch {
    return [];
  }
};
async function yaz(s, deger) {
  await p.sayfa.click(s, { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.type(s, deger);
}
// The pool's table draws only the rows its box shows: the total is in aria-rowcount (the header
// included), and a row further down is drawn once the box is scrolled to it.
const havuzToplami = () => p.sayfa.evaluate(() => Number(document.querySelector('.tuning-havuz-tablo')?.getAttribute('aria-rowcount') ?? 0) - 1);
const cizilenHavuz = () => p.sayfa.evaluate(() => document.querySelectorAll('.tuning-havuz-tablo tbody tr[data-sql-id]').length);
/** Scrolls the pool's box a box's height further on each poll until a row whose SQL is `sql` is drawn. */
const havuzSatiriBul = (sql) =>
  p.bekle(`havuz satırı ${sql}`, () =>
    p.sayfa.evaluate((h) => {
      const satir = [...document.querySelectorAll('.tuning-havuz-tablo tbody tr[data-sql-id]')].find((r) => r.cells[3].textContent === h);
      if (satir) return true;
      const kutu = document.querySelector('.tuning-havuz-kutusu');
      kutu.scrollTop += kutu.clientHeight - 24;
      return false;
    }, sql),
  );
const kural = (kurallar) => fetch(`${sunucu.adres}/_ayar`, { method: 'POST', body: JSON.stringify({ yol: '/gb', kurallar }) });

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  sunucu = await sunucuBaslat();
  fs.mkdirSync(klasor(), { recursive: true });
  fs.writeFileSync(
    path.join(klasor(), 'eklenti.json'),
    JSON.stringify({
      id: 'tuner',
      ad: 'Tuner',
      surum: '1.0',
      giris_noktasi: 'node',
      args: [path.join(DESTEK, 'eklenti.mjs')],
      geribildirim_url: `${sunucu.adres}/gb`,
    }),
  );
  const db = path.join(ev, 'db');
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: db } });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' },
    { ad: SC, kullanici: 'scott', tip: 'dev', sifre: 'tiger' },
  ]);
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('bağlandı', () => var_(`.sp-satir[data-baglanti="${HR}"] .durum-nokta.bagli`));
  await menuSec(p.sayfa, 'dba');
  await p.bekle('eklenti düğmesi', () => var_('[data-eklenti="tuner"]'), 20000);
  await p.sayfa.click('[data-eklenti="tuner"]');
  await p.sayfa.click('[data-eylem="eklenti-baslat"]');
  await p.bekle('görünüm', () => var_('.tuning [data-alan="tuning-sql"]'), 20000);
});

after(async () => {
  await p?.kapat();
  await sunucu?.kapat();
});

test('Analyze asks for the connection once, then shows steps, cards, recommendations, plan and history', async () => {
  await yaz('[data-alan="tuning-sql"]', 'SELECT * FROM employees WHERE department_id = 50');
  await p.sayfa.click('[data-eylem="tuning-analiz"]');
  await p.bekle('izin diyaloğu', () => var_('.tuning-izin'));
  assert.match(await metin('[data-alan="tuning-izin-metni"]'), /^The plugin "Tuner" asks to use the connection "TU\d+" \(user hr\)\. It will receive the password/);
  assert.deepEqual(gelenler(), [], 'nothing reached the plug-in before the answer');
  await ekran('consent');
  await p.sayfa.click('[data-eylem="tuning-izin-ver"]');
  await p.bekle('özet kartları', () => var_('[data-kart="etki"]'));
  await p.bekle('bitti', async () => !(await var_('[data-alan="tuning-calisiyor"]')));
  assert.deepEqual(await hepsi('[data-alan="tuning-adimlar"] li'), ['Plan okunuyor', 'Kurallar uygulanıyor']);
  assert.equal(await metin('[data-kart="etki"] [data-etki]'), 'Medium');
  assert.equal(await metin('[data-kart="bulgu"] b'), '3');
  assert.equal(await metin('[data-kart="kaynak"] b'), 'rule engine');
  const ilk = gelenler().at(-1);
  assert.deepEqual(ilk.uyeler.sort(), ['cmd', 'conn', 'id', 'sql']);
  await ekran('summary');

  await p.sayfa.click('[data-tuning-sekme="oneriler"]');
  assert.equal(await metin('[data-alan="tuning-oneri-sayisi"]'), '3');
  assert.equal((await hepsi('.tuning-oneri')).length, 3);
  await p.sayfa.click('.tuning-oneri [data-eylem="tuning-kopyala"]');
  await p.bekle('pano', async () => (await p.sayfa.evaluate(() => navigator.clipboard.readText().catch(() => ''))) === 'CREATE INDEX EMP_DEPT_IX ON EMPLOYEES(DEPARTMENT_ID)');
  await ekran('recommendations');
  await p.sayfa.click('[data-tuning-sekme="plan"]');
  await p.bekle('plan', async () => /EMPLOYEES/i.test((await metin('.tuning-sekme-icerik')) ?? ''), 30000);
  await ekran('plan');
  await p.sayfa.click('[data-tuning-sekme="gecmis"]');
  assert.equal((await hepsi('[data-alan="tuning-gecmis"] tbody tr')).length, 1);
  await ekran('history');

  // a second run asks nothing
  await p.sayfa.click('[data-eylem="tuning-analiz"]');
  await p.bekle('ikinci istek', () => gelenler().length === 2);
  assert.ok(!(await var_('.tuning-izin')));
});

test('the pool search lists statements, and picking one fills the SQL ID mode', async () => {
  // the statement analysed above, run once as a worksheet would (the plan view left only its
  // EXPLAIN PLAN in the pool)
  const hedef = 'SELECT * FROM employees WHERE department_id = 50';
  const kos = await p.cagir('ws_calistir', { baglanti: HR, ws: 7, sql: hedef, degiskenler: {} });
  assert.ok(kos.basarili, JSON.stringify(kos.govde));
  await p.sayfa.click('[data-tuning-mod="havuz"]');
  await yaz('[data-alan="tuning-havuz-ara"]', 'employees');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('havuz satırları', async () => (await havuzToplami()) > 0, 30000);
  await havuzSatiriBul(hedef);
  const sec = await p.sayfa.evaluateHandle((h) => [...document.querySelectorAll('.tuning-havuz-tablo tbody tr[data-sql-id]')].find((r) => r.cells[3].textContent === h).querySelector('[data-eylem="tuning-havuz-sec"]'), hedef);
  await sec.click();
  await p.bekle('SQL ID modu', async () => (await p.sayfa.evaluate(() => document.querySelector('.tuning').dataset.mod)) === 'sqlid');
  const secilen = await p.sayfa.evaluate(() => document.querySelector('[data-alan="tuning-sqlid"]').value);
  assert.match(secilen, /^[0-9a-z]{13}$/, "the row's SQL ID fills the input");
});

test('SQL ID mode loads the V$SQL row of the cursor picked', async () => {
  const secilen = await p.sayfa.evaluate(() => document.querySelector('[data-alan="tuning-sqlid"]').value);
  // the details of that cursor, from V$SQL (an error of the details query would show instead)
  await p.bekle('detay', async () => (await var_('[data-alan="tuning-detay"]')) || (await var_('[data-alan="tuning-detay-hata"]')), 30000);
  assert.equal(await metin('[data-alan="tuning-detay-hata"]'), null, 'details of a cursor the pool listed');
  assert.equal(await metin('[data-detay="sql-id"]'), secilen);
  assert.match(await metin('[data-detay="sure"]'), / ms$/);
});

test('the SQL detail of a statement of 2,000 Turkish characters holds its whole text', async () => {
  // two literals of 1,000 two-byte characters each: the statement's text is over 4,000 bytes
  const parca = 'ğüşöçı'.repeat(167).slice(0, 1000);
  const uzun = `SELECT 'uzun_turkce' AS isaret, '${parca}' || '${parca}' AS metin FROM dual`;
  const kos = await p.cagir('ws_calistir', { baglanti: HR, ws: 8, sql: uzun, degiskenler: {} });
  assert.ok(kos.basarili, JSON.stringify(kos.govde));
  await p.sayfa.click('[data-tuning-mod="havuz"]');
  await yaz('[data-alan="tuning-havuz-ara"]', 'uzun_turkce');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('havuz satırı', async () => (await havuzToplami()) === 1 && (await cizilenHavuz()) === 1, 30000);
  await p.sayfa.click('.tuning-havuz-tablo tbody tr[data-sql-id] [data-eylem="tuning-havuz-sec"]');
  await p.bekle('detay', async () => (await var_('[data-alan="tuning-detay"]')) || (await var_('[data-alan="tuning-detay-hata"]')), 30000);
  assert.equal(await metin('[data-alan="tuning-detay-hata"]'), null, 'the detail of a long multibyte statement');
  await p.bekle('tam metin', async () => (await metin('.tuning-tam-metin')) === uzun);
  await ekran('long-text-detail');
});

test('a full page of the pool offers Load more, which brings the rest', async () => {
  // 201 statements of their own in the shared pool
  for (let i = 0; i < 201; i++) {
    const r = await p.cagir('ws_calistir', { baglanti: HR, ws: 7, sql: `SELECT ${i} AS n FROM dual /* yukledaha */`, degiskenler: {} });
    assert.ok(r.basarili, JSON.stringify(r.govde));
  }
  await p.sayfa.click('[data-tuning-mod="havuz"]');
  await yaz('[data-alan="tuning-havuz-ara"]', 'yukledaha');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('ilk sayfa', async () => (await havuzToplami()) === 200, 30000);
  assert.equal(await metin('[data-alan="tuning-havuz-tamam"]'), null);
  // the laid-out box shows some fourteen rows: those and a margin are drawn, not the page
  const ilkCizilen = await cizilenHavuz();
  assert.ok(ilkCizilen >= 14 && ilkCizilen <= 40, `rows drawn: ${ilkCizilen}`);
  // scrolled half way, the box stays there while the next page comes
  const orta = await p.sayfa.evaluate(() => {
    const kutu = document.querySelector('.tuning-havuz-kutusu');
    kutu.scrollTop = 100 * 22;
    return kutu.scrollTop;
  });
  await p.bekle('ortadaki satırlar', () => p.sayfa.evaluate(() => !!document.querySelector('.tuning-havuz-tablo tr[aria-rowindex="102"]')));
  await p.sayfa.click('[data-eylem="tuning-havuz-daha"]');
  await p.bekle('tümü', async () => (await metin('[data-alan="tuning-havuz-tamam"]')) === 'All results loaded · 201', 30000);
  assert.equal(await havuzToplami(), 201);
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('.tuning-havuz-kutusu').scrollTop), orta);
  assert.ok(!(await var_('[data-eylem="tuning-havuz-daha"]')));
  // the 201st row, drawn once the box is scrolled to its end
  await p.sayfa.evaluate(() => {
    const kutu = document.querySelector('.tuning-havuz-kutusu');
    kutu.scrollTop = kutu.scrollHeight;
  });
  await p.bekle('son satır', () => p.sayfa.evaluate(() => document.querySelector('.tuning-havuz-tablo tbody tr:last-child')?.getAttribute('aria-rowindex') === '202'));
  assert.match(await metin('.tuning-havuz-tablo tr[aria-rowindex="202"] td.kesik'), /yukledaha/);
  assert.ok((await cizilenHavuz()) <= 40);
});

test('votes and a comment reach the feedback server; with it down they are kept locally', async () => {
  await kural([{ durum: 204 }]);
  await p.sayfa.click('[data-tuning-sekme="ozet"]');
  await p.sayfa.click('[data-tuning-mod="sql"]');
  // the verdict of an earlier run may still be shown: wait for this run's request and its end,
  // so the vote is pressed on the verdict that stays
  const istekler = gelenler().length;
  await p.sayfa.click('[data-eylem="tuning-analiz"]');
  await p.bekle('istek', () => gelenler().length > istekler);
  await p.bekle('hüküm', async () => !(await var_('[data-alan="tuning-calisiyor"]')) && (await var_('[data-eylem="tuning-oy-olumlu"]')));
  await p.sayfa.click('[data-eylem="tuning-oy-olumlu"]');
  await p.bekle('gönderildi', async () => (await sayfaMetni()).includes('Thanks — sent.'));
  const kayit = await (await fetch(`${sunucu.adres}/_kayit?yol=/gb`)).json();
  const govde = JSON.parse(kayit.at(-1).govde);
  assert.equal(govde.type, 'feedback');
  assert.equal(govde.data.vote, 'up');
  assert.equal(govde.eklenti_id, 'tuner');
  await p.sayfa.type('[data-alan="tuning-yorum"]', 'useful');
  await p.sayfa.click('[data-eylem="tuning-yorum-gonder"]');
  await p.bekle('yorum gönderildi', async () => (await sayfaMetni()).includes('Comment sent — thanks.'));

  await kural([{ durum: 503 }]);
  await p.sayfa.click('[data-eylem="tuning-analiz"]');
  await p.bekle('yeni hüküm', () => var_('[data-eylem="tuning-oy-olumsuz"]'));
  await p.sayfa.click('[data-eylem="tuning-oy-olumsuz"]');
  await p.bekle('yerelde', async () => (await sayfaMetni()).includes('Thanks — saved locally.'));
});

test('Deny on another connection sends nothing; the plug-in ending mid-run clears Working…', async () => {
  // the panel follows the active connection
  await baglantiyiAc(p.sayfa, SC);
  await p.bekle('SC', () => var_(`.sp-satir[data-baglanti="${SC}"] .durum-nokta.bagli`));
  await p.bekle('SC görünümü', async () => (await p.sayfa.evaluate(() => document.querySelector('.dba-baslik b')?.textContent)) === SC, 20000);
  const once = gelenler().length;
  await yaz('[data-alan="tuning-sql"]', 'SELECT 1 FROM dual');
  await p.sayfa.click('[data-eylem="tuning-analiz"]');
  await p.bekle('izin', () => var_('.tuning-izin'));
  await p.sayfa.click('[data-eylem="tuning-izin-reddet"]');
  await p.bekle('reddedildi', async () => (await sayfaMetni()).includes('Nothing was sent: "Tuner" may not use'));
  assert.equal(gelenler().length, once, 'the plug-in received nothing');

  // back on HR: a run that ends with the plug-in
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('HR görünümü', async () => (await p.sayfa.evaluate(() => document.querySelector('.dba-baslik b')?.textContent)) === HR, 20000);
  await yaz('[data-alan="tuning-sql"]', 'SELECT 1 /* yarida */ FROM dual');
  await p.sayfa.click('[data-eylem="tuning-analiz"]');
  await p.bekle('çalışıyor', () => var_('[data-alan="tuning-surec-bitti"], [data-alan="tuning-calisiyor"]'));
  await p.bekle('Working… kalktı', async () => !(await var_('[data-alan="tuning-calisiyor"]')), 20000);
  assert.equal(await metin('[data-alan="tuning-surec-bitti"]'), 'The plugin stopped.');
});
