// End to end: the git tab's review in the real program, on a repository the test made with the
// git command line (committed, changed, deleted and new files) under a HOME without any git
// identity: the menu item opens the tab, the lists, the diff, the filter and the sections, stage
// one, Stage All and Unstage All, the commit through the identity form, and the revert of a
// modified and of a new file; every result is checked with the git command line.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

let p;
let ev;
let depo;
let s;
const AD = `sekme${process.pid}`;
const DEGISEN = 'HR/PACKAGE BODY/DEGISEN.sql';
const SILINEN = 'HR/PROCEDURE/SILINEN.sql';
const YENI = 'HR/FUNCTION/YENI.sql';
const AYNI = 'HR/VIEW/AYNI.sql';
const ESKI_METIN = 'CREATE OR REPLACE PACKAGE BODY degisen AS\n  -- eski satır\nEND;\n';
const YENI_METIN = 'CREATE OR REPLACE PACKAGE BODY degisen AS\n  -- yeni satır\nEND;\n';

// The command line with an identity of its own, which the program never sees.
const git = (...arg) =>
  execFileSync('git', ['-c', 'user.name=Kurulum', '-c', 'user.email=kurulum@ornek', '-C', depo, ...arg], {
    encoding: 'utf8',
    env: { ...process.env, HOME: ev, GIT_CONFIG_NOSYSTEM: '1' },
  }).trim();
const yaz = (yol, metin) => {
  fs.mkdirSync(path.dirname(path.join(depo, yol)), { recursive: true });
  fs.writeFileSync(path.join(depo, yol), metin);
};
const staged = () => git('diff', '--cached', '--name-only').split('\n').filter(Boolean).sort();

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  depo = path.join(ev, 'depo');
  fs.mkdirSync(depo);
  git('init', '-q');
  yaz(DEGISEN, ESKI_METIN);
  yaz(SILINEN, 'CREATE PROCEDURE silinen IS BEGIN NULL; END;\n');
  yaz(AYNI, 'CREATE VIEW ayni AS SELECT 1 x FROM dual;\n');
  git('add', '-A');
  git('commit', '-qm', 'ilk');
  yaz(DEGISEN, YENI_METIN);
  fs.rmSync(path.join(depo, SILINEN));
  yaz(YENI, 'CREATE FUNCTION yeni RETURN NUMBER IS BEGIN RETURN 1; END;\n');
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), GIT_CONFIG_NOSYSTEM: '1' } });
  await kosullariKabulEt(p.sayfa);
  const r = await p.cagir('git_proje_olustur', {
    proje: {
      ad: AD,
      baglanti: 'HR',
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
  fs.mkdirSync(CIKTI, { recursive: true });
  s = p.sayfa;
});

after(async () => p?.kapat());

const satir = (yol) => `[data-git-satir="${yol}"]`;
const bolumdeki = (bolum) =>
  s.evaluate((b) => [...document.querySelectorAll(`.git-bolum[data-bolum="${b}"] [data-git-satir]`)].map((e) => `${e.getAttribute('data-git-satir')} ${e.getAttribute('data-durum')}`).sort(), bolum);
const metin = (sec) => s.evaluate((x) => document.querySelector(x)?.textContent ?? null, sec);
const var_ = (sec) => s.evaluate((x) => !!document.querySelector(x), sec);
async function listeBekle(degisiklik, stagedler) {
  await p.bekle(`liste ${degisiklik} | ${stagedler}`, async () => {
    const [d, st] = [await bolumdeki('degisiklik'), await bolumdeki('staged')];
    return JSON.stringify(d) === JSON.stringify([...degisiklik].sort()) && JSON.stringify(st) === JSON.stringify([...stagedler].sort());
  });
}
const HEPSI = [`${YENI} yeni`, `${DEGISEN} degisti`, `${SILINEN} silindi`];

test('the menu item "Git" opens the tab, which lists the changed, deleted and new files', async () => {
  await menuSec(s, 'git');
  await p.bekle('git sekmesi', () => var_('[data-git-sekme="projeli"]'));
  await listeBekle(HEPSI, []);
  assert.equal(await var_(satir(AYNI)), false, 'an unchanged file is not listed');
  assert.equal(await metin('[data-deger="git-degisiklik-sayisi"]'), '3 changes');
  assert.match(await metin(`${satir(DEGISEN)} .git-satir-ek`), /^HR · PACKAGE BODY$/);
  assert.equal(await metin(`${satir(DEGISEN)} .git-satir-isim`), 'DEGISEN');
  assert.match(await metin('[data-deger="git-dal"]'), /^Branch: \S+/);
  assert.match(await metin('[data-bolum="degisiklik"] .git-bolum-baslik'), /CHANGES \(3\)/);
  assert.equal(await var_('[data-deger="git-stage-once"]'), true, 'nothing staged yet');
});

test('a click on a modified file shows HEAD and the working tree side by side; a new file has one side', async () => {
  await s.click(`${satir(DEGISEN)} [data-eylem="git-dosya-sec"]`);
  await p.bekle('iki taraflı diff', () =>
    s.evaluate(() => {
      const d = document.querySelector('.git-fark .monaco-diff-editor');
      // The editor draws spaces as no-break spaces.
      const yazi = (s) => d?.querySelector(s)?.textContent.replace(/\u00a0/g, ' ') ?? '';
      return yazi('.editor.original').includes('eski satır') && yazi('.editor.modified').includes('yeni satır');
    }),
  );
  assert.equal(await metin('[data-deger="git-son-db"]'), 'Not a tracked object of this project');
  await s.screenshot({ path: path.join(CIKTI, 'git-sekme-degisiklik.png') });
  // "Open object" opens the object's source as the tree would; the menu item brings the tab back.
  await s.click('[data-eylem="git-obje-ac"]');
  await p.bekle('kaynak sekmesi', () => s.evaluate(() => [...document.querySelectorAll('[data-sekme-id]')].some((e) => e.textContent.includes('DEGISEN'))));
  await menuSec(s, 'git');
  await p.bekle('git sekmesi önde', () => s.evaluate(() => document.querySelector('[data-git-sekme="projeli"]')?.offsetParent != null));
  assert.equal(await var_(`.git-fark[data-git-fark="${DEGISEN}"]`), true, 'the choice stays');
  await s.click(`${satir(YENI)} [data-eylem="git-dosya-sec"]`);
  await p.bekle('tek taraflı görünüm', () =>
    s.evaluate(() => document.querySelector('.git-fark-editoru[data-fark="yeni"]')?.textContent.replace(/\u00a0/g, ' ').includes('RETURN 1') ?? false),
  );
  assert.equal(await var_('.git-fark .monaco-diff-editor'), false);
  assert.match(await metin('.git-fark-not'), /New file/);
});

test('the filter counts matching rows over all rows, and a section folds and opens', async () => {
  await s.type('[data-alan="git-filtre"]', 'silinen');
  await p.bekle('süzülmüş', async () => (await metin('[data-bolum="degisiklik"] .git-bolum-baslik'))?.includes('CHANGES (1/3)'));
  assert.deepEqual(await bolumdeki('degisiklik'), [`${SILINEN} silindi`]);
  await s.click('[data-alan="git-filtre"]', { clickCount: 3 });
  await s.keyboard.press('Backspace');
  await listeBekle(HEPSI, []);
  await s.click('[data-eylem="git-bolum-degisiklik"]');
  await p.bekle('kapalı bölüm', async () => (await bolumdeki('degisiklik')).length === 0);
  await s.click('[data-eylem="git-bolum-degisiklik"]');
  await listeBekle(HEPSI, []);
});

test('stage one, Stage All and Unstage All move the files and the index', async () => {
  await s.click(`${satir(DEGISEN)} [data-eylem="git-stage-degistir"]`);
  await listeBekle([`${YENI} yeni`, `${SILINEN} silindi`], [`${DEGISEN} degisti`]);
  assert.deepEqual(staged(), [DEGISEN]);
  assert.equal(await metin('[data-eylem="git-tumu"]'), 'Stage All');
  await s.click('[data-eylem="git-tumu"]');
  await listeBekle([], HEPSI);
  assert.deepEqual(staged(), [DEGISEN, YENI, SILINEN].sort(), 'the deletion is staged too');
  assert.equal(await metin('[data-eylem="git-tumu"]'), 'Unstage All');
  await s.click('[data-eylem="git-tumu"]');
  await listeBekle(HEPSI, []);
  assert.deepEqual(staged(), []);
  // The chosen file's own button stages it as well.
  await s.click(`${satir(DEGISEN)} [data-eylem="git-dosya-sec"]`);
  await p.bekle('seçili', () => var_(`.git-fark[data-git-fark="${DEGISEN}"]`));
  await s.click('[data-eylem="git-fark-stage"]');
  await listeBekle([`${YENI} yeni`, `${SILINEN} silindi`], [`${DEGISEN} degisti`]);
  assert.deepEqual(staged(), [DEGISEN]);
});

test('a commit without a git identity opens the form; saving it commits once, in this repository only', async () => {
  await s.click('[data-eylem="git-tumu"]');
  await listeBekle([], HEPSI);
  assert.equal(await s.evaluate(() => document.querySelector('[data-eylem="git-commit"]').disabled), true, 'no message yet');
  await s.type('[data-alan="git-commit-mesaj"]', '  Üç dosya  ');
  // Ctrl+Enter in the message commits, like the button.
  await s.keyboard.down('Control');
  await s.keyboard.press('Enter');
  await s.keyboard.up('Control');
  await p.bekle('kimlik formu', () => var_('.git-kimlik-formu [data-alan="git-kimlik-ad"]'));
  assert.equal(await s.evaluate(() => document.activeElement?.getAttribute('data-alan')), 'git-kimlik-ad');
  assert.deepEqual(staged(), [DEGISEN, YENI, SILINEN].sort(), 'the paths stay staged');
  assert.equal(git('rev-list', '--count', 'HEAD'), '1');
  await s.screenshot({ path: path.join(CIKTI, 'git-sekme-kimlik.png') });
  // Escape closes the form and leaves everything staged; the next commit opens it again.
  await s.keyboard.press('Escape');
  await p.bekle('form kapandı', async () => !(await var_('.git-kimlik-formu')));
  await s.click('[data-eylem="git-commit"]');
  await p.bekle('kimlik formu yine', () => var_('.git-kimlik-formu [data-alan="git-kimlik-ad"]'));
  assert.equal(await s.evaluate(() => document.querySelector('[data-eylem="git-kimlik-kaydet"]').disabled), true);
  await s.type('[data-alan="git-kimlik-ad"]', ' Ayşe Yılmaz ');
  await s.type('[data-alan="git-kimlik-eposta"]', 'ayse@ornek.com');
  await s.click('[data-eylem="git-kimlik-kaydet"]');
  await p.bekle('temiz çalışma ağacı', () => var_('[data-git-alt="temiz"]'));
  assert.equal(git('log', '-1', '--format=%s|%an|%ae'), 'Üç dosya|Ayşe Yılmaz|ayse@ornek.com');
  assert.equal(git('config', '--local', 'user.name'), 'Ayşe Yılmaz');
  assert.equal(fs.existsSync(path.join(ev, '.gitconfig')), false, 'the global configuration is untouched');
  assert.equal(git('status', '--porcelain'), '');
  assert.equal(await var_('.git-kimlik-formu'), false);
  assert.equal(await metin('[data-deger="git-degisiklik-sayisi"]'), '0 changes');
});

test('revert: a modified file gets HEAD\'s text back, a new file is deleted, each after its question', async () => {
  yaz(AYNI, 'CREATE VIEW ayni AS SELECT 2 x FROM dual;\n');
  yaz('HR/TYPE/TASLAK.sql', 'CREATE TYPE taslak AS OBJECT (x NUMBER);\n');
  await s.click('[data-eylem="git-yenile"]');
  await listeBekle([`${AYNI} degisti`, 'HR/TYPE/TASLAK.sql yeni'], []);

  await s.click(`${satir(AYNI)} [data-eylem="git-dosya-sec"]`);
  await p.bekle('seçili', () => var_(`.git-fark[data-git-fark="${AYNI}"]`));
  await s.click('[data-eylem="git-geri-al"]');
  await p.bekle('geri alma sorusu', () => var_('.git-geri-al-onay'));
  assert.match(await metin('.git-geri-al-onay p'), new RegExp(`Discard the local change to "${AYNI}"`));
  await s.keyboard.press('Escape');
  await p.bekle('soru kapandı', async () => !(await var_('.git-geri-al-onay')));
  assert.match(fs.readFileSync(path.join(depo, AYNI), 'utf8'), /SELECT 2/, 'nothing reverted on Escape');
  await s.click('[data-eylem="git-geri-al"]');
  await p.bekle('geri alma sorusu', () => var_('.git-geri-al-onay'));
  assert.equal(await metin('[data-eylem="git-geri-al-evet"]'), 'Revert');
  await s.click('[data-eylem="git-geri-al-evet"]');
  await listeBekle(['HR/TYPE/TASLAK.sql yeni'], []);
  assert.equal(fs.readFileSync(path.join(depo, AYNI), 'utf8'), 'CREATE VIEW ayni AS SELECT 1 x FROM dual;\n');
  assert.equal(await var_('[data-git-fark="secilmedi"]'), true, 'the reverted file is no longer chosen');

  await s.click(`${satir('HR/TYPE/TASLAK.sql')} [data-eylem="git-dosya-sec"]`);
  await p.bekle('seçili', () => var_('.git-fark[data-git-fark="HR/TYPE/TASLAK.sql"]'));
  await s.click('[data-eylem="git-geri-al"]');
  await p.bekle('yeni dosya sorusu', () => var_('.git-geri-al-onay'));
  assert.match(await metin('.git-geri-al-onay p'), /is a new file that has never been committed/);
  assert.equal(await metin('[data-eylem="git-geri-al-evet"]'), 'Delete file');
  await s.click('[data-eylem="git-geri-al-evet"]');
  await p.bekle('temiz', () => var_('[data-git-alt="temiz"]'));
  assert.equal(fs.existsSync(path.join(depo, 'HR/TYPE/TASLAK.sql')), false);
  assert.equal(git('status', '--porcelain'), '');
  await s.screenshot({ path: path.join(CIKTI, 'git-sekme-temiz.png') });
});

test('a change made outside shows after the window gets the focus again', async () => {
  yaz(DEGISEN, ESKI_METIN + '-- dışarıdan\n');
  // The focus refresh comes at most every 3 seconds: ask until it has come.
  await p.bekle('odakla gelen değişiklik', async () => {
    await s.evaluate(() => window.dispatchEvent(new Event('focus')));
    return (await bolumdeki('degisiklik')).includes(`${DEGISEN} degisti`);
  });
});
