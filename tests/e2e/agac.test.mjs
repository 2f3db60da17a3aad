// End to end: the object tree under each open connection and the Recent and Favorites boxes, in
// the real program against the simulated database seeded with 300 procedures in HR.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HR = `E2E${process.pid}-AgacHr`;
const SISTEM = `E2E${process.pid}-AgacSys`;

let p;
let ev;

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const benzetim = { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') };
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/tohumla.mjs'), 'TSVDL', '300', '0', '0'], {
    env: { ...process.env, ...benzetim },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  // SYSTEM here owns nothing, as the tree shows every owner to a user owning nothing: the seed's
  // one SYSTEM object, an index on an HR table, is dropped.
  const surucu = pathToFileURL(path.join(KOK, 'sidecar/benzetim/surucu.mjs')).href;
  execFileSync(
    'node',
    [
      '--input-type=module',
      '-e',
      `const s = (await import(${JSON.stringify(surucu)})).default;
       const b = await s.getConnection({ user: 'system', password: 'manager', connectString: 'localhost:1521/TSVDL' });
       await b.execute('DROP INDEX system.gorev_oncelik_ix');
       await b.close();`,
    ],
    { env: { ...process.env, ...benzetim }, stdio: ['ignore', 'ignore', 'inherit'] },
  );
  p = await programiBaslat({ ev, ortamEk: benzetim });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: SISTEM, kullanici: 'system', sifre: 'manager', tip: 'dev' },
  ]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) for (const ad of [HR, SISTEM]) await p.cagir('baglanti_sil', { ad }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const agac = (ad) => `.baglanti-agaci[data-agac="${ad}"]`;
const owner = (ad, o) => `${agac(ad)} .agac-owner[data-owner="${o}"]`;
const tip = (ad, o, t) => `${agac(ad)} .agac-tip[data-owner="${o}"][data-tip="${t}"]`;
const obje = (ad, n) => `${agac(ad)} .agac-satir[data-ad="${n}"]`;

const metinler = (secici) => p.sayfa.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), secici);
const var_ = (secici) => p.sayfa.evaluate((s) => !!document.querySelector(s), secici);
const not = () => p.sayfa.evaluate(() => document.querySelector('.durum-cubugu .durum-notu')?.textContent ?? '');
const pano = () => p.sayfa.evaluate(() => navigator.clipboard.readText());

/** The syncs the main window finished (it raises the tree version before it logs one). */
function senkronlar() {
  let metin = '';
  try {
    metin = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
  } catch {
    return 0;
  }
  return metin.split('\n').filter((s) => s.split(' | ')[1] === 'senkron_ui').length;
}

async function baglanVeSenkronla(ad) {
  const once = senkronlar();
  await baglantiyiAc(p.sayfa, ad);
  await p.bekle('senkron bitti', () => senkronlar() > once);
  await p.bekle('ağaç', () => var_(`${agac(ad)} .agac-owner`));
}

// ---------------------------------------------------------------- the tests

test('connected as HR and synced, the tree shows HR alone and expanded, its types in order', async () => {
  await baglanVeSenkronla(HR);
  await p.bekle('HR türleri', () => var_(tip(HR, 'HR', 'TABLE')));
  assert.deepEqual(await metinler(`${agac(HR)} .agac-owner .agac-ad`), ['HR']);
  const tipler = await metinler(`${agac(HR)} .agac-tip .agac-ad`);
  assert.equal(tipler[0], 'TABLE');
  assert.ok(tipler.indexOf('PROCEDURE') > tipler.indexOf('VIEW'), tipler.join(','));
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'agac-genisletilmis.png') });
});

test('expanding TABLE, scrolling and double-clicking EMPLOYEES opens it: it heads the Recent box', async () => {
  await p.sayfa.click(tip(HR, 'HR', 'TABLE'));
  await p.bekle('tablolar', () => var_(obje(HR, 'EMPLOYEES')));
  // The procedures' type: 300 rows, drawn in pages of 200 as they come into view.
  await p.sayfa.click(tip(HR, 'HR', 'PROCEDURE'));
  await p.sayfa.evaluate((s) => {
    const l = document.querySelector(s);
    l.scrollTop = l.scrollHeight;
  }, `${agac(HR)} .agac-liste`);
  await p.bekle('son sayfa', async () => (await metinler(`${agac(HR)} .agac-obje[data-tip="PROCEDURE"] .agac-ad`)).some((m) => m.startsWith('TPR_')));
  // Scrolled up a screen at a time, the frame that follows each scroll already holds the rows of
  // the new offset: none of the rows in view is missing.
  const eksikler = await p.sayfa.evaluate(
    (s) =>
      new Promise((coz) => {
        const l = document.querySelector(s);
        const eksik = [];
        let adim = 0;
        const kare = () => {
          if (adim > 0) {
            const ilk = Math.floor(l.scrollTop / 22);
            const son = Math.min(Number(l.dataset.adet), Math.ceil((l.scrollTop + l.clientHeight) / 22));
            for (let i = ilk; i < son; i++) if (!l.querySelector(`[data-satir="${i}"]`)) eksik.push(`${l.scrollTop}:${i}`);
          }
          if (adim++ === 8 || l.scrollTop === 0) return coz(eksik);
          l.scrollTop = Math.max(0, l.scrollTop - l.clientHeight - 5 * 22);
          requestAnimationFrame(kare);
        };
        requestAnimationFrame(kare);
      }),
    `${agac(HR)} .agac-liste`,
  );
  assert.deepEqual(eksikler, []);
  await p.sayfa.evaluate((s) => void (document.querySelector(s).scrollTop = 0), `${agac(HR)} .agac-liste`);
  await p.bekle('EMPLOYEES yine görünür', () => var_(obje(HR, 'EMPLOYEES')));
  await p.sayfa.click(obje(HR, 'EMPLOYEES'), { clickCount: 2 });
  await p.bekle('Recent', async () => (await metinler('[data-liste="son"] .sp-girdi-adi'))[0] === 'EMPLOYEES');
});

test('the filter finds EMP as typed; 300 procedures give the cap banner; nothing found says so', async () => {
  const girdi = `${agac(HR)} .agac-filtre-girdi`;
  await p.sayfa.type(girdi, 'EMP');
  await p.bekle('süzülmüş', async () => (await metinler(`${agac(HR)} .agac-filtre .agac-ad`)).includes('EMPLOYEES'));
  await p.sayfa.click(girdi, { clickCount: 3 });
  await p.sayfa.type(girdi, 'TPR');
  await p.bekle('tavan şeridi', () => var_(`${agac(HR)} [data-serit="tavan"]`));
  assert.equal(
    (await metinler(`${agac(HR)} [data-serit="tavan"]`))[0],
    'Showing 100 of 300 matches (up to 100 per type) — narrow the filter',
  );
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'agac-filtre.png') });
  await p.sayfa.click(girdi, { clickCount: 3 });
  await p.sayfa.type(girdi, 'ZZQQ');
  await p.bekle('eşleşme yok', () => var_(`${agac(HR)} [data-serit="eslesme-yok"]`));
  await p.sayfa.click(girdi, { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.bekle('ağaç geri geldi', () => var_(obje(HR, 'EMPLOYEES')));
});

test('the keys move the cursor, Ctrl+C copies the range, Enter opens the object', async () => {
  await p.sayfa.click(obje(HR, 'DEPARTMENTS'));
  await p.sayfa.keyboard.down('Shift');
  await p.sayfa.keyboard.press('ArrowDown');
  await p.sayfa.keyboard.up('Shift');
  await p.sayfa.keyboard.down('Control');
  await p.sayfa.keyboard.press('c');
  await p.sayfa.keyboard.up('Control');
  await p.bekle('pano', async () => (await pano()) === 'DEPARTMENTS\nEMPLOYEES');
  await p.sayfa.keyboard.press('Enter');
  await p.bekle('Recent', async () => (await metinler('[data-liste="son"] .sp-girdi-adi'))[0] === 'EMPLOYEES');
  // Type-ahead: D goes back to DEPARTMENTS among the tables.
  await p.sayfa.keyboard.press('d');
  await p.bekle('imleç', async () => (await metinler(`${agac(HR)} .agac-satir.odak .agac-ad`))[0] === 'DEPARTMENTS');
});

test('the context menu copies the name and adds a favourite, which the Favorites box lists', async () => {
  await p.sayfa.click(obje(HR, 'EMPLOYEES'), { button: 'right' });
  await p.bekle('menü', () => var_('.agac-menu'));
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'agac-menu.png') });
  await p.sayfa.click('.agac-menu [data-anahtar="agac.ad-kopyala"]');
  await p.bekle('pano', async () => (await pano()) === 'HR.EMPLOYEES');
  assert.equal(await not(), 'Copied: HR.EMPLOYEES');
  await p.sayfa.click(obje(HR, 'EMPLOYEES'), { button: 'right' });
  await p.sayfa.click('.agac-menu [data-anahtar="agac.favori-ekle"]');
  await p.bekle('Favorites', async () => (await metinler('[data-liste="favori"] .sp-girdi-adi')).includes('EMPLOYEES'));
  assert.equal((await metinler('[data-liste="son"] [data-ad="EMPLOYEES"] .sp-yildiz'))[0], '★');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'agac-son-favori.png') });
  // Escape closes a menu without acting.
  await p.sayfa.click(obje(HR, 'EMPLOYEES'), { button: 'right' });
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('menü kapandı', async () => !(await var_('.agac-menu')));
});

test('the star of a Recent row toggles the favourite in both boxes; clearing Recent asks first', async () => {
  await p.sayfa.click('[data-liste="son"] [data-ad="EMPLOYEES"] .sp-yildiz');
  await p.bekle('favori çıktı', async () => !(await metinler('[data-liste="favori"] .sp-girdi-adi')).includes('EMPLOYEES'));
  await p.sayfa.click('[data-liste="son"] [data-eylem="listeyi-temizle"]');
  await p.bekle('onay', () => var_('.modal-perde'));
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('onay kapandı', async () => !(await var_('.modal-perde')));
  assert.ok((await metinler('[data-liste="son"] .sp-girdi-adi')).length > 0);
  await p.sayfa.click('[data-liste="son"] [data-eylem="listeyi-temizle"]');
  await p.bekle('onay', () => var_('.modal-perde'));
  await p.sayfa.evaluate(() => [...document.querySelectorAll('.modal-perde button')].find((b) => b.textContent === 'Clear list').click());
  await p.bekle('boş', async () => (await metinler('[data-liste="son"] .sp-bos'))[0] === 'Objects you open appear here.');
});

test('an object refresh after a worksheet CREATE TABLE reloads that owner in place', async () => {
  const kos = await p.cagir('ws_calistir', { baglanti: HR, ws: 77, sql: 'CREATE TABLE AGAC_YENI (X NUMBER)', degiskenler: {}, onayli: true });
  assert.equal(kos.basarili, true, JSON.stringify(kos.govde));
  const once = (await metinler(`${tip(HR, 'HR', 'TABLE')} .agac-sayi`))[0];
  const tazele = await p.cagir('indeks_obje_tazele', { baglanti: HR, owner: 'HR', ad: 'AGAC_YENI' });
  assert.equal(tazele.basarili, true, JSON.stringify(tazele.govde));
  await p.bekle('yeni tablo', () => var_(obje(HR, 'AGAC_YENI')));
  assert.equal(Number((await metinler(`${tip(HR, 'HR', 'TABLE')} .agac-sayi`))[0]), Number(once) + 1);
  // The tree was not replaced: the type stays expanded.
  assert.equal(await p.sayfa.$eval(tip(HR, 'HR', 'TABLE'), (e) => e.getAttribute('aria-expanded')), 'true');
});

test('the arrow of a connection row folds its tree and brings it back; on a closed one it hints', async () => {
  const ok = `.sp-satir[data-baglanti="${HR}"] [data-eylem="agac-ac"]`;
  await p.sayfa.click(ok);
  await p.bekle('katlandı', async () => !(await var_(agac(HR))));
  assert.equal(await p.sayfa.$eval(`.sp-satir[data-baglanti="${HR}"]`, (e) => e.querySelector('.durum-nokta').classList.contains('bagli')), true);
  await p.sayfa.click(ok);
  await p.bekle('açıldı', () => var_(owner(HR, 'HR')));
  // Unfolded, the tree is as it was left: its tables are still expanded.
  await p.bekle('tablolar açık', () => var_(obje(HR, 'EMPLOYEES')));
  assert.equal(await p.sayfa.$eval(tip(HR, 'HR', 'TABLE'), (e) => e.getAttribute('aria-expanded')), 'true');
  await p.sayfa.click(`.sp-satir[data-baglanti="${SISTEM}"] [data-eylem="agac-ac"]`);
  await p.bekle('ipucu', async () => (await metinler(`.sp-satir[data-baglanti="${SISTEM}"] .sp-ipucu`))[0] === 'Double-click to connect');
  assert.equal(await var_(agac(SISTEM)), false);
});

test('dragging an object into the editor drops its qualified name', async () => {
  await p.bekle('tablolar', () => var_(obje(HR, 'EMPLOYEES')));
  // opening EMPLOYEES above brought its description tab to the front: the worksheet comes back
  await p.sayfa.evaluate(() =>
    [...document.querySelectorAll('[role="tablist"] .sekme')]
      .find((x) => /^Worksheet \d+$/.test(x.querySelector('.sekme-baslik')?.textContent ?? ''))
      ?.querySelector('[role="tab"]')
      ?.click(),
  );
  await p.bekle('worksheet görünür', () => var_('.sekme-bolmesi:not([hidden]) .monaco-editor'));
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!window.__aktifEditor));
  await p.sayfa.evaluate(() => window.__aktifEditor.setValue(''));
  // The row's own dragstart fills the transfer; the editor's own drop handling takes it.
  const tasinan = await p.sayfa.evaluate((kaynak) => {
    const dt = new DataTransfer();
    document.querySelector(kaynak).dispatchEvent(new DragEvent('dragstart', { dataTransfer: dt, bubbles: true, cancelable: true }));
    const e = window.__aktifEditor;
    const k = e.getScrolledVisiblePosition({ lineNumber: 1, column: 1 });
    const r = e.getDomNode().getBoundingClientRect();
    const x = r.left + k.left + 2;
    const y = r.top + k.top + k.height / 2;
    const hedef = document.elementFromPoint(x, y);
    for (const tur of ['dragenter', 'dragover', 'drop']) {
      hedef.dispatchEvent(new DragEvent(tur, { dataTransfer: dt, clientX: x, clientY: y, bubbles: true, cancelable: true }));
    }
    return dt.getData('text/plain');
  }, obje(HR, 'EMPLOYEES'));
  assert.equal(tasinan, 'HR.EMPLOYEES');
  await p.bekle('editörde', () => p.sayfa.evaluate(() => window.__aktifEditor.getValue() === 'HR.EMPLOYEES'));
});

test('as SYSTEM, both trees show, and SYSTEM sees every owner', async () => {
  await baglanVeSenkronla(SISTEM);
  await p.bekle('sahipler', async () => (await metinler(`${agac(SISTEM)} .agac-owner .agac-ad`)).length > 1);
  const sahipler = await metinler(`${agac(SISTEM)} .agac-owner .agac-ad`);
  assert.ok(sahipler.includes('HR') && sahipler.includes('SCOTT'), sahipler.join(','));
  assert.ok(await var_(owner(HR, 'HR')), 'the HR connection keeps its own tree');
});

test('a long connection list with an open tree scrolls through the tree and down to its last row', async () => {
  // Sixty more connections after the two whose trees are open: the list scrolls.
  const dolgu = Array.from({ length: 60 }, (_, i) => `E2E${process.pid}-Dolgu${String(i).padStart(2, '0')}`);
  for (const ad of dolgu) {
    const r = await p.cagir('baglanti_kaydet', {
      tanim: { ad, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'hr', tip: 'dev' },
      sifre: 'hr',
      eskiAd: null,
      yeni: true,
    });
    assert.ok(r.basarili, JSON.stringify(r.govde));
  }
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('by-liste', '[]', '', coz));
  });
  await p.bekle('uzun liste', () => p.sayfa.evaluate(() => Number(document.querySelector('.sp-baglantilar')?.dataset.adet) >= 62));
  // 300 procedures make the HR tree as tall as its own list lets it be.
  await p.sayfa.click(tip(HR, 'HR', 'PROCEDURE'));
  await p.bekle('yordamlar', () => var_(`${agac(HR)} .agac-obje`));
  const boy = await p.sayfa.$eval(agac(HR), (e) => e.offsetHeight);
  assert.ok(boy > 300, `tree height ${boy}`);

  // Scrolled until only the tree's last rows are left at the top of the box, the tree is still
  // drawn there (counted as 24-pixel rows, its row would long have left the drawn slice).
  const gorunur = (secici) =>
    p.sayfa.evaluate((s) => {
      const kutu = document.querySelector('.sp-baglantilar').getBoundingClientRect();
      const e = document.querySelector(s)?.getBoundingClientRect();
      return !!e && e.bottom > kutu.top && e.top < kutu.bottom;
    }, secici);
  await p.sayfa.evaluate((s) => {
    const kutu = document.querySelector('.sp-baglantilar');
    const a = document.querySelector(s);
    const ust = a.getBoundingClientRect().top - kutu.getBoundingClientRect().top + kutu.scrollTop;
    kutu.scrollTop = ust + a.offsetHeight - 60;
  }, agac(HR));
  await p.bekle('ağacın sonu görünür', () => gorunur(`${agac(HR)} .agac-liste`), 5000);
  assert.ok(await p.sayfa.evaluate((s) => document.querySelector('.sp-baglantilar').scrollTop > 24 * 11, agac(HR)), 'scrolled past the fixed slice');

  // At the bottom, the last connection's row is drawn inside the box.
  const son = `.sp-satir[data-baglanti="${dolgu[dolgu.length - 1]}"]`;
  await p.bekle(
    'son satır',
    () =>
      p.sayfa.evaluate((s) => {
        const kutu = document.querySelector('.sp-baglantilar');
        kutu.scrollTop = kutu.scrollHeight;
        const k = kutu.getBoundingClientRect();
        const e = document.querySelector(s)?.getBoundingClientRect();
        return !!e && e.top >= k.top && e.bottom <= k.bottom + 1;
      }, son),
    5000,
  );
});

test('a tree scrolled out of the connection box and back keeps its expanded types, its offset and its filter', async () => {
  // The long list of the test above: the HR tree heads it, sixty connections follow.
  const kutuyaKaydir = (nereye) =>
    p.sayfa.evaluate((n) => {
      const kutu = document.querySelector('.sp-baglantilar');
      kutu.scrollTop = n === 'son' ? kutu.scrollHeight : 0;
    }, nereye);
  const disariVeGeri = async () => {
    await kutuyaKaydir('son');
    // far enough that the box no longer draws the HR row at all: the tree is unmounted
    await p.bekle('ağaç çizilmiyor', async () => !(await var_(agac(HR))), 5000);
    await kutuyaKaydir('bas');
    await p.bekle('ağaç yine çizili', () => var_(`${agac(HR)} .agac-liste`), 5000);
  };
  await kutuyaKaydir('bas');
  await p.bekle('ağaç', () => var_(`${agac(HR)} .agac-obje[data-tip="PROCEDURE"]`));
  const liste = `${agac(HR)} .agac-liste`;
  // The list scrolled to the 150th procedure's row, its page drawn.
  const ofset = await p.sayfa.evaluate((s) => {
    const l = document.querySelector(s);
    const ilk = l.querySelector('.agac-obje[data-tip="PROCEDURE"]');
    l.scrollTop = (Number(ilk.dataset.satir) + 150) * 22;
    return l.scrollTop;
  }, liste);
  const ilkGorunen = () =>
    p.sayfa.evaluate((s) => {
      const l = document.querySelector(s);
      return l?.querySelector(`[data-satir="${Math.floor(l.scrollTop / 22)}"]`)?.dataset.ad ?? null;
    }, liste);
  await p.bekle('sayfa çizildi', async () => (await ilkGorunen()) !== null);
  const ad = await ilkGorunen();

  await disariVeGeri();
  await p.bekle('ofset geri geldi', () => p.sayfa.$eval(liste, (l, o) => l.scrollTop === o, ofset), 5000);
  await p.bekle('aynı satır', async () => (await ilkGorunen()) === ad, 5000);
  await p.sayfa.$eval(liste, (l) => void (l.scrollTop = 0));
  await p.bekle('türler', () => var_(tip(HR, 'HR', 'PROCEDURE')));
  assert.equal(await p.sayfa.$eval(tip(HR, 'HR', 'PROCEDURE'), (e) => e.getAttribute('aria-expanded')), 'true');
  assert.equal(await p.sayfa.$eval(owner(HR, 'HR'), (e) => e.getAttribute('aria-expanded')), 'true');

  const girdi = `${agac(HR)} .agac-filtre-girdi`;
  await p.sayfa.type(girdi, 'EMP');
  await p.bekle('süzülmüş', async () => (await metinler(`${agac(HR)} .agac-filtre .agac-ad`)).includes('EMPLOYEES'));
  await disariVeGeri();
  assert.equal(await p.sayfa.$eval(girdi, (e) => e.value), 'EMP');
  await p.bekle('süzülmüş yine', async () => (await metinler(`${agac(HR)} .agac-filtre .agac-ad`)).includes('EMPLOYEES'), 5000);
  await p.sayfa.click(girdi, { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.bekle('ağaç geri geldi', () => var_(tip(HR, 'HR', 'PROCEDURE')));
});
