// End to end: the tracked objects of a git project in the real program — the git tab's Manage
// opens the tracked-objects window; a search of the catalogue, narrowed by type, tracks two
// packages; Sync now writes the body's file with the database text, which the tab then lists as
// new; after a commit the body changes in the database (from another process) and other text is
// committed with the git command line: the tab shows the conflict, HEAD against the database;
// Open in Editor opens the source tab; Untrack keeps the file; picks made across two searches
// are listed and all tracked, and each row's name stays whole beside its buttons.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantilariEkle, baglantiyiAc, CIKTI, kosullariKabulEt, menuSec, pencereSayfasi, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HR = `GI${process.pid}-HR`;
const AD = `crm${process.pid}`;

let p;
let ev;
let depo;
let ariza;
let w;

const ORTAM = () => ({
  NODE_OPTIONS: '--conditions=benzetim',
  TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
  TSVDL_BENZETIM_ARIZA: ariza,
});
const git = (...arg) =>
  execFileSync('git', ['-c', 'user.name=t', '-c', 'user.email=t@e', '-C', depo, ...arg], { encoding: 'utf8' }).trim();
// A statement run by a process of its own on the same simulated database: a change made outside
// the program.
function disaridan(sql) {
  const betik = `const { default: db } = await import(${JSON.stringify(path.join(KOK, 'sidecar/benzetim/surucu.mjs'))});
const c = await db.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
await c.execute(process.argv[1]);
await c.close();`;
  execFileSync('node', ['--input-type=module', '-e', betik, sql], { env: { ...process.env, ...ORTAM() }, stdio: ['ignore', 'ignore', 'inherit'] });
}
const govde = () => path.join(depo, 'HR', 'PACKAGE BODY', 'PKG_CALISAN.sql');

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  ariza = path.join(ev, 'ariza.json');
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL'], {
    env: { ...process.env, ...ORTAM() },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  depo = path.join(ev, 'depo');
  fs.mkdirSync(depo);
  git('init', '-q', '-b', 'main');
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  // connected, with the catalogue synchronised: the add panel searches it
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('katalog', async () => (await p.cagir('git_izlenen_ara', { baglanti: HR, aranan: 'PKG_CALISAN', tipFiltre: null, ownerFiltre: null })).govde?.length > 0);
  const proje = {
    ad: AD, baglanti: HR, klasor_yolu: depo, remote_url: null, owner_listesi: [], auth: { yontem: 'credential_helper' },
    tracked_objects: [], otomatik_senkron: false, bildirim: true, otomatik_stage: false, otomatik_commit: false,
    otomatik_push: false, ddl_poll_araligi_dk: null, surum: 2,
  };
  const r = await p.cagir('git_proje_olustur', { proje, klasorOnay: false });
  assert.ok(Array.isArray(r.govde), JSON.stringify(r));
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => p?.kapat());

const ana = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const anaMetin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const pen = (s) => w.evaluate((x) => !!document.querySelector(x), s);
const penMetin = (s) => w.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const satirlar = () => w.evaluate(() => [...document.querySelectorAll('.gi-satir')].map((e) => e.getAttribute('data-satir')));
const BODY = 'HR|PACKAGE BODY|PKG_CALISAN';
const DONGU = 'HR|PACKAGE BODY|PKG_DONGU';

async function yonetiAc() {
  await p.sayfa.click('[data-eylem="git-izlenen-yonet"]');
  w = await pencereSayfasi(p.tarayici, 'git-izlenen');
}

test('Manage opens the window; a search narrowed by type tracks two objects', async () => {
  await menuSec(p.sayfa, 'git');
  await p.bekle('git sekmesi', () => ana('[data-git-sekme="projeli"] [data-eylem="git-izlenen-yonet"]'));
  assert.equal(await anaMetin('[data-bolum="izlenen-ozet"] h3'), 'Tracked Objects (0)');
  await yonetiAc();
  await p.bekle('boş liste', () => pen('[data-deger="gi-bos"]').catch(() => false));
  assert.equal(await penMetin('[data-deger="gi-sayac"]'), '0');

  await w.click('[data-eylem="gi-ekle-ac"]');
  await p.bekle('ekle paneli', () => pen('.gi-ekle [data-alan="gi-ara"]'));
  assert.equal(await w.evaluate(() => document.activeElement?.getAttribute('data-alan')), 'gi-ara', 'the search has the focus');
  await w.type('[data-alan="gi-ara"]', 'PKG');
  await w.select('[data-alan="gi-tip"]', 'PACKAGE BODY');
  await p.bekle('gövdeler', async () => {
    const gruplar = await w.evaluate(() => [...document.querySelectorAll('[data-grup]')].map((g) => g.getAttribute('data-grup')));
    return gruplar.length === 1 && gruplar[0] === 'PACKAGE BODY' && (await pen(`[data-aday="${BODY}"]`)) && (await pen(`[data-aday="${DONGU}"]`));
  });
  assert.equal(await w.evaluate(() => document.querySelector('[data-eylem="gi-track"]').disabled), true, 'nothing chosen yet');
  await w.click(`[data-aday="${BODY}"] input`);
  await w.click(`[data-aday="${DONGU}"]`);
  assert.equal(await penMetin('[data-eylem="gi-track"]'), 'Track objects (2)');
  await w.screenshot({ path: path.join(CIKTI, 'git-izlenen-ekle.png') });
  await w.click('[data-eylem="gi-track"]');
  await p.bekle('iki satır', async () => (await satirlar()).length === 2 && !(await pen('.gi-ekle')));
  // tracked in the search's order (the shorter name first)
  assert.deepEqual(await satirlar(), [DONGU, BODY]);
  const kayit = (await p.cagir('git_izlenen_listesi', { projeAd: AD })).govde;
  assert.deepEqual(kayit.map((o) => [o.owner, o.tip, o.ad, o.etkin]), [
    ['HR', 'PACKAGE BODY', 'PKG_DONGU', true],
    ['HR', 'PACKAGE BODY', 'PKG_CALISAN', true],
  ]);
  // the main window took the new list
  await p.bekle('özet', async () => (await anaMetin('[data-bolum="izlenen-ozet"] h3')) === 'Tracked Objects (2)');

  // the filter: count, highlight, no match, and Escape clears it before it closes anything
  await w.type('[data-alan="gi-filtre"]', 'dongu');
  await p.bekle('süzülmüş', async () => (await penMetin('[data-deger="gi-sayac"]')) === '1/2');
  assert.equal(await penMetin(`[data-satir="${DONGU}"] .gi-ad mark`), 'DONGU');
  await w.type('[data-alan="gi-filtre"]', 'x');
  await p.bekle('eşleşme yok', async () => (await penMetin('[data-deger="gi-eslesme-yok"]')) === 'No tracked object matches "dongux".');
  assert.equal(await penMetin('[data-deger="gi-sayac"]'), '0/2');
  await w.keyboard.press('Escape');
  await p.bekle('filtre temiz', async () => (await penMetin('[data-deger="gi-sayac"]')) === '2');
  await w.screenshot({ path: path.join(CIKTI, 'git-izlenen-liste.png') });
});

test('Sync now writes the body with the database text; the tab lists the file as new', async () => {
  await w.click(`[data-satir="${BODY}"] [data-eylem="gi-senkron"]`);
  await p.bekle('dosya', () => fs.existsSync(govde()));
  const db = (await p.cagir('kaynak_getir_taze', { baglanti: HR, owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG_CALISAN' })).govde.icerik;
  assert.equal(fs.readFileSync(govde(), 'utf8'), db);
  assert.equal(fs.existsSync(path.join(depo, 'HR', 'PACKAGE BODY', 'PKG_DONGU.sql')), false, 'only the one row');
  await p.bekle('senkron düğmesi serbest', () => w.evaluate((k) => !document.querySelector(`[data-satir="${k}"] [data-eylem="gi-senkron"]`).disabled, BODY));
  const izlenen = (await p.cagir('git_izlenen_listesi', { projeAd: AD })).govde.find((o) => o.ad === 'PKG_CALISAN');
  assert.ok(izlenen.son_bilinen_db_hash, 'the digest was saved');
  await p.bekle('sekmede yeni dosya', () => ana('[data-git-satir="HR/PACKAGE BODY/PKG_CALISAN.sql"][data-durum="yeni"]'));
});

test('a change in the database and another in the repository: the tab shows the conflict, HEAD against the database', async () => {
  git('add', '-A');
  git('commit', '-qm', 'ilk');
  // the tab's check learns the committed file (its repository digest is saved)
  await p.sayfa.click('[data-eylem="git-yenile"]');
  await p.bekle('repo özeti', async () =>
    (await p.cagir('git_izlenen_listesi', { projeAd: AD })).govde.find((o) => o.ad === 'PKG_CALISAN')?.son_bilinen_git_hash,
  );
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [{ tur: 'saat', saniye: 300 }] }));
  disaridan("CREATE OR REPLACE PACKAGE BODY pkg_calisan AS\n  PROCEDURE veritabaninda IS BEGIN NULL; END;\nEND pkg_calisan;");
  fs.writeFileSync(govde(), 'PACKAGE BODY pkg_calisan AS\n  -- repoda\nEND pkg_calisan;');
  git('commit', '-qam', 'repoda');
  await p.sayfa.click('[data-eylem="git-yenile"]');
  const yol = 'HR/PACKAGE BODY/PKG_CALISAN.sql';
  await p.bekle('çatışma', () => ana(`[data-catisma="${yol}"]`));
  assert.equal(await anaMetin('[data-bolum="catisma"] h3'), 'CONFLICTS (1)');
  assert.match(await anaMetin('[data-deger="git-catisma-bant"]'), /^1 object\(s\) changed in both the database and the repository/);
  await p.sayfa.click(`[data-catisma="${yol}"]`);
  await p.bekle('iki taraf', () => ana('[data-deger="git-catisma-taraflar"]'));
  // HEAD on the left, the database's current source on the right
  await p.bekle('HEAD ve veritabanı', () =>
    p.sayfa.evaluate(() => {
      const d = document.querySelector('.git-catisma .monaco-diff-editor');
      const yazi = (s) => d?.querySelector(s)?.textContent.replace(/\u00a0/g, ' ') ?? '';
      return yazi('.editor.original').includes('-- repoda') && yazi('.editor.modified').includes('veritabaninda');
    }),
  );
  assert.match(fs.readFileSync(govde(), 'utf8'), /-- repoda/, 'nothing is overwritten');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'git-izlenen-catisma.png') });
});

test('Open in Editor opens the source tab and closes the window; Untrack keeps the file', async () => {
  // the window closes on the click: the end of the click may find it gone
  await w.click(`[data-satir="${DONGU}"] [data-eylem="gi-ac"]`).catch(() => undefined);
  await p.bekle('kaynak sekmesi', () =>
    p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] .sekme-baslik')].some((e) => /PKG_DONGU/.test(e.textContent))),
  );
  await p.bekle('pencere kapandı', async () => !(await p.tarayici.pages()).includes(w) || w.isClosed());

  await menuSec(p.sayfa, 'git');
  await p.bekle('yönet', () => ana('[data-eylem="git-izlenen-yonet"]'));
  await yonetiAc();
  await p.bekle('liste', async () => (await satirlar().catch(() => [])).length === 2);
  await w.click(`[data-satir="${BODY}"] [data-eylem="gi-untrack"]`);
  await p.bekle('bir satır', async () => (await satirlar()).length === 1);
  assert.deepEqual(await satirlar(), [DONGU]);
  assert.ok(fs.existsSync(govde()), 'the file stays');
  assert.deepEqual((await p.cagir('git_izlenen_listesi', { projeAd: AD })).govde.map((o) => o.ad), ['PKG_DONGU']);
  assert.equal(await w.evaluate(() => document.querySelector('[data-eylem="gi-tarihce"]').disabled), true, 'history is not built');
  // Escape closes the window, which may be gone before the key's answer
  await w.keyboard.press('Escape').catch(() => undefined);
  await p.bekle('kapandı', () => w.isClosed());
});

test('picks made across two searches are all tracked; the names keep their room beside the buttons', async () => {
  const SELAM = 'HR|PROCEDURE|P_SELAM';
  const SPEC = 'HR|PACKAGE|PKG_CALISAN';
  await menuSec(p.sayfa, 'git');
  await p.bekle('yönet', () => ana('[data-eylem="git-izlenen-yonet"]'));
  await yonetiAc();
  await p.bekle('liste', async () => (await satirlar().catch(() => [])).length === 1);
  await w.click('[data-eylem="gi-ekle-ac"]');
  await p.bekle('ekle paneli', () => pen('.gi-ekle [data-alan="gi-ara"]'));
  const secilenler = () => w.evaluate(() => [...document.querySelectorAll('[data-secilen]')].map((e) => e.getAttribute('data-secilen')));
  const ara = async (metin, gorunen) => {
    await w.click('[data-alan="gi-ara"]', { clickCount: 3 });
    await w.type('[data-alan="gi-ara"]', metin);
    await p.bekle(`${metin} sonuçları`, () => pen(`[data-aday="${gorunen}"]`));
  };

  await ara('P_SELAM', SELAM);
  await w.click(`[data-aday="${SELAM}"] input`);
  await ara('PKG_CALISAN', BODY);
  assert.equal(await pen(`[data-aday="${SELAM}"]`), false, 'the first pick is no longer listed');
  await w.click(`[data-aday="${BODY}"] input`);
  await w.click(`[data-aday="${SPEC}"] input`);
  assert.equal(await penMetin('[data-eylem="gi-track"]'), 'Track objects (3)');
  assert.deepEqual(await secilenler(), [SELAM, SPEC, BODY], 'every pick is listed, in the order the searches listed them');
  // a pick taken back from the list of picks
  await w.click(`[data-secilen="${SPEC}"] [data-eylem="gi-secilen-cikar"]`);
  await p.bekle('iki seçim', async () => (await penMetin('[data-eylem="gi-track"]')) === 'Track objects (2)');
  assert.deepEqual(await secilenler(), [SELAM, BODY]);
  assert.equal(await w.evaluate((k) => document.querySelector(`[data-aday="${k}"] input`).checked, SPEC), false);
  await w.screenshot({ path: path.join(CIKTI, 'git-izlenen-secim.png') });

  await w.click('[data-eylem="gi-track"]');
  await p.bekle('üç satır', async () => (await satirlar()).length === 3 && !(await pen('.gi-ekle')));
  assert.deepEqual(await satirlar(), [DONGU, SELAM, BODY]);
  assert.deepEqual((await p.cagir('git_izlenen_listesi', { projeAd: AD })).govde.map((o) => o.ad), ['PKG_DONGU', 'P_SELAM', 'PKG_CALISAN']);

  // Every name is whole beside its row's four buttons, and has room for ten letters at least.
  const adlar = await w.evaluate(() =>
    [...document.querySelectorAll('.gi-satir .gi-ad')].map((e) => ({
      metin: e.textContent,
      tam: e.scrollWidth <= e.clientWidth,
      genislik: e.clientWidth,
      harf: parseFloat(getComputedStyle(e).fontSize),
    })),
  );
  assert.equal(adlar.length, 3);
  for (const a of adlar) {
    assert.ok(a.tam, `${a.metin} is cut: ${JSON.stringify(a)}`);
    assert.ok(a.genislik >= 10 * a.harf * 0.5, `${a.metin} has ${a.genislik}px`);
  }
  await w.screenshot({ path: path.join(CIKTI, 'git-izlenen-adlar.png') });
  await w.keyboard.press('Escape').catch(() => undefined);
  await p.bekle('kapandı', () => w.isClosed());
});
