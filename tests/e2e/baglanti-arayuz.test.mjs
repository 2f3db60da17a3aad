// End to end: the connections window and connecting from the main window, in the real program
// against the simulated database, with passwords in the session's real keyring.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, pencereSayfasi, programiBaslat } from './destek.mjs';

let p;
let arizaDosyasi;
const ON = `E2E${process.pid}`;
const ad = (s) => `${ON}-${s}`;

before(async () => {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  arizaDosyasi = path.join(ev, 'arizalar.json');
  fs.writeFileSync(arizaDosyasi, JSON.stringify({ kurallar: [] }));
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: arizaDosyasi },
  });
  await kosullariKabulEt(p.sayfa);
  await p.bekle('sol panel', () => p.sayfa.evaluate(() => !!document.querySelector('.sol-panel .sp-kutu')));
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  if (p) {
    const liste = await p.cagir('baglanti_listesi').catch(() => null);
    for (const t of liste?.govde ?? []) if (t.ad.startsWith(ON)) await p.cagir('baglanti_sil', { ad: t.ad });
  }
  await p?.kapat();
});

// ---------------------------------------------------------------- helpers

const kayitli = async () => (await p.cagir('baglanti_listesi')).govde;
const kayitliAdlar = async () => (await kayitli()).map((t) => t.ad).filter((a) => a.startsWith(ON));

/** The connections window, opened from the main window's left panel or its row menu. */
async function pencereyiAc(ac = () => p.sayfa.click('[data-eylem="yeni-baglanti"]')) {
  await ac();
  const w = await pencereSayfasi(p.tarayici, 'baglantilar');
  await p.bekle('bağlantılar penceresi', () => w.evaluate(() => !!document.querySelector('.baglantilar-penceresi .by-form')).catch(() => false));
  return w;
}

async function yaz(w, secici, metin) {
  await w.click(secici, { clickCount: 3 });
  await w.keyboard.press('Backspace');
  if (metin !== '') await w.type(secici, metin);
}

async function formuDoldur(w, { ad: a, host = 'localhost', port = '1521', servis = 'TSVDL', kullanici = 'system', sifre = 'manager', tip, grup }) {
  await yaz(w, 'input[name=ad]', a);
  await yaz(w, 'input[name=host]', host);
  await yaz(w, 'input[name=port]', port);
  await yaz(w, 'input[name=servis]', servis);
  await yaz(w, 'input[name=kullanici]', kullanici);
  if (sifre) await yaz(w, 'input[name=sifre]', sifre);
  if (tip) await w.click(`[data-ortam="${tip}"]`);
  if (grup !== undefined) await yaz(w, 'input[name=grup]', grup);
}

const metin = (w, secici) => w.evaluate((s) => document.querySelector(s)?.textContent ?? null, secici);
const formHatasi = (w) => metin(w, '.by-hata');
const tikla = (w, eylem) => w.click(`[data-eylem="${eylem}"]`);
const kaydetEtkin = (w) => w.evaluate(() => !document.querySelector('[data-eylem="kaydet"]').disabled);

async function kaydetVeBekle(w, beklenenAd) {
  await tikla(w, 'kaydet');
  await p.bekle(`${beklenenAd} kaydedildi`, async () => (await kayitliAdlar()).includes(beklenenAd) && !(await kaydetEtkin(w)));
}

const anaDurum = () =>
  p.sayfa.evaluate(() => ({
    acik: [...document.querySelectorAll('.sp-satir')].filter((s) => s.querySelector('.durum-nokta.bagli')).map((s) => s.dataset.baglanti),
    aktif: document.querySelector('.sp-satir.aktif')?.dataset.baglanti ?? null,
    secici: document.querySelector('.bs-ac')?.textContent ?? '',
    mesajlar: document.querySelector('.durum-cubugu')?.textContent ?? '',
  }));
const acikMi = async (a) => (await anaDurum()).acik.includes(a);

async function satirMenusu(a, eylem) {
  await p.sayfa.click(`.sp-satir[data-baglanti="${a}"]`, { button: 'right' });
  await p.sayfa.click(`.sp-menu [data-eylem="${eylem}"]`);
}

const onayVar = (sayfa = p.sayfa) => sayfa.evaluate(() => document.querySelector('.onay-diyalogu')?.textContent ?? null);
const onayYanitla = (deger) => p.sayfa.click(`.onay-diyalogu [data-deger="${deger}"]`);

async function kapat(a) {
  if (!(await acikMi(a))) return;
  await satirMenusu(a, 'kes');
  // A question may come (late, when the transaction state could not be read in time): answer it.
  await p.bekle(`${a} kapandı`, async () => {
    if (await onayVar()) await onayYanitla('evet');
    return !(await acikMi(a));
  });
}

// ---------------------------------------------------------------- the window

test('a new connection is tested, saved, a second one of the same name refused, then renamed', async () => {
  const w = await pencereyiAc();
  await p.bekle('ad alanı odakta', async () => (await w.evaluate(() => document.activeElement?.getAttribute('name'))) === 'ad');
  assert.ok(await w.evaluate(() => !!document.querySelector('.by-satir[data-taslak]')), 'the unsaved row is listed');

  await formuDoldur(w, { ad: ad('Ana'), sifre: 'yanlis' });
  await tikla(w, 'test');
  await p.bekle('test hatası', async () => /ORA-01017/.test((await metin(w, '.by-test-hatasi')) ?? ''));
  await yaz(w, 'input[name=sifre]', 'manager');
  await tikla(w, 'test');
  await p.bekle('test başarılı', async () => /TSVDL/.test((await metin(w, '.by-test-basarili')) ?? ''));

  // Saving without a host marks the field and stores nothing.
  await yaz(w, 'input[name=host]', '');
  await tikla(w, 'kaydet');
  await p.bekle('host hatası', async () => (await formHatasi(w)) === 'Host is required.');
  assert.equal(await w.evaluate(() => document.querySelector('input[name=host]').getAttribute('aria-invalid')), 'true');
  assert.deepEqual(await kayitliAdlar(), []);
  await yaz(w, 'input[name=host]', 'localhost');
  await kaydetVeBekle(w, ad('Ana'));
  // The form clears the password once the save has answered, which may come after the list shows the name.
  await p.bekle('the password field is cleared', async () => (await w.evaluate(() => document.querySelector('input[name=sifre]').value)) === '');

  // A second new connection of the same name is refused by the back end and the form says so.
  await tikla(w, 'yeni');
  await formuDoldur(w, { ad: ad('Ana'), kullanici: 'hr', sifre: 'hr' });
  await tikla(w, 'kaydet');
  await p.bekle('aynı ad reddedildi', async () => !!(await formHatasi(w)));
  const tanimlar = await kayitli();
  assert.equal(tanimlar.filter((t) => t.ad === ad('Ana')).length, 1);
  assert.equal(tanimlar.find((t) => t.ad === ad('Ana')).kullanici, 'system', 'the stored one was not overwritten');

  // Leaving the changed form asks; discarding goes to the stored row, which is then renamed.
  await w.click(`.by-satir[data-baglanti="${ad('Ana')}"]`);
  await p.bekle('atma sorusu', () => w.evaluate(() => !!document.querySelector('.by-at-diyalogu')));
  await tikla(w, 'at-at');
  await p.bekle('kayıtlı seçildi', async () => (await w.evaluate(() => document.querySelector('input[name=ad]').value)) === ad('Ana'));
  assert.equal(await kaydetEtkin(w), false, 'nothing to save yet');
  await yaz(w, 'input[name=ad]', ad('Yeni'));
  await kaydetVeBekle(w, ad('Yeni'));
  assert.deepEqual(await kayitliAdlar(), [ad('Yeni')]);
  const k = await p.cagir('baglanti_test_et', { tanim: (await kayitli()).find((t) => t.ad === ad('Yeni')), sifre: null });
  assert.equal(k.basarili, true, 'the password moved with the rename');
  await w.screenshot({ path: path.join(CIKTI, 'baglantilar-pencere-acik.png') });
});

test('duplicate, delete, bulk group and password change', async () => {
  const w = await pencereyiAc();
  await w.click(`.by-satir[data-baglanti="${ad('Yeni')}"]`);
  await tikla(w, 'menu');
  await tikla(w, 'cogalt');
  await p.bekle('kopya adı', async () => (await w.evaluate(() => document.querySelector('input[name=ad]').value)) === `${ad('Yeni')} (kopya)`);
  await yaz(w, 'input[name=sifre]', 'manager');
  await kaydetVeBekle(w, `${ad('Yeni')} (kopya)`);

  await tikla(w, 'menu');
  await tikla(w, 'cogalt');
  await p.bekle('ikinci kopya adı', async () => (await w.evaluate(() => document.querySelector('input[name=ad]').value)) === `${ad('Yeni')} (kopya 2)`);
  await kaydetVeBekle(w, `${ad('Yeni')} (kopya 2)`);

  await tikla(w, 'sil');
  await tikla(w, 'sil-evet');
  await p.bekle('silindi', async () => !(await kayitliAdlar()).includes(`${ad('Yeni')} (kopya 2)`));

  // Bulk: tick two rows and move them into a group.
  await tikla(w, 'coklu');
  for (const a of [ad('Yeni'), `${ad('Yeni')} (kopya)`]) await w.click(`.by-satir[data-baglanti="${a}"] input[type=checkbox]`);
  await yaz(w, '.by-hedef-grup', `${ON} Ekip`);
  await tikla(w, 'toplu-grup');
  await p.bekle('grup atandı', async () => (await kayitli()).filter((t) => t.grup === `${ON} Ekip`).length === 2);
  await p.bekle('grup başlığı', async () => ((await metin(w, '.by-grup-baslik')) ?? '').includes(`${ON} Ekip`));
  await tikla(w, 'coklu');

  // The password change goes to the database and the keyring.
  await w.click(`.by-satir[data-baglanti="${`${ad('Yeni')} (kopya)`}"]`);
  await tikla(w, 'menu');
  await tikla(w, 'sifre-degistir');
  await tikla(w, 'sifre-degistir-onay');
  await p.bekle('eski şifre gerekli', async () => ((await metin(w, '.by-sifre-degisimi .by-hata')) ?? '') === 'Enter the current password');
  await w.type('input[name=eski-sifre]', 'manager');
  await w.type('input[name=degisim-yeni]', 'yeni1');
  await w.type('input[name=degisim-tekrar]', 'yeni2');
  await tikla(w, 'sifre-degistir-onay');
  await p.bekle('uyuşmuyor', async () => ((await metin(w, '.by-sifre-degisimi .by-hata')) ?? '') === 'Passwords do not match');
  await yaz(w, 'input[name=degisim-tekrar]', 'yeni1');
  await tikla(w, 'sifre-degistir-onay');
  await p.bekle('şifre değişti', async () => (await metin(w, '.by-bilgi')) === 'The password was changed.');
  const tanim = (await kayitli()).find((t) => t.ad === `${ad('Yeni')} (kopya)`);
  assert.equal((await p.cagir('baglanti_test_et', { tanim, sifre: null })).basarili, true, 'the keyring holds the new password');
  assert.equal((await p.cagir('baglanti_test_et', { tanim, sifre: 'manager' })).basarili, false, 'the old one is gone');
  // Put it back so that SYSTEM keeps its known password for the rest of the run.
  assert.equal((await p.cagir('baglanti_sifre_degistir', { ad: tanim.ad, eskiSifre: 'yeni1', yeniSifre: 'manager' })).basarili, true);
  await p.cagir('baglanti_kaydet', { tanim: (await kayitli()).find((t) => t.ad === ad('Yeni')), sifre: 'manager', eskiAd: null });
});

test('Connect in the window connects the main window and closes the window', async () => {
  const w = await pencereyiAc();
  await w.click(`.by-satir[data-baglanti="${ad('Yeni')}"]`);
  await tikla(w, 'baglan');
  await p.bekle('ana pencere bağlandı', () => acikMi(ad('Yeni')));
  await p.bekle('pencere kapandı', async () => !(await p.tarayici.targets()).some((t) => t.url().includes('pencere=baglantilar')));
  const d = await anaDurum();
  assert.equal(d.aktif, ad('Yeni'));
  assert.match(d.secici, new RegExp(ad('Yeni')));
  assert.equal(await p.sayfa.evaluate(() => localStorage.getItem('son-baglanti')), ad('Yeni'));
  // Choosing an open connection in the selector only makes it active: nothing is sent.
  await p.sayfa.click('[data-eylem="baglanti-sec"]');
  await p.sayfa.click(`.bs-liste [data-baglanti="${ad('Yeni')}"]`);
  assert.equal((await anaDurum()).aktif, ad('Yeni'));
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'baglantilar-ana-sol-panel.png') });
});

test('a PROD connection asks once; group connect skips it and connects the others', async () => {
  const grup = `${ON} Karma`;
  for (const [a, tip] of [[ad('Prod'), 'prod'], [ad('Dev'), 'dev']]) {
    const kayit = await p.cagir('baglanti_kaydet', {
      tanim: { ad: a, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'system', tip, grup },
      sifre: 'manager',
      eskiAd: null,
      yeni: true,
    });
    assert.equal(kayit.basarili, true, JSON.stringify(kayit.govde));
  }
  // The list changed behind the main window's back: tell it as the connections window would.
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('by-liste', '[]', '', coz));
  });
  await p.bekle('yeni satırlar', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"]`), ad('Prod')));

  await p.sayfa.click(`.sp-satir[data-baglanti="${ad('Prod')}"]`, { clickCount: 2 });
  await p.bekle('PROD onayı', async () => /PRODUCTION/.test((await onayVar()) ?? ''));
  const soru = await onayVar();
  assert.match(soru, new RegExp(`Connect to ${ad('Prod')}\\?`));
  assert.match(soru, /system@localhost:1521\/TSVDL/);
  assert.equal(await p.sayfa.evaluate(() => document.activeElement?.dataset.deger), 'vazgec', 'cancel has the focus');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'baglantilar-onay.png') });
  await onayYanitla('vazgec');
  assert.equal(await acikMi(ad('Prod')), false);

  await p.sayfa.click(`.sp-grup-baslik[data-grup="${grup}"] [data-eylem="grup-baglan"]`);
  await p.bekle('grubun PROD olmayanı bağlandı', () => acikMi(ad('Dev')));
  assert.equal(await onayVar(), null, 'group connect asked nothing');
  assert.equal(await acikMi(ad('Prod')), false);

  // Accepting connects it, and then the strip shows.
  await p.sayfa.click(`.sp-satir[data-baglanti="${ad('Prod')}"]`, { clickCount: 2 });
  await p.bekle('PROD onayı yine', async () => !!(await onayVar()));
  await onayYanitla('baglan');
  await p.bekle('PROD bağlandı', () => acikMi(ad('Prod')));
  // The strip follows the connection in view: the worksheet's own, so the worksheet takes PROD.
  await p.sayfa.select('.sekme-bolmesi:not([hidden]) [data-eylem="ws-baglanti"]', ad('Prod'));
  await p.bekle('PROD şeridi', async () => /PRODUCTION ENVIRONMENT/.test((await metin(p.sayfa, '.prod-serit')) ?? ''));
  // Reconnect never asks the PROD question.
  await satirMenusu(ad('Prod'), 'yenile');
  await p.bekle('yeniden bağlandı', async () => (await acikMi(ad('Prod'))) && !(await onayVar()));
  await kapat(ad('Prod'));
  await kapat(ad('Dev'));
});

test('an expired password leads to the new-password block and is stored only after the logon', async () => {
  const a = ad('Hr');
  const kayit = await p.cagir('baglanti_kaydet', {
    tanim: { ad: a, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'hr', tip: 'dev' },
    sifre: 'hr',
    eskiAd: null,
    yeni: true,
  });
  assert.equal(kayit.basarili, true);
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('by-liste', '[]', '', coz));
  });
  fs.writeFileSync(arizaDosyasi, JSON.stringify({ kurallar: [{ id: 'hr-doldu', tur: 'parola', kullanici: 'hr', durum: 'suresi-doldu' }] }));
  await p.bekle('HR satırı', () => p.sayfa.evaluate((x) => !!document.querySelector(`.sp-satir[data-baglanti="${x}"]`), a));
  await p.sayfa.click(`.sp-satir[data-baglanti="${a}"]`, { clickCount: 2 });

  // The main window opens the connections window on it, with the block.
  const w = await pencereSayfasi(p.tarayici, 'baglantilar');
  await p.bekle('yeni şifre bloğu', () => w.evaluate(() => !!document.querySelector('.by-yeni-sifre')).catch(() => false));
  assert.match((await formHatasi(w)) ?? '', /ORA-28001/);
  await w.type('input[name=yeni-sifre]', 'hr2');
  await w.type('input[name=yeni-sifre-tekrar]', 'hrX');
  await tikla(w, 'yeni-sifre-baglan');
  await p.bekle('uyuşmuyor', async () => ((await metin(w, '.by-yeni-sifre .by-hata')) ?? '') === 'Passwords do not match');
  const tanim = (await kayitli()).find((t) => t.ad === a);
  assert.equal((await p.cagir('baglanti_test_et', { tanim, sifre: null })).basarili, false, 'nothing stored before the logon');
  await yaz(w, 'input[name=yeni-sifre-tekrar]', 'hr2');
  await tikla(w, 'yeni-sifre-baglan');
  await p.bekle('HR bağlandı', () => acikMi(a));
  await p.bekle('şifre kaydedildi', async () => {
    const t = await p.cagir('baglanti_test_et', { tanim, sifre: null });
    return t.basarili;
  });
  await kapat(a);
});

test('disconnecting while a worksheet session holds a transaction asks first', async () => {
  const a = ad('Yeni');
  if (!(await acikMi(a))) {
    await p.sayfa.click(`.sp-satir[data-baglanti="${a}"]`, { clickCount: 2 });
    await p.bekle('bağlı', () => acikMi(a));
  }
  const r = await p.cagir('ws_calistir', {
    baglanti: a,
    ws: 1,
    sql: 'update hr.employees set salary = salary where rownum = 1',
    degiskenler: {},
    maxSatir: null,
    ilk: null,
    tampon: null,
    onayli: true,
  });
  assert.equal(r.basarili, true, JSON.stringify(r.govde));
  await satirMenusu(a, 'kes');
  await p.bekle('işlem sorusu', async () => /Uncommitted transaction/.test((await onayVar()) ?? ''));
  assert.match(await onayVar(), new RegExp(`1 worksheet sessions of ${a}`));
  await onayYanitla('vazgec');
  assert.equal(await acikMi(a), true, 'cancel keeps it open');
  await satirMenusu(a, 'kes');
  await p.bekle('işlem sorusu yine', async () => !!(await onayVar()));
  await onayYanitla('evet');
  await p.bekle('kapandı', async () => !(await acikMi(a)));
});

test('a language reload brings the open connections back', async () => {
  for (const a of [ad('Yeni'), ad('Dev')]) {
    await p.sayfa.click(`.sp-satir[data-baglanti="${a}"]`, { clickCount: 2 });
    await p.bekle(`${a} bağlı`, () => acikMi(a));
  }
  // Make the first one active again, so that the reload has to restore a choice.
  await p.sayfa.click('[data-eylem="baglanti-sec"]');
  await p.sayfa.click(`.bs-liste [data-baglanti="${ad('Yeni')}"]`);
  await p.bekle('aktif', async () => (await anaDurum()).aktif === ad('Yeni'));

  await p.sayfa.click('[data-eylem="ayarlar"]');
  const ayarlar = await pencereSayfasi(p.tarayici, 'ayarlar');
  await p.bekle('ayarlar penceresi', () => ayarlar.evaluate(() => !!document.querySelector('#ayar-dil')));
  await ayarlar.select('#ayar-dil', 'tr');
  await p.bekle('Türkçe ana pencere', () => p.sayfa.evaluate(() => document.documentElement.lang === 'tr' && !!document.querySelector('.sol-panel')));
  let son;
  await p
    .bekle('bağlantılar geri geldi', async () => {
      son = await anaDurum();
      return son.acik.includes(ad('Yeni')) && son.acik.includes(ad('Dev')) && son.aktif === ad('Yeni');
    })
    .catch((e) => {
      throw new Error(`${e.message.split('\n')[0]}: ${JSON.stringify(son)}`);
    });
  // The window in the other theme and language, for the record.
  await p.sayfa.click('[data-eylem="tema"]');
  const w = await pencereyiAc();
  assert.equal(await w.evaluate(() => document.documentElement.lang), 'tr');
  await w.screenshot({ path: path.join(CIKTI, 'baglantilar-pencere-koyu.png') });
  // Escape on an unchanged form closes the window without a question.
  await w.click(`.by-satir[data-baglanti="${ad('Yeni')}"]`);
  // The window goes away while the key event is still being answered.
  await w.keyboard.press('Escape').catch(() => undefined);
  await p.bekle('pencere kapandı', async () => !(await p.tarayici.targets()).some((t) => t.url().includes('pencere=baglantilar')));
});
