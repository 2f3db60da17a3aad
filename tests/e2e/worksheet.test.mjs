// End to end: the worksheet in the main window against the simulated database — running a
// statement and a script, rows in the grid and more of them on scrolling, error positions, the
// variables and confirmation dialogs, transactions, cancel, DBMS_OUTPUT, SQL*Plus commands, a
// lost link, the toolbar's buttons, the menu's actions and keys, and quitting.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, CIKTI, baglantilariEkle, kosullariKabulEt, programiBaslat, ayarlariDegistir } from './destek.mjs';

let p;
let arizaDosyasi;
let diyaloglar;
const ON = `WS${process.pid}`;
const HR = `${ON}-HR`;
const PROD = `${ON}-PROD`;

function arizalar(kurallar) {
  // Written whole, then renamed: the sidecar never reads half a file.
  fs.writeFileSync(`${arizaDosyasi}.yeni`, JSON.stringify({ kurallar }));
  fs.renameSync(`${arizaDosyasi}.yeni`, arizaDosyasi);
}

const sayfa = () => p.sayfa;
const metin = (secici) => sayfa().evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const hepsi = (secici) => sayfa().evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
const sekmeler = () => hepsi('.ws-sekme-etiket');
const tikla = (eylem) => sayfa().click(`[data-eylem="${eylem}"]`);
const etkinMi = (eylem) => sayfa().evaluate((e) => !document.querySelector(`[data-eylem="${e}"]`)?.disabled, eylem);
const kosuyorMu = () => sayfa().evaluate(() => document.querySelector('.worksheet')?.dataset.kosuyor === 'true');
const mesajlar = () => hepsi('.alt-mesaj .alt-metin');
const rozet = () => metin('.ws-rozet.islem-acik');

async function menu(kimlik) {
  await sayfa().evaluate(async (k) => {
    const kopru = await window.__tsvdlKopru;
    await new Promise((coz) => kopru.olayYay('menu-secim', JSON.stringify(k), 'main', coz));
  }, kimlik);
}

/** Puts a text in the worksheet's editor with the cursor at `imlec` (its end by default). */
async function yaz(icerik, imlec) {
  await sayfa().evaluate(
    (icerik, imlec) => {
      const e = window.__aktifEditor;
      const m = e.getModel();
      m.setValue(icerik);
      e.setPosition(imlec === null ? m.getFullModelRange().getEndPosition() : m.getPositionAt(imlec));
      e.focus();
    },
    icerik,
    imlec ?? null,
  );
  await p.bekle('editörde odak', () => sayfa().evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
}

/** The runs the worksheet started, and whether one is in progress. */
const kosuSayisi = () => sayfa().evaluate(() => Number(document.querySelector('.worksheet')?.dataset.kosu ?? 0));
const kosuBitti = (once) => async () => (await kosuSayisi()) > once && !(await kosuyorMu());

/** Runs with a key and waits for that run to end. */
async function kos(icerik, tus = 'F9') {
  await yaz(icerik);
  const once = await kosuSayisi();
  await sayfa().keyboard.press(tus);
  try {
    await p.bekle(`${tus} bitti`, kosuBitti(once), 30000);
  } catch (e) {
    const durum = await sayfa().evaluate(() => `${document.querySelector('.worksheet')?.textContent}\n--- ${document.querySelector('.diyalog')?.textContent ?? ''}`);
    throw new Error(`${e.message}\n${durum}`);
  }
}

const izgaraSatiri = () => metin('.izgara-satir-sayisi');
const hucre = (satir, kolon) => metin(`.sonuc-izgarasi [role="gridcell"][data-satir="${satir}"][data-kolon="${kolon}"]`);
const diyalog = () => metin('.diyalog');

before(async () => {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  arizaDosyasi = path.join(ev, 'arizalar.json');
  diyaloglar = path.join(ev, 'diyaloglar.json');
  arizalar([]);
  p = await programiBaslat({
    ev,
    ortamEk: {
      NODE_OPTIONS: '--conditions=benzetim',
      TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
      TSVDL_BENZETIM_ARIZA: arizaDosyasi,
      TSVDL_TEST_DIYALOGLARI: diyaloglar,
    },
  });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', tip: 'dev', sifre: 'hr' },
    { ad: PROD, kullanici: 'hr', tip: 'prod', sifre: 'hr' },
  ]);
  await p.bekle('editör', () => sayfa().evaluate(() => !!window.__aktifEditor));
  // The keyboard profile whose run keys are F9 (statement), F5 (script) and F10 (plan).
  await ayarla({ kisayolProfili: 'tessaravondel' });
});

const ayarla = (kismi) => ayarlariDegistir(p, kismi);

after(async () => {
  await p?.kapat();
});

test('without a connection F9 gives the no-connection tab; connecting attaches the worksheet', async () => {
  // Nothing runs without a connection: the tab appears, no run starts.
  await yaz('select 1 x from dual');
  await sayfa().keyboard.press('F9');
  await p.bekle('bağlantısız sekme', async () => (await sekmeler()).length > 0);
  assert.deepEqual(await sekmeler(), ['⚠ no connection']);
  assert.equal(await kosuSayisi(), 0);
  assert.match(await metin('.ws-sonuc-govde'), /choose a connection to run the statement/);
  await baglantiyiAc(sayfa(), HR);
  await p.bekle('worksheet bağlandı', () => sayfa().evaluate(() => document.querySelector('[data-eylem="ws-baglanti"]')?.value), 30000);
  assert.equal(await sayfa().evaluate(() => document.querySelector('[data-eylem="ws-baglanti"]').value), HR);
});

test('F9 runs the query under the cursor into the grid; scrolling fetches more rows', async () => {
  await ayarla({ ilkSayfaSatir: 100 });
  // The cursor on the blank line after the statement still runs it.
  await yaz('select n from sayilar order by n;\n\nselect 2 from dual;', 'select n from sayilar order by n;\n'.length);
  await sayfa().keyboard.press('F9');
  await p.bekle('ızgara', async () => /100/.test((await izgaraSatiri()) ?? ''));
  assert.deepEqual(await sekmeler(), ['select n from sayilar order by n']);
  await sayfa().screenshot({ path: path.join(CIKTI, 'worksheet-izgara.png') });
  // Each turn waits for the count to move on from what it was before the scroll: waiting only for
  // it to leave the first page's 100 let a loaded machine spend every turn before the pages came.
  for (let i = 0; i < 30 && !/2,500/.test((await izgaraSatiri()) ?? ''); i++) {
    const once = await izgaraSatiri();
    await sayfa().evaluate(() => {
      const g = document.querySelector('.izgara-govde');
      g.scrollTop = g.scrollHeight;
      g.dispatchEvent(new Event('scroll'));
    });
    await p.bekle('daha fazla satır', async () => (await izgaraSatiri()) !== once, 10000).catch(() => undefined);
  }
  assert.match(await izgaraSatiri(), /2,500/);
});

/** Scrolls the shown grid to its end until its last loaded row is drawn (rows may arrive meanwhile). */
async function sonaKaydir() {
  await p.bekle(
    'son satır çizildi',
    () =>
      sayfa().evaluate(() => {
        const g = document.querySelector('.izgara-govde');
        g.scrollTop = g.scrollHeight;
        g.dispatchEvent(new Event('scroll'));
        const son = Number(document.querySelector('.izgara-satir-sayisi').textContent.replace(/\D/g, '')) - 1;
        return !!document.querySelector(`.sonuc-izgarasi [role="gridcell"][data-satir="${son}"][data-kolon="0"]`);
      }),
    10000,
  );
}

test("a script's earlier result never shows the rows of the query after it; the last keeps its page read ahead", async () => {
  await ayarla({ ilkSayfaSatir: 100 });
  // Both queries name their column N and have many pages: the second's rows under the first's
  // columns would pass for its own but for their values.
  await kos('select n from sayilar order by n;\nselect n + 100000 as n from sayilar order by 1;', 'F5');
  assert.deepEqual(await sekmeler(), ['1 · select n from sayilar order by n', '2 · select n + 100000 as n from sayila…']);
  await sayfa().click('.ws-sekme:nth-child(1) .ws-sekme-etiket');
  await p.bekle('ilk sonuç', async () => (await hucre(0, 0)) === '1');
  // its cursor was closed by the second query: it shows its own first page and offers no more
  for (let i = 0; i < 3; i++) await sonaKaydir();
  assert.equal(await izgaraSatiri(), '100 rows');
  assert.equal(await hucre(99, 0), '100');
  await sayfa().click('.ws-sekme:nth-child(2) .ws-sekme-etiket');
  // the grid keeps its scroll position across tabs: this result's first pages are fetched at once
  await p.bekle('ikinci sonuç', async () => /more available/.test((await izgaraSatiri()) ?? ''));
  for (let i = 0; i < 30 && (await izgaraSatiri()) !== '2,500 rows'; i++) await sonaKaydir();
  assert.equal(await izgaraSatiri(), '2,500 rows');
  // the page read ahead after the second query's first page came in order, none was lost
  await sayfa().evaluate(() => {
    const g = document.querySelector('.izgara-govde');
    const satir = document.querySelector('.sonuc-izgarasi [role="gridcell"]').getBoundingClientRect().height;
    g.scrollTop = 100 * satir;
    g.dispatchEvent(new Event('scroll'));
  });
  await p.bekle('101. satır', async () => (await hucre(100, 0)) !== null, 10000);
  assert.equal(await hucre(100, 0), '100101');
  await sayfa().click('.ws-sekme:nth-child(1) .ws-sekme-etiket');
  await p.bekle('ilk sonuç yeniden', async () => /^1 ·/.test((await metin('.ws-sekme.secili .ws-sekme-etiket')) ?? ''));
  assert.equal(await izgaraSatiri(), '100 rows');
});

test('F5 runs a script whose second statement fails: three tabs, the error at its line and column', async () => {
  await kos('select 1 x from dual;\nselect *\n  from nowhere;\nselect 3 x from dual;', 'F5');
  assert.deepEqual(await sekmeler(), ['1 · select 1 x from dual', '2 · select * from nowhere', '3 · select 3 x from dual']);
  await sayfa().click('.ws-sekme:nth-child(2) .ws-sekme-etiket');
  await p.bekle('hata paneli', async () => /ORA-00942/.test((await metin('.ws-hata-paneli')) ?? ''));
  const git = await metin('[data-eylem="ws-hata-satir"]');
  assert.match(git, /Go to line 3/);
  await sayfa().screenshot({ path: path.join(CIKTI, 'worksheet-hata.png') });
  await tikla('ws-hata-satir');
  const konum = await sayfa().evaluate(() => window.__aktifEditor.getPosition());
  assert.equal(konum.lineNumber, 3);
  assert.ok(konum.column >= 3, `column ${konum.column}`);
  // Closing the selected tab selects the one before it.
  await sayfa().click('.ws-sekme.secili .ws-sekme-kapat');
  assert.deepEqual(await sekmeler(), ['1 · select 1 x from dual', '3 · select 3 x from dual']);
  assert.equal(await metin('.ws-sekme.secili .ws-sekme-etiket'), '1 · select 1 x from dual');
});

test('a script of many statements keeps the view inside the window: the result tabs scroll in their own row', async () => {
  const betik = Array.from({ length: 60 }, (_, i) => `select ${i + 1} as n from dual;`).join('\n');
  await kos(betik, 'F5');
  assert.equal((await sekmeler()).length, 60);
  const olcu = await sayfa().evaluate(() => {
    const s = document.querySelector('.ws-sekmeler');
    const e = document.querySelector('.ws-editor').getBoundingClientRect();
    return { pencere: window.innerWidth, editorSag: e.right, worksheet: document.querySelector('.worksheet').getBoundingClientRect().right, serit: s.clientWidth, seritIcerik: s.scrollWidth };
  });
  assert.ok(olcu.worksheet <= olcu.pencere, `the worksheet ends at ${olcu.worksheet} in a ${olcu.pencere} px window`);
  assert.ok(olcu.editorSag <= olcu.pencere, `the editor ends at ${olcu.editorSag}`);
  assert.ok(olcu.seritIcerik > olcu.serit, 'sixty tabs do not fit: the strip scrolls');
});

test('the variables dialog asks the binds, runs with them and offers the value next time', async () => {
  await yaz('select :deger as v from dual');
  await sayfa().keyboard.press('F9');
  await p.bekle('değişkenler diyaloğu', () => sayfa().evaluate(() => !!document.querySelector('.degiskenler-diyalogu')));
  await sayfa().type('.degiskenler-diyalogu .degisken-degeri', 'kırk iki');
  await sayfa().keyboard.press('Enter');
  await p.bekle('bind sonucu', async () => (await hucre(0, 0)) === 'kırk iki');
  await yaz('select :deger as v from dual');
  await sayfa().keyboard.press('F9');
  await p.bekle('diyalog yine', () => sayfa().evaluate(() => !!document.querySelector('.degiskenler-diyalogu .son-deger')));
  assert.equal(await metin('.degiskenler-diyalogu .son-deger'), 'kırk iki');
  await sayfa().click('.degiskenler-diyalogu [data-eylem="vazgec"]');
  assert.equal(await diyalog(), null);
});

test('DELETE without WHERE: cancel sends nothing; confirm opens the transaction; rollback restores', async () => {
  await yaz('delete from olcumler');
  await sayfa().keyboard.press('F9');
  await p.bekle('tehlike diyaloğu', () => sayfa().evaluate(() => !!document.querySelector('.tehlike-onayi')));
  assert.match(await diyalog(), /DELETE\/UPDATE without WHERE/);
  await sayfa().screenshot({ path: path.join(CIKTI, 'worksheet-tehlikeli.png') });
  await sayfa().click('.tehlike-onayi [data-eylem="vazgec"]');
  const gecmis = await p.cagir('gecmis_listesi', { baglanti: HR, aranan: 'olcumler' });
  assert.deepEqual(gecmis.govde, [], 'nothing was sent');

  await sayfa().keyboard.press('F9');
  await p.bekle('tehlike diyaloğu yine', () => sayfa().evaluate(() => !!document.querySelector('.tehlike-onayi')));
  await sayfa().click('.tehlike-onayi [data-eylem="calistir"]');
  await p.bekle('rozet', async () => (await rozet()) === 'Transaction open · 4 rows');
  assert.equal(await etkinMi('ws-commit'), true);
  await tikla('ws-rollback');
  await p.bekle('rozet gitti', async () => (await rozet()) === null);
  await kos('select count(*) as adet from olcumler');
  await p.bekle('sayım', async () => (await hucre(0, 0)) === '4');
});

test('insert 3 and update 2 leave 5 rows waiting; the commit is seen from another session', async () => {
  await kos('insert into sayilar select n + 5000 from sayilar where n <= 3;\nupdate employees set salary = salary + 1 where department_id = 60;', 'F5');
  await p.bekle('rozet 5', async () => (await rozet()) === 'Transaction open · 5 rows');
  const once = await p.cagir('ws_calistir', { baglanti: HR, ws: 9, sql: 'select count(*) as adet from sayilar where n > 5000', degiskenler: {}, onayli: false });
  assert.equal(Number(once.govde.satirlar[0].ADET), 0, 'not yet visible elsewhere');
  await menu('commit');
  await p.bekle('commit', async () => (await rozet()) === null);
  const sonra = await p.cagir('ws_calistir', { baglanti: HR, ws: 9, sql: 'select count(*) as adet from sayilar where n > 5000', degiskenler: {}, onayli: false });
  assert.equal(Number(sonra.govde.satirlar[0].ADET), 3);
  assert.ok((await mesajlar()).includes('Worksheet 1: COMMIT'));
});

test('cancelling a slow statement ends it with ORA-01013 and stops the script', async () => {
  arizalar([{ tur: 'gecikme', sql: 'n = 77', ms: 60000, kez: 0 }]);
  await yaz('select n from sayilar where n = 77;\nselect 2 x from dual;');
  await sayfa().keyboard.press('F5');
  await p.bekle('çalışıyor', kosuyorMu);
  assert.equal(await etkinMi('ws-iptal'), true);
  assert.equal(await etkinMi('ws-calistir'), false);
  await sayfa().keyboard.press('Escape');
  await p.bekle('iptal edildi', async () => !(await kosuyorMu()), 30000);
  arizalar([]);
  assert.deepEqual(await sekmeler(), ['1 · select n from sayilar where n = 77']);
  assert.match(await metin('.ws-hata-paneli'), /ORA-01013/);
});

test('EXEC writes DBMS_OUTPUT to Output; after SET SERVEROUTPUT OFF it is no longer shown', async () => {
  await sayfa().click('.alt-sekmeler [data-sekme="cikti"]');
  await kos("exec dbms_output.put_line('12:00:01 ilk')\nexec dbms_output.put_line('12:00:04 ikinci')", 'F5');
  await p.bekle('çıktı', async () => (await hepsi('.alt-cikti .alt-metin')).length === 2);
  assert.deepEqual(await hepsi('.alt-cikti .alt-metin'), ['12:00:01 ilk', '12:00:04 ikinci']);
  assert.match(await metin('.alt-cikti-ozet'), /2 lines, 2 with a timestamp · span 3.00 s · longest gap 3.00 s/);
  assert.equal(await metin('.alt-cikti li.en-uzun .alt-fark'), '+3.00 s');
  await sayfa().screenshot({ path: path.join(CIKTI, 'worksheet-cikti.png') });
  await kos("set serveroutput off\nexec dbms_output.put_line('gizli')", 'F5');
  assert.equal((await hepsi('.alt-cikti .alt-metin')).length, 2);
  await yaz('set serveroutput on\nprompt Bitti');
  await sayfa().keyboard.press('F5');
  await p.bekle('prompt', async () => (await hepsi('.alt-cikti .alt-metin')).at(-1) === 'Bitti');
  await tikla('cikti-temizle');
  assert.match(await metin('.alt-icerik'), /No output/);
});

test('DESC and SHOW USER answer as query results', async () => {
  await kos('desc departments');
  await p.bekle('desc', async () => /DEPARTMENT_NAME/.test((await metin('.sonuc-izgarasi')) ?? ''));
  const izgara = await metin('.sonuc-izgarasi');
  assert.match(izgara, /NUMBER\(4\)/);
  assert.match(izgara, /VARCHAR2\(30\)/);
  await kos('show user');
  await p.bekle('show user', async () => (await hucre(0, 0)) === 'HR');
});

test('a lost link on an UPDATE while a transaction is open shows the lost-session notice', async () => {
  // A locking query opens the transaction; the server keeps the lost session's locks until it
  // is killed, and a row lock leaves the rest of the tests free to write.
  await kos('select employee_id from employees where employee_id = 101 for update');
  await p.bekle('işlem açık', async () => (await rozet()) !== null);
  arizalar([{ tur: 'kopma', sql: '^update', an: 'cagri' }]);
  await kos('update sayilar set n = n where n = 1');
  await p.bekle('kopma bildirimi', async () => /Session lost/.test((await metin('.ws-kopma')) ?? ''));
  arizalar([]);
  assert.equal(await rozet(), null);
  assert.equal(await metin('.ws-rozet.geri-alindi'), 'ROLLED BACK');
  await tikla('ws-kopma-anladim');
  assert.equal(await metin('.ws-kopma'), null);
});

test('an INSERT on a PROD connection asks first', async () => {
  await baglantiyiAc(sayfa(), PROD);
  await p.bekle('PROD onayı', async () => /PRODUCTION/.test((await metin('.onay-diyalogu')) ?? ''));
  await sayfa().click('.onay-diyalogu [data-deger="baglan"]');
  await p.bekle('PROD açık', () => sayfa().evaluate((a) => [...document.querySelectorAll('[data-eylem="ws-baglanti"] option')].some((o) => o.value === a), PROD));
  await sayfa().select('[data-eylem="ws-baglanti"]', PROD);
  await yaz('insert into sayilar values (9100)');
  await sayfa().keyboard.press('F9');
  await p.bekle('PROD DML onayı', async () => /Confirm change on PRODUCTION/.test((await diyalog()) ?? ''));
  await sayfa().click('.tehlike-onayi [data-eylem="vazgec"]');
  await sayfa().select('[data-eylem="ws-baglanti"]', HR);
});

test('the menu actions and the toolbar reach the active worksheet', async () => {
  await yaz('select 1 x from dual;\nselect 2 y from dual;');
  for (const [ne, yap, sekme] of [
    ['menu script', () => menu('calistir-script'), 2],
    ['Script button', () => tikla('ws-script'), 2],
    ['Run button', () => tikla('ws-calistir'), 1],
  ]) {
    const once = await kosuSayisi();
    await yap();
    await p.bekle(ne, kosuBitti(once));
    assert.equal((await sekmeler()).length, sekme, ne);
  }

  await menu('plan');
  await p.bekle('plan sekmesi', async () => (await sekmeler()).some((s) => s.startsWith('plan · ')));
  await p.bekle('plan görünümü', () => sayfa().evaluate(() => !!document.querySelector('.ws-sonuc-govde .plan-gorunumu')));
  // The toolbar's button explains the statement now under the cursor into the same plan tab.
  const planlar = async () => (await sekmeler()).filter((s) => s.startsWith('plan · '));
  const ilk = await planlar();
  assert.equal(ilk.length, 1);
  await yaz('select 3 z from dual');
  await tikla('ws-plan');
  await p.bekle('yenilenen plan sekmesi', async () => {
    const simdi = await planlar();
    return simdi.length === 1 && simdi[0] !== ilk[0];
  });

  // Maximise cycles editor, results, normal.
  await menu('editor-buyut');
  assert.equal(await sayfa().evaluate(() => !!document.querySelector('.ws-sonuc')), false);
  await tikla('ws-buyut');
  assert.equal(await sayfa().evaluate(() => !!document.querySelector('.ws-editor')), false);
  await tikla('ws-buyut');
  assert.deepEqual(await sayfa().evaluate(() => [!!document.querySelector('.ws-editor'), !!document.querySelector('.ws-sonuc')]), [true, true]);

  // Commit and rollback without a transaction are disabled; HR may debug, and Debug names its key.
  assert.deepEqual([await etkinMi('ws-commit'), await etkinMi('ws-rollback'), await etkinMi('ws-debug')], [false, false, true]);
  assert.match(await sayfa().evaluate(() => document.querySelector('[data-eylem="ws-debug"]').title), /^Debug/);

  await menu('gecmis');
  await p.bekle('geçmiş penceresi', () => sayfa().evaluate(() => !!document.querySelector('.gecmis-penceresi .gecmis-satiri')));
  await yaz('select 0 from dual');
  await menu('gecmis');
  await p.bekle('geçmiş penceresi yine', () => sayfa().evaluate(() => !!document.querySelector('.gecmis-penceresi .gecmis-satiri')));
  await sayfa().click('.gecmis-penceresi .gecmis-satiri', { clickCount: 2 });
  await p.bekle('eklendi', async () => (await sayfa().evaluate(() => window.__aktifEditor.getModel().getValue())).startsWith('select 0 from dual;\n\n'));

  await tikla('ws-yorum');
  assert.match(await sayfa().evaluate(() => window.__aktifEditor.getModel().getValue()), /^--/m);

  await menu('debug');
  // the menu's Tuning reaches the worksheet: the advisor's panel on a query, else the reason
  const tuningPaneli = () => sayfa().evaluate(() => !!document.querySelector('.tuning-paneli'));
  await sayfa().click('.alt-sekmeler [data-sekme="mesajlar"]');
  await menu('tuning');
  await p.bekle('tuning', async () => (await tuningPaneli()) || (await mesajlar()).some((m) => /^Only SELECT statements can be tuned$|^SQL Tuning Advisor/.test(m)), 60000);
  if (await tuningPaneli()) {
    await p.bekle('tuning sonucu', () => sayfa().evaluate(() => !!document.querySelector('[data-eylem="tuning-rapor"]')), 60000);
    await sayfa().click('[data-eylem="tuning-kapat"]');
    await p.bekle('panel kapandı', async () => !(await tuningPaneli()));
  }

  // Export All Rows… of the menu is the grid's own export of every row: the file asked for, the
  // statement run again and streamed into it.
  await kos('select n from sayilar where n <= 30 order by n');
  const xlsx = path.join(path.dirname(diyaloglar), 'tum-satirlar.xlsx');
  fs.writeFileSync(diyaloglar, JSON.stringify([xlsx]));
  await menu('aktar-tumu');
  await p.bekle('tüm satırlar yazıldı', async () => ((await metin('[data-alan="tumu-durum"]')) ?? '').startsWith('30 rows exported to'));
  assert.equal(await metin('[data-alan="tumu-durum"]'), `30 rows exported to ${xlsx}`);
  assert.equal(fs.readFileSync(xlsx).subarray(0, 2).toString('latin1'), 'PK');
  await sayfa().screenshot({ path: path.join(CIKTI, 'worksheet-tumunu-aktar.png') });
  await sayfa().click('[data-eylem="tumu-tamam"]');
  await p.bekle('diyalog kapandı', async () => (await metin('[data-alan="tumu-durum"]')) === null);
  assert.equal((await mesajlar()).some((m) => /Exporting all rows is not available/.test(m)), false);
  await sayfa().click('.alt-sekmeler [data-sekme="mesajlar"]');

  // The bottom panel: hidden and shown again by its action, its content closed by its button.
  await menu('alt-panel');
  assert.equal(await sayfa().evaluate(() => !!document.querySelector('.alt-panel')), false);
  await menu('alt-panel');
  await sayfa().click('.alt-sekmeler [data-sekme="mesajlar"]');
  await tikla('alt-kapat');
  assert.equal(await sayfa().evaluate(() => !!document.querySelector('.alt-icerik')), false);
  await sayfa().click('.alt-sekmeler [data-sekme="mesajlar"]');
  await sayfa().click('[data-suzgec="yalniz-hata"]');
  const seviyeler = await sayfa().evaluate(() => [...document.querySelectorAll('.alt-mesaj')].map((m) => m.dataset.seviye));
  assert.ok(seviyeler.length > 0 && seviyeler.every((s) => s !== 'bilgi'), JSON.stringify(seviyeler));
  await sayfa().click('[data-suzgec="yalniz-hata"]');
});

test('both themes', async () => {
  await kos('select n, n * 2 as iki from sayilar where n <= 20 order by n');
  await sayfa().screenshot({ path: path.join(CIKTI, 'worksheet-acik.png') });
  await tikla('tema');
  await p.bekle('koyu tema', () => sayfa().evaluate(() => document.documentElement.getAttribute('data-tema') === 'koyu'));
  await sayfa().screenshot({ path: path.join(CIKTI, 'worksheet-koyu.png') });
  await tikla('tema');
});

test('quitting with an open transaction asks, then exits with code 0', async () => {
  await kos('insert into sayilar values (9200)');
  await p.bekle('işlem açık', async () => (await rozet()) !== null);
  await menu('cik');
  await p.bekle('çıkış sorusu', async () => /Uncommitted transaction/.test((await metin('.onay-diyalogu')) ?? ''));
  assert.match(await metin('.onay-diyalogu'), /1 sessions hold uncommitted changes/);
  await sayfa().click('.onay-diyalogu [data-deger="vazgec"]');
  assert.equal(p.surec.exitCode, null, 'cancel stays');
  await menu('cik');
  await p.bekle('çıkış sorusu yine', async () => !!(await metin('.onay-diyalogu')));
  await sayfa().click('.onay-diyalogu [data-deger="cik"]').catch(() => undefined);
  const { kod } = await p.cikis;
  assert.equal(kod, 0);
});
