// By hand: from a keystroke to the catalogue completion list in the real program's window, on
// the synthetic catalogue of 200,000 objects.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/editor_tamamlama.mjs [keys]
//
// The synthetic catalogue is built first (indeks_olustur) and one completion is asked for so
// that it is loaded. Then names are typed after FROM, one key at a time while the list is open:
// each sample runs from the key-down (seen first, in the capture phase) to the frame painted
// once the list shows rows that all start with the text typed so far. The list counts as shown
// when its widget is no longer hidden: the widget's "visible" class comes 100 ms after it is
// drawn (a marker of the editor's own, with no style behind it), and timing to that class
// measured the marker's timer rather than the list. Medians, 95th percentiles and maxima
// are printed in milliseconds; nothing is asserted.
import path from 'node:path';

if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat, ayarlariDegistir } = await import('../tests/e2e/destek.mjs');
const { profilBaslat, profilOzeti } = await import('./profil.mjs');
const { izBaslat, izOzeti } = await import('./kare_izi.mjs');

const TUS_SAYISI = Number(process.argv[2] ?? 60);
const OBJE = 200_000;
// Words of the synthetic names, typed in full after their first two letters.
const KELIMELER = ['BATCH_CONFIG', 'CONFIG_TOOL', 'DOCUMENT_REVISION', 'SHIPMENT_RECEIPT', 'PRICE_LIST', 'CALENDAR_PERIOD', 'TAX_RATE', 'USER_ROLE'];

function ozet(ad, ornekler) {
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(1);
  console.log(`${ad}: n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} max=${yaz(s[s.length - 1])} ms`);
}

// The page may build the synthetic catalogue only with this setting.
const p = await programiBaslat({ ortamEk: { TSVDL_TEST_SENTETIK_KATALOG: '1' } });
try {
  await kosullariKabulEt(p.sayfa);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .view-lines') && !!window.__aktifEditor));
  await ayarlariDegistir(p, { editorOneriGecikmeMs: 10 });
  const bas = Date.now();
  const r = await p.cagir('indeks_olustur', { seed: 7, obje: OBJE, kaynakliPaket: 200 });
  if (!r.basarili) throw new Error(`indeks_olustur: ${JSON.stringify(r.govde)}`);
  console.log(`synthetic catalogue of ${OBJE} objects built in ${Date.now() - bas} ms`);

  await p.sayfa.evaluate(() => {
    const olcum = { bas: 0, beklenen: '', ornekler: [] };
    window.__olcum = olcum;
    window.addEventListener('keydown', () => (olcum.bas = performance.now()), true);
    const satirlar = () =>
      [...document.querySelectorAll('.suggest-widget')]
        .filter((w) => w.style.visibility !== 'hidden')
        .flatMap((w) => [...w.querySelectorAll('.monaco-list-row .label-name')].map((e) => e.textContent ?? ''));
    // A message posted from a frame's callback runs once that frame is painted.
    const kanal = new MessageChannel();
    let bekleyen = null;
    kanal.port1.onmessage = () => {
      olcum.ornekler.push([bekleyen.beklenen, performance.now() - bekleyen.bas]);
      if (performance.now() - bekleyen.bas > 50) performance.mark('gec-kare');
      bekleyen = null;
      olcum.beklenen = '';
    };
    new MutationObserver(() => {
      if (!olcum.bas || !olcum.beklenen || bekleyen) return;
      const l = satirlar();
      if (l.length > 0 && l.every((s) => s.toUpperCase().startsWith(olcum.beklenen))) {
        bekleyen = { beklenen: olcum.beklenen, bas: olcum.bas };
        olcum.bas = 0;
        requestAnimationFrame(() => kanal.port2.postMessage(0));
      }
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const bekle = async (ne) => p.bekle(ne, () => p.sayfa.evaluate(() => window.__olcum.beklenen === ''), 30000);
  const yaz = async (onek) => {
    await p.sayfa.evaluate((metin) => {
      const e = window.__aktifEditor;
      e.getModel().setValue(metin);
      e.setPosition(e.getModel().getFullModelRange().getEndPosition());
      e.focus();
    }, `SELECT * FROM ${onek}`);
  };

  // The first lookup loads the catalogue's palette copy.
  await yaz('');
  await p.sayfa.evaluate(() => (window.__olcum.beklenen = 'BA'));
  await p.sayfa.keyboard.type('BA');
  await bekle('ilk liste');
  await p.sayfa.evaluate(() => (window.__olcum.ornekler = []));

  // With TSVDL_PROFIL set, the typing runs under the page's CPU profiler; with TSVDL_IZ, under a
  // timeline trace that lists the page's tasks over 8 ms and where the lists over 50 ms fell.
  const profil = process.env.TSVDL_PROFIL ? await profilBaslat(p.sayfa) : null;
  const iz = process.env.TSVDL_IZ ? await izBaslat(p.sayfa) : null;
  let tus = 0;
  for (let i = 0; tus < TUS_SAYISI; i++) {
    const kelime = KELIMELER[i % KELIMELER.length];
    await p.sayfa.keyboard.press('Escape');
    await yaz('');
    for (let n = 1; n <= kelime.length && tus < TUS_SAYISI; n++, tus++) {
      await p.sayfa.evaluate((b) => (window.__olcum.beklenen = b), n >= 2 ? kelime.slice(0, n) : '');
      await p.sayfa.keyboard.type(kelime[n - 1]);
      if (n >= 2) await bekle(`${kelime.slice(0, n)} listesi`);
    }
  }
  if (profil) await profilOzeti(profil);
  if (iz) await izOzeti(iz, 8);
  const ornekler = await p.sayfa.evaluate(() => window.__olcum.ornekler);
  // The first key after two letters opens the list (a new lookup); the later ones refine it.
  ozet('keystroke to completion list, the key that opens it', ornekler.filter(([b]) => b.length === 2).map(([, ms]) => ms));
  ozet('keystroke to completion list, typing on', ornekler.filter(([b]) => b.length > 2).map(([, ms]) => ms));
  // The completion's prefix command alone, beside the palette's search it replaced, as the page
  // calls them, for the same prefixes: the ratio is what the opening key saves.
  const komut = await p.sayfa.evaluate(async (kelimeler) => {
    const k = await window.__tsvdlKopru;
    let no = 900000;
    const sor = (ad, argumanlar) =>
      new Promise((coz) => {
        const bu = no++;
        const bas = performance.now();
        const dinle = (n) => {
          if (n !== bu) return;
          k.yanit.disconnect(dinle);
          coz(performance.now() - bas);
        };
        k.yanit.connect(dinle);
        k.invoke(bu, ad, JSON.stringify(argumanlar));
      });
    const olc = async (ad, arg) => {
      const iki = [];
      const uzun = [];
      for (const w of kelimeler) {
        iki.push(await sor(ad, arg(w.slice(0, 2))));
        for (let n = 3; n <= w.length; n++) uzun.push(await sor(ad, arg(w.slice(0, n))));
      }
      return { iki, uzun };
    };
    return { palet: await olc('palet_ara', (aranan) => ({ baglanti: null, aranan, tip: null })) };
  }, KELIMELER);
  ozet('palet_ara alone, two letters', komut.palet.iki);
  ozet('palet_ara alone, longer prefixes', komut.palet.uzun);
  if (process.env.TSVDL_AYRINTI) for (const [b, ms] of ornekler) console.log(`${b}\t${ms.toFixed(1)}`);
} finally {
  await p.kapat();
}
