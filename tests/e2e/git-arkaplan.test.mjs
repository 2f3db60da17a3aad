// End to end: the git projects' background work in the real program, with a minute of two
// seconds — a tracked package changed by another process is written into the working tree by the
// next poll and announced on a card (Later dismisses it, Review opens the git tab on its file);
// compiling an edited tracked procedure in the source tab is committed automatically, then
// committed and pushed to a bare remote; a file staged by hand stops the automatic commit and the
// card says why.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantilariEkle, baglantiyiAc, CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HR = `GA${process.pid}-HR`;
const AD = `oto${process.pid}`;

let p;
let ev;
let depo;
let uzak;
let ariza;

const ORTAM = () => ({
  NODE_OPTIONS: '--conditions=benzetim',
  TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'),
  TSVDL_BENZETIM_ARIZA: ariza,
  TSVDL_TEST_DAKIKA_MS: '2000',
});
const git = (...arg) => execFileSync('git', ['-C', depo, ...arg], { encoding: 'utf8' }).trim();
// The simulated server's clock runs ahead, so every DDL statement gets a LAST_DDL_TIME of its own.
let saniye = 0;
function saatIleri() {
  saniye += 100;
  fs.writeFileSync(`${ariza}.yeni`, JSON.stringify({ kurallar: [{ tur: 'saat', saniye }] }));
  fs.renameSync(`${ariza}.yeni`, ariza);
}
// A statement run by a process of its own on the same simulated database.
function disaridan(sql) {
  const betik = `const { default: db } = await import(${JSON.stringify(path.join(KOK, 'sidecar/benzetim/surucu.mjs'))});
const c = await db.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
await c.execute(process.argv[1]);
await c.close();`;
  execFileSync('node', ['--input-type=module', '-e', betik, sql], { env: { ...process.env, ...ORTAM() }, stdio: ['ignore', 'ignore', 'inherit'] });
}
const dosya = (tip, ad) => path.join(depo, 'HR', tip, `${ad}.sql`);
const oku = (f) => (fs.existsSync(f) ? fs.readFileSync(f, 'utf8') : '');

async function projeyiKaydet(degisen) {
  const liste = (await p.cagir('git_proje_listesi', {})).govde;
  const proje = { ...liste.find((x) => x.ad === AD), ...degisen };
  const r = await p.cagir('git_proje_olustur', { proje, klasorOnay: false });
  assert.ok(Array.isArray(r.govde), JSON.stringify(r));
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  ariza = path.join(ev, 'ariza.json');
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));
  execFileSync('node', [path.join(KOK, 'sidecar/benzetim/kaynak_tohumu.mjs'), 'TSVDL'], {
    env: { ...process.env, ...ORTAM() },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  depo = path.join(ev, 'depo');
  uzak = path.join(ev, 'uzak.git');
  fs.mkdirSync(depo);
  git('init', '-q', '-b', 'main');
  git('config', 'user.name', 'Otomatik');
  git('config', 'user.email', 'oto@e');
  execFileSync('git', ['init', '-q', '--bare', '-b', 'main', uzak]);
  p = await programiBaslat({ ev, ortamEk: ORTAM() });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: HR, kullanici: 'hr', sifre: 'hr', tip: 'dev' }]);
  await baglantiyiAc(p.sayfa, HR);
  await p.bekle('katalog', async () => {
    const r = await p.cagir('git_izlenen_ara', { baglanti: HR, aranan: 'P_SELAM', tipFiltre: null, ownerFiltre: null });
    return Array.isArray(r.govde) && r.govde.length > 0;
  });
  const proje = {
    ad: AD, baglanti: HR, klasor_yolu: depo, remote_url: null, owner_listesi: [], auth: { yontem: 'credential_helper' },
    tracked_objects: [], otomatik_senkron: true, bildirim: true, otomatik_stage: false, otomatik_commit: false,
    otomatik_push: false, ddl_poll_araligi_dk: 1, surum: 2,
  };
  const r = await p.cagir('git_proje_olustur', { proje, klasorOnay: false });
  assert.ok(Array.isArray(r.govde), JSON.stringify(r));
  for (const [tip, ad] of [['PACKAGE', 'PKG_CALISAN'], ['PROCEDURE', 'P_SELAM']]) {
    const e = await p.cagir('git_izlenen_ekle', { projeAd: AD, owner: 'HR', tip, ad });
    assert.ok(Array.isArray(e.govde), JSON.stringify(e));
  }
  fs.mkdirSync(CIKTI, { recursive: true });
});

after(async () => p?.kapat());

const kart = `[data-bolum="git-bildirimler"] .git-bildirim[data-proje="${AD}"]`;
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const kaynak = '.kaynak-sekmesi[data-kaynak="HR.PROCEDURE.P_SELAM"]';
const agac = `.baglanti-agaci[data-agac="${HR}"]`;

test('the poll writes what another process changed and a card tells; Later and Review', async () => {
  // the first cycles write both tracked objects; their card is dismissed with Later
  await p.bekle('ilk dosyalar', () => oku(dosya('PACKAGE', 'PKG_CALISAN')) !== '' && oku(dosya('PROCEDURE', 'P_SELAM')) !== '', 30000);
  await p.bekle('ilk kart', () => var_(kart), 30000);
  await p.sayfa.click(`${kart} [data-eylem="git-bildirim-sonra"]`);
  await p.bekle('kart kapandı', async () => !(await var_(kart)));
  git('add', '-A');
  git('commit', '-qm', 'ilk');

  saatIleri();
  disaridan('CREATE OR REPLACE PACKAGE pkg_calisan AS\n  FUNCTION yeni_fonk RETURN NUMBER;\nEND pkg_calisan;');
  await p.bekle('dosya değişti', () => oku(dosya('PACKAGE', 'PKG_CALISAN')).includes('yeni_fonk'), 30000);
  await p.bekle('kart', () => var_(kart), 30000);
  const k = await metin(kart);
  assert.match(k, /PKG_CALISAN/);
  assert.match(k, new RegExp(`This object is tracked by "${AD}" and has changed\\.`));
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'git-bildirim-tek.png') });

  await p.sayfa.click(`${kart} [data-eylem="git-bildirim-incele"]`);
  await p.bekle('git sekmesi dosyada', () => var_('.git-satir.secili[data-git-satir="HR/PACKAGE/PKG_CALISAN.sql"]'), 30000);
  assert.equal(await var_(kart), false, 'the card went with Review');
  git('add', '-A');
  git('commit', '-qm', 'paket');
});

// Compiles the procedure from its source tab with a new body.
async function derle(govde) {
  if (!(await var_(kaynak))) {
    await p.bekle('ağaç', () => var_(`${agac} .agac-tip[data-owner="HR"][data-tip="PROCEDURE"]`));
    await p.sayfa.click(`${agac} .agac-tip[data-owner="HR"][data-tip="PROCEDURE"]`);
    await p.bekle('P_SELAM ağaçta', () => var_(`${agac} .agac-satir[data-ad="P_SELAM"]`));
    await p.sayfa.click(`${agac} .agac-satir[data-ad="P_SELAM"]`, { clickCount: 2 });
    await p.bekle('kaynak görünümü', () => var_(`${kaynak} .monaco-editor`));
  }
  if (!(await var_(`${kaynak} [data-eylem="kaynak-derle"]`))) {
    await p.sayfa.click(`${kaynak} [data-eylem="kaynak-duzenle"]`);
    await p.bekle('derle düğmesi', () => var_(`${kaynak} [data-eylem="kaynak-derle"]`));
  }
  await p.sayfa.click(`${kaynak} .monaco-editor .view-lines`);
  await p.bekle('kaynak editörü etkin', () =>
    p.sayfa.evaluate((s) => !!window.__aktifEditor && document.querySelector(s)?.contains(window.__aktifEditor.getDomNode()), kaynak),
  );
  await p.sayfa.evaluate((m) => window.__aktifEditor.getModel().setValue(m), `CREATE OR REPLACE PROCEDURE p_selam IS\nBEGIN\n  ${govde}\nEND;`);
  saatIleri();
  await p.sayfa.click(`${kaynak} [data-eylem="kaynak-derle"]`);
  await p.bekle('VALID', async () => (await metin(`${kaynak} [data-derle-durum]`)) === 'VALID', 30000);
}

test('a compiled tracked procedure is committed automatically, then committed and pushed', async () => {
  await projeyiKaydet({ otomatik_stage: true, otomatik_commit: true });
  const once = git('rev-parse', 'HEAD');
  await derle("dbms_output.put_line('bir');");
  const headte = (m) => {
    try {
      return git('show', 'HEAD:HR/PROCEDURE/P_SELAM.sql').includes(m);
    } catch {
      return false;
    }
  };
  await p.bekle('otomatik commit', () => headte("'bir'"), 30000);
  assert.notEqual(git('rev-parse', 'HEAD'), once);
  assert.equal(git('log', '-1', '--format=%s'), 'Tessaravondel: HR.P_SELAM synced from the database');
  // the card shows the latest automatic commit (a poll after the compile may commit once more)
  await p.bekle('otomatik kart', async () => (await metin(kart))?.includes(`Committed automatically (${git('rev-parse', '--short=7', 'HEAD')}).`), 30000);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'git-bildirim-oto.png') });
  await p.sayfa.click(`${kart} [data-eylem="git-bildirim-sonra"]`);

  await projeyiKaydet({ otomatik_push: true, remote_url: uzak });
  await derle("dbms_output.put_line('iki');");
  const uzakta = () => {
    try {
      return execFileSync('git', ['-C', uzak, 'rev-parse', 'main'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
    } catch {
      return '';
    }
  };
  await p.bekle('push edildi', () => headte("'iki'") && uzakta() === git('rev-parse', 'HEAD'), 30000);
  assert.equal(execFileSync('git', ['-C', uzak, 'log', '-1', '--format=%s', 'main'], { encoding: 'utf8' }).trim(), 'Tessaravondel: HR.P_SELAM synced from the database');
  await p.bekle('push kartı', async () => (await metin(kart))?.includes(`Committed and pushed automatically (${git('rev-parse', '--short=7', 'HEAD')}).`), 30000);
  await p.sayfa.click(`${kart} [data-eylem="git-bildirim-sonra"]`);
});

test('a file staged by hand stops the automatic commit; the card says why and stays', async () => {
  fs.writeFileSync(path.join(depo, 'NOTLAR.txt'), 'elle\n');
  git('add', 'NOTLAR.txt');
  const once = git('rev-parse', 'HEAD');
  await derle("dbms_output.put_line('uc');");
  await p.bekle('hata kartı', async () => (await metin(kart))?.includes('1 other file(s) were staged by hand, so the automatic commit was skipped'), 30000);
  // the messages line goes out with the card
  await p.bekle('mesaj', () =>
    p.sayfa.evaluate((a) => document.body.textContent.includes(`Git (${a}): 1 other file(s) were staged by hand`), AD),
  );
  assert.equal(git('rev-parse', 'HEAD'), once, 'nothing committed');
  assert.deepEqual(git('diff', '--cached', '--name-only').split('\n').sort(), ['HR/PROCEDURE/P_SELAM.sql', 'NOTLAR.txt']);
  assert.equal(await metin(`${kart} strong`), 'Automatic git step failed');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'git-bildirim-hata.png') });
});

test("the card's Commit & Push asks, refuses while a file is staged by hand, and sends only the card's file", async () => {
  // the main window learns the project's settings as the settings window tells it after a save
  const liste = (await p.cagir('git_proje_listesi', {})).govde;
  await p.sayfa.evaluate(async (l) => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('ga-projeler', JSON.stringify(l), 'main', coz));
  }, liste);
  await p.bekle('Commit & Push', () => var_(`${kart} [data-eylem="git-bildirim-commit-push"]`));
  const once = git('rev-parse', 'HEAD');
  await p.sayfa.click(`${kart} [data-eylem="git-bildirim-commit-push"]`);
  await p.bekle('red', async () => (await metin(`${kart} .git-bildirim-hata`))?.includes('1 other file(s) were staged by hand'));
  assert.equal(await var_('.git-bildirim-onay'), false, 'nothing is asked');

  git('reset', '-q', 'NOTLAR.txt');
  await p.sayfa.click(`${kart} [data-eylem="git-bildirim-commit-push"]`);
  await p.bekle('soru', () => var_('.git-bildirim-onay [data-eylem="git-onay-evet"]'));
  assert.match(await metin('.git-bildirim-onay'), new RegExp(`1 file\\(s\\) will be committed and pushed to the remote of "${AD}"\\.`));
  assert.equal(await metin('.git-bildirim-yollar'), 'HR/PROCEDURE/P_SELAM.sql');
  assert.equal(git('rev-parse', 'HEAD'), once, 'nothing before the answer');
  await p.sayfa.click('.git-bildirim-onay [data-eylem="git-onay-evet"]');
  await p.bekle('kart gitti', async () => !(await var_(kart)), 30000);
  assert.notEqual(git('rev-parse', 'HEAD'), once);
  assert.equal(git('log', '-1', '--format=%s'), 'Auto sync: 1 tracked object(s) updated');
  assert.deepEqual(git('show', '--name-only', '--format=', 'HEAD').split('\n'), ['HR/PROCEDURE/P_SELAM.sql']);
  assert.equal(execFileSync('git', ['-C', uzak, 'rev-parse', 'main'], { encoding: 'utf8' }).trim(), git('rev-parse', 'HEAD'));
  assert.equal(git('status', '--porcelain', 'NOTLAR.txt'), '?? NOTLAR.txt', 'the other file is left alone');
});
