// Shared steps of the end-to-end tests: start the real program offscreen with a temporary HOME,
// connect over the DevTools protocol, call through the page's own bridge.
import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const PROGRAM = process.env.TSVDL_PROGRAM;
export const CIKTI = process.env.TSVDL_TEST_CIKTI ?? path.join(os.tmpdir(), 'tsvdl-e2e');
// Screenshots land here; a folder named from outside may not exist yet.
fs.mkdirSync(CIKTI, { recursive: true });
if (!PROGRAM) throw new Error('TSVDL_PROGRAM must name the built executable');

// A port free when picked, drawn below the range the system hands out by itself (for listen(0)
// and every outgoing connection), where only another such draw can take it before the program
// listens on it.
function kendiliginden() {
  try {
    const [alt] = fs.readFileSync('/proc/sys/net/ipv4/ip_local_port_range', 'utf8').trim().split(/\s+/).map(Number);
    if (alt > 11000) return alt;
  } catch {}
  return null;
}
function bosPort() {
  const ust = kendiliginden();
  const dene = (port) =>
    new Promise((coz) => {
      const s = net.createServer();
      s.once('error', () => coz(null));
      s.listen(port, '127.0.0.1', () => {
        const { port: verilen } = s.address();
        s.close(() => coz(verilen));
      });
    });
  return (async () => {
    for (let i = 0; ust && i < 20; i++) {
      const port = await dene(10000 + crypto.randomInt(ust - 10000));
      if (port) return port;
    }
    const port = await dene(0);
    if (!port) throw new Error('no free loopback port');
    return port;
  })();
}

/**
 * Who listens on the loopback TCP port: null when no one does yet, true when the process `pid`
 * or one it started does, false when another does. A port handed to the program is free only
 * when it is picked: with several programs starting at once another may take it first, and the
 * endpoint found on it would then be that other program's.
 */
export function portunSahibi(port, pid) {
  const onaltilik = `:${port.toString(16).toUpperCase().padStart(4, '0')}`;
  const soketler = new Set();
  for (const tablo of ['/proc/net/tcp', '/proc/net/tcp6']) {
    let metin;
    try {
      metin = fs.readFileSync(tablo, 'utf8');
    } catch {
      continue;
    }
    for (const satir of metin.split('\n').slice(1)) {
      const a = satir.trim().split(/\s+/);
      // the local address, the state (0A: listening) and the socket's inode
      if (a.length > 9 && a[1].endsWith(onaltilik) && a[3] === '0A') soketler.add(`socket:[${a[9]}]`);
    }
  }
  if (soketler.size === 0) return null;
  const ebeveyn = new Map();
  for (const ad of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(ad)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${ad}/stat`, 'utf8');
      ebeveyn.set(Number(ad), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const soyundan = (x) => {
    for (let y = x; y > 1; y = ebeveyn.get(y) ?? 0) if (y === pid) return true;
    return false;
  };
  for (const x of ebeveyn.keys()) {
    if (!soyundan(x)) continue;
    let fdler;
    try {
      fdler = fs.readdirSync(`/proc/${x}/fd`);
    } catch {
      continue;
    }
    for (const fd of fdler) {
      try {
        if (soketler.has(fs.readlinkSync(`/proc/${x}/fd/${fd}`))) return true;
      } catch {}
    }
  }
  return false;
}

// Waits for a condition by asking again whenever the previous answer came back, up to a limit:
// the program is a separate process, so its readiness can only be observed.
export async function bekle(ne, kosul, sureMs = 60000, gunluk = () => '') {
  const son = Date.now() + sureMs;
  let sonHata;
  while (Date.now() < son) {
    try {
      const v = await kosul();
      if (v) return v;
    } catch (e) {
      sonHata = e;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`beklenen olmadı: ${ne}${sonHata ? ` (${sonHata.message})` : ''}\n--- stderr ---\n${gunluk()}`);
}

/**
 * Opens a connection by double-clicking its row in the left panel, as a user does. A double
 * click whose second half lands after the panel moved (a tree above it growing, a box being
 * filled) reaches no row; the row is then still closed and untouched, and is pressed again.
 */
export async function baglantiyiAc(sayfa, ad, sureMs = 60000) {
  const satir = `.sp-satir[data-baglanti="${ad}"]`;
  const tepki = () =>
    sayfa.evaluate((s) => {
      const el = document.querySelector(s);
      if (!el) return false;
      return !el.querySelector('.durum-nokta.kapali') || !!el.getAttribute('title') || !!document.querySelector('.onay-diyalogu');
    }, satir);
  await bekle(`${ad} satırı`, () => sayfa.evaluate((s) => !!document.querySelector(s), satir));
  await sayfa.click(satir, { clickCount: 2 });
  try {
    await bekle(`${ad} açılıyor`, tepki, 15000);
  } catch {
    await sayfa.click(satir, { clickCount: 2 });
    await bekle(`${ad} açılıyor`, tepki, sureMs);
  }
}

export function ortam(ev, ek = {}) {
  const env = { ...process.env };
  delete env.XDG_DATA_HOME;
  delete env.XDG_STATE_HOME;
  delete env.TSVDL_TARAYICI_KISAYOLLARI;
  return Object.assign(env, {
    HOME: ev,
    QT_QPA_PLATFORM: 'offscreen',
    QTWEBENGINE_DISABLE_SANDBOX: '1',
    QTWEBENGINE_CHROMIUM_FLAGS: '--disable-gpu --disable-background-networking --disable-component-update --no-first-run',
    ...ek,
  });
}

// Starts the program and gives what the tests need of it. ortamEk adds environment variables
// of the test's own (an update server, a download folder); program another executable than
// TSVDL_PROGRAM (a benchmark comparing two builds); ayriGrup starts it as the leader of a
// process group of its own, as a desktop session starts a program (a signal to the group then
// reaches the program and every process it started).
// port: the DevTools port to try first (a test of a taken port); else a free one.
export async function programiBaslat({ ev, argumanlar = [], cwd, ortamEk = {}, program = PROGRAM, ayriGrup = false, port } = {}) {
  ev ??= fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  const p = { ev, stderr: '' };
  p.logDizini = path.join(ortamEk.XDG_STATE_HOME ?? path.join(ev, '.local/state'), 'com.orvantel.tessaravondel/logs');
  // When another process holds the port before the program listens there, the program has no
  // endpoint: it is started again on another port, a few times at most.
  for (let deneme = 1; ; deneme++) {
    port ??= await bosPort();
    p.stderr = '';
    const surec = spawn(program, argumanlar, {
      env: ortam(ev, { ...ortamEk, QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}` }),
      cwd: cwd ?? ev,
      stdio: ['ignore', 'pipe', 'pipe'],
      detached: ayriGrup,
    });
    p.surec = surec;
    surec.stderr.on('data', (d) => (p.stderr += d));
    surec.stdout.on('data', () => {});
    p.cikis = new Promise((coz) => surec.on('exit', (kod, sinyal) => coz({ kod, sinyal })));
    const sahip = await bekle(
      'DevTools portunu dinleyen',
      () => {
        if (surec.exitCode !== null || surec.signalCode !== null) return 'bitti';
        const s = portunSahibi(port, surec.pid);
        return s === null ? null : s ? 'kendisi' : 'baskasi';
      },
      60000,
      () => p.stderr,
    );
    if (sahip === 'kendisi') break;
    if (sahip === 'bitti' || deneme === 3) {
      throw new Error(`the program did not listen on its DevTools port ${port} (${sahip})\n--- stderr ---\n${p.stderr}`);
    }
    surec.kill('SIGKILL');
    if (ayriGrup) {
      try {
        process.kill(-surec.pid, 'SIGKILL');
      } catch {}
    }
    await p.cikis;
    port = undefined;
  }
  p.devtoolsPortu = port;
  // What a failed wait shows: the program's error output and the last lines of its own logs.
  const kuyruk = (ad) => {
    try {
      return fs.readFileSync(path.join(p.logDizini, ad), 'utf8').split('\n').slice(-40).join('\n');
    } catch {
      return '(none)';
    }
  };
  const gunluk = () => `${p.stderr}\n--- olcum.log ---\n${kuyruk('olcum.log')}\n--- sidecar.log ---\n${kuyruk('sidecar.log')}`;
  await bekle('DevTools uç noktası', async () => (await fetch(`http://127.0.0.1:${port}/json/version`)).ok, 60000, gunluk);
  p.tarayici = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null });
  p.sayfa = await bekle('ana pencerenin sayfası', async () => {
    for (const s of await p.tarayici.pages()) if (s.url().startsWith('tsvdl://app/')) return s;
    return null;
  }, 60000, gunluk);
  await bekle('köprü', () => p.sayfa.evaluate(() => window.__tsvdlKopru !== undefined).catch(() => false), 60000, gunluk);
  p.cagir = (komut, args = {}) => cagir(p.sayfa, komut, args);
  p.slot = (ad, ...args) => slot(p.sayfa, ad, ...args);
  p.bekle = (ne, kosul, sure) => bekle(ne, kosul, sure, gunluk);
  p.kapat = async () => {
    try {
      await p.tarayici?.disconnect();
    } catch {}
    if (p.surec.exitCode === null && p.surec.signalCode === null) p.surec.kill('SIGKILL');
    if (ayriGrup) {
      try {
        process.kill(-p.surec.pid, 'SIGKILL');
      } catch {}
    }
    fs.rmSync(ev, { recursive: true, force: true });
  };
  return p;
}

/** The data folder of a program started with this HOME. */
export const veriKlasoru = (ev) => path.join(ev, '.local/share/Tessaravondel');

/**
 * What the program keeps in its data folder under the name ("acik-worksheetler": the open tabs,
 * "kaynak-taslaklar": the source drafts), parsed; null while there is none (or it is being
 * replaced and cannot be read whole, which a write by renaming never leaves).
 */
export function kalici(ev, ad) {
  try {
    return JSON.parse(fs.readFileSync(path.join(veriKlasoru(ev), `${ad}.json`), 'utf8'));
  } catch {
    return null;
  }
}

/**
 * Whether the web view's own storage has written the key to its files in the state folder. The
 * engine keeps a page's localStorage writes in memory for a few seconds first: a test that kills
 * the program must wait for this, or a restart finds the value gone (the terms accepted, say).
 */
export function yerelDepodaMi(p, anahtar) {
  const klasor = path.join(path.dirname(p.logDizini), 'webview', 'Local Storage', 'leveldb');
  let adlar;
  try {
    adlar = fs.readdirSync(klasor);
  } catch {
    return false;
  }
  const aranan = Buffer.from(anahtar, 'latin1');
  return adlar.some((a) => {
    try {
      return fs.readFileSync(path.join(klasor, a)).includes(aranan);
    } catch {
      return false;
    }
  });
}

export function cagir(sayfa, komut, args = {}) {
  return sayfa.evaluate(
    async (komut, args) => {
      const k = await window.__tsvdlKopru;
      window.__e2eNo = (window.__e2eNo ?? 100000) + 1;
      const no = window.__e2eNo;
      return await new Promise((coz) => {
        const dinle = (n, basarili, govde) => {
          if (n !== no) return;
          k.yanit.disconnect(dinle);
          coz({ basarili, govde: JSON.parse(govde) });
        };
        k.yanit.connect(dinle);
        k.invoke(no, komut, JSON.stringify(args));
      });
    },
    komut,
    args,
  );
}

export function slot(sayfa, ad, ...args) {
  return sayfa.evaluate(
    async (ad, args) => {
      const k = await window.__tsvdlKopru;
      return await new Promise((coz) => k[ad](...args, coz));
    },
    ad,
    args,
  );
}

// Records every event that reaches the page, for the test to read.
export function olaylariKaydet(sayfa) {
  return sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    window.__e2eOlaylar = [];
    k.olay.connect((ad, yuk) => window.__e2eOlaylar.push([ad, JSON.parse(yuk)]));
  });
}
export const kaydedilenOlaylar = (sayfa) => sayfa.evaluate(() => window.__e2eOlaylar);

// Accepts the terms of use in a main window that shows them, through the gate's own controls,
// and waits for the main view behind it.
/**
 * Saves connection definitions (host, port and service default to the simulated database's) and
 * tells the main window its list changed, as the connections window would; waits for their rows
 * in the left panel.
 */
export async function baglantilariEkle(p, tanimlar) {
  for (const { sifre, ...tanim } of tanimlar) {
    const kayit = await p.cagir('baglanti_kaydet', {
      tanim: { host: 'localhost', port: 1521, servis: 'TSVDL', ...tanim },
      sifre,
      eskiAd: null,
      yeni: true,
    });
    if (!kayit.basarili) throw new Error(`baglanti_kaydet ${tanim.ad}: ${JSON.stringify(kayit.govde)}`);
  }
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('by-liste', '[]', '', coz));
  });
  const adlar = tanimlar.map((t) => t.ad);
  await p.bekle('bağlantı satırları', () =>
    p.sayfa.evaluate((a) => a.every((x) => !!document.querySelector(`.sp-satir[data-baglanti="${x}"]`)), adlar),
  );
}

/**
 * Settings as another window (the settings window) changes them: the stored record, then the
 * bridge's notice to the main window.
 */
export async function ayarlariDegistir(p, kismi) {
  await p.sayfa.evaluate((kismi) => {
    const eski = JSON.parse(localStorage.getItem('ayarlar') ?? '{}');
    localStorage.setItem('ayarlar', JSON.stringify({ ...eski, ...kismi }));
  }, kismi);
  const yanit = await p.slot('olayYay', 'tsvdl-ayar-koprusu', JSON.stringify({ tur: 'ayarlar', kaynak: 'e2e' }), 'main');
  if (yanit !== '') throw new Error(`tsvdl-ayar-koprusu: ${yanit}`);
}

export async function kosullariKabulEt(sayfa, sureMs = 30000) {
  await bekle('kullanım koşulları', () => sayfa.evaluate(() => !!document.querySelector('.kosullar-diyalogu')), sureMs);
  await sayfa.click('.kosullar-onay input');
  await sayfa.click('.kosullar-altlik .birincil');
  await bekle('ana görünüm', () => sayfa.evaluate(() => !!document.querySelector('.ana-uygulama')), sureMs);
}

// The page of the window with this label, once the program has opened it.
export async function pencereSayfasi(tarayici, etiket, sureMs = 30000) {
  const hedef = await tarayici.waitForTarget((t) => t.url().includes(`pencere=${etiket}`), { timeout: sureMs });
  return hedef.page();
}

// A click on the native menu's item: the event the back end sends to the main window for it.
export async function menuSec(sayfa, kimlik) {
  await sayfa.evaluate(async (k) => {
    const kopru = await window.__tsvdlKopru;
    await new Promise((coz) => kopru.olayYay('menu-secim', JSON.stringify(k), 'main', coz));
  }, kimlik);
}

// minisign keys and signatures made for a test with node:crypto, in minisign's formats: `genel` is
// the public key as the program takes it (Base64 of the whole .pub file).
export function anahtarYap() {
  const { publicKey, privateKey } = crypto.generateKeyPairSync('ed25519');
  const ham = Buffer.from(publicKey.export({ format: 'jwk' }).x, 'base64url');
  const kimlik = crypto.randomBytes(8);
  const satir = Buffer.concat([Buffer.from('Ed'), kimlik, ham]).toString('base64');
  const gosterim = Buffer.from(kimlik).reverse().toString('hex').toUpperCase();
  const pub = `untrusted comment: minisign public key ${gosterim}\n${satir}\n`;
  return { privateKey, kimlik, genel: Buffer.from(pub).toString('base64') };
}

// A prehashed ("ED") signature file: the file's BLAKE2b-512 signed, then the signature and the
// trusted comment signed together.
export function imzala(a, veri, yorum = 'timestamp:1766221200\tfile:tessaravondel-99.0.0.tar.gz') {
  const ozet = crypto.createHash('blake2b512').update(veri).digest();
  const imza = crypto.sign(null, ozet, a.privateKey);
  const satir = Buffer.concat([Buffer.from('ED'), a.kimlik, imza]).toString('base64');
  const genel = crypto.sign(null, Buffer.concat([imza, Buffer.from(yorum)]), a.privateKey);
  return `untrusted comment: signature from minisign secret key\n${satir}\ntrusted comment: ${yorum}\n${genel.toString('base64')}\n`;
}
