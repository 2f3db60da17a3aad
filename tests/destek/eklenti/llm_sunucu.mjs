// An LLM server for the tests: answers GET /health on 127.0.0.1:<port> with 503 for its first
// <bekle> requests, then 200; with --hazir-dosyasi, 503 until that file exists. With --cik it
// exits at once. Writes its pid to "llm.pid" in its working folder, so that a test can see
// whether it is still there. With --torun the server runs as the child of a wrapper process, in
// the wrapper's process group, as behind a launcher script; the wrapper writes "sarmalayici.pid".
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, writeFileSync } from 'node:fs';

const arg = (ad, varsayilan) => {
  const i = process.argv.indexOf(ad);
  return i >= 0 ? process.argv[i + 1] : varsayilan;
};

function sunucu() {
  writeFileSync('llm.pid', String(process.pid));
  if (process.argv.includes('--cik')) process.exit(1);
  const port = Number(arg('--port', '0'));
  let bekle = Number(arg('--bekle', '0'));
  const hazirDosyasi = arg('--hazir-dosyasi', null);
  createServer((istek, yanit) => {
    if (istek.url !== '/health') {
      yanit.writeHead(404).end();
      return;
    }
    if (bekle > 0 || (hazirDosyasi && !existsSync(hazirDosyasi))) {
      bekle--;
      yanit.writeHead(503).end('loading');
      return;
    }
    yanit.writeHead(200, { 'content-type': 'application/json' }).end('{"status":"ok"}');
  }).listen(port, '127.0.0.1');
}

if (process.argv.includes('--torun')) {
  writeFileSync('sarmalayici.pid', String(process.pid));
  const argumanlar = process.argv.slice(1).filter((a) => a !== '--torun');
  const cocuk = spawn(process.execPath, argumanlar, { stdio: 'inherit' });
  cocuk.on('exit', (kod) => process.exit(kod ?? 1));
  setInterval(() => {}, 1 << 30);
} else {
  sunucu();
}
