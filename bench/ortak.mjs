// What the hand-run benchmarks share: a JSON-lines child driven as the C++ client drives the
// sidecar, and a worksheet of the real program connected to the simulated database.
import { spawn } from 'node:child_process';
import readline from 'node:readline';

// Starts `betik` with Node against the simulated database in `dizin`; `cagir(metod, params)`
// resolves with the reply's result or rejects with its error text, `bitir()` ends the child.
export function cocukBaslat(betik, dizin) {
  const cocuk = spawn(process.execPath, [betik], {
    env: { ...process.env, NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: dizin },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const bekleyen = new Map();
  let no = 0;
  readline.createInterface({ input: cocuk.stdout }).on('line', (s) => {
    const y = JSON.parse(s);
    const b = bekleyen.get(y.id);
    bekleyen.delete(y.id);
    if (y.hata) b.red(new Error(y.hata));
    else b.coz(y.sonuc);
  });
  const cagir = (metod, params) =>
    new Promise((coz, red) => {
      const id = ++no;
      bekleyen.set(id, { coz, red });
      cocuk.stdin.write(`${JSON.stringify({ id, metod, params })}\n`);
    });
  return { cagir, bitir: () => new Promise((r) => { cocuk.once('exit', r); cocuk.stdin.end(); }) };
}

// Saves a connection `ad` as user hr of the simulated database and opens it in the main window's
// worksheet, as a user would: the left panel's row, double-clicked.
export async function worksheetBagla(p, ad) {
  const kayit = await p.cagir('baglanti_kaydet', {
    tanim: { ad, host: 'localhost', port: 1521, servis: 'TSVDL', kullanici: 'hr', tip: 'dev' },
    sifre: 'hr',
    eskiAd: null,
    yeni: true,
  });
  if (!kayit.basarili) throw new Error(JSON.stringify(kayit.govde));
  await p.sayfa.evaluate(async () => {
    const k = await window.__tsvdlKopru;
    await new Promise((coz) => k.olayYay('by-liste', '[]', '', coz));
  });
  await p.bekle('bağlantı satırı', () => p.sayfa.evaluate((a) => !!document.querySelector(`.sp-satir[data-baglanti="${a}"]`), ad));
  await p.sayfa.click(`.sp-satir[data-baglanti="${ad}"]`, { clickCount: 2 });
  await p.bekle('worksheet bağlı', () => p.sayfa.evaluate((a) => document.querySelector('[data-eylem="ws-baglanti"]')?.value === a, ad));
}
