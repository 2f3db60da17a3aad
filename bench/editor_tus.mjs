// By hand: the code editor's handling of each keystroke in a 20,000-line text with keyword
// upper-casing on, in the real program's window.
//
//   TSVDL_PROGRAM=build/tessaravondel node bench/editor_tus.mjs [keys]
//
// Two figures, each over the same typed text (keywords, blanks, names, line feeds), with
// upper-casing on and, for comparison, off:
//   - real keys sent to the window: from the key-down (seen first, in the capture phase) to the
//     end of the editor's last change handling for that key, upper-casing included;
//   - the editor's type command called in the page: the same handling without the browser's
//     input events around it.
// Medians, 95th percentiles and maxima are printed in milliseconds; nothing is asserted.
import path from 'node:path';

// The program starts in a temporary folder: a relative path is read from here first.
if (process.env.TSVDL_PROGRAM) process.env.TSVDL_PROGRAM = path.resolve(process.env.TSVDL_PROGRAM);
const { kosullariKabulEt, programiBaslat } = await import('../tests/e2e/destek.mjs');

const TUS_SAYISI = Number(process.argv[2] ?? 600);
const SATIR_SAYISI = 20000;
const YAZI = 'select a, b from dual where x = 1 and y in (2);\nbegin null; end;\n';

function metinUret() {
  const kaliplar = [
    'select e.id, e.ad, d.ad from emp e join dept d on d.id = e.dept_id where e.sal > 100;',
    "  v_ad := 'select ' || p_tablo; -- not a keyword here",
    'begin',
    '  update emp set sal = sal * 1.1 where id = :id;',
    'end;',
    '/',
    '/* a block comment with select inside */',
  ];
  return Array.from({ length: SATIR_SAYISI }, (_, i) => kaliplar[i % kaliplar.length]).join('\n');
}

function ozet(ad, ornekler) {
  const s = [...ornekler].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
  const yaz = (x) => x.toFixed(3);
  console.log(`${ad}: n=${s.length} median=${yaz(yuzde(50))} p95=${yaz(yuzde(95))} max=${yaz(s[s.length - 1])} ms`);
}

const p = await programiBaslat();
try {
  await kosullariKabulEt(p.sayfa);
  await p.bekle('editör', () => p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .view-lines') && !!window.__aktifEditor));
  const hazirla = () =>
    p.sayfa.evaluate((metin) => {
      const e = window.__aktifEditor;
      e.getModel().setValue(metin);
      const orta = Math.floor(e.getModel().getLineCount() / 2);
      e.setPosition({ lineNumber: orta, column: 1 });
      e.revealLineInCenter(orta);
      e.focus();
      return e.getModel().getLineCount();
    }, metinUret());
  const satir = await hazirla();
  console.log(`lines=${satir} keys=${TUS_SAYISI}`);

  // Settings as another window changes them: the stored record, then the bridge's notice.
  const buyukHarf = async (acik) => {
    await p.sayfa.evaluate((acik) => {
      const eski = JSON.parse(localStorage.getItem('ayarlar') ?? '{}');
      localStorage.setItem('ayarlar', JSON.stringify({ ...eski, otomatikBuyukHarf: acik }));
    }, acik);
    await p.slot('olayYay', 'tsvdl-ayar-koprusu', JSON.stringify({ tur: 'ayarlar', kaynak: 'bench' }), 'main');
  };
  // Real keys: the key-down time, then the end of every change handling that key caused.
  await p.sayfa.evaluate(() => {
    const olcum = { bas: 0, son: 0, ornekler: [] };
    window.__olcum = olcum;
    window.addEventListener(
      'keydown',
      () => {
        if (olcum.bas && olcum.son >= olcum.bas) olcum.ornekler.push(olcum.son - olcum.bas);
        olcum.bas = performance.now();
        olcum.son = 0;
      },
      true,
    );
  });
  const metin = YAZI.repeat(Math.ceil(TUS_SAYISI / YAZI.length)).slice(0, TUS_SAYISI);
  for (const acik of [true, false]) {
    await buyukHarf(acik);
    await hazirla();
    await p.sayfa.evaluate(() => {
      const olcum = window.__olcum;
      Object.assign(olcum, { bas: 0, son: 0, ornekler: [] });
      window.__aktifEditor.getModel().onDidChangeContent(() => queueMicrotask(() => (olcum.son = performance.now())));
    });
    for (const c of metin) {
      if (c === '\n') await p.sayfa.keyboard.press('Enter');
      else await p.sayfa.keyboard.type(c);
    }
    await p.sayfa.keyboard.press('Shift'); // closes the last sample
    const ornekler = await p.sayfa.evaluate(() => window.__olcum.ornekler);
    const ad = `real keys, upper-casing ${acik ? 'on' : 'off'}`;
    console.log(`${ad}: first key ${ornekler[0].toFixed(3)} ms (the text's tokens are not known yet)`);
    ozet(`${ad}, later keys`, ornekler.slice(1));

    // The type command in the page, the same text again.
    await hazirla();
    const komut = await p.sayfa.evaluate(async (metin) => {
      const e = window.__aktifEditor;
      const ornekler = [];
      for (const c of metin) {
        const bas = performance.now();
        e.trigger('keyboard', 'type', { text: c });
        await Promise.resolve();
        await Promise.resolve();
        ornekler.push(performance.now() - bas);
      }
      return { ornekler, buyuk: (e.getModel().getValue().match(/SELECT a, b FROM dual WHERE/g) ?? []).length };
    }, metin);
    ozet(`type command, upper-casing ${acik ? 'on' : 'off'}, later keys`, komut.ornekler.slice(1));
    console.log(`statements typed with their keywords upper-cased: ${komut.buyuk}`);
  }
  await buyukHarf(true);
} finally {
  await p.kapat();
}
