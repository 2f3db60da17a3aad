// End to end: execution plans in the worksheet against the simulated database — F10 on a join,
// the actual plan of a statement run with the statistics hint, the runtime text of DBMS_XPLAN,
// the row estimate of the dangerous-statement dialog, a statement with a bind, a second F10 that
// refreshes the plan tab, the runtime plan of a script's last statement after DBMS_OUTPUT, and a
// worksheet opened to show its statement's plan by itself; screenshots in both themes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ayarlariDegistir, baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
const ON = `PL${process.pid}`;
const DEV = `${ON}-DEV`;
const PROD = `${ON}-PROD`;
const JOIN = 'select e.last_name, d.department_name from employees e join departments d on d.department_id = e.department_id';

// What the shown worksheet holds: every worksheet opened stays in the page, hidden, with its
// plan tabs, so a selector left unscoped also counts the plan lines of a worksheet out of sight.
const gorunen = (s) => `.sekme-bolmesi:not([hidden]) ${s}`;
const metin = (secici) => p.sayfa.evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const hepsi = (secici) => p.sayfa.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
const var_ = (secici) => p.sayfa.evaluate((s) => !!document.querySelector(s), secici);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, ad) });
const dugme = (etiket) => p.sayfa.evaluateHandle((e) => [...document.querySelectorAll(`.sekme-bolmesi:not([hidden]) .plan-cubuk button`)].find((b) => b.textContent === e) ?? null, etiket);
const bas = async (etiket) => (await dugme(etiket)).asElement().click();
const adimlar = () => hepsi(gorunen('.plan-satir[data-plan-id] .plan-op'));
const yukleniyor = () => var_(gorunen('.plan-aliniyor'));

async function editoreKoy(icerik, imlec = null) {
  await p.sayfa.evaluate(
    (icerik, imlec) => {
      const e = window.__aktifEditor;
      const m = e.getModel();
      m.setValue(icerik);
      e.setPosition(imlec === null ? m.getFullModelRange().getEndPosition() : m.getPositionAt(imlec));
      e.focus();
    },
    icerik,
    imlec,
  );
  await p.bekle('editörde odak', () => p.sayfa.evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
}

async function baglan(ad, prod) {
  await baglantiyiAc(p.sayfa, ad);
  if (prod) {
    await p.bekle('PROD sorusu', () => var_('.onay-diyalogu [data-deger="baglan"]'));
    await p.sayfa.click('.onay-diyalogu [data-deger="baglan"]');
  }
  await p.bekle(`${ad} bağlandı`, () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"] .durum-nokta.bagli`), ad));
}

async function worksheetBaglantisi(ad) {
  await p.sayfa.select('[data-eylem="ws-baglanti"]', ad);
  await p.bekle('worksheet bağlantısı', async () => (await p.sayfa.$eval('[data-eylem="ws-baglanti"]', (s) => s.value)) === ad);
}

const kosuSayisi = () => p.sayfa.evaluate(() => Number(document.querySelector('.worksheet')?.dataset.kosu ?? 0));
const kosuyorMu = () => p.sayfa.evaluate(() => document.querySelector('.worksheet')?.dataset.kosuyor === 'true');

before(async () => {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const ariza = path.join(ev, 'arizalar.json');
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: ariza },
  });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [
    { ad: DEV, kullanici: 'hr', tip: 'dev', sifre: 'hr' },
    { ad: PROD, kullanici: 'hr', tip: 'prod', sifre: 'hr' },
  ]);
  // the keyboard profile whose plan key is F10
  await ayarlariDegistir(p, { kisayolProfili: 'tessaravondel' });
  await baglan(DEV, false);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor && !!document.querySelector('.ws-editor .monaco-editor')));
  await worksheetBaglantisi(DEV);
});

after(async () => {
  await p?.kapat();
});

test('F10 on a join shows its estimated plan as a tree with the full scan marked', async () => {
  await editoreKoy(`${JOIN};`);
  await p.sayfa.keyboard.press('F10');
  await p.bekle('plan satırları', async () => (await adimlar()).length === 5 && !(await yukleniyor()));
  assert.deepEqual(await adimlar(), [
    'SELECT STATEMENT',
    '└ NESTED LOOPS',
    '└ TABLE ACCESS FULLFULL SCAN',
    '└ TABLE ACCESS BY INDEX ROWID',
    '└ INDEX UNIQUE SCAN',
  ]);
  assert.deepEqual(await hepsi(gorunen('.plan-satir.riskli .plan-rozet')), ['FULL SCAN']);
  assert.equal(await p.sayfa.$eval(gorunen('.plan-satir.riskli .plan-rozet'), (e) => e.title), 'Full table scan — an index may be missing');
  assert.match(await metin(gorunen('.plan-toplam')), /^total cost \d+$/);
  // the step with the largest cost below the root has the full bar
  const yuzdeler = await p.sayfa.$$eval(gorunen('.plan-bar'), (b) => b.map((x) => Number(x.dataset.yuzde)));
  assert.equal(yuzdeler[0], 100);
  assert.deepEqual(await hepsi(gorunen('.plan-baslik span')), ['Operation', 'Object', 'Rows', 'Cost']);
  await ekran('plan-tahmini.png');
});

test('run with the hint, the actual plan sets estimated against actual rows, DBMS_XPLAN shows the runtime text', async () => {
  const ipuclu = JOIN.replace('select ', 'select /*+ gather_plan_statistics */ ');
  await editoreKoy(`${ipuclu};`);
  const once = await kosuSayisi();
  await p.sayfa.keyboard.press('F9');
  await p.bekle('koşu bitti', async () => (await kosuSayisi()) > once && !(await kosuyorMu()), 30000);
  await p.sayfa.keyboard.press('F10');
  await p.bekle('tahmini plan', async () => (await adimlar()).length === 5 && !(await yukleniyor()));
  await bas('Actual plan (v$sql_plan)');
  await p.bekle('gerçek plan', async () => (await var_(gorunen('.plan-gercek'))) && !(await yukleniyor()));
  assert.equal(await p.sayfa.$eval(gorunen('.plan-cubuk button[aria-pressed="true"]'), (b) => b.textContent), 'Actual plan (v$sql_plan)');
  assert.equal((await hepsi(gorunen('.plan-baslik span')))[2], 'Estimated / Actual');
  const sayilar = await hepsi(gorunen('.plan-satir[data-plan-id] .plan-sayi'));
  assert.match(sayilar[2], /^6 \/ 6( · \d+ ms)?$/);
  assert.equal(await var_(gorunen('.plan-ipucu')), false);
  await ekran('plan-gercek.png');

  await bas('Runtime plan (DBMS_XPLAN)');
  await p.bekle('DBMS_XPLAN metni', async () => (await var_(gorunen('.plan-calisma'))) && !(await yukleniyor()));
  const calisma = await metin(gorunen('.plan-calisma'));
  assert.match(calisma, /^SQL_ID {2}[0-9a-z]{13}, child number 0\n/);
  assert.match(calisma, /\| A-Rows \|/);
  assert.match(calisma, /NESTED LOOPS/);
  assert.equal(await var_(gorunen('.plan-toplam')), false, 'the runtime text hides the total');
  await ekran('plan-dbms-xplan.png');
  await bas('Estimated plan');
  await p.bekle('liste geri', async () => (await adimlar()).length === 5 && !(await var_(gorunen('.plan-calisma'))));
});

test('the actual plan of a statement never run says so', async () => {
  await editoreKoy('select department_name from departments where location = \'Bursa\';');
  await p.sayfa.keyboard.press('F10');
  await p.bekle('tahmini plan', async () => (await adimlar()).length === 2 && !(await yukleniyor()));
  await bas('Actual plan (v$sql_plan)');
  await p.bekle('boş plan', () => var_(gorunen('.plan-bos')));
  assert.equal(await metin(gorunen('.plan-bos')), 'No plan step');
  await p.bekle('mesaj', async () => (await hepsi('.alt-mesaj .alt-metin')).some((m) => m.includes('No actual plan found — the query may not have run yet')));
});

test('F10 on a statement with a bind shows the index access it runs with', async () => {
  await editoreKoy('select * from employees where employee_id = :id;');
  await p.sayfa.keyboard.press('F10');
  await p.bekle('plan satırları', async () => (await adimlar()).length === 3 && !(await yukleniyor()));
  assert.deepEqual(await adimlar(), ['SELECT STATEMENT', '└ TABLE ACCESS BY INDEX ROWID', '└ INDEX UNIQUE SCAN']);
  assert.equal(await var_(gorunen('.plan-satir.riskli')), false, 'no full scan');
});

test('a second F10 refreshes the plan tab with the statement now under the cursor', async () => {
  const planSekmeleri = () => p.sayfa.evaluate((s) => [...document.querySelectorAll(s)].filter((e) => e.textContent.startsWith('plan · ')).length, gorunen('.ws-sekme-etiket'));
  await editoreKoy('select * from employees where employee_id = :id;');
  await p.sayfa.keyboard.press('F10');
  await p.bekle('ilk plan', async () => (await adimlar()).length === 3 && !(await yukleniyor()));
  assert.equal(await planSekmeleri(), 1);
  await editoreKoy('select last_name from employees where department_id = :d;');
  await p.sayfa.keyboard.press('F10');
  await p.bekle('yenilenen plan', async () => (await adimlar()).includes('└ INDEX RANGE SCAN') && !(await yukleniyor()));
  assert.deepEqual(await adimlar(), ['SELECT STATEMENT', '└ TABLE ACCESS BY INDEX ROWID BATCHED', '└ INDEX RANGE SCAN']);
  assert.equal(await planSekmeleri(), 1, 'the one plan tab, refreshed');
  assert.equal(await p.sayfa.$eval(gorunen('.ws-sekme-etiket[aria-selected="true"]'), (e) => e.textContent.startsWith('plan · ')), true);
  // the default profile's plan key, Shift+F10, which the editor also knows as its context-menu key
  await ayarlariDegistir(p, { kisayolProfili: 'standart' });
  await p.bekle('Shift+F10 ipucu', async () => (await p.sayfa.$eval(gorunen('[data-eylem="ws-plan"]'), (b) => b.title)) === 'Explain plan (Shift+F10)');
  try {
    for (const [sql, son] of [
      ['select * from employees where employee_id = :id;', '└ INDEX UNIQUE SCAN'],
      ['select last_name from employees where department_id = :d;', '└ INDEX RANGE SCAN'],
    ]) {
      await editoreKoy(sql);
      await p.sayfa.keyboard.down('Shift');
      await p.sayfa.keyboard.press('F10');
      await p.sayfa.keyboard.up('Shift');
      await p.bekle('Shift+F10 planı', async () => (await adimlar()).at(-1) === son && !(await yukleniyor()));
      assert.equal(await planSekmeleri(), 1, `the one plan tab after Shift+F10 on ${sql}`);
      assert.equal(await var_('.monaco-menu'), false, 'no context menu opened by the plan key');
    }
  } finally {
    await ayarlariDegistir(p, { kisayolProfili: 'tessaravondel' });
  }
});

test('after a script with DBMS_OUTPUT, the runtime plan of the last statement is that statement, not the output read', async () => {
  const SON = 'select /*+ gather_plan_statistics */ last_name as son_ifade from employees where employee_id = 101';
  await editoreKoy(`begin dbms_output.put_line('plan çıktısı'); end;\n/\n${SON};\n`);
  const once = await kosuSayisi();
  await p.sayfa.keyboard.press('F5');
  await p.bekle('betik bitti', async () => (await kosuSayisi()) > once && !(await kosuyorMu()), 30000);
  // a statement never run: its runtime plan is that of the worksheet's last statement
  await editoreKoy('select department_name as hic_kosmadi from departments;');
  await p.sayfa.keyboard.press('F10');
  await p.bekle('tahmini plan', async () => (await adimlar()).length === 2 && !(await yukleniyor()));
  await bas('Runtime plan (DBMS_XPLAN)');
  await p.bekle('DBMS_XPLAN metni', async () => (await var_(gorunen('.plan-calisma'))) && !(await yukleniyor()));
  const calisma = await metin(gorunen('.plan-calisma'));
  assert.match(calisma, /^SQL_ID {2}[0-9a-z]{13}, child number 0\n/);
  assert.ok(calisma.includes(SON), calisma);
  assert.doesNotMatch(calisma, /GET_LINES/i);
  assert.match(calisma, /INDEX UNIQUE SCAN/);
  await ekran('plan-son-ifade.png');
  await bas('Estimated plan');
  await p.bekle('liste geri', async () => !(await var_(gorunen('.plan-calisma'))));
});

test('the dangerous-statement dialog shows the optimizer estimate of an UPDATE', async () => {
  await baglan(PROD, true);
  await worksheetBaglantisi(PROD);
  await editoreKoy('update employees set salary = salary where department_id = 60');
  await p.sayfa.click('[data-eylem="ws-calistir"]');
  await p.bekle('onay', () => var_('.tehlike-onayi'));
  await p.bekle('tahmin', async () => /≈ \d/.test((await metin('.tehlike-tahmin')) ?? ''));
  assert.equal(await metin('.tehlike-tahmin'), ' · ≈ 2 rows (optimizer estimate)');
  await ekran('plan-tehlike-tahmini.png');
  await p.sayfa.click('.tehlike-onayi [data-eylem="vazgec"]');
  await p.bekle('kapandı', async () => !(await var_('.tehlike-onayi')));
  await worksheetBaglantisi(DEV);
});

test('a worksheet opened with the plan action shows the plan of the statement after its comments', async () => {
  const once = await hepsi('.sekme-etiket');
  await p.sayfa.evaluate(async (baglanti) => {
    const kopru = await window.__tsvdlKopru;
    const yuk = { sql: '-- from the monitor\n-- top statement\nselect * from departments;\nselect 1 from dual', baslik: 'Plan', baglanti, eylem: 'plan' };
    await new Promise((coz) => kopru.olayYay('wsp-sql-ac', JSON.stringify(yuk), 'main', coz));
  }, DEV);
  await p.bekle('yeni sekme', async () => (await hepsi('.sekme-etiket')).length > once.length);
  await p.bekle('plan sekmesi', async () => (await adimlar()).length === 2 && !(await yukleniyor()), 30000);
  assert.deepEqual(await adimlar(), ['SELECT STATEMENT', '└ TABLE ACCESS FULLFULL SCAN']);
  // the statement's own text after the comment lines, short enough to stand whole
  assert.deepEqual(await hepsi(gorunen('.ws-sekme-etiket')), ['plan · select * from departments']);
  const imlec = await p.sayfa.evaluate(() => window.__aktifEditor.getModel().getOffsetAt(window.__aktifEditor.getPosition()));
  assert.equal(imlec, '-- from the monitor\n-- top statement\n'.length);
});

test('the plan view in the dark theme', async () => {
  await p.sayfa.click('[data-eylem="tema"]');
  await editoreKoy(`${JOIN} order by 1;`);
  await p.sayfa.keyboard.press('F10');
  await p.bekle('plan satırları', async () => (await adimlar()).length === 6 && !(await yukleniyor()));
  assert.deepEqual(await hepsi(gorunen('.plan-satir.riskli .plan-rozet')), ['SORT', 'FULL SCAN']);
  await ekran('plan-tahmini-koyu.png');
  await bas('Actual plan (v$sql_plan)');
  await p.bekle('gerçek', async () => !(await yukleniyor()) && (await var_(gorunen('.plan-bos'))));
  await p.sayfa.click('[data-eylem="tema"]');
});
