// End to end: running plug-ins from the DBA panel's PLUGINS group — a plain plug-in started and
// stopped, an LLM plug-in whose server never becomes ready shown as starting while the others
// stay usable and given up with Stop, an LLM plug-in held back while its model is missing and
// started with its model and a server stand-in, and quitting the program leaving no plug-in or
// server process behind.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, programiBaslat, veriKlasoru } from './destek.mjs';

const DESTEK = path.join(path.dirname(fileURLToPath(import.meta.url)), '../destek/eklenti');
const BAG = `EK${process.pid}`;
let p;
let ev;
let port;
let bekleyenPort;

const eklentiDizini = () => path.join(veriKlasoru(ev), 'eklentiler');
const yaz = (yol, metin) => {
  fs.mkdirSync(path.dirname(yol), { recursive: true });
  fs.writeFileSync(yol, metin);
};
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, `eklenti-dba-${ad}.png`) });
const yasiyor = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch (e) {
    return e.code === 'EPERM';
  }
};
const bosPort = () =>
  new Promise((coz) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port: n } = s.address();
      s.close(() => coz(n));
    });
  });
// The pids of the processes started from the plug-ins folder (their working folder is there).
function klasordekiSurecler() {
  const kok = fs.realpathSync(eklentiDizini());
  const bulunan = [];
  for (const ad of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(ad)) continue;
    try {
      if (fs.readlinkSync(`/proc/${ad}/cwd`).startsWith(kok)) bulunan.push(Number(ad));
    } catch {}
  }
  return bulunan;
}

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  port = await bosPort();
  yaz(
    path.join(eklentiDizini(), 'yalin', 'eklenti.json'),
    JSON.stringify({ id: 'yalin', ad: 'Plain plugin', surum: '1.0', giris_noktasi: 'node', args: [path.join(DESTEK, 'eklenti.mjs')] }),
  );
  yaz(
    path.join(eklentiDizini(), 'modelli', 'eklenti.json'),
    JSON.stringify({
      id: 'modelli',
      ad: 'LLM plugin',
      surum: '2.0',
      giris_noktasi: 'node',
      args: [path.join(DESTEK, 'eklenti.mjs')],
      llm_sunucu: { binary: 'node', args: [path.join(DESTEK, 'llm_sunucu.mjs'), '--port', String(port), '--bekle', '2'], port, model_dosyasi: 'model.gguf' },
    }),
  );
  // A server that answers its health check with 503 for as long as this file is missing.
  bekleyenPort = await bosPort();
  yaz(
    path.join(eklentiDizini(), 'bekleyen', 'eklenti.json'),
    JSON.stringify({
      id: 'bekleyen',
      ad: 'Slow LLM plugin',
      surum: '1.0',
      giris_noktasi: 'node',
      args: [path.join(DESTEK, 'eklenti.mjs')],
      llm_sunucu: {
        binary: 'node',
        args: [path.join(DESTEK, 'llm_sunucu.mjs'), '--port', String(bekleyenPort), '--hazir-dosyasi', path.join(ev, 'hic-yok')],
        port: bekleyenPort,
        model_dosyasi: 'model.gguf',
      },
    }),
  );
  yaz(path.join(eklentiDizini(), 'bekleyen', 'model.gguf'), 'model');
  const db = path.join(ev, 'db');
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: db } });
  await kosullariKabulEt(p.sayfa);
  await baglantilariEkle(p, [{ ad: BAG, kullanici: 'hr', tip: 'dev', sifre: 'hr' }]);
  await baglantiyiAc(p.sayfa, BAG);
  await p.bekle('bağlandı', () => var_(`.sp-satir[data-baglanti="${BAG}"] .durum-nokta.bagli`));
  await menuSec(p.sayfa, 'dba');
  await p.bekle('DBA paneli', () => var_('.dba-paneli[data-sekme]'));
});

after(async () => {
  await p?.kapat();
});

test('PLUGINS: a plain plug-in starts with the running dot and badge, and stops again', async () => {
  await p.bekle('eklenti grubu', () => var_('[data-grup="eklentiler"] [data-eklenti="yalin"]'), 15000);
  assert.equal(await metin('[data-grup="eklentiler"] .dba-grup-baslik'), 'PLUGINS');
  await p.sayfa.click('[data-eklenti="yalin"]');
  await p.bekle('çalışma alanı', () => var_('[data-eklenti-alani="yalin"]'));
  assert.equal(await metin('[data-alan="eklenti-durum"]'), 'Stopped');
  await ekran('durdu');
  await p.sayfa.click('[data-eylem="eklenti-baslat"]');
  await p.bekle('çalışıyor', async () => (await metin('[data-alan="eklenti-durum"]')) === 'Running');
  assert.ok(await var_('[data-eklenti="yalin"] .eklenti-calisiyor-nokta'), 'the running dot');
  assert.equal(klasordekiSurecler().length, 1, 'one plug-in process');
  await ekran('calisiyor');
  await p.sayfa.click('[data-eylem="eklenti-durdur"]');
  await p.bekle('durdu', async () => (await metin('[data-alan="eklenti-durum"]')) === 'Stopped');
  assert.ok(!(await var_('[data-eklenti="yalin"] .eklenti-calisiyor-nokta')));
  await p.bekle('süreç bitti', () => klasordekiSurecler().length === 0);

  // a DBA view button clears the selection
  await p.sayfa.click('.dba-sekme[data-sekme="ozet"]');
  await p.bekle('DBA görünümü', async () => !(await var_('[data-eklenti-alani]')));
});

test('a plug-in whose server never becomes ready is Starting…; the others stay usable; Stop gives it up', async () => {
  const durum = (id) => metin(`[data-eklenti-alani="${id}"] [data-alan="eklenti-durum"]`);
  const dugmeKapali = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.disabled ?? null, s);
  await p.sayfa.click('[data-eklenti="bekleyen"]');
  await p.bekle('çalışma alanı', () => var_('[data-eklenti-alani="bekleyen"]'));
  await p.sayfa.click('[data-eylem="eklenti-baslat"]');
  await p.bekle('başlatılıyor', async () => (await durum('bekleyen')) === 'Starting…');
  assert.equal(await dugmeKapali('[data-eylem="eklenti-baslat"]'), true);
  const pidDosyasi = path.join(eklentiDizini(), 'bekleyen', 'llm.pid');
  await p.bekle('sunucu çalışıyor', () => fs.existsSync(pidDosyasi), 30000);
  const sunucu = Number(fs.readFileSync(pidDosyasi, 'utf8'));
  assert.ok(yasiyor(sunucu), 'its server runs, not yet ready');
  await ekran('baslatiliyor');

  // Meanwhile another plug-in is its own: stopped, and it starts and stops.
  await p.sayfa.click('[data-eklenti="yalin"]');
  await p.bekle('diğer eklenti', () => var_('[data-eklenti-alani="yalin"]'));
  assert.equal(await durum('yalin'), 'Stopped');
  assert.equal(await dugmeKapali('[data-eylem="eklenti-baslat"]'), false);
  await p.sayfa.click('[data-eylem="eklenti-baslat"]');
  await p.bekle('diğeri çalışıyor', async () => (await durum('yalin')) === 'Running');
  await p.sayfa.click('[data-eylem="eklenti-durdur"]');
  await p.bekle('diğeri durdu', async () => (await durum('yalin')) === 'Stopped');

  // Back on the first, still starting by the list; Stop ends it and its server.
  await p.sayfa.click('[data-eklenti="bekleyen"]');
  await p.bekle('listeye göre başlatılıyor', async () => (await durum('bekleyen')) === 'Starting…', 15000);
  await p.sayfa.click('[data-eylem="eklenti-durdur"]');
  await p.bekle('durdu', async () => (await durum('bekleyen')) === 'Stopped', 15000);
  await p.bekle('sunucu bitti', () => !yasiyor(sunucu));
  assert.equal(await dugmeKapali('[data-eylem="eklenti-baslat"]'), false);
  const govde = await p.sayfa.evaluate(() => document.body.innerText);
  assert.ok(!govde.includes('stopped while it was starting'), 'a start the user stopped is no error');
  await p.bekle('süreç kalmadı', () => klasordekiSurecler().length === 0);
  await ekran('baslatma-durduruldu');
});

test('an LLM plug-in without its model is held back; with the model and its server it starts; quitting leaves nothing', async () => {
  await p.sayfa.click('[data-eklenti="modelli"]');
  await p.bekle('model uyarısı', () => var_('[data-alan="eklenti-uyari"]'));
  assert.equal(await metin('[data-alan="eklenti-uyari"]'), 'Model not downloaded yet. Download it from the Plugins panel (top bar) first.');
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-eylem="eklenti-baslat"]').disabled), true);
  await ekran('model-eksik');

  yaz(path.join(eklentiDizini(), 'modelli', 'model.gguf'), 'model');
  await p.bekle('uyarı kalktı', async () => !(await var_('[data-alan="eklenti-uyari"]')), 15000);
  await p.sayfa.click('[data-eylem="eklenti-baslat"]');
  await p.bekle('LLM eklentisi çalışıyor', async () => (await metin('[data-alan="eklenti-durum"]')) === 'Running', 30000);
  const llm = Number(fs.readFileSync(path.join(eklentiDizini(), 'modelli', 'llm.pid'), 'utf8'));
  assert.ok(yasiyor(llm), 'the server runs');
  const surecler = klasordekiSurecler();
  assert.equal(surecler.length, 2, 'the plug-in and its server');
  await ekran('llm-calisiyor');

  await menuSec(p.sayfa, 'cik');
  assert.equal((await p.cikis).kod, 0);
  for (const pid of surecler) assert.ok(!yasiyor(pid), `process ${pid} ended with the program`);
});
