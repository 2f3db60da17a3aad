// End to end: the left panel's Git box in the real program, on a repository the test made with
// the git command line and two connections of the simulated database (one marked PROD): the box
// from its menu item, folders opened by click and by keys, a file opened, edited and saved with
// Ctrl+S without a dialog, new file and folder, rename, delete, the filter, the type view, Add
// (then the git tab's staged list), Diff to HEAD, Revert, the history, a favourite opened from
// the Favorites, copy path, deploy and deploy changed files (PROD asking first), the tab menu's
// "Show in the git panel", and reveal: the file selected by the file manager over D-Bus (a
// stand-in that owns org.freedesktop.FileManager1 on the test's session bus), and its
// folder handed to the desktop's opener when no file manager answers (the program's recording
// stand-in: the offscreen platform has no desktop services).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';
import { dosyaYoneticisiBaslat } from './dosya_yoneticisi.mjs';

let p;
let ev;
let depo;
let s;
let yanitlar;
let acilanlar;
let yonetici;
const AD = `panel${process.pid}`;
const HR = `GP${process.pid}-HR`;
const PROD = `GP${process.pid}-PROD`;
const PAKET = 'db/pkg/paket.pkb';
const PAKET_METNI = 'CREATE OR REPLACE PACKAGE BODY paket AS\n  PROCEDURE p IS BEGIN NULL; END;\nEND paket;\n';

const git = (...arg) =>
  execFileSync('git', ['-c', 'user.name=Kurulum', '-c', 'user.email=kurulum@ornek', '-C', depo, ...arg], {
    encoding: 'utf8',
    env: { ...process.env, HOME: ev, GIT_CONFIG_NOSYSTEM: '1' },
  }).trim();
const yaz = (yol, metin) => {
  fs.mkdirSync(path.dirname(path.join(depo, yol)), { recursive: true });
  fs.writeFileSync(path.join(depo, yol), metin);
};
const oku = (yol) => fs.readFileSync(path.join(depo, yol), 'utf8');
const sorulanlar = () => (fs.existsSync(`${yanitlar}.kayit`) ? fs.readFileSync(`${yanitlar}.kayit`, 'utf8').trim().split('\n').filter(Boolean) : []);

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  depo = path.join(ev, 'depo');
  fs.mkdirSync(depo);
  git('init', '-q');
  yaz(PAKET, 'CREATE OR REPLACE PACKAGE BODY paket AS\nEND paket;\n');
  yaz('db/tablo.sql', 'select 1 from dual;\n');
  yaz('README', 'okuyun\n');
  yaz('notlar/a.txt', 'a\n');
  git('add', '-A');
  git('commit', '-qm', 'ilk');
  yaz(PAKET, PAKET_METNI);
  git('commit', '-qam', 'paket gövdesi');
  // The offscreen platform has no desktop services: the program's recording opener stands in
  // for the desktop's, and writes every path it is handed.
  acilanlar = path.join(ev, 'acilanlar.jsonl');
  yanitlar = path.join(ev, 'diyaloglar.json');
  fs.writeFileSync(yanitlar, '[]');
  yonetici = await dosyaYoneticisiBaslat(fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-dbus-')));
  p = await programiBaslat({
    ev,
    ortamEk: {
      NODE_OPTIONS: '--conditions=benzetim',
      TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
      GIT_CONFIG_NOSYSTEM: '1',
      TSVDL_TEST_DIYALOGLARI: yanitlar,
      TSVDL_TEST_ACICI: acilanlar,
      // the bus the credential store and the file manager are on
      DBUS_SESSION_BUS_ADDRESS: yonetici.adres,
    },
  });
  await kosullariKabulEt(p.sayfa);
  s = p.sayfa;
  await baglantilariEkle(p, [
    { ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' },
    { ad: PROD, kullanici: 'hr', sifre: 'hr', tip: 'prod' },
  ]);
  const r = await p.cagir('git_proje_olustur', {
    proje: {
      ad: AD,
      baglanti: HR,
      klasor_yolu: depo,
      remote_url: null,
      owner_listesi: ['HR'],
      auth: { yontem: 'credential_helper' },
      tracked_objects: [],
      otomatik_senkron: false,
      bildirim: false,
      otomatik_stage: false,
      otomatik_commit: false,
      otomatik_push: false,
      ddl_poll_araligi_dk: null,
      surum: 2,
    },
    klasorOnay: false,
  });
  assert.ok(r.basarili, JSON.stringify(r.govde));
  // The main window learns the list as the settings window would tell it.
  await p.slot('olayYay', 'ga-projeler', JSON.stringify(r.govde), 'main');
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => {
  await p?.kapat();
  await yonetici?.kapat();
});

const satir = (yol) => `.gp-satir[data-yol="${yol}"]`;
const var_ = (sec) => s.evaluate((x) => !!document.querySelector(x), sec);
const metin = (sec) => s.evaluate((x) => document.querySelector(x)?.textContent ?? null, sec);
const oznitelik = (sec, ad) => s.evaluate((x, a) => document.querySelector(x)?.getAttribute(a) ?? null, sec, ad);
const satirlar = () => s.evaluate(() => [...document.querySelectorAll('.gp-liste .gp-satir')].map((e) => e.getAttribute('data-yol') ?? e.getAttribute('data-grup') ?? 'yukleniyor'));
const mesajlar = () => s.evaluate(() => [...document.querySelectorAll('.alt-mesaj .alt-metin')].map((e) => e.textContent));
const sekmeler = () => s.evaluate(() => [...document.querySelectorAll('[data-sekme-id]')].map((e) => e.textContent));
const editorMetni = () => s.evaluate(() => window.__aktifEditor?.getModel().getValue() ?? null);
async function menuAc(yol) {
  await s.click(satir(yol), { button: 'right' });
  await p.bekle(`menü ${yol}`, () => var_('.gp-menu[role="menu"]'));
}
async function menuMaddesi(yol, eylem) {
  await menuAc(yol);
  await s.click(`.gp-menu [data-eylem="${eylem}"]`);
}
async function mesajBekle(m) {
  await p.bekle(`mesaj ${m}`, async () => (await mesajlar()).some((x) => x.includes(m)));
}
async function onayla() {
  await p.bekle('onay sorusu', () => var_('.onay-diyalogu'));
  await s.click('.onay-diyalogu [data-deger="evet"]');
  await p.bekle('soru kapandı', async () => !(await var_('.onay-diyalogu')));
}

test('the menu item opens the box; folders open by click and by keys; a file opens, and Ctrl+S writes it back without a dialog', async () => {
  await menuSec(s, 'panel-git');
  await p.bekle('kök', async () => JSON.stringify(await satirlar()) === JSON.stringify(['db', 'notlar', 'README']));
  assert.equal(await metin('[data-kutu="git"] .gp-proje-adi'), AD);
  await s.click(satir('db'));
  await p.bekle('db açıldı', async () => (await satirlar()).join() === 'db,db/pkg,db/tablo.sql,notlar,README');
  // Keys: Down from db to db/pkg, Right opens it, Left closes it, Enter toggles it again.
  await s.focus('.gp-liste');
  await s.keyboard.press('ArrowDown');
  assert.equal(await oznitelik(satir('db/pkg'), 'aria-selected'), 'true');
  await s.keyboard.press('ArrowRight');
  await p.bekle('pkg açıldı', async () => (await satirlar()).includes(PAKET));
  await s.keyboard.press('ArrowLeft');
  await p.bekle('pkg kapandı', async () => !(await satirlar()).includes(PAKET));
  await s.keyboard.press('Enter');
  await p.bekle('pkg yine açık', async () => (await satirlar()).includes(PAKET));
  await s.keyboard.press('ArrowDown');
  await s.keyboard.press('Enter');
  await p.bekle('dosya sekmesi', async () => (await sekmeler()).some((t) => t.includes('paket.pkb')) && (await editorMetni()) === PAKET_METNI);
  await s.evaluate(() => {
    const e = window.__aktifEditor;
    e.setPosition(e.getModel().getFullModelRange().getEndPosition());
    e.focus();
  });
  await p.bekle('editörde odak', () => s.evaluate(() => !!document.activeElement?.closest('.monaco-editor')));
  await s.keyboard.type('-- not');
  await s.keyboard.down('Control');
  await s.keyboard.press('s');
  await s.keyboard.up('Control');
  await p.bekle('diske yazıldı', () => oku(PAKET) === `${PAKET_METNI}-- not`);
  assert.deepEqual(sorulanlar(), [], 'no dialog was asked');
  await p.bekle('değişti rozeti', async () => (await oznitelik(satir(PAKET), 'data-durum')) === 'degisti');
  assert.equal(await oznitelik(satir('db'), 'data-durum'), 'degisti', 'the folder above shows it too');
  await s.screenshot({ path: path.join(CIKTI, 'gitpanel-agac.png') });
});

test('new file and folder in a folder, a name with a slash refused, rename, and delete of two paths', async () => {
  await menuMaddesi('db', 'gp-yeni-dosya');
  await p.bekle('ad diyaloğu', () => var_('[data-eylem="gitpanel-ad"]'));
  await s.type('[data-eylem="gitpanel-ad"]', 'a/b');
  await s.keyboard.press('Enter');
  await p.bekle('ad uyarısı', async () => (await metin('.gp-ad-uyari')) === 'Enter a name without / or \\.');
  await s.evaluate(() => {
    const i = document.querySelector('[data-eylem="gitpanel-ad"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(i, '');
    i.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await s.type('[data-eylem="gitpanel-ad"]', 'yeni.sql');
  await s.click('[data-eylem="gitpanel-ad-onayla"]');
  await p.bekle('yeni dosya', async () => fs.existsSync(path.join(depo, 'db/yeni.sql')) && (await var_(satir('db/yeni.sql'))));
  await p.bekle('yeni dosya sekmesi', async () => (await sekmeler()).some((t) => t.includes('yeni.sql')));
  assert.equal(await oznitelik(satir('db/yeni.sql'), 'aria-selected'), 'true');
  await menuMaddesi('db', 'gp-yeni-klasor');
  await p.bekle('ad diyaloğu', () => var_('[data-eylem="gitpanel-ad"]'));
  await s.type('[data-eylem="gitpanel-ad"]', 'altk');
  await s.keyboard.press('Enter');
  await p.bekle('yeni klasör', async () => fs.statSync(path.join(depo, 'db/altk'), { throwIfNoEntry: false })?.isDirectory() && (await var_(satir('db/altk'))));

  await menuMaddesi('db/yeni.sql', 'gp-adlandir');
  await p.bekle('adlandır diyaloğu', async () => (await s.$eval('[data-eylem="gitpanel-ad"]', (e) => e.value).catch(() => null)) === 'yeni.sql');
  await s.click('[data-eylem="gitpanel-ad"]', { clickCount: 3 });
  await s.type('[data-eylem="gitpanel-ad"]', 'adli.sql');
  await s.keyboard.press('Enter');
  await p.bekle('adlandırıldı', async () => fs.existsSync(path.join(depo, 'db/adli.sql')) && !fs.existsSync(path.join(depo, 'db/yeni.sql')) && (await var_(satir('db/adli.sql'))));

  // Ctrl+click adds the folder to the selection; the menu deletes both after the question.
  await s.click(satir('db/adli.sql'));
  await s.keyboard.down('Control');
  await s.click(satir('db/altk'));
  await s.keyboard.up('Control');
  await menuMaddesi('db/altk', 'gp-sil');
  await p.bekle('silme sorusu', async () => /Delete 2 items from disk\?/.test((await metin('.onay-diyalogu')) ?? ''));
  await onayla();
  await mesajBekle('Deleted: 2.');
  assert.equal(fs.existsSync(path.join(depo, 'db/adli.sql')), false);
  assert.equal(fs.existsSync(path.join(depo, 'db/altk')), false);
  await p.bekle('satırlar gitti', async () => !(await var_(satir('db/adli.sql'))) && !(await var_(satir('db/altk'))));
});

test('the filter lists matching files with their folder, says when nothing matches, and Escape clears it', async () => {
  await s.type('[data-eylem="gitpanel-filtre"]', 'tablo');
  await p.bekle('süzüldü', async () => (await satirlar()).join() === 'db/tablo.sql');
  assert.equal(await metin(`${satir('db/tablo.sql')} .gp-ikincil`), 'db');
  await s.type('[data-eylem="gitpanel-filtre"]', 'zzz');
  await p.bekle('eşleşme yok', async () => (await metin('[data-kutu="git"] .gp-bos')) === 'No file matches.');
  await s.keyboard.press('Escape');
  await p.bekle('süzgeç temizlendi', async () => (await s.$eval('[data-eylem="gitpanel-filtre"]', (e) => e.value)) === '' && (await satirlar()).includes('db'));
  // "Find file" in the menu puts the focus into the filter.
  await menuMaddesi('README', 'gp-dosya-bul');
  assert.equal(await s.evaluate(() => document.activeElement?.getAttribute('data-eylem')), 'gitpanel-filtre');
});

test('the type view groups the files; a group opens by click, its files by name with their folder', async () => {
  await s.click('[data-gorunum="tur"]');
  await p.bekle('gruplar', async () => (await satirlar()).join() === 'plsql,diger');
  assert.match(await metin('[data-grup="plsql"]'), /PL\/SQL \(\.plsql, \.pks, \.pkb\)\s*2$/);
  await s.click('[data-grup="plsql"]');
  await p.bekle('grup açık', async () => (await satirlar()).join() === `plsql,${PAKET},db/tablo.sql,diger`);
  assert.equal(await s.evaluate(() => localStorage.getItem('gitpanel-gorunum')), 'tur');
  await s.screenshot({ path: path.join(CIKTI, 'gitpanel-tur.png') });
  await s.click('[data-gorunum="klasor"]');
  await p.bekle('klasör görünümü', async () => (await satirlar()).includes('db'));
});

test('Add stages the file, and the git tab lists it staged', async () => {
  await menuAc(PAKET);
  await s.screenshot({ path: path.join(CIKTI, 'gitpanel-menu.png') });
  const maddeler = await s.evaluate(() => [...document.querySelectorAll('.gp-menu [data-eylem]')].map((e) => e.getAttribute('data-eylem')));
  assert.deepEqual(maddeler, [
    'gp-ac', 'gp-yeni-dosya', 'gp-yeni-klasor', 'gp-adlandir', 'gp-sil', 'gp-dosya-bul', 'gp-favori', 'gp-yol-kopyala', 'gp-explorer',
    'gp-git-ekle', 'gp-git-commit', 'gp-git-degisiklikler', 'gp-git-diff', 'gp-git-geri-al', 'gp-git-gecmis', 'gp-deploy',
  ]);
  await s.click('.gp-menu [data-eylem="gp-git-ekle"]');
  await mesajBekle('Added to staging: 1 file(s).');
  assert.equal(git('diff', '--cached', '--name-only'), PAKET);
  await menuMaddesi(PAKET, 'gp-git-degisiklikler');
  await p.bekle('git sekmesinde staged', () => var_(`.git-bolum[data-bolum="staged"] [data-git-satir="${PAKET}"]`));
  await s.click('[data-kutu="git"] .gp-liste');
});

test('Diff to HEAD shows both sides read-only; Revert brings HEAD back after its question', async () => {
  await menuMaddesi(PAKET, 'gp-git-diff');
  await p.bekle('fark diyaloğu', () =>
    s.evaluate(() => {
      const d = document.querySelector('.gp-fark-diyalog .monaco-diff-editor');
      const yazi = (x) => d?.querySelector(x)?.textContent.replace(/\u00a0/g, ' ') ?? '';
      return !yazi('.editor.original').includes('-- not') && yazi('.editor.modified').includes('-- not');
    }),
  );
  assert.match(await metin('.gp-fark-diyalog .diyalog-baslik'), new RegExp(`Diff: ${PAKET}`));
  await s.click('[data-eylem="gitpanel-fark-kapat"]');
  await p.bekle('fark kapandı', async () => !(await var_('.gp-fark-diyalog')));

  await menuMaddesi(PAKET, 'gp-git-geri-al');
  await p.bekle('geri alma sorusu', async () => /Discard local changes in db\/pkg\/paket\.pkb/.test((await metin('.onay-diyalogu')) ?? ''));
  await onayla();
  await mesajBekle('Reverted: paket.pkb');
  assert.equal(oku(PAKET), PAKET_METNI);
  await p.bekle('rozet gitti', async () => (await oznitelik(satir(PAKET), 'data-durum')) === null);
  assert.equal(git('status', '--porcelain'), '');
});

test('Show history lists the commits that touched the file, newest first', async () => {
  await menuMaddesi(PAKET, 'gp-git-gecmis');
  await p.bekle('geçmiş tablosu', () => var_('.gp-gecmis tbody tr'));
  const satirlar_ = await s.evaluate(() => [...document.querySelectorAll('.gp-gecmis tbody tr')].map((r) => [...r.children].map((c) => c.textContent)));
  const oidler = git('log', '--format=%H', '--', PAKET).split('\n');
  assert.deepEqual(satirlar_.map((r) => [r[0], r[2], r[3]]), [
    [oidler[0].slice(0, 8), 'Kurulum', 'paket gövdesi'],
    [oidler[1].slice(0, 8), 'Kurulum', 'ilk'],
  ]);
  assert.equal(await metin('.gp-gecmis-diyalog .diyalog-baslik h2'), 'History: paket.pkb');
  await s.screenshot({ path: path.join(CIKTI, 'gitpanel-gecmis.png') });
  await s.click('[data-eylem="gitpanel-gecmis-kapat"]');
});

test('a favourite file is listed in Favorites and opens from there; copy path gives the absolute path', async () => {
  await menuMaddesi('db/tablo.sql', 'gp-favori');
  if ((await oznitelik('[data-kutu="favori"] .sp-kutu-ac', 'aria-expanded')) !== 'true') await menuSec(s, 'panel-favori');
  const girdi = `.sp-girdi[data-tip="DOSYA"][data-ad="db/tablo.sql"]`;
  await p.bekle('favori girdisi', () => var_(girdi));
  assert.equal(await oznitelik(girdi, 'data-owner'), AD);
  await s.click(girdi);
  await p.bekle('favoriden açıldı', async () => (await sekmeler()).some((t) => t.includes('tablo.sql')) && (await editorMetni()) === 'select 1 from dual;\n');
  await menuAc('db/tablo.sql');
  assert.equal(await metin('.gp-menu [data-eylem="gp-favori"]'), 'Remove from favorites');
  await s.click('.gp-menu [data-eylem="gp-yol-kopyala"]');
  await p.bekle('pano', async () => (await s.evaluate(() => navigator.clipboard.readText().catch(() => null))) === path.join(depo, 'db/tablo.sql'));
});

test('deploy opens the script in a worksheet with "/" after the body; deploy changed files lists the changes', async () => {
  await menuMaddesi(PAKET, 'gp-deploy');
  await mesajBekle('Connect to a database first to deploy.');
  await baglantiyiAc(s, HR);
  await p.bekle('HR bağlı', () => var_(`.sp-satir[data-baglanti="${HR}"] .durum-nokta.bagli`));
  const once = (await sekmeler()).length;
  await menuMaddesi(PAKET, 'gp-deploy');
  await p.bekle('deploy sekmesi', async () => (await sekmeler()).some((t) => t.includes('Deploy · paket.pkb')));
  assert.equal(await editorMetni(), `-- ==== ${PAKET} ====\n${PAKET_METNI.trimEnd()}\n/\n`);
  assert.equal((await sekmeler()).length, once + 1);

  yaz('db/tablo.sql', 'select 2 from dual;\n');
  yaz('db/yeni.pks', 'CREATE PACKAGE yeni AS\nEND;\n');
  await s.click('[data-eylem="gitpanel-yenile"]');
  await p.bekle('değişen durum', async () => (await oznitelik(satir('db/tablo.sql'), 'data-durum')) === 'degisti');
  await s.click('[data-eylem="gitpanel-degisenler"]');
  await p.bekle('değişenler diyaloğu', () => var_('[data-eylem="gitpanel-degisen-deploy"]'));
  const kutular = await s.evaluate(() => [...document.querySelectorAll('.gp-degisen input')].map((i) => i.getAttribute('data-yol')));
  assert.deepEqual(kutular, ['db/tablo.sql', 'db/yeni.pks']);
  await s.click('.gp-degisen input[data-yol="db/yeni.pks"]');
  assert.equal(await metin('[data-eylem="gitpanel-degisen-deploy"]'), 'Deploy selected (1)');
  await s.click('[data-eylem="gitpanel-degisen-deploy"]');
  await p.bekle('değişen deploy', async () => (await sekmeler()).some((t) => t.includes('Deploy · tablo.sql')));
  assert.equal(await editorMetni(), '-- ==== db/tablo.sql ====\nselect 2 from dual;\n');
});

test('on a PROD connection deploy asks first; cancelling opens nothing', async () => {
  await baglantiyiAc(s, PROD);
  await p.bekle('PROD bağlantı sorusu', () => var_('.onay-diyalogu [data-deger="baglan"]'));
  await s.click('.onay-diyalogu [data-deger="baglan"]');
  await p.bekle('PROD bağlı', () => var_(`.sp-satir[data-baglanti="${PROD}"] .durum-nokta.bagli`));
  await p.bekle('etkin PROD', () => s.evaluate((ad) => document.querySelector('.sp-satir.aktif')?.getAttribute('data-baglanti') === ad, PROD));
  const once = (await sekmeler()).length;
  await menuMaddesi(PAKET, 'gp-deploy');
  await p.bekle('PROD sorusu', async () => (await metin('.onay-diyalogu'))?.includes(`${PROD} is marked PROD. Run 1 file(s) on it?`));
  await s.click('.onay-diyalogu [data-deger="vazgec"]');
  await p.bekle('soru kapandı', async () => !(await var_('.onay-diyalogu')));
  assert.equal((await sekmeler()).length, once);
  await menuMaddesi(PAKET, 'gp-deploy');
  await onayla();
  await p.bekle('PROD deploy sekmesi', async () => (await sekmeler()).length === once + 1);
  // The worksheet runs the script, and on production asks once more under its own title: that
  // question is declined here, so nothing reaches the database.
  await p.bekle('worksheet sorusu', () => var_('.tehlike-onayi'));
  assert.equal(await metin('.tehlike-onayi .diyalog-baslik h2'), 'Confirm change on PRODUCTION');
  await s.click('.tehlike-onayi [data-eylem="vazgec"]');
  await p.bekle('worksheet sorusu kapandı', async () => !(await var_('.tehlike-onayi')));
});

test('"Show in the git panel" on a file tab finds the file; reveal selects it in the file manager, else opens its folder', async () => {
  await s.click('[data-eylem="gitpanel-daralt"]');
  await p.bekle('daraltıldı', async () => !(await satirlar()).includes(PAKET));
  const sekme = await s.evaluateHandle(() => [...document.querySelectorAll('[data-sekme-id]')].find((e) => e.textContent.includes('paket.pkb') && !e.textContent.includes('Deploy')));
  await sekme.click({ button: 'right' });
  await p.bekle('sekme menüsü', () => var_('.sekme-menusu [data-menu="panelde-goster"]'));
  await s.click('.sekme-menusu [data-menu="panelde-goster"]');
  await p.bekle('panelde seçildi', async () => (await oznitelik(satir(PAKET), 'aria-selected')) === 'true');
  // The toolbar's "show open file" with that tab active finds it the same way.
  await sekme.click();
  await s.click('[data-eylem="gitpanel-daralt"]');
  await s.click('[data-eylem="gitpanel-acik-dosya"]');
  await p.bekle('açık dosya seçildi', async () => (await oznitelik(satir(PAKET), 'aria-selected')) === 'true');

  const acilan = () => (fs.existsSync(acilanlar) ? fs.readFileSync(acilanlar, 'utf8').trim().split('\n').filter(Boolean).map((x) => JSON.parse(x)) : []);
  const onceki = acilan().length;
  await menuMaddesi(PAKET, 'gp-explorer');
  await p.bekle('dosya yöneticisi çağrıldı', () => yonetici.cagrilar.length === 1);
  await menuMaddesi('db', 'gp-explorer');
  await p.bekle('klasör için de', () => yonetici.cagrilar.length === 2);
  assert.deepEqual(yonetici.cagrilar, [
    { uris: [pathToFileURL(path.join(depo, PAKET)).href], baslangic: '' },
    { uris: [pathToFileURL(path.join(depo, 'db')).href], baslangic: '' },
  ]);
  assert.equal(acilan().length, onceki, 'the file manager selected them: nothing went to the opener');

  // No file manager on the bus any more: the folder that holds the file opens instead.
  await yonetici.birak();
  await menuMaddesi(PAKET, 'gp-explorer');
  await p.bekle('açıcı çağrıldı', () => acilan().includes(path.join(depo, 'db/pkg')));
  assert.equal(yonetici.cagrilar.length, 2);
});
