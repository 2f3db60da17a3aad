// End to end: a second start hands its files over to the running program and ends; the main
// window opens them as worksheets (a 20,001-line file in the editor's large-file mode) and says
// why it did not open one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import net from 'node:net';
import { PROGRAM, ortam, portunSahibi, programiBaslat, kosullariKabulEt, olaylariKaydet, kaydedilenOlaylar } from './destek.mjs';

let p;
// A port another process holds, handed to the program as its DevTools port, as when two files
// starting at once were handed the same one.
let tutan;

before(async () => {
  tutan = net.createServer();
  await new Promise((coz) => tutan.listen(0, '127.0.0.1', coz));
  p = await programiBaslat({ port: tutan.address().port });
  await kosullariKabulEt(p.sayfa);
});

after(async () => {
  await p?.kapat();
  tutan?.close();
});

test('given a port another process holds, the program is started on one of its own and driven there', async () => {
  const tutulan = tutan.address().port;
  assert.notEqual(p.devtoolsPortu, tutulan);
  assert.equal(portunSahibi(p.devtoolsPortu, p.surec.pid), true);
  assert.equal(portunSahibi(tutulan, p.surec.pid), false);
  // The page driven is this program's own: the file the next test hands over reaches it.
});

const sekmeler = () => p.sayfa.evaluate(() => [...document.querySelectorAll('[role="tablist"] .sekme-baslik')].map((e) => e.textContent));
const olcumDosyasi = () => path.join(p.ev, '.local/state/com.orvantel.tessaravondel/logs/olcum.log');

test('a second start from another folder hands its files over and exits 0; they open as worksheets', async () => {
  const baska = path.join(p.ev, 'baska-klasor');
  fs.mkdirSync(baska);
  fs.writeFileSync(path.join(baska, 'sorgu.sql'), 'select * from dual;\n');
  const buyuk = Array.from({ length: 20001 }, (_, i) => `select ${i} from dual;`).join('\n');
  fs.writeFileSync(path.join(baska, 'buyuk.sql'), buyuk);
  fs.writeFileSync(path.join(baska, 'tablo.xlsx'), 'PK');
  await olaylariKaydet(p.sayfa);

  const ikinci = spawn(PROGRAM, ['sorgu.sql', '-x', 'yok.sql', 'tablo.xlsx', path.join(baska, 'buyuk.sql')], { env: ortam(p.ev), cwd: baska, stdio: 'ignore' });
  const kod = await new Promise((coz) => ikinci.on('exit', (k) => coz(k)));
  assert.equal(kod, 0);
  assert.equal(p.surec.exitCode, null, 'the first instance goes on');

  await p.bekle('bekleyen-dosyalar', async () => (await kaydedilenOlaylar(p.sayfa)).some(([ad]) => ad === 'bekleyen-dosyalar'));
  await p.bekle('dosyalar sekmelerde', async () => {
    const s = await sekmeler();
    return s.includes('sorgu.sql') && s.includes('buyuk.sql');
  });
  const s = await sekmeler();
  assert.deepEqual(s.filter((b) => b.endsWith('.sql') || b.endsWith('.xlsx')), ['sorgu.sql', 'buyuk.sql'], 'in the order given; the spreadsheet is not opened');
  await p.bekle('hata kartı', () =>
    p.sayfa.evaluate(() => [...document.querySelectorAll('.bildirim-metin')].some((e) => e.textContent === 'tablo.xlsx: this file type cannot be opened (.sql, .pks, .pkb, .pls, .prc, .txt)')),
  );

  // The last file opened is the active tab: the large file, without minimap and folding.
  await p.bekle('büyük dosya editörde', () => p.sayfa.evaluate(() => window.__aktifEditor?.getModel()?.getLineCount() === 20001));
  const secenek = await p.sayfa.evaluate(() => {
    const e = window.__aktifEditor;
    return { katlama: e.getRawOptions().folding, harita: e.getRawOptions().minimap?.enabled };
  });
  assert.equal(secenek.katlama, false);
  assert.equal(secenek.harita, false);
  await p.bekle('editör açılışı günlükte', () => fs.existsSync(olcumDosyasi()) && /editor_acilis \| [\d.]+ \| satir=20001 buyuk-dosya-modu/.test(fs.readFileSync(olcumDosyasi(), 'utf8')));

  // The page took the list: nothing waits any more.
  assert.deepEqual((await p.cagir('bekleyen_dosyalari_al')).govde, []);
  await p.sayfa.screenshot({ path: path.join(process.env.TSVDL_TEST_CIKTI ?? '/tmp', 'sekmeler-bekleyen-dosyalar.png') });
});
