// A loopback HTTP file server for download tests (C++ tests, e2e and benchmarks).
//
// Run on its own (`node http_sunucusu.mjs [port]`) it prints "port <n>" on its first line and
// serves until its standard input closes; imported, `sunucuBaslat()` gives {port, adres, kapat}.
//
// Every path serves a generated file: byte i of a file with seed s is
//   BLOK[(i + s * 7919) % 65521]
// where BLOK is a fixed pseudo-random block (see `blokYap`), so any range of a file of any size
// is cheap to produce and the same for every reader. The file of a path is 5000 bytes with seed 0
// until a rule says otherwise.
//
// The test chooses per request what the server does: POST /_ayar with
//   {"yol": "/a", "kurallar": [rule, rule, ...]}
// Each request for that path takes the first rule of its list; the last rule stays for every
// request after it. A rule is an object with any of:
//   boyut, tohum          the file's size and seed
//   metin, icerik64       serve these bytes (UTF-8 text, or Base64) instead of a generated file
//   aralik                "uy" (default: a Range gets 206), "yoksay" (always 200 and the whole file)
//   etag, sonDegisim      ETag / Last-Modified sent with the reply; an If-Range that matches
//                         neither makes the reply the whole file (200)
//   durum                 answer this status with no body (a 416 gets "bytes */<size>"
//                         unless `cr` says otherwise)
//   cr                    the content-range value to send instead of the right one (null: none);
//                         latin-1 characters go out as single bytes
//   uzunluksuz            no Content-Length (the body ends when the connection closes)
//   kes                   close the connection after this many body bytes
//   yonlendir             answer 302 with this Location
//   damla                 {"bayt": n, "ms": t}: send n bytes every t ms
//   bekle                 never answer
//   kopar                 drop the connection without answering
//   govde                 answer `durum` (200 when absent) with this text as a JSON body: the
//                         stand-in for a service that answers requests (the error-report service)
// GET /_kayit?yol=/a gives the requests that path received ({yontem, yol, basliklar}); POST
// /_sifirla forgets every rule and request. The request body of a POST is kept as `govde`.
import http from 'node:http';
import { fileURLToPath } from 'node:url';

const BLOK_BOYU = 65521;

function blokYap() {
  const b = Buffer.alloc(BLOK_BOYU);
  let x = 0x9e3779b9;
  for (let i = 0; i < BLOK_BOYU; i++) {
    x ^= x << 13;
    x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5;
    x >>>= 0;
    b[i] = x & 0xff;
  }
  return b;
}

const BLOK = blokYap();
// Twice the block and a little more, so that any 64 KiB window is one slice.
const CIFT = Buffer.concat([BLOK, BLOK, BLOK.subarray(0, 70000)]);
const PARCA = 64 * 1024;

/** The bytes [bas, son) of the file with seed `tohum`. */
export function dosyaParcasi(tohum, bas, son) {
  const out = Buffer.alloc(son - bas);
  let yazilan = 0;
  while (yazilan < out.length) {
    const k = (bas + yazilan + tohum * 7919) % BLOK_BOYU;
    const n = Math.min(out.length - yazilan, PARCA);
    CIFT.copy(out, yazilan, k, k + n);
    yazilan += n;
  }
  return out;
}

function aralikOku(deger, boyut) {
  const m = /^bytes=(\d+)-(\d*)$/.exec(deger ?? '');
  if (!m) return null;
  const bas = Number(m[1]);
  const son = m[2] === '' ? boyut - 1 : Math.min(Number(m[2]), boyut - 1);
  if (bas >= boyut || son < bas) return { yetersiz: true };
  return { bas, son };
}

export async function sunucuBaslat({ port = 0, host = '127.0.0.1' } = {}) {
  let kurallar = new Map();
  let kayitlar = [];
  const soketler = new Set();

  const sunucu = http.createServer((istek, yanit) => {
    const url = new URL(istek.url, 'http://x');
    const parcalar = [];
    istek.on('data', (p) => parcalar.push(p));
    istek.on('end', () => {
      const govde = Buffer.concat(parcalar);
      if (url.pathname === '/_ayar' && istek.method === 'POST') {
        try {
          const a = JSON.parse(govde.toString('utf8'));
          kurallar.set(a.yol, [...a.kurallar]);
          yanit.writeHead(204).end();
        } catch (e) {
          yanit.writeHead(400).end(String(e));
        }
        return;
      }
      if (url.pathname === '/_kayit') {
        const yol = url.searchParams.get('yol');
        const liste = kayitlar.filter((k) => yol === null || k.yol === yol);
        yanit.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify(liste));
        return;
      }
      if (url.pathname === '/_sifirla' && istek.method === 'POST') {
        kurallar = new Map();
        kayitlar = [];
        yanit.writeHead(204).end();
        return;
      }
      kayitlar.push({ yontem: istek.method, yol: url.pathname, basliklar: istek.headers, govde: govde.toString('utf8') });
      const liste = kurallar.get(url.pathname) ?? [{}];
      const kural = liste.length > 1 ? liste.shift() : liste[0];
      sun(istek, yanit, kural);
    });
  });
  sunucu.on('connection', (s) => {
    soketler.add(s);
    s.on('close', () => soketler.delete(s));
  });

  function sun(istek, yanit, k) {
    if (k.bekle) return;
    if (k.kopar) {
      istek.socket.destroy();
      return;
    }
    if (typeof k.govde === 'string') {
      const b = Buffer.from(k.govde, 'utf8');
      yanit.writeHead(k.durum ?? 200, { 'content-type': 'application/json', 'content-length': String(b.length) }).end(b);
      return;
    }
    if (k.yonlendir) {
      yanit.writeHead(302, { location: k.yonlendir, 'content-length': '0' }).end();
      return;
    }
    const sabit = k.metin !== undefined ? Buffer.from(k.metin, 'utf8') : k.icerik64 !== undefined ? Buffer.from(k.icerik64, 'base64') : null;
    const boyut = sabit ? sabit.length : (k.boyut ?? 5000);
    const tohum = k.tohum ?? 0;
    const parcasi = (b, s) => (sabit ? sabit.subarray(b, s) : dosyaParcasi(tohum, b, s));
    const basliklar = {};
    if (k.etag) basliklar.etag = k.etag;
    if (k.sonDegisim) basliklar['last-modified'] = k.sonDegisim;
    if (k.durum) {
      const cr = 'cr' in k ? k.cr : k.durum === 416 ? `bytes */${boyut}` : null;
      if (cr !== null) basliklar['content-range'] = cr;
      basliklar['content-length'] = '0';
      yanit.writeHead(k.durum, basliklar).end();
      return;
    }
    let bas = 0;
    let son = boyut - 1;
    let durum = 200;
    const ifRange = istek.headers['if-range'];
    const dogrulayiciTutar = ifRange === undefined || ifRange === k.etag || ifRange === k.sonDegisim;
    if (istek.headers.range && k.aralik !== 'yoksay' && dogrulayiciTutar) {
      const a = aralikOku(istek.headers.range, boyut);
      if (a?.yetersiz) {
        basliklar['content-range'] = 'cr' in k ? k.cr : `bytes */${boyut}`;
        if (basliklar['content-range'] === null) delete basliklar['content-range'];
        basliklar['content-length'] = '0';
        yanit.writeHead(416, basliklar).end();
        return;
      }
      if (a) {
        bas = a.bas;
        son = a.son;
        durum = 206;
        basliklar['content-range'] = `bytes ${bas}-${son}/${boyut}`;
      }
    }
    if ('cr' in k) {
      if (k.cr === null) delete basliklar['content-range'];
      else basliklar['content-range'] = k.cr;
    }
    const uzunluk = son + 1 - bas;
    if (!k.uzunluksuz) basliklar['content-length'] = String(uzunluk);
    else basliklar.connection = 'close';
    yanit.writeHead(durum, basliklar);
    if (istek.method === 'HEAD') {
      yanit.end();
      return;
    }
    const kes = k.kes ?? Infinity;
    const sinir = Math.min(uzunluk, kes);
    let gonderilen = 0;
    const adim = k.damla?.bayt ?? PARCA * 4;
    const yaz = () => {
      while (gonderilen < sinir) {
        const n = Math.min(adim, sinir - gonderilen);
        const p = parcasi(bas + gonderilen, bas + gonderilen + n);
        gonderilen += n;
        const devam = yanit.write(p);
        if (k.damla && gonderilen < sinir) {
          setTimeout(yaz, k.damla.ms);
          return;
        }
        if (!devam && gonderilen < sinir) {
          yanit.once('drain', yaz);
          return;
        }
      }
      if (sinir < uzunluk) {
        // Let what was written reach the client, then drop the connection mid-body.
        yanit.socket?.end();
      } else {
        yanit.end();
      }
    };
    yaz();
  }

  await new Promise((coz, reddet) => {
    sunucu.once('error', reddet);
    sunucu.listen(port, host, coz);
  });
  const gercekPort = sunucu.address().port;
  return {
    port: gercekPort,
    adres: `http://${host}:${gercekPort}`,
    kapat: () =>
      new Promise((coz) => {
        for (const s of soketler) s.destroy();
        sunucu.close(() => coz());
      }),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const s = await sunucuBaslat({ port: Number(process.argv[2] ?? 0) });
  process.stdout.write(`port ${s.port}\n`);
  process.stdin.resume();
  process.stdin.on('end', () => process.exit(0));
  process.stdin.on('close', () => process.exit(0));
}
