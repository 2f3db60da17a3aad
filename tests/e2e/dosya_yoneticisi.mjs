// A stand-in for the desktop's file manager on the test's session bus: a connection that owns
// org.freedesktop.FileManager1 and records every ShowItems call it answers. Speaks just enough of
// the D-Bus wire protocol (little-endian messages, EXTERNAL authentication) for that; no library
// is needed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const AD = 'org.freedesktop.FileManager1';

// --- marshalling ---------------------------------------------------------------------------

class Yazici {
  constructor() {
    this.parcalar = [];
    this.boy = 0;
  }
  hizala(n) {
    const bos = (n - (this.boy % n)) % n;
    if (bos) this.bayt(Buffer.alloc(bos));
  }
  bayt(b) {
    this.parcalar.push(b);
    this.boy += b.length;
  }
  y(v) {
    this.bayt(Buffer.from([v]));
  }
  u(v) {
    this.hizala(4);
    const b = Buffer.alloc(4);
    b.writeUInt32LE(v);
    this.bayt(b);
  }
  s(v) {
    const m = Buffer.from(v, 'utf8');
    this.u(m.length);
    this.bayt(Buffer.concat([m, Buffer.from([0])]));
  }
  g(v) {
    this.y(Buffer.byteLength(v));
    this.bayt(Buffer.from(`${v}\0`, 'utf8'));
  }
  sonuc() {
    return Buffer.concat(this.parcalar);
  }
}

class Okuyucu {
  constructor(b, konum = 0) {
    this.b = b;
    this.k = konum;
  }
  hizala(n) {
    this.k += (n - (this.k % n)) % n;
  }
  y() {
    return this.b[this.k++];
  }
  u() {
    this.hizala(4);
    const v = this.b.readUInt32LE(this.k);
    this.k += 4;
    return v;
  }
  s() {
    const n = this.u();
    const v = this.b.toString('utf8', this.k, this.k + n);
    this.k += n + 1;
    return v;
  }
  g() {
    const n = this.y();
    const v = this.b.toString('utf8', this.k, this.k + n);
    this.k += n + 1;
    return v;
  }
  // One value of a basic or variant type, as the header fields hold them.
  deger(tur) {
    switch (tur) {
      case 'y':
        return this.y();
      case 'u':
        return this.u();
      case 's':
      case 'o':
        return this.s();
      case 'g':
        return this.g();
      case 'v':
        return this.deger(this.g());
      default:
        throw new Error(`desteklenmeyen tür ${tur}`);
    }
  }
  // An array of strings.
  as() {
    const boy = this.u();
    const son = this.k + boy;
    const c = [];
    while (this.k < son) c.push(this.s());
    return c;
  }
}

const ALAN = { yol: 1, arayuz: 2, uye: 3, hata: 4, yanitSeri: 5, hedef: 6, gonderen: 7, imza: 8 };
const ALAN_TURU = { 1: 'o', 2: 's', 3: 's', 4: 's', 5: 'u', 6: 's', 7: 's', 8: 'g' };

function mesaj({ tur, seri, alanlar, govde = Buffer.alloc(0), bayrak = 0 }) {
  const y = new Yazici();
  y.bayt(Buffer.from('l'));
  y.y(tur);
  y.y(bayrak);
  y.y(1);
  y.u(govde.length);
  y.u(seri);
  const a = new Yazici();
  for (const [kod, deger] of Object.entries(alanlar)) {
    if (deger === undefined) continue;
    a.hizala(8);
    a.y(Number(kod));
    const t = ALAN_TURU[kod];
    a.g(t);
    if (t === 'u') a.u(deger);
    else if (t === 'g') a.g(deger);
    else a.s(deger);
  }
  const dizi = a.sonuc();
  y.u(dizi.length);
  y.hizala(8);
  y.bayt(dizi);
  y.hizala(8);
  y.bayt(govde);
  return y.sonuc();
}

// One whole message at the start of the buffer, or null while it is incomplete.
function mesajOku(b) {
  if (b.length < 16) return null;
  if (b[0] !== 0x6c) throw new Error('yalnız little-endian mesajlar');
  const govdeBoyu = b.readUInt32LE(4);
  const diziBoyu = b.readUInt32LE(12);
  const basSonu = 16 + diziBoyu + ((8 - ((16 + diziBoyu) % 8)) % 8);
  if (b.length < basSonu + govdeBoyu) return null;
  const o = new Okuyucu(b, 16);
  const alanlar = {};
  while (o.k < 16 + diziBoyu) {
    o.hizala(8);
    const kod = o.y();
    alanlar[kod] = o.deger('v');
  }
  return {
    tur: b[1],
    bayrak: b[2],
    seri: b.readUInt32LE(8),
    alanlar,
    govde: b.subarray(basSonu, basSonu + govdeBoyu),
    boy: basSonu + govdeBoyu,
  };
}

// --- the service ---------------------------------------------------------------------------

/** The socket of a "unix:path=…" or "unix:abstract=…" bus address. */
function soketYolu(adres) {
  for (const parca of adres.split(';')) {
    const m = /^unix:(path|abstract)=([^,]+)/.exec(parca);
    if (m) return m[1] === 'path' ? m[2] : `\0${m[2]}`;
  }
  throw new Error(`desteklenmeyen veri yolu adresi: ${adres}`);
}

/**
 * The file manager on the session bus the test runs with (DBUS_SESSION_BUS_ADDRESS, the one the
 * program is started on too), or on a bus of its own in the folder when there is none. `adres` is
 * that bus; `cagrilar` the ShowItems calls answered, each { uris, baslangic }; `birak()` gives the
 * name up (a desktop without a file manager); `kapat()` ends what it started.
 */
export async function dosyaYoneticisiBaslat(klasor) {
  let adres = process.env.DBUS_SESSION_BUS_ADDRESS;
  let daemon = null;
  if (!adres) {
    fs.mkdirSync(klasor, { recursive: true });
    adres = `unix:path=${path.join(klasor, 'bus')}`;
    daemon = spawn('dbus-daemon', ['--session', '--nofork', '--nopidfile', `--address=${adres}`, '--print-address=1'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let stderr = '';
    daemon.stderr.on('data', (d) => (stderr += d));
    await new Promise((coz, red) => {
      let cikti = '';
      daemon.stdout.on('data', (d) => {
        cikti += d;
        if (cikti.includes('\n')) coz();
      });
      daemon.once('exit', (kod) => red(new Error(`dbus-daemon çıktı (${kod}): ${stderr}`)));
    });
  }
  const soket = soketYolu(adres);

  const cagrilar = [];
  const baglanti = net.createConnection(soket);
  await new Promise((coz, red) => {
    baglanti.once('connect', coz);
    baglanti.once('error', red);
  });
  // EXTERNAL authentication: the bus knows the peer's uid from the socket.
  const uid = Buffer.from(String(process.getuid())).toString('hex');
  baglanti.write(Buffer.from([0]));
  baglanti.write(`AUTH EXTERNAL ${uid}\r\n`);
  let tampon = Buffer.alloc(0);
  await new Promise((coz, red) => {
    const dinle = (d) => {
      tampon = Buffer.concat([tampon, d]);
      const satir = tampon.indexOf('\r\n');
      if (satir < 0) return;
      const yanit = tampon.toString('ascii', 0, satir);
      tampon = tampon.subarray(satir + 2);
      baglanti.off('data', dinle);
      if (yanit.startsWith('OK ')) coz();
      else red(new Error(`kimlik doğrulanmadı: ${yanit}`));
    };
    baglanti.on('data', dinle);
  });
  baglanti.write('BEGIN\r\n');

  let seri = 0;
  const bekleyen = new Map();
  const cagir = (uye, imza, govde) => {
    const s = ++seri;
    baglanti.write(
      mesaj({
        tur: 1,
        seri: s,
        alanlar: { [ALAN.yol]: '/org/freedesktop/DBus', [ALAN.arayuz]: 'org.freedesktop.DBus', [ALAN.uye]: uye, [ALAN.hedef]: 'org.freedesktop.DBus', [ALAN.imza]: imza },
        govde,
      }),
    );
    return new Promise((coz, red) => bekleyen.set(s, { coz, red }));
  };
  const yanitla = (m, govde, imza) =>
    baglanti.write(
      mesaj({
        tur: 2,
        seri: ++seri,
        alanlar: { [ALAN.yanitSeri]: m.seri, [ALAN.hedef]: m.alanlar[ALAN.gonderen], [ALAN.imza]: imza },
        govde,
      }),
    );
  const hataYanitla = (m, ad) =>
    baglanti.write(mesaj({ tur: 3, seri: ++seri, alanlar: { [ALAN.hata]: ad, [ALAN.yanitSeri]: m.seri, [ALAN.hedef]: m.alanlar[ALAN.gonderen] } }));

  baglanti.on('data', (d) => {
    tampon = Buffer.concat([tampon, d]);
    for (;;) {
      const m = mesajOku(tampon);
      if (!m) return;
      tampon = tampon.subarray(m.boy);
      if (m.tur === 2 || m.tur === 3) {
        const b = bekleyen.get(m.alanlar[ALAN.yanitSeri]);
        bekleyen.delete(m.alanlar[ALAN.yanitSeri]);
        if (m.tur === 2) b?.coz(m);
        else b?.red(new Error(String(m.alanlar[ALAN.hata])));
      } else if (m.tur === 1) {
        if (m.alanlar[ALAN.arayuz] === AD && m.alanlar[ALAN.uye] === 'ShowItems' && m.alanlar[ALAN.imza] === 'ass') {
          const o = new Okuyucu(m.govde);
          const uris = o.as();
          cagrilar.push({ uris, baslangic: o.s() });
          yanitla(m);
        } else if (!(m.bayrak & 1)) {
          hataYanitla(m, 'org.freedesktop.DBus.Error.UnknownMethod');
        }
      }
    }
  });

  await cagir('Hello');
  // DO_NOT_QUEUE; 1 is "the primary owner now".
  const istek = new Yazici();
  istek.s(AD);
  istek.u(4);
  const r = await cagir('RequestName', 'su', istek.sonuc());
  const sonuc = new Okuyucu(r.govde).u();
  if (sonuc !== 1) throw new Error(`${AD} alınamadı: ${sonuc}`);

  const birak = async () => {
    const b = new Yazici();
    b.s(AD);
    await cagir('ReleaseName', 's', b.sonuc());
  };
  const kapat = async () => {
    baglanti.destroy();
    if (daemon && daemon.exitCode === null) {
      const cikti = new Promise((coz) => daemon.once('exit', coz));
      daemon.kill('SIGTERM');
      await cikti;
    }
  };
  return { adres, cagrilar, birak, kapat };
}
