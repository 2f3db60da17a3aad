// End to end: the DBA panel's AWR / ADDM tab and its Reports tab against the simulated database —
// the snapshot list, the default pair, the HTML report in its frame (anchors scroll inside it,
// other links go nowhere), copied and saved; the ADDM report as text; a built-in report run, the
// library exported and imported (the imported report asks before its first run), a result saved
// as CSV and as PDF through the scripted file dialogs; screenshots in both themes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { baglantiyiAc, baglantilariEkle, CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

let p;
let ev;
let yanitlar;
let ariza;
const ON = `DR${process.pid}`;
const SYS = `${ON}-SYS`;

const metin = (s) => p.sayfa.evaluate((x) => document.querySelector(x)?.textContent ?? null, s);
const hepsi = (s) => p.sayfa.evaluate((x) => [...document.querySelectorAll(x)].map((e) => e.textContent), s);
const var_ = (s) => p.sayfa.evaluate((x) => !!document.querySelector(x), s);
const ekran = (ad) => p.sayfa.screenshot({ path: path.join(CIKTI, ad) });
const cevaplar = (liste) => fs.writeFileSync(yanitlar, JSON.stringify(liste));
const kayitlar = () =>
  fs.existsSync(`${yanitlar}.kayit`)
    ? fs.readFileSync(`${yanitlar}.kayit`, 'utf8').trim().split('\n').filter(Boolean).map((s) => JSON.parse(s))
    : [];
const cerceve = (fn) => p.sayfa.evaluate(fn);

// Four hourly snapshots of a second instance, ids 145-148, ending at the start of this hour.
const baskaOrnek = (() => {
  const saat = 3600 * 1000;
  const son = Math.floor(Date.now() / saat) * saat;
  const z = (ms) => new Date(ms).toISOString().replace('T', ' ').replace(/Z$/, '');
  const satirlar = [0, 1, 2, 3].map((k) => ({
    SNAP_ID: 145 + k, DBID: 3141592653, INSTANCE_NUMBER: 2, STARTUP_TIME: z(son - 5 * saat),
    BEGIN_INTERVAL_TIME: z(son - (4 - k) * saat), END_INTERVAL_TIME: z(son - (3 - k) * saat),
  }));
  return { id: 'baska-ornek', tur: 'gorunum', gorunum: 'DBA_HIST_SNAPSHOT', kez: 0, satirlar };
})();

async function dbaSekmesi(s) {
  await p.sayfa.click(`.dba-sekme[data-sekme="${s}"]`);
  await p.bekle(`${s} sekmesi`, () => p.sayfa.evaluate((x) => document.querySelector('.dba-paneli')?.dataset.sekme === x, s));
}

async function dosyaBekle(yol) {
  await p.bekle(`${path.basename(yol)} yazıldı`, () => fs.existsSync(yol) && fs.statSync(yol).size > 0);
  return fs.readFileSync(yol);
}

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  yanitlar = path.join(ev, 'diyaloglar.json');
  cevaplar([]);
  ariza = path.join(ev, 'arizalar.json');
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));
  p = await programiBaslat({
    ev,
    ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), TSVDL_BENZETIM_ARIZA: ariza, TSVDL_TEST_DIYALOGLARI: yanitlar },
  });
  await kosullariKabulEt(p.sayfa);
  fs.mkdirSync(CIKTI, { recursive: true });
  await baglantilariEkle(p, [{ ad: SYS, kullanici: 'system', tip: 'dev', sifre: 'manager' }]);
  await baglantiyiAc(p.sayfa, SYS);
  await p.bekle('bağlandı', () => var_(`.sp-satir[data-baglanti="${SYS}"] .durum-nokta.bagli`));
  await menuSec(p.sayfa, 'dba');
  await p.bekle('DBA paneli', () => var_('.dba-paneli'));
});

after(async () => {
  await p?.kapat();
});

test('AWR: the snapshot list, the default pair, the HTML report in its frame, copied and saved; ADDM as text', async () => {
  await dbaSekmesi('awr');
  assert.match(await metin('.dba-awr-lisans'), /^⚠ Requires the Oracle Diagnostics Pack license/);
  assert.match(await metin('[data-alan="awr-rapor-yok"]'), /No report yet/);
  // The repository also holds a second instance's snapshots under the same ids (another node of
  // a cluster): the list and the reports stay the connected instance's until the user picks it.
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [baskaOrnek] }));
  await p.sayfa.click('[data-eylem="awr-snap-yukle"]');
  await p.bekle('snapshot seçimi', () => var_('[data-alan="awr-bitis"]'));
  assert.equal(await var_('[data-eylem="awr-snap-yukle"]'), false, 'the load button goes once the list is loaded');
  const secim = await p.sayfa.evaluate(() => [document.querySelector('[data-alan="awr-baslangic"]').value, document.querySelector('[data-alan="awr-bitis"]').value]);
  assert.deepEqual(secim, ['147', '148'], 'the newest two snapshots');
  assert.equal(await metin('[data-alan="awr-sure"]'), 'Duration: 1h 0m');
  assert.match((await hepsi('[data-alan="awr-bitis"] option'))[0], /^#148 — \d{4}-\d\d-\d\d \d\d:00 · 60 min$/);
  assert.equal((await hepsi('[data-alan="awr-bitis"] option')).length, 48, 'the connected instance\'s snapshots only');
  const ornekler = await hepsi('[data-alan="awr-ornek"] option');
  assert.equal(ornekler.length, 2, ornekler.join(' | '));
  assert.match(ornekler[0], /^DBID \d+ · instance 1 \(connected\)$/);
  assert.equal(ornekler[1], 'DBID 3141592653 · instance 2');
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));

  // a reversed pair: the message, both buttons off
  await p.sayfa.select('[data-alan="awr-baslangic"]', '148');
  await p.sayfa.select('[data-alan="awr-bitis"]', '140');
  await p.bekle('aralık uyarısı', () => var_('[data-alan="awr-aralik-gecersiz"]'));
  assert.deepEqual(await p.sayfa.evaluate(() => [...document.querySelectorAll('[data-eylem="awr-rapor"], [data-eylem="addm-rapor"]')].map((b) => b.disabled)), [true, true]);
  await p.sayfa.select('[data-alan="awr-baslangic"]', '140');
  await p.sayfa.select('[data-alan="awr-bitis"]', '144');
  assert.equal(await metin('[data-alan="awr-sure"]'), 'Duration: 4h 0m');

  await p.sayfa.click('[data-eylem="awr-rapor"]');
  await p.bekle('HTML raporu', () => var_('[data-alan="awr-cerceve"]'));
  const kutu = await p.sayfa.evaluate(() => {
    const f = document.querySelector('[data-alan="awr-cerceve"]');
    return { sandbox: f.getAttribute('sandbox'), baslik: f.contentDocument?.title ?? null };
  });
  assert.deepEqual(kutu, { sandbox: 'allow-same-origin', baslik: 'AWR Report for DB: TSVDL, Inst: tsvdl1, Snaps: 140-144' });
  assert.match(await metin('.dba-awr-arac'), /^AWR ReportSnapshot #140 → #144 · Generated \d\d:\d\d:\d\d/);
  // scripts do not run inside the frame
  const betik = await cerceve(() => {
    const d = document.querySelector('[data-alan="awr-cerceve"]').contentDocument;
    const s = d.createElement('script');
    s.textContent = 'document.body.dataset.kosan = "1"';
    d.body.appendChild(s);
    return d.body.dataset.kosan ?? null;
  });
  assert.equal(betik, null);
  // an anchor link scrolls inside the frame; a link elsewhere goes nowhere
  await cerceve(() => {
    const d = document.querySelector('[data-alan="awr-cerceve"]').contentDocument;
    d.body.style.height = '6000px';
    d.getElementById('events').style.marginTop = '4000px';
    d.querySelector('a[href="#events"]').click();
  });
  await p.bekle('çerçeve kaydı', () => cerceve(() => document.querySelector('[data-alan="awr-cerceve"]').contentWindow.scrollY > 3000));
  const adres = await cerceve(() => {
    const f = document.querySelector('[data-alan="awr-cerceve"]');
    const once = f.contentWindow.location.href;
    f.contentDocument.querySelector('a[href^="https://"]').click();
    return once;
  });
  assert.ok(!adres.startsWith('https:'), adres);
  assert.equal(await var_('[data-alan="awr-cerceve"]'), true);
  await ekran('dba-awr-html.png');
  // a navigation would have replaced the report by now (its title, its address)
  assert.deepEqual(
    await cerceve(() => {
      const f = document.querySelector('[data-alan="awr-cerceve"]');
      return { adres: f.contentWindow.location.href, baslik: f.contentDocument.title };
    }),
    { adres, baslik: 'AWR Report for DB: TSVDL, Inst: tsvdl1, Snaps: 140-144' },
  );

  await p.sayfa.click('[data-eylem="awr-kopyala"]');
  const pano = await p.sayfa.evaluate(() => navigator.clipboard.readText());
  assert.ok(pano.startsWith('<html') && pano.includes('Snaps: 140-144'), pano.slice(0, 80));

  const hedef = path.join(ev, 'awr-rapor.html');
  cevaplar([hedef]);
  await p.sayfa.click('[data-eylem="awr-kaydet"]');
  const yazilan = (await dosyaBekle(hedef)).toString('utf8');
  assert.equal(yazilan, pano);
  assert.deepEqual(kayitlar().at(-1), { tur: 'kaydet', onerilenAd: 'awr_140_144.html' });

  // another report: while it is made the note stands alone in the main area, the shown report
  // gone; then the new one shows in a frame of its own
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [{ id: 'awr-tut', tur: 'gecikme', sql: 'AWR_REPORT_HTML', ms: 600000, tutulur: true }] }));
  await p.sayfa.select('[data-alan="awr-baslangic"]', '144');
  await p.sayfa.select('[data-alan="awr-bitis"]', '148');
  const cdp = await p.sayfa.createCDPSession();
  const dugumler = async () => (await cdp.send('Memory.getDOMCounters')).nodes;
  const raporDugumleri = await cerceve(() => {
    const d = document.querySelector('[data-alan="awr-cerceve"]').contentDocument;
    const y = d.createTreeWalker(d, NodeFilter.SHOW_ALL);
    let n = 0;
    while (y.nextNode()) n++;
    return n;
  });
  const dugumOnce = await dugumler();
  // the page's collector (the program starts the script engine with it callable), counted
  await p.sayfa.evaluate(() => {
    const asil = globalThis.gc;
    window.__toplama = 0;
    globalThis.gc = () => {
      window.__toplama++;
      asil();
    };
  });
  await p.sayfa.click('[data-eylem="awr-rapor"]');
  await p.bekle('üretiliyor', () => var_('[data-alan="awr-uretiliyor"]'));
  // the shown report's document is freed while the database works, not left to the engine
  await p.bekle('toplama', () => p.sayfa.evaluate(() => window.__toplama > 0));
  const dugumSonra = await dugumler();
  assert.ok(dugumSonra <= dugumOnce - raporDugumleri, `${dugumOnce} → ${dugumSonra} nodes, the report had ${raporDugumleri}`);
  assert.deepEqual(
    await p.sayfa.evaluate(() => [...document.querySelectorAll('.dba-awr-ana > *')].map((e) => [e.dataset.alan ?? e.className, e.getClientRects().length > 0])),
    [['awr-uretiliyor', true]],
  );
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));
  await p.bekle('ikinci rapor', () => cerceve(() => document.querySelector('[data-alan="awr-cerceve"]')?.contentDocument?.title?.endsWith('Snaps: 144-148') === true));
  assert.equal(await p.sayfa.evaluate(() => document.querySelectorAll('.dba-awr-ana iframe').length), 1);
  assert.match(await metin('.dba-awr-arac'), /^AWR ReportSnapshot #144 → #148 · /);
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-alan="awr-cerceve"]').getClientRects().length > 0), true);
  await p.sayfa.select('[data-alan="awr-baslangic"]', '140');
  await p.sayfa.select('[data-alan="awr-bitis"]', '144');

  // the ADDM report is text whatever the format chosen
  await p.sayfa.click('[data-eylem="addm-rapor"]');
  await p.bekle('ADDM raporu', () => var_('.dba-awr-rapor[data-tur="addm"] [data-alan="awr-metin"]'));
  assert.match(await metin('[data-alan="awr-metin"]'), /^ {10}ADDM Report for Task 'TSVDL_ADDM_140_144'\n[\s\S]*AWR snapshot range from 140 to 144\./);
  assert.match(await metin('.dba-awr-arac b'), /^ADDM Report$/);
  await ekran('dba-awr-addm.png');

  // the text AWR report in its preformatted block
  await p.sayfa.select('[data-alan="awr-bicim"]', 'metin');
  await p.sayfa.click('[data-eylem="awr-rapor"]');
  await p.bekle('metin AWR raporu', () => var_('.dba-awr-rapor[data-tur="awr"][data-bicim="metin"] [data-alan="awr-metin"]'));
  assert.match(await metin('[data-alan="awr-metin"]'), /^WORKLOAD REPOSITORY report for/);
  const metinYolu = path.join(ev, 'awr.txt');
  cevaplar([metinYolu]);
  await p.sayfa.click('[data-eylem="awr-kaydet"]');
  assert.match((await dosyaBekle(metinYolu)).toString('utf8'), /End of Report$/);
  assert.equal(kayitlar().at(-1).onerilenAd, 'awr_140_144.txt');

  // the other instance picked: the pair is chosen anew among its own snapshots, and both reports
  // are that instance's
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [baskaOrnek] }));
  await p.sayfa.select('[data-alan="awr-ornek"]', '3141592653/2');
  await p.bekle('öteki instance', async () => (await hepsi('[data-alan="awr-bitis"] option')).length === 4);
  assert.deepEqual(await p.sayfa.evaluate(() => [document.querySelector('[data-alan="awr-baslangic"]').value, document.querySelector('[data-alan="awr-bitis"]').value]), ['147', '148']);
  await p.sayfa.click('[data-eylem="awr-rapor"]');
  await p.bekle('öteki instance raporu', async () => /^\S+ +3141592653 /m.test((await metin('[data-alan="awr-metin"]')) ?? ''));
  assert.match(await metin('[data-alan="awr-metin"]'), /^\S+_2 +2 \d{4}-/m);
  await p.sayfa.click('[data-eylem="addm-rapor"]');
  await p.bekle('öteki instance ADDM', () => var_('.dba-awr-rapor[data-tur="addm"] [data-alan="awr-metin"]'));
  assert.match(await metin('[data-alan="awr-metin"]'), /AWR snapshot range from 147 to 148\.[\s\S]*with DB ID 3141592653\.[\s\S]*, numbered 2 and /);
  fs.writeFileSync(ariza, JSON.stringify({ kurallar: [] }));

  await p.sayfa.click('[data-eylem="tema"]');
  await ekran('dba-awr-metin-tema2.png');
  await p.sayfa.click('[data-eylem="tema"]');
});

test('Reports: a built-in report, the library exported and imported, a result saved as CSV and as PDF', async () => {
  await dbaSekmesi('raporlar');
  assert.deepEqual(await hepsi('.dba-rapor-grup h4'), ['Performance', 'Schema', 'Security', 'Storage']);
  assert.equal(await p.sayfa.evaluate(() => document.querySelector('[data-eylem="rapor-disa-aktar"]').disabled), true);

  await p.sayfa.click('[data-rapor="Invalid objects"]');
  await p.bekle('rapor sonucu', () => var_('[data-alan="rapor-sonuc"] tbody tr'));
  assert.equal(await metin('[data-alan="rapor-sonuc"] h3'), 'Invalid objects');
  assert.deepEqual(await hepsi('[data-alan="rapor-sonuc"] th'), ['OBJECT_NAME', 'OBJECT_TYPE', 'OWNER', 'STATUS']);
  assert.deepEqual(await hepsi('[data-alan="rapor-sonuc"] tbody tr'), ['ESKI_RAPORPROCEDURESCOTTINVALID', 'MAAS_PKGPACKAGE BODYSCOTTINVALID']);
  await ekran('dba-rapor-sonuc.png');

  const csv = path.join(ev, 'gecersiz.csv');
  cevaplar([csv]);
  await p.sayfa.click('[data-eylem="rapor-csv"]');
  assert.equal((await dosyaBekle(csv)).toString('utf8'), 'OBJECT_NAME,OBJECT_TYPE,OWNER,STATUS\nESKI_RAPOR,PROCEDURE,SCOTT,INVALID\nMAAS_PKG,PACKAGE BODY,SCOTT,INVALID');
  assert.equal(kayitlar().at(-1).onerilenAd, 'Invalid objects.csv');
  await p.bekle('kaydedildi satırı', async () => (await metin('[data-alan="rapor-kayit-sonuc"]')) === 'Saved: gecersiz.csv');

  const pdf = path.join(ev, 'gecersiz.pdf');
  cevaplar([pdf]);
  await p.sayfa.click('[data-eylem="rapor-pdf"]');
  const b = (await dosyaBekle(pdf)).toString('latin1');
  assert.ok(b.startsWith('%PDF-1.4\n') && b.endsWith('%%EOF'));
  assert.match(b, /\(Invalid objects\) Tj[\s\S]*\(OBJECT_NAME\) Tj[\s\S]*\(MAAS_PKG\) Tj/);
  assert.equal(kayitlar().at(-1).onerilenAd, 'Invalid objects.pdf');

  // a report of one's own, through the form
  await p.sayfa.click('[data-eylem="rapor-yeni"]');
  await p.sayfa.type('[data-alan="rapor-ad"]', 'Çalışanlar');
  await p.sayfa.type('[data-alan="rapor-kategori"]', 'İK');
  await p.sayfa.type('[data-alan="rapor-sql"]', 'select last_name from hr.employees order by 1;');
  await ekran('dba-rapor-form.png');
  await p.sayfa.click('[data-eylem="rapor-kaydet"]');
  await p.bekle('kayıtlı rapor', () => var_('[data-kategori="İK"] [data-rapor="Çalışanlar"]'));
  await p.sayfa.click('[data-rapor="Çalışanlar"]');
  await p.bekle('çalışanlar', async () => (await metin('[data-alan="rapor-sonuc"] h3')) === 'Çalışanlar');
  await p.bekle('satırlar', async () => (await hepsi('[data-alan="rapor-sonuc"] tbody tr')).length === 6);

  // a query that would lock rows is refused by the database
  await p.sayfa.click('[data-eylem="rapor-yeni"]');
  await p.sayfa.type('[data-alan="rapor-ad"]', 'Kilit');
  await p.sayfa.type('[data-alan="rapor-sql"]', 'SELECT employee_id FROM hr.employees FOR UPDATE');
  await p.sayfa.click('[data-eylem="rapor-kaydet"]');
  await p.sayfa.click('[data-rapor="Kilit"]');
  await p.bekle('kilit reddi', async () => /^ORA-01456/.test((await metin('[data-alan="rapor-hata"]')) ?? ''));

  // export, delete, import: the imported report shows its SQL before it first runs
  const json = path.join(ev, 'raporlar.json');
  cevaplar([json]);
  await p.sayfa.click('[data-eylem="rapor-disa-aktar"]');
  const dosya = JSON.parse((await dosyaBekle(json)).toString('utf8'));
  assert.equal(dosya.tur, 'tessaravondel-dba-raporlari');
  assert.deepEqual(dosya.raporlar.map((r) => [r.ad, r.kategori]), [['Çalışanlar', 'İK'], ['Kilit', 'General']]);
  assert.equal(kayitlar().at(-1).onerilenAd, 'dba-raporlari.json');

  for (const ad of ['Çalışanlar', 'Kilit']) {
    await p.sayfa.evaluate((a) => document.querySelector(`[data-rapor="${a}"]`).parentElement.querySelector('[data-eylem="rapor-sil"]').click(), ad);
  }
  await p.bekle('silindi', async () => !(await var_('[data-rapor="Kilit"]')));
  cevaplar([json]);
  await p.sayfa.click('[data-eylem="rapor-ice-aktar"]');
  await p.bekle('içe aktarma sonucu', async () => (await metin('[data-alan="rapor-ice-sonuc"]')) === '2 imported, 0 skipped (duplicate name)');
  cevaplar([json]);
  await p.sayfa.click('[data-eylem="rapor-ice-aktar"]');
  await p.bekle('ikinci içe aktarma', async () => (await metin('[data-alan="rapor-ice-sonuc"]')) === '0 imported, 2 skipped (duplicate name)');

  await p.sayfa.click('[data-rapor="Çalışanlar"]');
  await p.bekle('onay', () => var_('[data-alan="rapor-onay-sql"]'));
  assert.equal(await metin('[data-alan="rapor-onay-sql"]'), 'select last_name from hr.employees order by 1;');
  await ekran('dba-rapor-onay.png');
  await p.sayfa.keyboard.press('Escape');
  await p.bekle('onay kapandı', async () => !(await var_('[data-alan="rapor-onay-sql"]')));
  await p.sayfa.click('[data-rapor="Çalışanlar"]');
  await p.bekle('onay yine', () => var_('[data-eylem="rapor-onay-calistir"]'));
  await p.sayfa.click('[data-eylem="rapor-onay-calistir"]');
  await p.bekle('çalıştı', async () => (await hepsi('[data-alan="rapor-sonuc"] tbody tr')).length === 6);
  await p.sayfa.click('[data-rapor="Çalışanlar"]');
  await p.bekle('yeniden çalıştı', async () => (await hepsi('[data-alan="rapor-sonuc"] tbody tr')).length === 6);
  assert.equal(await var_('[data-alan="rapor-onay-sql"]'), false, 'asks only before the first run');
  await ekran('dba-rapor-liste.png');

  await p.sayfa.click('[data-eylem="tema"]');
  await ekran('dba-rapor-liste-tema2.png');
  await p.sayfa.click('[data-eylem="tema"]');
});
