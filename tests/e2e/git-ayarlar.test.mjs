// End to end: the git settings window in the real program, with the test keyring and the scripted
// dialog answers (TSVDL_TEST_DIYALOGLARI): the git tab's empty state opens the window, the first
// start opens the form, a missing folder is created with a repository after the question, the
// form's rules, the secret, the key file check, opening the folder and deleting the project.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat, veriKlasoru } from './destek.mjs';

let p;
let ev;
let yanitlar;
let acilanlar;
let w;
const AD = `crm${process.pid}`;

const cevaplar = (liste) => fs.writeFileSync(yanitlar, JSON.stringify(liste));
const git = (klasor, ...arg) => execFileSync('git', ['-C', klasor, ...arg], { encoding: 'utf8' }).trim();

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  // The program's own recording opener stands in for the desktop's: one JSON line per path.
  acilanlar = path.join(ev, 'acilanlar.jsonl');
  p = await programiBaslat({
    ev,
    ortamEk: {
      NODE_OPTIONS: '--conditions=benzetim',
      TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
      TSVDL_TEST_DIYALOGLARI: yanitlar,
      TSVDL_TEST_ACICI: acilanlar,
    },
  });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: 'HR', kullanici: 'hr', tip: 'dev' }]);
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => p?.kapat());

const sec = (s) => w.evaluate((s) => !!document.querySelector(s), s);
const deger = (s) => w.evaluate((s) => document.querySelector(s)?.value ?? null, s);
const isaretli = (s) => w.evaluate((s) => [document.querySelector(s).checked, document.querySelector(s).disabled], s);
async function yaz(s, metin) {
  await w.click(s, { clickCount: 3 });
  await w.keyboard.press('Backspace');
  if (metin) await w.type(s, metin);
}
async function secim(s, d) {
  await w.select(s, d);
}
const sirVar = async () => (await p.cagir('git_form_denetle', { projeAd: AD, ozelAnahtarYolu: null })).govde.sir_var;

test('the git tab without projects opens the settings window, whose first start opens the form', async () => {
  await menuSec(p.sayfa, 'git');
  await p.bekle('boş git sekmesi', () => p.sayfa.evaluate(() => !!document.querySelector('[data-git-sekme="bos"]')));
  await p.sayfa.click('[data-git-sekme="bos"] [data-eylem="git-ayarlara-git"]');
  w = await pencereSayfasi(p.tarayici, 'git-ayarlar');
  await p.bekle('proje formu', () => sec('.git-proje-formu [data-alan="ga-ad"]').catch(() => false));
  assert.equal(await w.evaluate(() => document.activeElement?.getAttribute('data-alan')), 'ga-ad', 'the name has the focus');
  assert.equal(await deger('[data-alan="ga-baglanti"]'), '', 'no active connection was asked for');
  await w.screenshot({ path: path.join(CIKTI, 'git-ayarlar-form.png') });
});

test('a missing folder is asked about; "Create and start repository" makes it with an empty repository', async () => {
  const klasor = path.join(ev, 'depolar', 'crm', 'kaynak');
  await yaz('[data-alan="ga-ad"]', ` ${AD} `);
  await secim('[data-alan="ga-baglanti"]', 'HR');
  // Save with blanks first: the required folder is marked.
  await w.click('[data-eylem="ga-kaydet"]');
  await p.bekle('alan hatası', () => w.evaluate(() => document.querySelector('.git-alan-hatasi')?.textContent === 'Fill in this field.'));
  cevaplar([klasor]);
  await w.click('[data-eylem="ga-klasor-sec"]');
  await p.bekle('seçilen klasör', async () => (await deger('[data-alan="ga-klasorYolu"]')) === klasor);
  assert.equal(await sec('.git-alan-hatasi'), false, 'a change clears the field error');
  await w.click('[data-eylem="ga-kaydet"]');
  await p.bekle('klasör sorusu', () => sec('[data-soru="git.klasor-yok-soru"]'));
  assert.match(await w.evaluate(() => document.querySelector('[data-soru]').textContent), new RegExp(`Local folder does not exist: ${klasor}\\.`));
  assert.equal(fs.existsSync(klasor), false, 'nothing is made before the answer');
  await w.screenshot({ path: path.join(CIKTI, 'git-ayarlar-klasor-soru.png') });
  await w.click('[data-eylem="ga-klasor-olustur"]');
  await p.bekle('kaydedilen proje', () => sec(`.git-ayarlar-detay[data-proje="${AD}"]`));
  assert.equal(await sec('.git-proje-formu'), false, 'the form closed');
  assert.equal(git(klasor, 'rev-parse', '--git-dir'), '.git');
  assert.deepEqual(fs.readdirSync(klasor), ['.git']);
  const kayit = JSON.parse(fs.readFileSync(path.join(veriKlasoru(ev), 'git_projeler.json'), 'utf8'));
  assert.deepEqual(kayit.map((k) => [k.ad, k.baglanti, k.klasor_yolu, k.surum, k.auth.yontem]), [[AD, 'HR', klasor, 2, 'credential_helper']]);
  assert.equal(await w.evaluate(() => document.querySelector('[data-deger="auth"]').textContent), 'System git credential helper');
  await w.screenshot({ path: path.join(CIKTI, 'git-ayarlar-detay.png') });
  // The main window's tab took the list the window sent.
  // With one project the tab names it; the selector comes with a second one.
  await p.bekle('sekmede proje', () =>
    p.sayfa.evaluate((ad) => document.querySelector('[data-git-sekme="projeli"] [data-deger="git-proje"]')?.textContent === ad, AD),
  );
});

test('edit: the name is locked, unticking stage unticks commit and push, an HTTPS secret is stored', async () => {
  await w.click('[data-eylem="ga-duzenle"]');
  await p.bekle('düzenleme formu', () => sec('.git-proje-formu'));
  assert.equal(await w.evaluate(() => document.querySelector('[data-alan="ga-ad"]').disabled), true);
  assert.deepEqual(await isaretli('[data-alan="ga-otomatikCommit"]'), [false, true], 'commit waits for stage');
  await w.click('[data-alan="ga-otomatikStage"]');
  await w.click('[data-alan="ga-otomatikCommit"]');
  await w.click('[data-alan="ga-otomatikPush"]');
  assert.deepEqual(await isaretli('[data-alan="ga-otomatikPush"]'), [true, false]);
  await w.click('[data-alan="ga-otomatikStage"]');
  assert.deepEqual(await isaretli('[data-alan="ga-otomatikCommit"]'), [false, true]);
  assert.deepEqual(await isaretli('[data-alan="ga-otomatikPush"]'), [false, true]);

  await secim('[data-alan="ga-auth"]', 'https_kullanici_sifre');
  await w.click('[data-eylem="ga-kaydet"]');
  await p.bekle('kullanıcı hatası', () =>
    w.evaluate(() => document.querySelector('.git-alan-hatasi')?.textContent === 'Username is required for this authentication method.'),
  );
  await w.type('[data-alan="ga-kullanici"]', 'deploy');
  assert.equal(await sec('[data-uyari="sir-yok"]'), true, 'no secret stored yet');
  await w.type('[data-alan="ga-sir"]', ' tok en ');
  assert.equal(await sec('[data-uyari="sir-yok"]'), false);
  await yaz('[data-alan="ga-ddlPollDk"]', '0');
  await w.click('[data-eylem="ga-kaydet"]');
  await p.bekle('form kapandı', async () => !(await sec('.git-proje-formu')));
  assert.equal(await sirVar(), true);
  const [kayit] = JSON.parse(fs.readFileSync(path.join(veriKlasoru(ev), 'git_projeler.json'), 'utf8'));
  assert.deepEqual(kayit.auth, { yontem: 'https_kullanici_sifre', kullanici: 'deploy' });
  assert.deepEqual([kayit.otomatik_stage, kayit.otomatik_commit, kayit.otomatik_push, kayit.ddl_poll_araligi_dk], [false, false, false, null]);
  assert.doesNotMatch(fs.readFileSync(path.join(veriKlasoru(ev), 'git_projeler.json'), 'utf8'), /tok en/, 'the secret is not in the file');
  // Opened again, the stored secret keeps the warning away; Escape closes the form, not the window.
  await w.click('[data-eylem="ga-duzenle"]');
  await p.bekle('düzenleme formu', () => sec('.git-proje-formu [data-alan="ga-sir"]'));
  await p.bekle('kayıtlı sır', async () => !(await sec('[data-uyari="sir-yok"]')));
  await w.keyboard.press('Escape');
  await p.bekle('form kapandı', async () => !(await sec('.git-proje-formu')));
  assert.equal(await sec('.git-ayarlar'), true);
});

test('a key file that does not exist is refused under its field', async () => {
  await w.click('[data-eylem="ga-duzenle"]');
  await p.bekle('düzenleme formu', () => sec('.git-proje-formu'));
  await secim('[data-alan="ga-auth"]', 'ssh_anahtar_dosyasi');
  const yok = path.join(ev, '.ssh', 'id_yok');
  cevaplar([yok]);
  await w.click('[data-eylem="ga-anahtar-sec"]');
  await p.bekle('seçilen anahtar', async () => (await deger('[data-alan="ga-ozelAnahtarYolu"]')) === yok);
  await w.click('[data-eylem="ga-kaydet"]');
  await p.bekle('anahtar hatası', () =>
    w.evaluate((y) => document.querySelector('.git-alan-hatasi')?.textContent === `Key file not found: ${y}. Fix the path or pick the file with Choose…`, yok),
  );
  await w.click('[data-eylem="ga-vazgec"]');
  await p.bekle('form kapandı', async () => !(await sec('.git-proje-formu')));
});

const acilanYollar = () =>
  fs.existsSync(acilanlar) ? fs.readFileSync(acilanlar, 'utf8').split('\n').filter(Boolean).map((s) => JSON.parse(s)) : [];

test('open folder hands the folder to the desktop opener, and a folder gone since is refused', async () => {
  const klasor = path.join(ev, 'depolar', 'crm', 'kaynak');
  assert.deepEqual(acilanYollar(), []);
  await w.click('[data-eylem="ga-klasor-ac"]');
  await p.bekle('açılan klasör', () => acilanYollar().length === 1);
  assert.deepEqual(acilanYollar(), [klasor]);
  // A folder removed behind the program's back is not handed over; the main window's messages say why.
  const yedek = `${klasor}.yedek`;
  fs.renameSync(klasor, yedek);
  try {
    await w.click('[data-eylem="ga-klasor-ac"]');
    await p.bekle('açılamadı', () => p.sayfa.evaluate((k) => document.body.textContent.includes(`could not open: ${k}`), klasor));
    assert.deepEqual(acilanYollar(), [klasor]);
  } finally {
    fs.renameSync(yedek, klasor);
  }
});

test('delete: confirmed, the project goes, its folder stays and its secret is removed', async () => {
  const klasor = path.join(ev, 'depolar', 'crm', 'kaynak');
  await w.click('[data-eylem="ga-sil"]');
  await p.bekle('silme onayı', () => sec('.git-sil-onay'));
  assert.match(await w.evaluate(() => document.querySelector('.git-sil-onay p').textContent), new RegExp(`Delete git project "${AD}"\\?`));
  await w.keyboard.press('Escape');
  await p.bekle('onay kapandı', async () => !(await sec('.git-sil-onay')));
  await w.click('[data-eylem="ga-sil"]');
  await p.bekle('silme onayı', () => sec('.git-sil-onay'));
  await w.click('[data-eylem="ga-sil-evet"]');
  await p.bekle('boş liste', () => sec('.git-ayarlar-bos'));
  assert.equal(fs.readFileSync(path.join(veriKlasoru(ev), 'git_projeler.json'), 'utf8'), '[]');
  assert.equal(git(klasor, 'rev-parse', '--git-dir'), '.git', 'the folder and its repository stay');
  assert.equal(await sirVar(), false, 'the secret went with the project');
  await p.bekle('sekme boş', () => p.sayfa.evaluate(() => !!document.querySelector('[data-git-sekme="bos"]')));
});

test('"+ New project" opens an empty form again, which Cancel closes', async () => {
  await w.click('[data-eylem="ga-yeni"]');
  await p.bekle('yeni proje formu', () => sec('.git-proje-formu'));
  assert.equal(await deger('[data-alan="ga-ad"]'), '');
  assert.equal(await w.evaluate(() => document.querySelector('[data-alan="ga-ad"]').disabled), false);
  await w.click('[data-eylem="ga-vazgec"]');
  await p.bekle('form kapandı', async () => !(await sec('.git-proje-formu')));
});

test('the close button closes the window and tells the main window', async () => {
  // The window closes under the click, so the protocol's answer to the click may never come.
  await w.click('[data-eylem="ga-kapat"]').catch((e) => {
    if (!/Target closed|Session closed/.test(String(e))) throw e;
  });
  await p.bekle('pencere kapandı', async () => !(await p.tarayici.pages()).some((s) => s.url().includes('pencere=git-ayarlar')));
});
