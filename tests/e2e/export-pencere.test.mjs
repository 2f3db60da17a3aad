// End to end: the export window in the real program against the simulated database, the HR
// catalogue synchronised: opened from the menu and from the tree, the scope counted as it changes,
// every settings step with its enabling rules and resets, profiles, and the last settings of the
// connection back after the window was closed and opened again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  baglantiyiAc,
  baglantilariEkle,
  CIKTI,
  kosullariKabulEt,
  menuSec,
  olaylariKaydet,
  kaydedilenOlaylar,
  pencereSayfasi,
  programiBaslat,
  slot,
  veriKlasoru,
} from './destek.mjs';

const HR = `E2E${process.pid}-ExpHr`;

let p;
let ev;
let w; // the export window's page

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) await p.cagir('baglanti_sil', { ad: HR }).catch(() => undefined);
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const tid = (t) => `[data-testid="${t}"]`;
const var_ = (s, secici) => s.evaluate((x) => !!document.querySelector(x), secici);
const metin = (s, secici) => s.evaluate((x) => document.querySelector(x)?.textContent ?? null, secici);
const deger = (secici) => w.evaluate((x) => document.querySelector(x)?.value ?? null, secici);
const isaretli = (secici) => w.evaluate((x) => document.querySelector(x)?.checked ?? null, secici);
const pasif = (secici) => w.evaluate((x) => document.querySelector(x)?.disabled ?? null, secici);
const tikla = (secici) => w.click(secici);
const bekleW = (ne, secici) => p.bekle(ne, () => var_(w, secici));

function olcumler(etiket) {
  try {
    const m = fs.readFileSync(path.join(ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log'), 'utf8');
    return m.split('\n').filter((s) => s.split(' | ')[1] === etiket).length;
  } catch {
    return 0;
  }
}

/** Empties a text field and types into it, as a user would. */
async function yaz(secici, yeni) {
  await w.click(secici, { clickCount: 3 });
  await w.keyboard.press('Backspace');
  if (yeni) await w.type(secici, yeni);
}

const toplam = async () => Number(((await metin(w, tid('export-toplam'))) ?? '').replace(/\D/g, '') || NaN);
const otomatikProfil = () => {
  try {
    return JSON.parse(fs.readFileSync(path.join(veriKlasoru(ev), 'export-profilleri.json'), 'utf8')).find((x) => x.ad === `__son@${HR}`) ?? null;
  } catch {
    return null;
  }
};

async function exportPenceresi() {
  w = await pencereSayfasi(p.tarayici, 'export');
  await p.bekle('sihirbaz', () => var_(w, tid('export-sihirbaz')));
  return w;
}

// ---------------------------------------------------------------- the tests

test('without a connection, Export says to connect first and opens the connections window', async () => {
  await menuSec(p.sayfa, 'disa-aktar');
  await p.bekle('uyarı', () => p.sayfa.evaluate(() => document.body.innerText.includes('Connect to a database first')));
  const b = await pencereSayfasi(p.tarayici, 'baglantilar');
  assert.ok(b.url().includes('pencere=baglantilar'));
  assert.equal((await p.tarayici.targets()).filter((t) => t.url().includes('pencere=export')).length, 0);
  // The page goes with its window: the answer to its own close never comes back.
  void slot(b, 'pencereIslem', 'kapat', '').catch(() => undefined);
  await p.bekle('bağlantılar kapandı', async () => (await p.tarayici.targets()).every((t) => !t.url().includes('pencere=baglantilar')));
});

test('Export from the menu opens the window on the first schema with a count', async () => {
  const once = olcumler('senkron_ui');
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('senkron', () => olcumler('senkron_ui') > once);
  await menuSec(p.sayfa, 'disa-aktar');
  await exportPenceresi();
  assert.equal(await metin(w, tid('export-baglanti')), HR);
  const semalar = await p.cagir('export_semalar', { baglanti: HR });
  assert.ok(semalar.basarili && semalar.govde.length > 0, JSON.stringify(semalar));
  const ilk = semalar.govde[0].owner;
  await bekleW('ilk şema', tid(`export-sema-${ilk}`));
  const beklenen = await p.cagir('export_sayim', {
    baglanti: HR,
    kapsam: { semalar: [ilk], tipler: ['TABLE', 'VIEW', 'MATERIALIZED VIEW', 'SEQUENCE', 'PACKAGE', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'TYPE', 'SYNONYM'], sistemHaric: true },
  });
  assert.ok(beklenen.govde.toplam > 0, JSON.stringify(beklenen));
  // The window counts as soon as it opens; an answer that came before the catalogue was whole is
  // followed by the one after it.
  await p.bekle('sayım', async () => (await toplam()) === beklenen.govde.toplam);
  assert.ok((await metin(w, tid('export-tip-sayi-GRANT'))).includes('per object'));

  // Adding HR from the list and removing the first schema by its chip.
  if (ilk !== 'HR') {
    await w.select(tid('export-sema-ekle'), 'HR');
    await bekleW('HR çipi', tid('export-sema-HR'));
    await tikla(`${tid(`export-sema-${ilk}`)} button`);
    await p.bekle('çip gitti', async () => !(await var_(w, tid(`export-sema-${ilk}`))));
  }
  await p.bekle('HR sayımı', async () => (await metin(w, tid('export-eslesme'))).includes('HR'));
  await w.screenshot({ path: path.join(CIKTI, 'export-kapsam.png') });
});

test('types: none, code only and all, with the counts following', async () => {
  await tikla(tid('export-tip-hicbiri'));
  await p.bekle('eşleşme yok', async () => (await metin(w, tid('export-eslesme'))).includes('Nothing matches'));
  assert.equal(await toplam(), 0);
  await tikla(tid('export-tip-kod'));
  for (const [t, acik] of [['PACKAGE', true], ['VIEW', true], ['TRIGGER', true], ['TABLE', false], ['SEQUENCE', false]])
    assert.equal(await isaretli(tid(`export-tip-${t}`)), acik, t);
  await tikla(tid('export-tip-tumu'));
  assert.equal(await isaretli(tid('export-tip-COMMENT')), true);
  await tikla(tid('export-tip-COMMENT'));
  await tikla(tid('export-tip-GRANT'));
  await tikla(tid('export-tip-INDEX'));
  assert.equal(await isaretli(tid('export-tip-COMMENT')), false);
  // Ticking a type counts it: TABLE alone.
  await tikla(tid('export-tip-hicbiri'));
  await tikla(tid('export-tip-TABLE'));
  await p.bekle('tablolar', async () => (await toplam()) > 0);
  assert.match(await metin(w, tid('export-tip-sayi-TABLE')), /\d/);
  assert.equal(await metin(w, tid('export-tip-sayi-VIEW')), '—');
  // The system switch and its reset.
  await tikla(tid('export-kapsam-sistemHaric'));
  await bekleW('geri düğmesi', tid('export-kapsam-sistemHaric-geri'));
  await tikla(tid('export-kapsam-sistemHaric-geri'));
  assert.equal(await isaretli(tid('export-kapsam-sistemHaric')), true);
});

test('a bad re: filter shows its error and sends no count; fixed, it counts', async () => {
  await yaz(tid('export-dahil'), 'EMP%');
  const ornekler = async () => (await metin(w, tid('export-ornekler'))) ?? '';
  await p.bekle('EMP sayımı', async () => (await ornekler()).includes('HR.EMPLOYEES') && !(await ornekler()).includes('HR.DEPARTMENTS'));
  const once = olcumler('export_sayim');
  await w.type(tid('export-dahil'), ', re:(');
  await bekleW('filtre hatası', tid('export-filtre-hata'));
  // While the error shows nothing is counted: the one count after it is the fixed filter's.
  const hatada = olcumler('export_sayim');
  assert.ok(hatada >= once);
  await w.type(tid('export-dahil'), ')');
  await p.bekle('hata gitti', async () => !(await var_(w, tid('export-filtre-hata'))));
  await p.bekle('yeni sayım', () => olcumler('export_sayim') > hatada);
  assert.equal(olcumler('export_sayim'), hatada + 1);
  // A look-around the page accepts: the back end's engine refuses it with its own text.
  await yaz(tid('export-dahil'), 're:EMP(?=L)');
  await p.bekle('RE2 hatası', async () => ((await metin(w, tid('export-filtre-hata'))) ?? '').startsWith('re: '));
  await yaz(tid('export-dahil'), 're:^EMP');
  await p.bekle('düzeldi', async () => !(await var_(w, tid('export-filtre-hata'))));
  await yaz(tid('export-dahil'), '');
  await yaz(tid('export-haric'), '%S');
  await p.bekle('hariç', async () => (await ornekler()).includes('HR.SAYILAR') && !(await ornekler()).includes('EMPLOYEES'));
  await yaz(tid('export-haric'), '');
});

test('DDL fields: enabling rules, changed marks, reset, rules and the include switch', async () => {
  await tikla(tid('export-kat-ddl'));
  await bekleW('ddl', tid('export-ddl-drop'));
  assert.equal(await pasif(tid('export-ddl-hedefSema')), true);
  await tikla(tid('export-ddl-semaAdi-yeniden'));
  assert.equal(await pasif(tid('export-ddl-hedefSema')), false);
  await yaz(tid('export-ddl-hedefSema'), 'YENI_SEMA');
  await tikla(tid('export-ddl-semaAdi-kaynak'));
  assert.equal(await pasif(tid('export-ddl-hedefSema')), true);
  assert.equal(await deger(tid('export-ddl-hedefSema')), 'YENI_SEMA');
  await tikla(tid('export-ddl-hedefSema-geri'));
  assert.equal(await deger(tid('export-ddl-hedefSema')), '');
  // A switch marked changed and put back.
  await tikla(tid('export-ddl-storage'));
  assert.ok((await metin(w, tid('export-kat-ddl'))).includes('storage +'));
  await tikla(tid('export-ddl-storage-geri'));
  assert.equal(await isaretli(tid('export-ddl-storage')), false);
  await tikla(tid('export-ddl-tablespace-esle'));
  assert.equal(await pasif(tid('export-ddl-tablespaceEsleme')), false);
  await tikla(tid('export-ddl-tablespace-geri'));
  assert.equal(await pasif(tid('export-ddl-tablespaceEsleme')), true);
  // Rules: add, edit, delete.
  await tikla(tid('export-kural-ekle'));
  await bekleW('kural', tid('export-kural-0'));
  await w.select(`${tid('export-kural-0')} ${tid('export-kural-tip')}`, 'TABLE');
  await w.type(`${tid('export-kural-0')} ${tid('export-kural-bul')}`, 're:TABLESPACE \\w+');
  await w.type(`${tid('export-kural-0')} ${tid('export-kural-not')}`, 'no tablespace');
  await tikla(tid('export-kural-ekle'));
  await bekleW('ikinci kural', tid('export-kural-1'));
  await tikla(`${tid('export-kural-1')} ${tid('export-kural-sil')}`);
  assert.equal(await var_(w, tid('export-kural-1')), false);
  assert.equal(await deger(`${tid('export-kural-0')} ${tid('export-kural-bul')}`), 're:TABLESPACE \\w+');
  await w.type(tid('export-ddl-dosyaBasi'), 'SET DEFINE OFF');
  await w.screenshot({ path: path.join(CIKTI, 'export-ddl.png') });
  // Off: the body fades, the navigation says so; on again.
  await tikla(tid('export-ddl-dahil'));
  assert.ok(await w.evaluate((x) => document.querySelector(x).classList.contains('kapali'), tid('export-ddl-govde')));
  assert.ok((await metin(w, tid('export-kat-ddl'))).includes('off'));
  await tikla(tid('export-ddl-dahil'));
  assert.ok((await metin(w, tid('export-kat-ddl'))).includes('storage −'));
});

test('Data fields: formats keep the last one, the LOB limit follows the LOB choice, numbers clamp', async () => {
  await tikla(tid('export-kat-veri'));
  await bekleW('veri', tid('export-veri-bicim-insert'));
  await tikla(tid('export-veri-bicim-insert'));
  assert.equal(await isaretli(tid('export-veri-bicim-insert')), true);
  await tikla(tid('export-veri-bicim-csv'));
  await tikla(tid('export-veri-bicim-insert'));
  assert.equal(await isaretli(tid('export-veri-bicim-insert')), false);
  assert.ok((await metin(w, tid('export-kat-veri'))).includes('CSV'));
  await tikla(tid('export-veri-bicim-csv'));
  assert.equal(await isaretli(tid('export-veri-bicim-insert')), true);
  await tikla(tid('export-veri-bicim-json'));
  await tikla(tid('export-veri-bicimler-geri'));
  assert.equal(await isaretli(tid('export-veri-bicim-json')), false);
  await tikla(tid('export-veri-lob-harici'));
  assert.equal(await pasif(tid('export-veri-lobSinirKb')), true);
  await tikla(tid('export-veri-lob-satir-ici'));
  assert.equal(await pasif(tid('export-veri-lobSinirKb')), false);
  await yaz(tid('export-veri-commitSikligi'), '0');
  await w.click(tid('export-veri-whereFiltresi'));
  assert.equal(await deger(tid('export-veri-commitSikligi')), '1');
  await tikla(tid('export-veri-commitSikligi-geri'));
  assert.equal(await deger(tid('export-veri-commitSikligi')), '1000');
  await tikla(tid('export-veri-csvAyirici-;'));
  await w.screenshot({ path: path.join(CIKTI, 'export-veri.png') });
});

test('Output fields: number fields round and clamp, the drop-down and segments reset', async () => {
  await tikla(tid('export-kat-cikti'));
  await bekleW('çıktı', tid('export-cikti-paralel'));
  for (const [girdi, sonuc] of [['2.6', '3'], ['99', '8'], ['', '1']]) {
    await yaz(tid('export-cikti-paralel'), girdi);
    await w.click(tid('export-cikti-adKalibi'));
    assert.equal(await deger(tid('export-cikti-paralel')), sonuc, girdi);
  }
  await yaz(tid('export-cikti-paralel'), '6');
  await w.select(tid('export-cikti-kodlama'), 'ISO-8859-9');
  await bekleW('kodlama değişti', tid('export-cikti-kodlama-geri'));
  await tikla(tid('export-cikti-mevcutDosya-atla'));
  assert.equal(await w.evaluate((x) => document.querySelector(x).getAttribute('aria-checked'), tid('export-cikti-mevcutDosya-atla')), 'true');
  await tikla(tid('export-cikti-mevcutDosya-geri'));
  assert.equal(await w.evaluate((x) => document.querySelector(x).getAttribute('aria-checked'), tid('export-cikti-mevcutDosya-sor')), 'true');
  await yaz(tid('export-cikti-dizin'), '/tmp/disa');
  // The footer names the run's folder as the run will: the pattern filled, never shown raw.
  const altlik = new RegExp(`^/tmp/disa/${HR.replace(/[^A-Za-z0-9-]/g, '_')}_\\d{4}-\\d{2}-\\d{2}_\\d{4}$`);
  await p.bekle('altlık', async () => altlik.test((await metin(w, tid('export-altlik-dizin'))) ?? ''));
  await w.screenshot({ path: path.join(CIKTI, 'export-cikti.png') });
});

test('profiles: save, load from the list and the header, delete', async () => {
  await tikla(tid('export-profil-kaydet-kisa'));
  await bekleW('profiller', tid('export-profil-yok'));
  assert.equal(await pasif(tid('export-profil-kaydet')), true);
  await w.type(tid('export-profil-ad'), '  Gece  ');
  await tikla(tid('export-profil-kaydet'));
  await bekleW('profil satırı', tid('export-profil-Gece'));
  assert.ok((await metin(w, tid('export-pencere-mesaj'))).includes('Profile “Gece” saved'));
  assert.equal(await deger(tid('export-profil-ad')), '');
  assert.ok((await metin(w, tid('export-profil-Gece'))).includes(HR));
  // An unbound one, saved with Enter.
  await tikla(tid('export-profil-bagla'));
  await w.type(tid('export-profil-ad'), 'Genel');
  await w.keyboard.press('Enter');
  await bekleW('genel profil', tid('export-profil-Genel'));
  assert.ok((await metin(w, tid('export-profil-Genel'))).includes('all connections'));

  // Change a setting, then load the profile back from the list.
  await tikla(tid('export-kat-cikti'));
  await yaz(tid('export-cikti-paralel'), '2');
  await tikla(tid('export-kat-profil'));
  await tikla(`${tid('export-profil-Gece')} ${tid('export-profil-yukle')}`);
  await p.bekle('yüklendi', async () => ((await metin(w, tid('export-pencere-mesaj'))) ?? '').includes('Profile “Gece” loaded'));
  await tikla(tid('export-kat-cikti'));
  assert.equal(await deger(tid('export-cikti-paralel')), '6');
  // From the header's selector.
  await yaz(tid('export-cikti-paralel'), '2');
  await w.select(tid('export-profil-sec'), 'Genel');
  await p.bekle('başlıktan', async () => (await deger(tid('export-cikti-paralel'))) === '6');
  await tikla(tid('export-kat-profil'));
  await w.screenshot({ path: path.join(CIKTI, 'export-profil.png') });
  await tikla(`${tid('export-profil-Genel')} ${tid('export-profil-sil')}`);
  await p.bekle('silindi', async () => !(await var_(w, tid('export-profil-Genel'))));
  assert.equal(await deger(tid('export-profil-sec')), '');
  await tikla(`${tid('export-profil-Gece')} ${tid('export-profil-sil')}`);
  await bekleW('liste boş', tid('export-profil-yok'));
});

test('Summary shows the scope, the content and the output', async () => {
  await tikla(tid('export-kat-ozet'));
  await bekleW('özet', tid('export-ozet'));
  assert.ok((await metin(w, tid('export-ozet-semalar'))).includes('HR'));
  assert.match(await metin(w, tid('export-ozet-objeler')), /\d+ in \d+ groups/);
  assert.ok((await metin(w, tid('export-ozet-veri'))).includes('INSERT'));
  assert.ok((await metin(w, tid('export-ozet-dizin'))).includes('/tmp/disa'));
  assert.ok((await metin(w, tid('export-ozet-kosu'))).includes('6 sessions'));
  await w.screenshot({ path: path.join(CIKTI, 'export-ozet.png') });
});

test('closed and opened again, the last settings are back; a second request reaches the open window', async () => {
  await p.bekle('otomatik profil', () => otomatikProfil()?.ayarlar?.cikti?.paralel === 6);
  void slot(w, 'pencereIslem', 'kapat', '').catch(() => undefined);
  await p.bekle('pencere kapandı', async () => (await p.tarayici.targets()).every((t) => !t.url().includes('pencere=export')));
  await p.cagir('export_pencere_ac', { baglanti: HR, onceden: null });
  await exportPenceresi();
  await tikla(tid('export-kat-cikti'));
  await p.bekle('geri geldi', async () => (await deger(tid('export-cikti-paralel'))) === '6');
  assert.equal(await deger(tid('export-cikti-dizin')), '/tmp/disa');

  await olaylariKaydet(w);
  await p.cagir('export_pencere_ac', { baglanti: HR, onceden: null });
  await p.bekle('export-ac', async () => (await kaydedilenOlaylar(w)).some(([ad]) => ad === 'export-ac'));
  const olaylar = (await kaydedilenOlaylar(w)).filter(([ad]) => ad === 'export-ac');
  assert.deepEqual(olaylar, [['export-ac', { baglanti: HR, onceden: null }]]);
  assert.equal((await p.tarayici.targets()).filter((t) => t.url().includes('pencere=export')).length, 1);
});

test('export from the tree: the TABLE node of HR, then one table', async () => {
  const agac = `.baglanti-agaci[data-agac="${HR}"]`;
  await p.bekle('ağaç', () => var_(p.sayfa, `${agac} .agac-tip[data-owner="HR"][data-tip="TABLE"]`));
  await p.sayfa.click(`${agac} .agac-tip[data-owner="HR"][data-tip="TABLE"]`, { button: 'right' });
  await p.bekle('menü', () => var_(p.sayfa, '.agac-menu [data-anahtar="agac.disa-aktar"]'));
  await p.sayfa.click('.agac-menu [data-anahtar="agac.disa-aktar"]');
  await p.bekle('yalnız TABLE', async () => (await isaretli(tid('export-tip-TABLE'))) === true && (await isaretli(tid('export-tip-VIEW'))) === false);
  assert.ok(await var_(w, tid('export-sema-HR')));
  // The rest came from the automatic profile, read when the window took the request.
  await tikla(tid('export-kat-cikti'));
  await p.bekle('otomatik profilden', async () => (await deger(tid('export-cikti-paralel'))) === '6');

  await p.sayfa.click(`${agac} .agac-tip[data-owner="HR"][data-tip="TABLE"]`);
  await p.bekle('EMPLOYEES', () => var_(p.sayfa, `${agac} .agac-satir[data-ad="EMPLOYEES"]`));
  await p.sayfa.click(`${agac} .agac-satir[data-ad="EMPLOYEES"]`, { button: 'right' });
  await p.bekle('menü', () => var_(p.sayfa, '.agac-menu [data-anahtar="agac.disa-aktar"]'));
  await p.sayfa.click('.agac-menu [data-anahtar="agac.disa-aktar"]');
  await bekleW('seçili obje', tid('export-secili-HR.EMPLOYEES'));
  assert.equal(await isaretli(tid('export-tip-TABLE')), false);
  assert.equal(await isaretli(tid('export-kapsam-bagimlilar')), false);
  await p.bekle('bir obje', async () => (await toplam()) === 1);
  await tikla(`${tid('export-secili-HR.EMPLOYEES')} button`);
  await p.bekle('seçili gitti', async () => !(await var_(w, tid('export-secililer'))));
});

// ---------------------------------------------------------------- the dialog host

const bagliMi = () => var_(p.sayfa, `.sp-satir[data-baglanti="${HR}"] .durum-nokta.bagli`);
const fonda = (t) => `${tid('export-fon')} ${tid(t)}`;
const exportPenceresiVar = async () => (await p.tarayici.targets()).some((t) => t.url().includes('pencere=export'));

/** Closes HR from its row's menu; the main window then has no active connection. */
async function baglantiyiKes() {
  await p.sayfa.click(`.sp-satir[data-baglanti="${HR}"]`, { button: 'right' });
  await p.bekle('satır menüsü', () => var_(p.sayfa, '.sp-menu [data-eylem="kes"]'));
  await p.sayfa.click('.sp-menu [data-eylem="kes"]');
  // Worksheets bound to the connection make it ask first; closing them is the answer here.
  await p.bekle('kesildi', async () => {
    if (await var_(p.sayfa, '.onay-diyalogu [data-deger="evet"]')) await p.sayfa.click('.onay-diyalogu [data-deger="evet"]').catch(() => undefined);
    return !(await bagliMi());
  });
}

/** Export from the Favorites entry of HR.EMPLOYEES, while no connection is active. */
async function favoridenExport() {
  const ac = () => p.sayfa.evaluate(() => document.querySelector('.sp-kutu[data-kutu="favori"] .sp-kutu-ac')?.getAttribute('aria-expanded') === 'true');
  if (!(await ac())) await p.sayfa.click('.sp-kutu[data-kutu="favori"] .sp-kutu-ac');
  await p.bekle('favoriler açık', ac);
  const girdi = '[data-liste="favori"] .sp-girdi[data-ad="EMPLOYEES"]';
  await p.bekle('favori girdisi', () => var_(p.sayfa, girdi));
  await p.sayfa.click(girdi, { button: 'right' });
  await p.bekle('girdi menüsü', () => var_(p.sayfa, '.sp-menu [data-eylem="disa-aktar"]'));
  await p.sayfa.click('.sp-menu [data-eylem="disa-aktar"]');
  await p.bekle('menü kapandı', async () => !(await var_(p.sayfa, '.sp-menu')));
}

async function baglanVeFonuBekle() {
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('bağlandı', bagliMi);
  await p.bekle('fon', () => var_(p.sayfa, fonda('export-sihirbaz')));
  await p.bekle('seçili obje', () => var_(p.sayfa, fonda('export-secili-HR.EMPLOYEES')));
}

test('an export asked for without an active connection waits and opens as a dialog over the main window once HR is connected', async () => {
  void slot(w, 'pencereIslem', 'kapat', '').catch(() => undefined);
  await p.bekle('pencere kapandı', async () => !(await exportPenceresiVar()));
  const agac = `.baglanti-agaci[data-agac="${HR}"]`;
  await p.sayfa.click(`${agac} .agac-satir[data-ad="EMPLOYEES"]`, { button: 'right' });
  await p.bekle('menü', () => var_(p.sayfa, '.agac-menu [data-anahtar="agac.favori-ekle"]'));
  await p.sayfa.click('.agac-menu [data-anahtar="agac.favori-ekle"]');
  await baglantiyiKes();

  await favoridenExport();
  // Nothing opens while no connection is active: neither the window nor the dialog.
  assert.equal(await var_(p.sayfa, tid('export-fon')), false);
  assert.equal(await exportPenceresiVar(), false);

  await baglanVeFonuBekle();
  assert.equal(await exportPenceresiVar(), false);
  assert.equal(await metin(p.sayfa, fonda('export-baglanti')), HR);
  assert.equal(await var_(p.sayfa, `${tid('export-fon')} .export-sihirbaz.bagimsiz`), false);
  assert.equal(await p.sayfa.evaluate((x) => document.querySelector(x)?.checked ?? null, fonda('export-tip-TABLE')), false);
  await p.bekle('bir obje', async () => Number(((await metin(p.sayfa, fonda('export-toplam'))) ?? '').replace(/\D/g, '')) === 1);
  // The dialog keeps inside the window: at most 1040 × 720, 48 px narrower and 86 % of its height.
  const boy = await p.sayfa.evaluate((x) => {
    const r = document.querySelector(x).getBoundingClientRect();
    return { g: r.width, y: r.height, pg: window.innerWidth, py: window.innerHeight };
  }, fonda('export-sihirbaz'));
  assert.ok(boy.g <= Math.min(1040, boy.pg - 48) + 0.5 && boy.y <= Math.min(720, boy.py * 0.86) + 0.5, JSON.stringify(boy));
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'export-fon.png') });

  // Its messages go to the main window's status line: a profile saved in the dialog.
  await p.sayfa.click(fonda('export-kat-profil'));
  await p.bekle('profiller', () => var_(p.sayfa, fonda('export-profil-ad')));
  await p.sayfa.type(fonda('export-profil-ad'), 'Fon');
  await p.sayfa.click(fonda('export-profil-kaydet'));
  await p.bekle('durum satırı', async () => ((await metin(p.sayfa, '.durum-cubugu .durum-notu')) ?? '').includes('Profile “Fon” saved'));
  await p.sayfa.click(`${fonda('export-profil-Fon')} ${tid('export-profil-sil')}`);
  await p.bekle('silindi', async () => !(await var_(p.sayfa, fonda('export-profil-Fon'))));

  // The header's close button closes the dialog, and the request is spent.
  await p.sayfa.click(fonda('export-kapat'));
  await p.bekle('fon kapandı', async () => !(await var_(p.sayfa, tid('export-fon'))));
  assert.equal(await exportPenceresiVar(), false);
});

test('the dialog closes by Escape and by a click on its backdrop, which keeps a change made just before', async () => {
  await baglantiyiKes();
  await favoridenExport();
  await baglanVeFonuBekle();
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('Escape kapattı', async () => !(await var_(p.sayfa, tid('export-fon'))));

  await baglantiyiKes();
  await favoridenExport();
  await baglanVeFonuBekle();
  await p.sayfa.click(fonda('export-kat-cikti'));
  await p.bekle('çıktı', () => var_(p.sayfa, fonda('export-cikti-paralel')));
  await p.sayfa.click(fonda('export-cikti-paralel'), { clickCount: 3 });
  await p.sayfa.keyboard.press('Backspace');
  await p.sayfa.type(fonda('export-cikti-paralel'), '3');
  await p.sayfa.click(fonda('export-cikti-adKalibi'));
  // A click inside the dialog leaves it open; one on the dimmed backdrop closes it.
  assert.equal(await var_(p.sayfa, tid('export-fon')), true);
  await p.sayfa.mouse.click(4, 4);
  await p.bekle('fon kapandı', async () => !(await var_(p.sayfa, tid('export-fon'))));
  await p.bekle('son ayar kaydedildi', () => otomatikProfil()?.ayarlar?.cikti?.paralel === 3);
});
