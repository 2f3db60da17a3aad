// End to end: the program as a process among others. Started as a desktop session starts it (a
// process group of its own) with a state folder deep enough that its socket path does not fit in
// a socket address: a second start still hands over; a page whose renderer is killed comes back
// and says so, and one that dies again at once asks (the question answered from the test's
// script, as the file dialogs are); the session's end, which signals the whole group (the web
// engine's processes with it), ends the program with 0 instead of leaving it waiting for a page
// that is gone. The last test has a start of its own: its answer ends the program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { PROGRAM, ortam, programiBaslat, kosullariKabulEt } from './destek.mjs';

// Two deaths count as "at once" within this window: wide, so a slow machine between two kills
// does not turn the second into a first.
const HIZLI = { TSVDL_DENEME_HIZLI_COKME_MS: String(10 * 60 * 1000) };

let p;
let durumEvi;
let yanitlar;

before(async () => {
  const ev = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'tsvdl-e2e-ev-'));
  // $XDG_STATE_HOME/com.orvantel.tessaravondel/tek-ornek.soket: past the 107 bytes an address holds.
  durumEvi = path.join(ev, 'durum-'.padEnd(80, 'd'));
  // The question asked when the page dies again at once is answered from this list.
  yanitlar = path.join(ev, 'yanitlar.json');
  fs.writeFileSync(yanitlar, JSON.stringify(['yeniden-yukle']));
  p = await programiBaslat({ ev, ortamEk: { XDG_STATE_HOME: durumEvi, TSVDL_TEST_DIYALOGLARI: yanitlar, ...HIZLI }, ayriGrup: true });
  await kosullariKabulEt(p.sayfa);
});

after(async () => {
  await p?.kapat();
});

const sekmeler = (sayfa) =>
  sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] .sekme-baslik')].map((e) => e.textContent));
const kartlar = (sayfa) => sayfa.evaluate(() => [...document.querySelectorAll('.bildirim-metin')].map((e) => e.textContent));
const olcum = () => {
  try {
    return fs.readFileSync(path.join(p.logDizini, 'olcum.log'), 'utf8');
  } catch {
    return '';
  }
};

// The processes below the program (the web engine's zygotes and the pages' processes), from /proc.
function torunlar(kok) {
  const ebeveyn = new Map();
  for (const ad of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(ad)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${ad}/stat`, 'utf8');
      ebeveyn.set(Number(ad), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const altta = (pid) => {
    for (let e = ebeveyn.get(pid); e !== undefined && e > 1; e = ebeveyn.get(e)) if (e === kok) return true;
    return false;
  };
  return new Set([...ebeveyn.keys()].filter(altta));
}
// The renderers as the browser names them: forked from the zygote, they keep the zygote's
// command line, so the browser's own process list tells which they are.
async function rendererlar(program = p) {
  const oturum = await program.tarayici.target().createCDPSession();
  try {
    const { processInfo } = await oturum.send('SystemInfo.getProcessInfo');
    const alttakiler = torunlar(program.surec.pid);
    const r = processInfo.filter((s) => s.type === 'renderer').map((s) => s.id);
    for (const pid of r) {
      assert.ok(alttakiler.has(pid), `renderer ${pid} is not below the program`);
      assert.match(fs.readlinkSync(`/proc/${pid}/exe`), /QtWebEngineProcess$/);
    }
    return r;
  } finally {
    await oturum.detach().catch(() => {});
  }
}

test('with a long state folder a second start hands its file over and exits 0', async () => {
  assert.ok(path.join(durumEvi, 'com.orvantel.tessaravondel', 'tek-ornek.soket').length >= 108);
  const klasor = path.join(p.ev, 'baska');
  fs.mkdirSync(klasor);
  fs.writeFileSync(path.join(klasor, 'devir.sql'), 'select 1 from dual;\n');
  const ikinci = spawn(PROGRAM, ['devir.sql'], { env: ortam(p.ev, { XDG_STATE_HOME: durumEvi }), cwd: klasor, stdio: ['ignore', 'ignore', 'pipe'] });
  let hata = '';
  ikinci.stderr.on('data', (d) => (hata += d));
  const bitti = new Promise((coz) => ikinci.on('exit', (kod, sinyal) => coz({ kod, sinyal })));
  try {
    // A start that became a second instance would run on: it is given up after the bound.
    await p.bekle('ikinci başlangıç bitti', () => ikinci.exitCode !== null || ikinci.signalCode !== null, 30000);
  } finally {
    if (ikinci.exitCode === null && ikinci.signalCode === null) ikinci.kill('SIGKILL');
  }
  assert.deepEqual(await bitti, { kod: 0, sinyal: null }, hata);
  assert.doesNotMatch(hata, /soket yolu çok uzun/);
  assert.equal(p.surec.exitCode, null, 'the first instance goes on');
  await p.bekle('dosya sekmede', async () => (await sekmeler(p.sayfa)).includes('devir.sql'));
});

test('a killed renderer: the page is loaded again and says so, and the bridge answers', async () => {
  const once = await rendererlar();
  assert.ok(once.length >= 1, `no renderer below ${p.surec.pid}`);
  await p.sayfa.evaluate(() => (window.__cokmedenOnce = true));
  for (const pid of once) process.kill(pid, 'SIGKILL');

  const metin = 'This window’s page stopped unexpectedly and was loaded again; tabs and drafts are back as they were last saved.';
  await p.bekle('yeniden yüklenen sayfada bildirim', async () => {
    const yeni = await p.sayfa.evaluate(() => window.__cokmedenOnce === undefined && !!document.querySelector('.ana-uygulama'));
    return yeni && (await kartlar(p.sayfa)).includes(metin);
  });
  // A new renderer serves the page, and the page reaches the back end again.
  const sonra = await rendererlar();
  assert.ok(sonra.length >= 1 && sonra.every((pid) => !once.includes(pid)), `${once} -> ${sonra}`);
  const yanit = await p.cagir('bekleyen_dosyalari_al');
  assert.equal(yanit.basarili, true);
  assert.match(olcum(), /sayfa-coktu \| [\d.]+ \| main durum=\d+ kod=-?\d+/);
  // The notice is told once: a page loaded again without a crash does not repeat it.
  assert.equal(await p.slot('sayfaCokmesi'), '');
  await p.sayfa.screenshot({ path: path.join(process.env.TSVDL_TEST_CIKTI ?? '/tmp', 'surec-renderer-oldu.png') });
});

const sorulanlar = () => {
  try {
    return fs.readFileSync(`${yanitlar}.kayit`, 'utf8').trim().split('\n').filter(Boolean).map((s) => JSON.parse(s).tur);
  } catch {
    return [];
  }
};

test('dying again right after the reload asks; "Reload" loads the page once more', async () => {
  await p.sayfa.evaluate(() => (window.__cokmedenOnce = true));
  const once = await rendererlar();
  for (const pid of once) process.kill(pid, 'SIGKILL');
  await p.bekle('soru soruldu', () => sorulanlar().includes('cokme'));
  assert.deepEqual(sorulanlar(), ['cokme'], 'asked once');
  await p.bekle('sayfa yine yüklendi', async () =>
    p.sayfa.evaluate(() => window.__cokmedenOnce === undefined && !!document.querySelector('.ana-uygulama')),
  );
  assert.match(olcum(), /sayfa-coktu \| [\d.]+ \| main yeniden yüklendikten hemen sonra yine durdu: kullanıcıya soruluyor/);
  assert.equal((await p.cagir('bekleyen_dosyalari_al')).basarili, true);
});

test('SIGTERM to the whole process group ends the program with 0 after its stop steps', async () => {
  assert.equal(p.surec.exitCode, null);
  process.kill(-p.surec.pid, 'SIGTERM');
  // The page went with the group and never answers the exit request; the program must not
  // wait for it. It is given up after the bound.
  await p.bekle('program bitti', () => p.surec.exitCode !== null || p.surec.signalCode !== null, 60000);
  assert.deepEqual(await p.cikis, { kod: 0, sinyal: null });
  assert.match(olcum(), /cikis \| [\d.]+ \| ana sayfa yanıt veremedi \([^)]+\): durdurma adımları çalışıyor/);
});

test('the same question answered "Quit" ends the program with 0', async () => {
  const ev = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'tsvdl-e2e-ev-'));
  const dosya = path.join(ev, 'yanitlar.json');
  fs.writeFileSync(dosya, JSON.stringify(['cik']));
  const q = await programiBaslat({ ev, ortamEk: { TSVDL_TEST_DIYALOGLARI: dosya, ...HIZLI }, ayriGrup: true });
  try {
    // The first death reloads the page (in a new renderer); the second, right after, asks.
    const ilk = await rendererlar(q);
    for (const pid of ilk) process.kill(pid, 'SIGKILL');
    let ikinci = [];
    await q.bekle('sayfa yeni renderer’da yüklendi', async () => {
      ikinci = await rendererlar(q);
      return ikinci.length > 0 && ikinci.every((pid) => !ilk.includes(pid)) && (await q.sayfa.evaluate(() => document.readyState === 'complete'));
    });
    for (const pid of ikinci) process.kill(pid, 'SIGKILL');
    await q.bekle('program bitti', () => q.surec.exitCode !== null || q.surec.signalCode !== null, 60000);
    assert.deepEqual(await q.cikis, { kod: 0, sinyal: null });
    assert.deepEqual(fs.readFileSync(`${dosya}.kayit`, 'utf8').trim().split('\n').map((s) => JSON.parse(s).tur), ['cokme']);
  } finally {
    await q.kapat();
  }
});
