// End to end: a project's remote in the real program. The remote is a bare repository served by
// the installed git http-backend behind Basic auth over https on loopback, with a certificate the
// test made and handed to the program as its certificate bundle (SSL_CERT_FILE); the secret goes
// through the real keyring. Test connection without and with the secret, Commit & Push, Fetch and
// Pull after another clone pushed, a refused push whose "Pull now" pulls, a new branch, a switch
// back and a remote-only branch taken over, the settings window's Pull and a refused switch, the
// top bar's count, and the git banner of a source tab whose tracked object's file has an
// uncommitted change; every result is checked with the git command line.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gitSunucusuBaslat } from '../destek/git_sunucusu.mjs';
import { baglantilariEkle, baglantiyiAc, CIKTI, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

let p;
let ev;
let kok;
let bare;
let depo;
let sunucu;
let s;
let w;
const AD = `uzak${process.pid}`;
// The project's connection, whose seeded package body the project tracks.
const HR = `GU${process.pid}-HR`;
const GOVDE = 'HR/PACKAGE BODY/PKG_CALISAN.sql';

const ORTAM = () => ({ ...process.env, HOME: ev, GIT_CONFIG_NOSYSTEM: '1' });
const git = (klasor, ...arg) =>
  execFileSync('git', ['-c', 'user.name=Kurulum', '-c', 'user.email=kurulum@ornek', '-C', klasor, ...arg], { encoding: 'utf8', env: ORTAM() }).trim();
const yaz = (klasor, yol, metin) => {
  fs.mkdirSync(path.dirname(path.join(klasor, yol)), { recursive: true });
  fs.writeFileSync(path.join(klasor, yol), metin);
};
let klonSayaci = 0;
/** A clone of the bare repository by path, which commits and pushes. */
function baskaKlon() {
  const k = path.join(ev, `klon${++klonSayaci}`);
  execFileSync('git', ['clone', '-q', bare, k], { env: ORTAM() });
  return k;
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  kok = path.join(ev, 'sunucu');
  bare = path.join(kok, 'd.git');
  fs.mkdirSync(kok, { recursive: true });
  execFileSync('git', ['init', '-q', '--bare', '-b', 'main', bare]);
  const sert = path.join(ev, 'sert.pem');
  const anahtar = path.join(ev, 'anahtar.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', '/CN=localhost', '-addext', 'subjectAltName=DNS:localhost', '-keyout', anahtar, '-out', sert], {
    stdio: 'ignore',
  });
  // The certificate names localhost: the TLS library checks names, not addresses.
  sunucu = await gitSunucusuBaslat({ kok, kullanici: 'ali', sifre: 'dogru-sifre', sertifika: sert, anahtar, ad: 'localhost' });

  // The remote starts with one commit; the project's folder is a clone of it by path, with
  // origin pointing elsewhere until the program sets it.
  const ilk = baskaKlon();
  yaz(ilk, 'HR/PACKAGE/ILK.sql', 'CREATE PACKAGE ilk AS END;\n');
  git(ilk, 'add', '-A');
  git(ilk, 'commit', '-qm', 'ilk');
  git(ilk, 'push', '-q', 'origin', 'HEAD:main');
  depo = path.join(ev, 'depo');
  execFileSync('git', ['clone', '-q', bare, depo], { env: ORTAM() });
  git(depo, 'config', 'user.name', 'Gelistirici');
  git(depo, 'config', 'user.email', 'gelistirici@ornek');

  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL'], {
    env: { ...process.env, NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), GIT_CONFIG_NOSYSTEM: '1', SSL_CERT_FILE: sert },
  });
  await kosullariKabulEt(p.sayfa);
  const r = await p.cagir('git_proje_olustur', {
    proje: {
      ad: AD,
      baglanti: HR,
      klasor_yolu: depo,
      remote_url: sunucu.adres('/d'),
      owner_listesi: ['HR'],
      auth: { yontem: 'https_kullanici_sifre', kullanici: 'ali' },
      tracked_objects: [
        { owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG_CALISAN', repo_yolu: path.join(depo, GOVDE), son_bilinen_db_hash: null, son_bilinen_git_hash: null, last_ddl_time: null, etkin: true },
      ],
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

after(async () => {
  await p?.kapat();
  await sunucu?.kapat();
});

const mesajlar = () => s.evaluate(() => [...document.querySelectorAll('.alt-mesaj .alt-metin')].map((e) => e.textContent));
// A message that came after the first `once` ones (earlier runs of an action leave theirs).
const mesajBekle = (metin, once = 0) => p.bekle(`mesaj ${metin}`, async () => (await mesajlar()).slice(once).some((m) => m.includes(metin)));
const mesajSayisi = async () => (await mesajlar()).length;
// The tab's remote buttons stay disabled while a remote call or the status after it is still
// running: a click then does nothing, so a step waits for its button first.
const uzakBas = async (eylem) => {
  const secici = `[data-eylem="git-${eylem}"]`;
  await p.bekle(`${eylem} düğmesi`, () => s.evaluate((x) => document.querySelector(x)?.disabled === false, secici));
  await s.click(secici);
};
const metin = (sayfa, sec) => sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, sec);
const var_ = (sayfa, sec) => sayfa.evaluate((x) => !!document.querySelector(x), sec);
const uzakMain = () => git(bare, 'rev-parse', 'main');

test('Test Git Connection without a secret says none is stored; with the secret saved it succeeds', async () => {
  await menuSec(s, 'git');
  await p.bekle('git sekmesi', () => var_(s, '[data-git-sekme="projeli"]'));
  await s.click('.git-sekme-ustbar [data-eylem="git-ayarlara-git"]');
  w = await pencereSayfasi(p.tarayici, 'git-ayarlar');
  await p.bekle('test düğmesi', () => var_(w, '[data-eylem="ga-test"]:not([disabled])').catch(() => false));
  sunucu.sifirla();
  await w.click('[data-eylem="ga-test"]');
  await p.bekle('test sonucu', async () => (await metin(w, '.git-hata-kutusu .git-hata-metni'))?.startsWith('Connection test failed'));
  assert.equal(await w.evaluate(() => document.querySelector('.git-hata-kutusu').getAttribute('data-git-hata')), 'sir-yok', await metin(w, '.git-hata-kutusu'));
  assert.match(await metin(w, '.git-hata-kutusu .git-hata-metni'), /^Connection test failed: No password\/token is stored for this project/);
  assert.equal(sunucu.sayac(), 0, 'nothing was offered to the server');

  await w.click('[data-eylem="ga-duzenle"]');
  await p.bekle('form', () => var_(w, '.git-proje-formu [data-alan="ga-sir"]'));
  await w.type('[data-alan="ga-sir"]', 'dogru-sifre');
  await w.click('[data-eylem="ga-kaydet"]');
  await p.bekle('form kapandı', async () => !(await var_(w, '.git-proje-formu')));
  await w.click('[data-eylem="ga-test"]');
  await mesajBekle('Connection successful.');
  assert.ok(sunucu.sayac() > 0, 'the stored secret was offered');
  assert.equal(await var_(w, '.git-hata-kutusu'), false, 'the old error is gone');
});

test('Commit & Push from the tab asks first, then the bare repository has the commit', async () => {
  yaz(depo, 'HR/PACKAGE/YENI.sql', 'CREATE PACKAGE yeni AS END;\n');
  await s.bringToFront();
  await s.click('[data-eylem="git-yenile"]');
  await p.bekle('yeni dosya', () => var_(s, '[data-git-satir="HR/PACKAGE/YENI.sql"]'));
  await s.click('[data-git-satir="HR/PACKAGE/YENI.sql"] [data-eylem="git-stage-degistir"]');
  await p.bekle('staged', () => var_(s, '.git-bolum[data-bolum="staged"] [data-git-satir="HR/PACKAGE/YENI.sql"]'));
  await s.type('[data-alan="git-commit-mesaj"]', 'Yeni paket');
  await s.click('[data-eylem="git-commit-push"]');
  await p.bekle('onay', () => var_(s, '.git-commit-push-onay'));
  assert.match(await metin(s, '.git-commit-push-onay p'), /^1 file\(s\) will be committed and pushed to the remote of "/);
  await s.click('.git-commit-push-onay [data-eylem="git-onay-evet"]');
  await mesajBekle('Committed and pushed.');
  assert.equal(uzakMain(), git(depo, 'rev-parse', 'HEAD'));
  assert.equal(git(bare, 'log', '-1', '--format=%s'), 'Yeni paket');
  assert.equal(git(depo, 'remote', 'get-url', 'origin'), sunucu.adres('/d.git'), 'origin points at the project URL, normalised');
  await s.screenshot({ path: path.join(CIKTI, 'git-uzak-sekme.png') });
});

test('after another clone pushed, Fetch shows 0 ahead, 1 behind, and Pull brings the commit', async () => {
  const k = baskaKlon();
  yaz(k, 'HR/VIEW/V.sql', 'CREATE VIEW v AS SELECT 1 x FROM dual;\n');
  git(k, 'add', '-A');
  git(k, 'commit', '-qm', 'baska yerden');
  git(k, 'push', '-q', 'origin', 'HEAD:main');
  await uzakBas('fetch');
  await mesajBekle('0 ahead, 1 behind.');
  assert.equal(await metin(s, '[data-deger="git-uzak"]'), '0 commit(s) not pushed, 1 commit(s) not pulled from remote.');
  assert.equal(await s.evaluate(() => document.querySelector('[data-eylem="git-push"]').disabled), true, 'nothing to push');
  await uzakBas('pull');
  await mesajBekle('Pull complete: fast-forwarded to the remote branch.');
  assert.equal(git(depo, 'rev-parse', 'HEAD'), uzakMain());
  assert.ok(fs.existsSync(path.join(depo, 'HR/VIEW/V.sql')));
});

test('a push the remote refuses for being ahead offers Pull now, which pulls', async () => {
  // A local commit that the remote then builds on: the push has nothing the remote lacks and the
  // remote has what this clone lacks.
  yaz(depo, 'HR/PACKAGE/YEREL.sql', 'CREATE PACKAGE yerel AS END;\n');
  git(depo, 'add', '-A');
  git(depo, 'commit', '-qm', 'yerel');
  const fetchOncesi = await mesajSayisi();
  await uzakBas('fetch');
  await mesajBekle('1 ahead, 0 behind.', fetchOncesi);
  const k = baskaKlon();
  git(k, 'pull', '-q', depo, 'main');
  yaz(k, 'HR/PACKAGE/USTUNE.sql', 'CREATE PACKAGE ustune AS END;\n');
  git(k, 'add', '-A');
  git(k, 'commit', '-qm', 'ustune');
  git(k, 'push', '-q', 'origin', 'HEAD:main');

  await uzakBas('push');
  await p.bekle('push onayı', () => var_(s, '.git-push-onay'));
  assert.match(await metin(s, '.git-push-onay p'), /^Push local commits of ".+" to the remote\?/);
  await s.click('.git-push-onay [data-eylem="git-onay-evet"]');
  await p.bekle('push reddi', () => var_(s, '.git-hata-kutusu[data-git-hata="push-geride"]'));
  await s.screenshot({ path: path.join(CIKTI, 'git-uzak-pull-now.png') });
  const once = await mesajSayisi();
  await s.click('.git-hata-kutusu [data-eylem="git-hata-pull"]');
  await mesajBekle('Pull complete:', once);
  assert.equal(git(depo, 'rev-parse', 'HEAD'), uzakMain());
});

test('branches: a new one, the switch back, and a remote-only one taken over', async () => {
  await w.bringToFront();
  await w.click('[data-eylem="ga-dal-yeni"]');
  await w.type('[data-alan="ga-dal-yeni-ad"]', '  yeni-dal  ');
  await w.click('[data-eylem="ga-dal-olustur"]');
  await p.bekle('yeni dal', () => git(depo, 'symbolic-ref', '--short', 'HEAD') === 'yeni-dal');
  await p.bekle('liste', async () => (await w.evaluate(() => document.querySelector('[data-alan="ga-dal"]').value)) === 'yeni-dal');

  await w.select('[data-alan="ga-dal"]', 'main');
  await w.click('[data-eylem="ga-dal-gec"]');
  await p.bekle('main', () => git(depo, 'symbolic-ref', '--short', 'HEAD') === 'main');

  const k = baskaKlon();
  git(k, 'checkout', '-q', '-b', 'ozellik');
  yaz(k, 'HR/PACKAGE/OZ.sql', 'CREATE PACKAGE oz AS END;\n');
  git(k, 'add', '-A');
  git(k, 'commit', '-qm', 'ozellik');
  git(k, 'push', '-q', 'origin', 'ozellik');
  await w.click('[data-eylem="ga-fetch"]');
  await p.bekle('uzak grup', () => w.evaluate(() => [...document.querySelectorAll('[data-alan="ga-dal"] optgroup option')].some((o) => o.value === 'ozellik')));
  await w.screenshot({ path: path.join(CIKTI, 'git-uzak-dallar.png') });
  await w.select('[data-alan="ga-dal"]', 'ozellik');
  await w.click('[data-eylem="ga-dal-gec"]');
  await p.bekle('ozellik', () => git(depo, 'symbolic-ref', '--short', 'HEAD') === 'ozellik');
  assert.equal(git(depo, 'rev-parse', '--abbrev-ref', 'ozellik@{upstream}'), 'origin/ozellik');
  await p.bekle('uzak grubundan çıktı', () =>
    w.evaluate(() => ![...document.querySelectorAll('[data-alan="ga-dal"] optgroup option')].some((o) => o.value === 'ozellik')),
  );
});

test('the settings window pulls, and a switch that would overwrite a change says so and keeps the branch', async () => {
  await w.bringToFront();
  const k = baskaKlon();
  git(k, 'checkout', '-q', 'ozellik');
  yaz(k, 'HR/PACKAGE/OZ2.sql', 'CREATE PACKAGE oz2 AS END;\n');
  git(k, 'add', '-A');
  git(k, 'commit', '-qm', 'ozellik 2');
  git(k, 'push', '-q', 'origin', 'ozellik');
  let once = await mesajSayisi();
  await w.click('[data-eylem="ga-pull"]');
  await mesajBekle('Pull complete: fast-forwarded to the remote branch.', once);
  assert.equal(git(depo, 'rev-parse', 'HEAD'), git(bare, 'rev-parse', 'ozellik'));
  once = await mesajSayisi();
  await w.click('[data-eylem="ga-pull"]');
  await mesajBekle('Already up to date.', once);

  // OZ.sql is not on main: the switch would delete the edited file, so it is refused.
  yaz(depo, 'HR/PACKAGE/OZ.sql', 'kaydedilmemis\n');
  once = await mesajSayisi();
  await w.select('[data-alan="ga-dal"]', 'main');
  await w.click('[data-eylem="ga-dal-gec"]');
  await mesajBekle('Could not switch to branch main: Your uncommitted changes would be overwritten', once);
  assert.equal(await w.evaluate(() => document.querySelector('.git-hata-kutusu').getAttribute('data-git-hata')), 'cakisma');
  await p.bekle('seçim geri döndü', async () => (await w.evaluate(() => document.querySelector('[data-alan="ga-dal"]').value)) === 'ozellik');
  assert.equal(git(depo, 'symbolic-ref', '--short', 'HEAD'), 'ozellik');
  assert.equal(fs.readFileSync(path.join(depo, 'HR/PACKAGE/OZ.sql'), 'utf8'), 'kaydedilmemis\n');
  git(depo, 'checkout', '-q', '--', 'HR/PACKAGE/OZ.sql');
});

test('the top bar counts the changed files of the projects', async () => {
  yaz(depo, 'HR/PACKAGE/BIR.sql', '1\n');
  yaz(depo, 'HR/PACKAGE/IKI.sql', '2\n');
  await s.bringToFront();
  await s.click('[data-eylem="git-yenile"]');
  await p.bekle('sayı', async () => (await s.evaluate(() => document.querySelector('[data-eylem="git-ustbar"]')?.getAttribute('data-git-toplam'))) === '2');
  assert.match(await s.evaluate(() => document.querySelector('[data-eylem="git-ustbar"]').title), new RegExp(`${AD}: 2$`));
});

test('a source tab of the tracked object whose file has an uncommitted change shows the banner', async () => {
  yaz(depo, GOVDE, 'CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\nEND;\n');
  git(depo, 'add', '-A');
  git(depo, 'commit', '-qm', 'govde');
  yaz(depo, GOVDE, 'CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n-- yerel degisiklik\nEND;\n');

  await s.bringToFront();
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  await baglantiyiAc(s, HR);
  const agac = `.baglanti-agaci[data-agac="${HR}"]`;
  const tip = `${agac} .agac-tip[data-owner="HR"][data-tip="PACKAGE BODY"]`;
  const obje = `${agac} .agac-satir[data-tip="PACKAGE BODY"][data-ad="PKG_CALISAN"], ${agac} .agac-satir[data-ad="PKG_CALISAN"]`;
  await p.bekle('gövdeler', () => var_(s, tip));
  await s.click(tip);
  await p.bekle('PKG_CALISAN', () => var_(s, obje));
  await s.click(obje, { clickCount: 2 });
  const afis = '.sekme-bolmesi:not([hidden]) .kaynak-sekmesi[data-kaynak="HR.PACKAGE BODY.PKG_CALISAN"] [data-afis="git"]';
  await p.bekle('git afişi', async () => (await metin(s, afis)) === `This object has uncommitted changes in git project "${AD}" (Modified).`);
  await s.screenshot({ path: path.join(CIKTI, 'git-uzak-kaynak.png') });

  // Committed, the file has no change left, and the branch is ahead of its remote: the banner says
  // so once the git tab's Refresh has read the summary again.
  git(depo, 'commit', '-qam', 'yerel degisiklik');
  await menuSec(s, 'git');
  await p.bekle('git sekmesi', () => var_(s, '.sekme-bolmesi:not([hidden]) [data-git-sekme="projeli"]'));
  await s.click('[data-eylem="git-yenile"]');
  await s.evaluate(() => {
    const t = [...document.querySelectorAll('[role="tablist"] .sekme')].find((x) => x.querySelector('.sekme-baslik')?.textContent === 'PKG_CALISAN (body)');
    t?.querySelector('[role="tab"]')?.click();
  });
  await p.bekle('ileride', async () => /^[1-9]\d* commit\(s\) not pushed, 0 commit\(s\) not pulled from remote\.$/.test((await metin(s, afis)) ?? ''));
});
