// A loopback git server for remote tests: the installed `git http-backend` behind Basic auth,
// over http or, with a certificate, https.
//
// Run on its own: `node git_sunucusu.mjs '<json>'` with {kok, kullanici?, sifre?, sertifika?,
// anahtar?, dinle?, ad?} (dinle: the address to listen on, 127.0.0.1 unless given; ad: the host
// name its addresses use, for a certificate made out to a name); it prints "port <n>" on its first line and serves until its standard input closes.
// Imported, `gitSunucusuBaslat(ayar)` gives {port, adres(yol), sayac(), kapat()}.
//
// Without `kullanici` every request is served anonymously. With it, a request without
// credentials gets 401 and a challenge; every request that carries an Authorization header counts
// as one authentication attempt (GET /_sayac answers the count, POST /_sifirla sets it to 0, on the git port and on a control
// port of 127.0.0.1 printed after it), and
// only the right user and password reach the backend, as REMOTE_USER (so pushes are accepted).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import { fileURLToPath } from 'node:url';

export function gitSunucusuBaslat(ayar) {
  let sayac = 0;
  const beklenen =
    ayar.kullanici === undefined ? null : 'Basic ' + Buffer.from(`${ayar.kullanici}:${ayar.sifre ?? ''}`).toString('base64');

  const isle = (istek, yanit) => {
    const url = new URL(istek.url, 'http://x');
    if (url.pathname === '/_sayac') return yanit.end(String(sayac));
    if (url.pathname === '/_sifirla') {
      sayac = 0;
      return yanit.end('0');
    }
    if (beklenen !== null) {
      const gelen = istek.headers.authorization;
      if (gelen === undefined) {
        yanit.writeHead(401, { 'WWW-Authenticate': 'Basic realm="git"' });
        return yanit.end();
      }
      sayac++;
      if (gelen !== beklenen) {
        yanit.writeHead(401, { 'WWW-Authenticate': 'Basic realm="git"' });
        return yanit.end();
      }
    }
    const ortam = {
      PATH: process.env.PATH,
      GIT_PROJECT_ROOT: ayar.kok,
      GIT_HTTP_EXPORT_ALL: '1',
      PATH_INFO: decodeURIComponent(url.pathname),
      REQUEST_METHOD: istek.method,
      QUERY_STRING: url.search.slice(1),
      CONTENT_TYPE: istek.headers['content-type'] ?? '',
      REMOTE_USER: ayar.kullanici ?? 'anonim',
      REMOTE_ADDR: '127.0.0.1',
      GIT_CONFIG_NOSYSTEM: '1',
      HOME: ayar.kok,
    };
    if (istek.headers['content-encoding']) ortam.HTTP_CONTENT_ENCODING = istek.headers['content-encoding'];
    if (istek.headers['git-protocol']) ortam.GIT_PROTOCOL = istek.headers['git-protocol'];
    const cocuk = spawn('git', ['http-backend'], { env: ortam, stdio: ['pipe', 'pipe', 'ignore'] });
    istek.pipe(cocuk.stdin);
    let tampon = Buffer.alloc(0);
    let basladi = false;
    cocuk.stdout.on('data', (parca) => {
      if (basladi) return yanit.write(parca);
      tampon = Buffer.concat([tampon, parca]);
      let son = tampon.indexOf('\r\n\r\n');
      let ayrac = 4;
      if (son < 0) {
        son = tampon.indexOf('\n\n');
        ayrac = 2;
      }
      if (son < 0) return;
      let durum = 200;
      const basliklar = {};
      for (const satir of tampon.subarray(0, son).toString().split(/\r?\n/)) {
        const i = satir.indexOf(':');
        if (i < 0) continue;
        const ad = satir.slice(0, i).trim();
        const deger = satir.slice(i + 1).trim();
        if (ad.toLowerCase() === 'status') durum = parseInt(deger, 10);
        else basliklar[ad] = deger;
      }
      yanit.writeHead(durum, basliklar);
      basladi = true;
      yanit.write(tampon.subarray(son + ayrac));
    });
    cocuk.stdout.on('end', () => {
      if (!basladi) yanit.writeHead(500);
      yanit.end();
    });
  };

  const sunucu = ayar.sertifika
    ? https.createServer({ cert: fs.readFileSync(ayar.sertifika), key: fs.readFileSync(ayar.anahtar) }, isle)
    : http.createServer(isle);
  // The count is read over plain http on 127.0.0.1, whatever the git side listens on.
  const kontrol = http.createServer((istek, yanit) => {
    const url = new URL(istek.url, 'http://x');
    if (url.pathname === '/_sifirla') sayac = 0;
    yanit.end(String(sayac));
  });
  return new Promise((coz) => {
    sunucu.listen(ayar.port ?? 0, ayar.dinle ?? '127.0.0.1', () => kontrol.listen(0, '127.0.0.1', () => {
      const port = sunucu.address().port;
      const kontrolPortu = kontrol.address().port;
      const sema = ayar.sertifika ? 'https' : 'http';
      coz({
        port,
        adres: (yol) => `${sema}://${ayar.ad ?? ayar.dinle ?? '127.0.0.1'}:${port}${yol}`,
        sayac: () => sayac,
        sifirla: () => {
          sayac = 0;
        },
        kontrolPortu,
        kapat: () => new Promise((k) => kontrol.close(() => sunucu.close(() => k()))),
      });
    }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const s = await gitSunucusuBaslat(JSON.parse(process.argv[2]));
  process.stdout.write(`port ${s.port} ${s.kontrolPortu}\n`);
  process.stdin.resume();
  process.stdin.on('end', () => process.exit(0));
}
