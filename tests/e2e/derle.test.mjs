// End to end: compiling in the real program against the simulated database — an edited HR
// procedure with a scripted compile error shows its markers and the compile panel, a clean
// compile then gives VALID, an invalid object is compiled from the object tree, and a unit
// whose quoted name is in lower case compiles and gives its DDL under that name.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

const HR = `E2E${process.pid}-DerleHr`;

let p;
let ev;
let ariza;

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  ariza = path.join(ev, 'ariza.json');
  kurallar([]);
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: ariza },
  });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: HR }).catch(() => undefined);
  await p?.kapat();
});

// The simulation reads the fault file again whenever it changes.
function kurallar(k) {
  fs.writeFileSync(`${ariza}.yeni`, JSON.stringify({ kurallar: k }));
  fs.renameSync(`${ariza}.yeni`, ariza);
}
const derlemeHatasi = (nesne) =>
  kurallar([{ id: nesne, tur: 'derleme', nesne, hatalar: [{ satir: 3, sutun: 3, metin: "PLS-00201: identifier 'X' must be declared" }] }]);

const agac = `.baglanti-agaci[data-agac="${HR}"]`;
const obje = (n) => `${agac} .agac-satir[data-ad="${n}"]`;
const var_ = (s) => p.sayfa.evaluate((s) => !!document.querySelector(s), s);
const metinler = (s) => p.sayfa.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), s);
const not = () => p.sayfa.evaluate(() => document.querySelector('.durum-cubugu .durum-notu')?.textContent ?? '');
const kaynak = '.kaynak-sekmesi[data-kaynak="HR.PROCEDURE.DERLE_P"]';
// The editor's marker decorations: severity class, line and column.
const isaretler = () =>
  p.sayfa.evaluate(() =>
    window.__aktifEditor
      .getModel()
      .getAllDecorations()
      .map((d) => [d.options.className ?? '', d.range.startLineNumber, d.range.startColumn])
      .filter(([c]) => /squiggly-(error|warning)/.test(c)),
  );

// The same, of the editor the source view holds now (it is rebuilt when reading and editing switch).
const gorunumIsaretleri = () =>
  p.sayfa.evaluate((s) => {
    const kok = document.querySelector(s);
    const e = [...(window.__editorler ?? [])].find((x) => kok?.contains(x.getDomNode()));
    if (!e) return [];
    return e
      .getModel()
      .getAllDecorations()
      .map((d) => [d.options.className ?? '', d.range.startLineNumber, d.range.startColumn])
      .filter(([c]) => /squiggly-(error|warning)/.test(c));
  }, kaynak);

function senkronlar() {
  try {
    const metin = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
    return metin.split('\n').filter((s) => s.split(' | ')[1] === 'senkron_ui').length;
  } catch {
    return 0;
  }
}

// Types a text into the source view's editor, as a user replacing the whole text would.
async function editoreYaz(metin) {
  await p.sayfa.click(`${kaynak} .monaco-editor .view-lines`);
  await p.bekle('kaynak editörü etkin', () => p.sayfa.evaluate((s) => !!window.__aktifEditor && document.querySelector(s)?.contains(window.__aktifEditor.getDomNode()), kaynak));
  await p.sayfa.evaluate((m) => window.__aktifEditor.getModel().setValue(m), metin);
}

test('an edited procedure with a compile error shows markers and the panel; a clean compile gives VALID', async () => {
  const once = senkronlar();
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('senkron bitti', () => senkronlar() > once);
  // Created through the wizards' channel, then refreshed into the catalogue as the wizard does.
  await p.cagir('ddl_calistir', { baglanti: HR, sql: 'CREATE OR REPLACE PROCEDURE derle_p IS\nBEGIN\n  NULL;\nEND;' });
  await p.cagir('indeks_obje_tazele', { baglanti: HR, owner: 'HR', ad: 'DERLE_P' });
  await p.bekle('ağaç', () => var_(`${agac} .agac-tip[data-owner="HR"][data-tip="PROCEDURE"]`));
  await p.sayfa.click(`${agac} .agac-tip[data-owner="HR"][data-tip="PROCEDURE"]`);
  await p.bekle('DERLE_P ağaçta', () => var_(obje('DERLE_P')));
  await p.sayfa.click(obje('DERLE_P'), { clickCount: 2 });
  await p.bekle('kaynak görünümü', () => var_(`${kaynak} .monaco-editor`));

  await p.sayfa.click(`${kaynak} [data-eylem="kaynak-duzenle"]`);
  await p.bekle('derle düğmesi', () => var_(`${kaynak} [data-eylem="kaynak-derle"]`));
  derlemeHatasi('HR.DERLE_P');
  await editoreYaz('CREATE OR REPLACE PROCEDURE derle_p IS\nBEGIN\n  x := 1;\nEND;');
  await p.sayfa.click(`${kaynak} [data-eylem="kaynak-derle"]`);
  await p.bekle('derleme paneli', () => var_(`${kaynak} [data-panel="derleme"]`));
  assert.deepEqual(await metinler(`${kaynak} [data-panel="derleme"] .derle-satiri`), ["line 3:3 PLS-00201: identifier 'X' must be declared"]);
  assert.equal((await metinler(`${kaynak} [data-derle-durum]`))[0], 'INVALID');
  await p.bekle('mesaj', async () => (await not()) === 'HR.DERLE_P compiled: INVALID — 1 error');
  await p.bekle('hata işareti', async () => (await isaretler()).length > 0);
  assert.deepEqual((await isaretler()).map(([c, l, k]) => [c.includes('squiggly-error'), l, k]), [[true, 3, 3]]);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'derle-kaynak-hatalari.png') });

  // Back to reading: the editor is rebuilt read-only, the result still explains its marker.
  await p.sayfa.click(`${kaynak} [data-eylem="kaynak-duzenle"]`);
  await p.bekle('salt okunur', async () => !(await var_(`${kaynak} [data-eylem="kaynak-derle"]`)));
  assert.deepEqual(await metinler(`${kaynak} [data-panel="derleme"] .derle-satiri`), ["line 3:3 PLS-00201: identifier 'X' must be declared"]);
  assert.equal((await metinler(`${kaynak} [data-derle-durum]`))[0], 'INVALID');
  await p.bekle('okurken hata işareti', async () => (await gorunumIsaretleri()).length > 0);
  assert.deepEqual((await gorunumIsaretleri()).map(([c, l, k]) => [c.includes('squiggly-error'), l, k]), [[true, 3, 3]]);
  await p.sayfa.click(`${kaynak} [data-eylem="kaynak-duzenle"]`);
  await p.bekle('derle düğmesi yine', () => var_(`${kaynak} [data-eylem="kaynak-derle"]`));

  kurallar([]);
  await editoreYaz('CREATE OR REPLACE PROCEDURE derle_p IS\nBEGIN\n  NULL;\nEND;');
  await p.sayfa.click(`${kaynak} [data-eylem="kaynak-derle"]`);
  await p.bekle('VALID', async () => (await metinler(`${kaynak} [data-derle-durum]`))[0] === 'VALID');
  assert.equal(await var_(`${kaynak} [data-panel="derleme"]`), false);
  await p.bekle('işaretler gitti', async () => (await isaretler()).length === 0);
  await p.bekle('mesaj', async () => (await not()) === 'HR.DERLE_P compiled: VALID');
  assert.deepEqual((await p.cagir('invalid_listesi', { baglanti: HR, owner: 'HR' })).govde, []);
});

test('an invalid object compiles from the tree, and one that stays invalid says why', async () => {
  derlemeHatasi('HR.DERLE_Q');
  await p.cagir('ddl_calistir', { baglanti: HR, sql: 'CREATE OR REPLACE PROCEDURE derle_q IS\nBEGIN\n  x := 1;\nEND;' }).catch(() => undefined);
  await p.cagir('indeks_obje_tazele', { baglanti: HR, owner: 'HR', ad: 'DERLE_Q' });
  await p.sayfa.click(`${agac} .agac-tip[data-owner="HR"][data-tip="PROCEDURE"]`);
  await p.sayfa.click(`${agac} .agac-tip[data-owner="HR"][data-tip="PROCEDURE"]`);
  await p.bekle('DERLE_Q ağaçta', () => var_(obje('DERLE_Q')));

  const derle = async () => {
    await p.sayfa.click(obje('DERLE_Q'), { button: 'right' });
    await p.bekle('menü', () => var_('.agac-menu [data-anahtar="agac.derle"]'));
    await p.sayfa.click('.agac-menu [data-anahtar="agac.derle"]');
  };
  await derle();
  await p.bekle('derlenemedi', async () => (await not()) === "HR.DERLE_Q did not compile: 3:3 PLS-00201: identifier 'X' must be declared");
  kurallar([]);
  await derle();
  await p.bekle('derlendi', async () => (await not()) === 'HR.DERLE_Q compiled');
  assert.deepEqual((await p.cagir('invalid_listesi', { baglanti: HR, owner: 'HR' })).govde, []);
});

test('a unit named in lower case compiles from its source and from the tree, and its DDL is copied', async () => {
  const r = await p.cagir('ddl_calistir', { baglanti: HR, sql: 'CREATE OR REPLACE PROCEDURE "lowerp" IS\nBEGIN\n  NULL;\nEND;' });
  assert.equal(r.basarili, true, JSON.stringify(r.govde));
  await p.cagir('indeks_obje_tazele', { baglanti: HR, owner: 'HR', ad: 'lowerp' });
  await p.sayfa.click(`${agac} .agac-tip[data-owner="HR"][data-tip="PROCEDURE"]`);
  if (!(await var_(obje('lowerp')))) await p.sayfa.click(`${agac} .agac-tip[data-owner="HR"][data-tip="PROCEDURE"]`);
  await p.bekle('lowerp ağaçta', () => var_(obje('lowerp')));

  // The source view: edit, compile, VALID under its own name.
  const k = '.kaynak-sekmesi[data-kaynak="HR.PROCEDURE.lowerp"]';
  await p.sayfa.click(obje('lowerp'), { clickCount: 2 });
  await p.bekle('kaynak görünümü', () => var_(`${k} .monaco-editor`));
  await p.sayfa.click(`${k} [data-eylem="kaynak-duzenle"]`);
  await p.bekle('derle düğmesi', () => var_(`${k} [data-eylem="kaynak-derle"]`));
  await p.sayfa.click(`${k} .monaco-editor .view-lines`);
  await p.bekle('kaynak editörü etkin', () => p.sayfa.evaluate((s) => !!window.__aktifEditor && document.querySelector(s)?.contains(window.__aktifEditor.getDomNode()), k));
  await p.sayfa.evaluate(() => window.__aktifEditor.getModel().setValue('CREATE OR REPLACE PROCEDURE "lowerp" IS\nBEGIN\n  NULL; NULL;\nEND;'));
  await p.sayfa.click(`${k} [data-eylem="kaynak-derle"]`);
  await p.bekle('VALID', async () => (await metinler(`${k} [data-derle-durum]`))[0] === 'VALID');
  await p.bekle('mesaj', async () => (await not()) === 'HR.lowerp compiled: VALID');

  // The tree: Compile, then Copy DDL.
  const menu = async (anahtar) => {
    await p.sayfa.click(obje('lowerp'), { button: 'right' });
    await p.bekle('menü', () => var_(`.agac-menu [data-anahtar="${anahtar}"]`));
    await p.sayfa.click(`.agac-menu [data-anahtar="${anahtar}"]`);
  };
  await menu('agac.derle');
  await p.bekle('derlendi', async () => (await not()) === 'HR.lowerp compiled');
  await menu('agac.ddl-kopyala');
  await p.bekle('kopyalandı', async () => (await not()) === 'DDL of HR.lowerp copied to clipboard');
  assert.match(await p.sayfa.evaluate(() => navigator.clipboard.readText()), /CREATE OR REPLACE (EDITIONABLE )?PROCEDURE "HR"\."lowerp"/);
});
