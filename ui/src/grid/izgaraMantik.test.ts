import { describe, expect, it } from 'vitest';
import { hucreMetni, type IkiliDeger, type Satir } from './hucre';
import {
  EN_COK_ESLESME,
  KucukHarfOnbellegi,
  kucukHarfci,
  alanYaz,
  ara,
  genislikAnahtari,
  genislikSinirla,
  gorunenKolonlar,
  gorunenSatirlar,
  gorunurAralik,
  harmanlaSirala,
  hucreKarsilastir,
  kopyaMetni,
  secimOzeti,
  sonaYakinMi,
  sonrakiSiralama,
  sureMetni,
  tusIleGez,
  type Secim,
  type SiraDizisi,
  type Siralama,
} from './izgaraMantik';

const tekKolon = (degerler: unknown[]): Satir[] => degerler.map((v) => ({ A: v }));
// The displayed rows as a plain list, whichever kind of list the grid was given.
const gorunen = (g: Parameters<typeof gorunenSatirlar>[0]) => Array.from(gorunenSatirlar(g));
const siraliDegerler = (satirlar: Satir[], artan: boolean, yerel = 'en-US') =>
  Array.from(gorunenSatirlar({ satirlar, filtreler: {}, siralama: { kolon: 'A', artan }, yerel }), (i) => satirlar[i].A);

describe('sort', () => {
  it.each([
    [['10', '9', null], true, ['9', '10', null]],
    [['10', '9', null], false, [null, '10', '9']],
    [['abc', '10'], true, ['10', 'abc']],
    [[3, '2.5', ' ', '-1'], true, [' ', '-1', '2.5', 3]],
    [[null, 'b', null, 'a'], true, ['a', 'b', null, null]],
    [['b', 'a', 'C'], true, ['a', 'b', 'C']],
  ])('%j ascending=%s gives %j', (degerler, artan, beklenen) => {
    expect(siraliDegerler(tekKolon(degerler), artan)).toEqual(beklenen);
  });

  it('compares texts with the UI locale', () => {
    expect(siraliDegerler(tekKolon(['z', 'ı', 'i', 'h']), true, 'tr-TR')).toEqual(['h', 'ı', 'i', 'z']);
  });

  // Large enough for the rough pre-order to run: the result must be the collator's, ties in
  // loaded order, whatever the rough keys get wrong (case, punctuation, letters beyond ASCII,
  // texts the collator holds equal though they differ).
  describe('over many rows, the same order as comparing every pair', () => {
    let tohum = 7;
    const rastgele = (n: number) => (tohum = (tohum * 1103515245 + 12345) >>> 0) % n;
    const parcalar = ['a', 'A', 'b', 'é', 'e\u0301', 'z', 'ı', 'I', 'i', 'İ', ' ', '-', '_', '.', '0', '9', 'ß', 'ç', '\u0000', '日', '😀', 'ab', 'abc'];
    const metinUret = (uzunluk: number) => Array.from({ length: 1 + rastgele(uzunluk) }, () => parcalar[rastgele(parcalar.length)]).join('');
    const durumlar: [string, string, () => unknown][] = [
      ['short mixed texts', 'en-US', () => metinUret(4)],
      ['long texts sharing a prefix', 'en-US', () => `ortak önek aynı ${metinUret(12)}`],
      ['Turkish letters', 'tr-TR', () => metinUret(6)],
      ['texts, numbers and nulls', 'en-US', () => [null, 12, '3.5', ' ', metinUret(3)][rastgele(5)]],
      ['texts and nulls', 'de-DE', () => (rastgele(7) === 0 ? null : metinUret(5))],
      ['punctuation the locale ignores', 'th-TH', () => ['a-b', 'ab', 'a b', 'a.b', 'A-B', 'ab.'][rastgele(6)] + rastgele(4)],
    ];
    it.each(durumlar)('%s (%s)', (_ad, yerel, uret) => {
      const satirlar = Array.from({ length: 3000 }, (_, i) => ({ A: uret(), N: i }));
      const harman = new Intl.Collator(yerel);
      for (const artan of [true, false]) {
        const beklenen = satirlar
          .map((_, i) => i)
          .sort((a, b) => (artan ? 1 : -1) * hucreKarsilastir(satirlar[a].A, satirlar[b].A, harman));
        expect(gorunen({ satirlar, filtreler: {}, siralama: { kolon: 'A', artan }, yerel })).toEqual(beklenen);
      }
    });

    it('distinct texts come out in an order the collator agrees with', () => {
      const harman = new Intl.Collator('en-US');
      const metinler = [...new Set(Array.from({ length: 5000 }, () => metinUret(8)))];
      const sirali = harmanlaSirala(metinler.slice(), harman);
      expect([...sirali].sort()).toEqual([...metinler].sort());
      for (let j = 1; j < sirali.length; j++) expect(harman.compare(sirali[j - 1], sirali[j])).toBeLessThanOrEqual(0);
    });
  });

  it('keeps equal rows in their loaded order, in both directions', () => {
    const satirlar = [1, 2, 3, 4].map((n) => ({ A: n % 2, B: n }));
    const yukari = gorunenSatirlar({ satirlar, filtreler: {}, siralama: { kolon: 'A', artan: true }, yerel: 'en-US' });
    const asagi = gorunenSatirlar({ satirlar, filtreler: {}, siralama: { kolon: 'A', artan: false }, yerel: 'en-US' });
    expect(Array.from(yukari, (i) => satirlar[i].B)).toEqual([2, 4, 1, 3]);
    expect(Array.from(asagi, (i) => satirlar[i].B)).toEqual([1, 3, 2, 4]);
  });

  it.each([
    [null, 'A', { kolon: 'A', artan: true }],
    [{ kolon: 'A', artan: true }, 'A', { kolon: 'A', artan: false }],
    [{ kolon: 'A', artan: false }, 'A', null],
    [{ kolon: 'A', artan: false }, 'B', { kolon: 'B', artan: true }],
  ])('a header click after %j on %s sorts %j', (simdiki, kolon, beklenen) => {
    expect(sonrakiSiralama(simdiki, kolon)).toEqual(beklenen);
  });
});

describe('filter', () => {
  const satirlar: Satir[] = [
    { A: 'Ankara', B: '10' },
    { A: 'İzmir', B: null },
    { A: 'istanbul', B: '20' },
    { A: null, B: '30' },
  ];
  it.each([
    [{ A: '  ' }, 'en-US', [0, 1, 2, 3]],
    [{ A: 'an' }, 'en-US', [0, 2]],
    [{ A: 'an', B: '2' }, 'en-US', [2]],
    [{ A: 'İZ' }, 'tr-TR', [1]],
    [{ A: 'iz' }, 'tr-TR', [1]],
    [{ A: 'IST' }, 'tr-TR', []],
    [{ B: '0' }, 'en-US', [0, 2, 3]],
    [{ A: 'x' }, 'en-US', []],
  ])('%j in %s keeps rows %j', (filtreler, yerel, beklenen) => {
    expect(gorunen({ satirlar, filtreler, siralama: null, yerel })).toEqual(beklenen);
  });

  it('sees rows appended after the texts were cached', () => {
    const ob = new KucukHarfOnbellegi('en-US');
    const ilk = [{ A: 'a' }, { A: 'b' }];
    expect(gorunen({ satirlar: ilk, filtreler: { A: 'b' }, siralama: null, yerel: 'en-US', onbellek: ob })).toEqual([1]);
    const uzun = [...ilk, { A: 'bb' }];
    expect(gorunen({ satirlar: uzun, filtreler: { A: 'b' }, siralama: null, yerel: 'en-US', onbellek: ob })).toEqual([1, 2]);
    const yeni = [{ A: 'b' }];
    expect(gorunen({ satirlar: yeni, filtreler: { A: 'b' }, siralama: null, yerel: 'en-US', onbellek: ob })).toEqual([0]);
  });

  describe('one cache over a list of rows that changes', () => {
    const a = { A: 'alma' };
    const b = { A: 'BEBEK' };
    const c = { A: 'ceviz' };
    const yeni = (A: string) => ({ A });
    // Each case: the rows first searched and filtered, then the rows after the change, and what
    // a search and a filter for "e" must find in the second list.
    it.each([
      ['a page appended', [a, b], [a, b, c], [1, 2]],
      ['a row edited in the middle', [a, b, c], [a, yeni('x'), c], [2]],
      ['a row removed and an empty one appended', [a, b, c], [a, c, yeni('')], [1]],
      ['the rows reordered', [a, b, c], [c, b, a], [0, 1]],
      ['a new result', [a, b], [yeni('e')], [0]],
    ] as const)('%s', (_ad, once, sonra, beklenen) => {
      const ob = new KucukHarfOnbellegi('en-US');
      const tumu = (l: readonly Satir[]) => l.map((_, i) => i);
      for (const aranan of ['e', 'b']) ara({ satirlar: once, sira: tumu(once), kolonlar: ['A'], metin: aranan, regex: false, yerel: 'en-US', onbellek: ob });
      gorunenSatirlar({ satirlar: once, filtreler: { A: 'e' }, siralama: null, yerel: 'en-US', onbellek: ob });
      const bulunan = ara({ satirlar: sonra, sira: tumu(sonra), kolonlar: ['A'], metin: 'E', regex: false, yerel: 'en-US', onbellek: ob });
      expect(bulunan.eslesmeler.map((e) => e.satir)).toEqual(beklenen);
      expect(gorunen({ satirlar: sonra, filtreler: { A: 'E' }, siralama: null, yerel: 'en-US', onbellek: ob })).toEqual(beklenen);
    });

    it('searches in sorted order over one cache find what a search without it finds', () => {
      const satirlar = Array.from({ length: 50 }, (_, i) => ({ A: i % 2 ? `Tek ${i}` : `çift ${i}`, B: i }));
      const sira = satirlar.map((_, i) => 49 - i);
      const ob = new KucukHarfOnbellegi('tr-TR');
      const ilk = ara({ satirlar, sira, kolonlar: ['A', 'B'], metin: 'TEK 4', regex: false, yerel: 'tr-TR', onbellek: ob });
      expect(ilk.eslesmeler.map((e) => satirlar[sira[e.satir]].A)).toEqual(['Tek 49', 'Tek 47', 'Tek 45', 'Tek 43', 'Tek 41']);
      for (const metin of ['ÇİFT 1', '4', 'tek 3']) {
        const onbellekli = ara({ satirlar, sira, kolonlar: ['A', 'B'], metin, regex: false, yerel: 'tr-TR', onbellek: ob });
        expect(onbellekli).toEqual(ara({ satirlar, sira, kolonlar: ['A', 'B'], metin, regex: false, yerel: 'tr-TR' }));
      }
    });

    it('after a search stopped at the cap halfway through a row, the next ones find what a search without the cache finds', () => {
      const satirlar = Array.from({ length: 4000 }, (_, i) => ({ A: `xA${i}`, B: i % 2 ? `xB${i}` : 'y' }));
      const sira = satirlar.map((_, i) => i);
      const ob = new KucukHarfOnbellegi('en-US');
      const kesik = ara({ satirlar, sira, kolonlar: ['A', 'B'], metin: 'x', regex: false, yerel: 'en-US', onbellek: ob });
      expect(kesik.tasti).toBe(true);
      expect(kesik.eslesmeler.at(-1)).toEqual({ satir: 3333, kolon: 0 });
      for (const metin of ['b3335', 'a3334', 'y', 'b39']) {
        const r = ara({ satirlar, sira, kolonlar: ['A', 'B'], metin, regex: false, yerel: 'en-US', onbellek: ob });
        expect(r.eslesmeler.length).toBeGreaterThan(0);
        expect(r).toEqual(ara({ satirlar, sira, kolonlar: ['A', 'B'], metin, regex: false, yerel: 'en-US' }));
      }
    });
  });

  it('filters and then sorts', () => {
    const r = gorunenSatirlar({ satirlar, filtreler: { B: '0' }, siralama: { kolon: 'B', artan: false }, yerel: 'en-US' });
    expect(Array.from(r, (i) => satirlar[i].B)).toEqual(['30', '20', '10']);
  });
});

// One cache kept over a grid's life, as the grid keeps it: whatever it reuses from the keystrokes
// before (texts, the last filter's rows, sort keys), each step must show exactly what the plain
// rule shows over the same rows: every filter's lowered text in the cell's lowered text, then a
// stable sort by the cell comparison.
describe('filter keystrokes over one cache, against the plain rule', () => {
  const yerel = 'tr-TR';
  const harman = new Intl.Collator(yerel);
  const kucult = (m: string) => m.toLocaleLowerCase(yerel);
  const duz = (satirlar: readonly Satir[], filtreler: Record<string, string>, siralama: Siralama | null): number[] => {
    const etkin = Object.entries(filtreler).filter(([, f]) => f.trim() !== '');
    const sira = satirlar.map((_, i) => i).filter((i) => etkin.every(([k, f]) => kucult(hucreMetni(satirlar[i][k])).includes(kucult(f))));
    if (siralama) sira.sort((a, b) => (siralama.artan ? 1 : -1) * hucreKarsilastir(satirlar[a][siralama.kolon], satirlar[b][siralama.kolon], harman));
    return sira;
  };
  let tohum = 11;
  // the high bits: the low ones of this generator repeat with a short period
  const rastgele = (n: number) => ((tohum = (Math.imul(tohum, 1103515245) + 12345) >>> 0) >>> 16) % n;
  const parcalar = ['a', 'b', 'ab', 'I', 'ı', 'İ', 'i', 'S', 'ş', ' ', '1', '2'];
  const satirUret = (): Satir => ({
    A: Array.from({ length: 1 + rastgele(5) }, () => parcalar[rastgele(parcalar.length)]).join(''),
    B: [null, String(rastgele(30)), `${rastgele(9)}b`, rastgele(40)][rastgele(4)],
    C: rastgele(9) === 0 ? null : `g${rastgele(13)}`,
  });
  const ilk = Array.from({ length: 2000 }, satirUret);
  const eklenmis = [...ilk, ...Array.from({ length: 300 }, satirUret)];
  const duzenlenmis = eklenmis.map((s, i) => (i % 97 === 5 ? { ...s, A: 'ab İz' } : s));
  // Each step: the rows, the filters and the sort the grid asks for.
  const adimlar: [string, readonly Satir[], Record<string, string>, Siralama | null][] = [
    ['first letter', ilk, { A: 'a' }, { kolon: 'C', artan: true }],
    ['extended', ilk, { A: 'ab' }, { kolon: 'C', artan: true }],
    ['extended at the front', ilk, { A: 'aab' }, { kolon: 'C', artan: true }],
    ['shortened', ilk, { A: 'ab' }, { kolon: 'C', artan: true }],
    ['replaced', ilk, { A: 'b' }, { kolon: 'C', artan: true }],
    ['held inside a longer one', ilk, { A: 'b ' }, { kolon: 'C', artan: false }],
    ['dotted capital I', ilk, { A: 'İ' }, null],
    ['extended by a dotless capital', ilk, { A: 'İI' }, null],
    ['a second column', ilk, { A: 'i', B: '1' }, { kolon: 'B', artan: true }],
    ['the first column let go', ilk, { A: '', B: '1' }, { kolon: 'B', artan: false }],
    ['blank only', ilk, { A: '  ', B: '' }, { kolon: 'A', artan: true }],
    ['a narrow filter sorted by texts', ilk, { A: 'ab', C: 'g1' }, { kolon: 'A', artan: true }],
    ['a page appended', eklenmis, { A: 'abı', C: 'g1' }, { kolon: 'A', artan: true }],
    ['the filter cleared', eklenmis, {}, { kolon: 'A', artan: false }],
    ['rows edited while no filter was set', duzenlenmis, { A: 'abı' }, { kolon: 'A', artan: false }],
    ['extended over the edited rows', duzenlenmis, { A: 'ab i' }, { kolon: 'B', artan: true }],
    ['back to rows not edited', eklenmis, { A: 'ab i' }, { kolon: 'B', artan: true }],
  ];

  it('gives what the plain rule gives at every step, and a list once returned stays as it was', () => {
    const ob = new KucukHarfOnbellegi(yerel);
    const verilen: [string, SiraDizisi, number[]][] = [];
    for (const [ad, satirlar, filtreler, siralama] of adimlar) {
      const sonuc = gorunenSatirlar({ satirlar, filtreler, siralama, yerel, onbellek: ob });
      const beklenen = duz(satirlar, filtreler, siralama);
      expect(Array.from(sonuc), ad).toEqual(beklenen);
      verilen.push([ad, sonuc, beklenen]);
    }
    // The steps must tell a narrowing that is kept from one that is not.
    expect(new Set(verilen.map(([, , b]) => b.length)).size).toBeGreaterThan(10);
    for (const [ad, sonuc, beklenen] of verilen) expect(Array.from(sonuc), `${ad}, after every later step`).toEqual(beklenen);
  });
});

// A result's row list grows in place as its pages come in, and the grid asks for its displayed
// rows after every page: over one cache, only the new rows are looked at. Each page's answer must
// be the plain rule's over all rows so far, and every answer handed out earlier must stay as it was
// while later pages are put in (they share buffers).
describe('a row list grown in place, page by page, over one cache', () => {
  const yerel = 'tr-TR';
  const harman = new Intl.Collator(yerel);
  const kucult = (m: string) => m.toLocaleLowerCase(yerel);
  const duz = (satirlar: readonly Satir[], filtreler: Record<string, string>, siralama: Siralama | null): number[] => {
    const etkin = Object.entries(filtreler).filter(([, f]) => f.trim() !== '');
    const sira = satirlar.map((_, i) => i).filter((i) => etkin.every(([k, f]) => kucult(hucreMetni(satirlar[i][k])).includes(kucult(f))));
    if (siralama) sira.sort((a, b) => (siralama.artan ? 1 : -1) * hucreKarsilastir(satirlar[a][siralama.kolon], satirlar[b][siralama.kolon], harman));
    return sira;
  };
  let tohum = 5;
  const rastgele = (n: number) => ((tohum = (Math.imul(tohum, 1103515245) + 12345) >>> 0) >>> 16) % n;
  const satirUret = (): Satir => ({
    // few distinct texts (many ties), Turkish casing, a number now and then, nulls
    A: [null, 'ı', 'I', 'İz', 'iz', 'ab', 'Ab', 'b', '10', 7][rastgele(10)],
    B: rastgele(8) === 0 ? null : rastgele(50),
    C: `${['alfa', 'beta', 'gama'][rastgele(3)]} ${rastgele(20)}`,
  });
  // Each case: filters and sort before, and after a keystroke or a header click halfway through.
  const durumlar: [string, Record<string, string>, Siralama | null, Record<string, string>, Siralama | null][] = [
    ['neither filtered nor sorted', {}, null, {}, null],
    ['filtered', { C: 'a 1' }, null, { C: 'a 1' }, null],
    ['a filter narrowed halfway', { C: 'a' }, null, { C: 'a 1' }, null],
    ['sorted by numbers with nulls', {}, { kolon: 'B', artan: true }, {}, { kolon: 'B', artan: false }],
    ['sorted by texts and numbers with ties', {}, { kolon: 'A', artan: false }, {}, { kolon: 'A', artan: true }],
    ['filtered and sorted', { C: 'beta' }, { kolon: 'A', artan: true }, { C: 'beta', A: 'i' }, { kolon: 'A', artan: true }],
    ['a sort turned off halfway', { A: 'i' }, { kolon: 'C', artan: true }, { A: 'i' }, null],
  ];
  it.each(durumlar)('%s', (_ad, filtre1, sira1, filtre2, sira2) => {
    const ob = new KucukHarfOnbellegi(yerel);
    const satirlar: Satir[] = [];
    const verilen: [SiraDizisi, number[]][] = [];
    for (let sayfa = 0; sayfa < 24; sayfa++) {
      const adet = [0, 1, 7, 60, 200][rastgele(5)];
      for (let i = 0; i < adet; i++) satirlar.push(satirUret());
      const [filtreler, siralama] = sayfa < 12 ? [filtre1, sira1] : [filtre2, sira2];
      const sonuc = gorunenSatirlar({ satirlar, filtreler, siralama, yerel, onbellek: ob });
      const beklenen = duz(satirlar, filtreler, siralama);
      expect(Array.from(sonuc), `page ${sayfa}`).toEqual(beklenen);
      verilen.push([sonuc, beklenen]);
    }
    expect(satirlar.length).toBeGreaterThan(300);
    verilen.forEach(([sonuc, beklenen], sayfa) => expect(Array.from(sonuc), `page ${sayfa}, after the later pages`).toEqual(beklenen));
  });

  it('while every row is fetched, sorted rows lag by less than an eighth, then take in the rest', () => {
    const ob = new KucukHarfOnbellegi(yerel);
    const satirlar: Satir[] = [];
    const siralama = { kolon: 'A', artan: true };
    const kapsanan: number[] = [];
    for (let sayfa = 0; sayfa < 40; sayfa++) {
      for (let i = 0; i < 50; i++) satirlar.push(satirUret());
      const sonuc = gorunenSatirlar({ satirlar, filtreler: {}, siralama, yerel, onbellek: ob, ertele: true });
      // the sorted rows of the first rows loaded, as many as they are
      expect(Array.from(sonuc), `page ${sayfa}`).toEqual(duz(satirlar.slice(0, sonuc.length), {}, siralama));
      expect(sonuc.length === satirlar.length || (satirlar.length - sonuc.length) * 8 < sonuc.length, `page ${sayfa}`).toBe(true);
      kapsanan.push(sonuc.length);
    }
    // it did lag, and caught up more than once
    expect(kapsanan.filter((k, j) => k < (j + 1) * 50).length).toBeGreaterThan(10);
    expect(new Set(kapsanan).size).toBeGreaterThan(5);
    expect(gorunen({ satirlar, filtreler: {}, siralama, yerel, onbellek: ob })).toEqual(duz(satirlar, {}, siralama));
  });

  it('a list grown in place shows a later edit of a new list, and the search reads the new rows', () => {
    const ob = new KucukHarfOnbellegi('en-US');
    const satirlar: Satir[] = [{ A: 'b' }, { A: 'a' }];
    const siralama = { kolon: 'A', artan: true };
    expect(gorunen({ satirlar, filtreler: {}, siralama, yerel: 'en-US', onbellek: ob })).toEqual([1, 0]);
    satirlar.push({ A: 'ab' }, { A: 'c' });
    const sira = gorunenSatirlar({ satirlar, filtreler: {}, siralama, yerel: 'en-US', onbellek: ob });
    expect(Array.from(sira)).toEqual([1, 2, 0, 3]);
    expect(ara({ satirlar, sira, kolonlar: ['A'], metin: 'b', regex: false, yerel: 'en-US', onbellek: ob }).eslesmeler).toEqual([
      { satir: 1, kolon: 0 },
      { satir: 2, kolon: 0 },
    ]);
    const duzenlenen = satirlar.map((s, i) => (i === 3 ? { A: 'a0' } : s));
    expect(gorunen({ satirlar: duzenlenen, filtreler: {}, siralama, yerel: 'en-US', onbellek: ob })).toEqual([1, 3, 2, 0]);
  });
});

// A grid that goes on with another row list (a new result of the same columns, an edit) must not
// keep what it built over the old rows: texts, filter buffers, sort keys and the displayed rows
// of a million rows stayed alive until each was asked for again.
describe('a cache given another row list', () => {
  const satirlar = (n: number, on = '') => Array.from({ length: n }, (_, i): Satir => ({ A: `${on}${i % 7}`, B: i }));
  const kur = () => {
    const ob = new KucukHarfOnbellegi('en-US');
    const eski = satirlar(5000);
    // filtered and sorted, then searched, then the filter taken away: every structure in use
    gorunenSatirlar({ satirlar: eski, filtreler: { A: '3' }, siralama: { kolon: 'B', artan: false }, yerel: 'en-US', onbellek: ob });
    gorunenSatirlar({ satirlar: eski, filtreler: {}, siralama: { kolon: 'A', artan: true }, yerel: 'en-US', onbellek: ob });
    gorunenSatirlar({ satirlar: eski, filtreler: {}, siralama: null, yerel: 'en-US', onbellek: ob });
    return { ob, eski };
  };
  it('holds the old rows while it works over them', () => {
    const { ob } = kur();
    const t = ob.tutulan();
    expect([t.satirlar, t.metinler, t.tamponlar >= 5000, t.gorunum, t.kimlikler >= 5000]).toEqual([5000, 5000, true, 5000, true]);
  });
  it('lets go of everything sized by the old rows once it is shown a new list', () => {
    const { ob } = kur();
    const yeni = satirlar(3, 'x');
    expect(Array.from(gorunenSatirlar({ satirlar: yeni, filtreler: {}, siralama: null, yerel: 'en-US', onbellek: ob }))).toEqual([0, 1, 2]);
    const t = ob.tutulan();
    expect([t.satirlar, t.metinler, t.tamponlar, t.anahtarlar, t.gorunum, t.kimlikler < 5000]).toEqual([3, 0, 0, 0, 3, true]);
  });
  it('keeps the lowered texts of a list that only appends rows to the old one', () => {
    const { ob, eski } = kur();
    const uzun = [...eski, ...satirlar(10, 'y')];
    expect(gorunenSatirlar({ satirlar: uzun, filtreler: { A: 'y' }, siralama: null, yerel: 'en-US', onbellek: ob }).length).toBe(10);
    expect(ob.tutulan().metinler).toBe(5010);
  });
});

describe('lower-casing', () => {
  const metinler = ['ISTANBUL', 'İzmir', 'ıi', 'I\u0307', 'ÇĞÖŞÜ', 'plain', 'MiXeD 42', 'ΣΑΣ', 'ß', ''];
  it.each(['tr-TR', 'en-US'])('gives what the %s rules give', (yerel) => {
    const kucult = kucukHarfci(yerel);
    for (const m of metinler) expect(kucult(m)).toBe(m.toLocaleLowerCase(yerel));
  });
});

describe('displayed columns', () => {
  it('leaves out the edit alias and the hidden columns, in result order', () => {
    expect(gorunenKolonlar(['A', 'TSVDL$ROWID', 'B', 'C'], new Set(['B']))).toEqual(['A', 'C']);
  });
});

describe('search', () => {
  const satirlar: Satir[] = [
    { A: 'Alpha', B: null, C: 'beta' },
    { A: 'gamma', B: 'ALPHA', C: 'x' },
  ];
  const kolonlar = ['A', 'B', 'C'];
  it.each([
    ['alp', false, [[0, 0], [1, 1]]],
    ['A', false, [[0, 0], [0, 2], [1, 0], [1, 1]]],
    ['^a', true, [[0, 0], [1, 1]]],
    ['a$', true, [[0, 0], [0, 2], [1, 0], [1, 1]]],
    ['(', true, []],
    ['(', false, []],
    ['', false, []],
    ['null', false, []],
  ] as const)('%j (regex %s) finds %j', (metin, regex, beklenen) => {
    const r = ara({ satirlar, sira: [0, 1], kolonlar, metin, regex, yerel: 'en-US' });
    expect(r.eslesmeler.map((e) => [e.satir, e.kolon])).toEqual(beklenen);
    expect(r.tasti).toBe(false);
  });

  // Numbers are searched in their written form; a search text that cannot be in any number's
  // text passes them over, which must not lose a match.
  const sayilar: Satir[] = [{ N: 1.5 }, { N: 1e21 }, { N: -7 }, { N: true }, { N: 'İ7' }, { N: 0.1 }];
  it.each([
    ['1.5', 'en-US', [0]],
    ['E+2', 'en-US', [1]],
    ['-7', 'tr-TR', [2]],
    ['1', 'tr-TR', [0, 1, 5]],
    ['7', 'tr-TR', [2, 4]],
    ['i7', 'tr-TR', [4]],
    ['tru', 'en-US', [3]],
    ['.', 'en-US', [0, 5]],
    ['x', 'en-US', []],
  ] as const)('number cells: %j (%s) finds rows %j', (metin, yerel, beklenen) => {
    for (const onbellek of [undefined, new KucukHarfOnbellegi(yerel)]) {
      const r = ara({ satirlar: sayilar, sira: sayilar.map((_, i) => i), kolonlar: ['N'], metin, regex: false, yerel, onbellek });
      expect(r.eslesmeler.map((e) => e.satir)).toEqual(beklenen);
    }
  });

  it('walks displayed rows and columns only', () => {
    const r = ara({ satirlar, sira: [1, 0], kolonlar: ['C', 'A'], metin: 'a', regex: false, yerel: 'en-US' });
    expect(r.eslesmeler.map((e) => [e.satir, e.kolon])).toEqual([[0, 1], [1, 0], [1, 1]]);
  });

  it('stops at the cap and says so', () => {
    const cok = Array.from({ length: EN_COK_ESLESME + 1 }, () => ({ A: 'x' }));
    const r = ara({ satirlar: cok, sira: cok.map((_, i) => i), kolonlar: ['A'], metin: 'x', regex: false, yerel: 'en-US' });
    expect(r.eslesmeler).toHaveLength(EN_COK_ESLESME);
    expect(r.tasti).toBe(true);
    const tam = cok.slice(1);
    const r2 = ara({ satirlar: tam, sira: tam.map((_, i) => i), kolonlar: ['A'], metin: 'x', regex: false, yerel: 'en-US' });
    expect(r2.eslesmeler).toHaveLength(EN_COK_ESLESME);
    expect(r2.tasti).toBe(false);
  });
});

describe('copy formats', () => {
  const png: IkiliDeger = { __ikili: true, hex: '89504E47', boyut: 4, kesildi: false };
  const satirlar: Satir[] = [
    { ID: 1, AD: 'a\tb', NOT: null },
    { ID: 22, AD: '"q" x', NOT: 'satır\nsonu' },
    { ID: 3, AD: 'say "hi"', NOT: png },
  ];
  const g = (secim: Secim | null) => ({ satirlar, sira: [0, 1, 2], kolonlar: ['ID', 'AD', 'NOT'], secim });
  const kutu: Secim = { capa: { satir: 1, kolon: 1 }, uc: { satir: 0, kolon: 0 } };
  it.each([
    ['satir', kutu, '1\t"a\tb"\t'],
    ['secim', kutu, '1\t"a\tb"\n22\t"""q"" x"'],
    ['secim-baslikli', kutu, 'ID\tAD\n1\t"a\tb"\n22\t"""q"" x"'],
    ['hepsi-baslikli', null, 'ID\tAD\tNOT\n1\t"a\tb"\t\n22\t"""q"" x"\t"satır\nsonu"\n3\tsay "hi"\t4 B · image/png · 89 50 4E 47'],
    ['secim', null, ''],
    ['satir', null, ''],
  ] as const)('%s of %j', (bicim, secim, beklenen) => {
    expect(kopyaMetni(bicim, g(secim))).toBe(beklenen);
  });

  it('pads the plain-text form to the widest value of each column', () => {
    const duz = kopyaMetni('hepsi-duz', { satirlar: [{ ID: 1, AD: 'uzun ad' }, { ID: 100, AD: null }], sira: [0, 1], kolonlar: ['ID', 'AD'], secim: null });
    expect(duz).toBe(['ID   AD', '---  -------', '1    uzun ad', '100'].join('\n'));
  });

  it.each([
    ['plain', 'plain'],
    ['a\tb', '"a\tb"'],
    ['a\rb', '"a\rb"'],
    ['a\nb', '"a\nb"'],
    ['"x"', '"""x"""'],
    ['x "y"', 'x "y"'],
    ['', ''],
  ])('field %j is written %j', (metin, beklenen) => {
    expect(alanYaz(metin)).toBe(beklenen);
  });

  it('a quoted field reads back whole by the spreadsheet rule', () => {
    const oku = (alan: string) => (alan.startsWith('"') ? alan.slice(1, -1).replaceAll('""', '"') : alan);
    for (const metin of ['a\tb', 'x\r\ny', '"q', 'plain']) expect(oku(alanYaz(metin))).toBe(metin);
  });
});

describe('width key', () => {
  it.each([
    [[], 'grid-gen:45h'],
    [['A'], 'grid-gen:3t2c'],
    [['AB'], 'grid-gen:3hn3a'],
    [['ID', 'AD', 'NOT'], 'grid-gen:1i6gbo8'],
    [['ÇĞ'], 'grid-gen:3hjng'],
  ])('%j hashes to %s', (kolonlar, beklenen) => {
    expect(genislikAnahtari(kolonlar)).toBe(beklenen);
  });

  it('joins the names without a separator and leaves out the edit alias', () => {
    expect(genislikAnahtari(['A', 'B'])).toBe(genislikAnahtari(['AB']));
    expect(genislikAnahtari(['A', 'TSVDL$ROWID', 'B'])).toBe(genislikAnahtari(['A', 'B']));
    expect(genislikAnahtari(['A', 'B'])).not.toBe(genislikAnahtari(['B', 'A']));
  });

  it('stays an unsigned 32-bit number over long names', () => {
    const h = parseInt(genislikAnahtari(['KOLON_'.repeat(200)]).slice('grid-gen:'.length), 36);
    expect(h).toBeGreaterThanOrEqual(0);
    expect(h).toBeLessThan(2 ** 32);
  });

  it.each([
    [10, 60],
    [60, 60],
    [161.4, 161],
    [900, 900],
    [2000, 900],
  ])('a dragged width %d is kept as %d', (px, beklenen) => {
    expect(genislikSinirla(px)).toBe(beklenen);
  });
});

describe('keyboard navigation', () => {
  const h = (satir: number, kolon: number) => ({ satir, kolon });
  const s = (capa: [number, number], uc: [number, number] = capa): Secim => ({ capa: h(...capa), uc: h(...uc) });
  // 100 rows, 5 columns, a 240 px viewport: a page is 9 rows.
  it.each([
    ['ArrowDown', false, false, null, undefined],
    ['ArrowDown', false, false, s([3, 2]), s([4, 2])],
    ['ArrowUp', false, false, s([0, 2]), s([0, 2])],
    ['ArrowRight', true, false, s([3, 2]), s([3, 2], [3, 3])],
    ['ArrowLeft', false, false, s([3, 2], [5, 4]), s([5, 3])],
    ['ArrowDown', false, true, s([3, 2]), s([99, 2])],
    ['ArrowLeft', true, true, s([3, 2]), s([3, 2], [3, 0])],
    ['PageDown', false, false, s([3, 2]), s([12, 2])],
    ['PageDown', false, false, s([95, 2]), s([99, 2])],
    ['PageUp', true, false, s([20, 1]), s([20, 1], [11, 1])],
    ['PageDown', true, false, null, s([9, 0])],
    ['Home', false, false, s([3, 2]), s([3, 0])],
    ['End', false, false, s([3, 2]), s([3, 4])],
    ['End', false, true, s([3, 2]), s([99, 4])],
    ['Home', true, true, s([3, 2]), s([3, 2], [0, 0])],
    ['Tab', false, false, null, s([0, 0])],
    ['Tab', false, false, s([3, 4]), s([4, 0])],
    ['Tab', true, false, s([4, 0]), s([3, 4])],
    ['Tab', false, false, s([99, 4]), s([99, 4])],
    ['Tab', true, false, s([0, 0]), s([0, 0])],
    ['Enter', false, false, s([0, 0]), undefined],
  ] as const)('%s (shift %s, ctrl %s) from %j goes to %j', (key, shift, ctrl, secim, beklenen) => {
    expect(tusIleGez({ key, shift, ctrl }, secim, 100, 5, 240)).toEqual(beklenen);
  });

  it('moves at least one row a page in a tiny viewport', () => {
    expect(tusIleGez({ key: 'PageDown', shift: false, ctrl: false }, s([0, 0]), 10, 1, 24)).toEqual(s([1, 0]));
  });

  it('does nothing over an empty grid', () => {
    expect(tusIleGez({ key: 'Tab', shift: false, ctrl: false }, null, 0, 3, 240)).toBeUndefined();
  });
});

describe('selection summary', () => {
  const satirlar: Satir[] = [{ A: '1.005', B: 'x' }, { A: 2, B: null }, { A: '', B: '3' }];
  const g = (secim: Secim) => ({ satirlar, sira: [0, 1, 2], kolonlar: ['A', 'B'], secim });
  it('counts and sums the numeric cells of a rectangle', () => {
    expect(secimOzeti(g({ capa: { satir: 0, kolon: 0 }, uc: { satir: 2, kolon: 1 } }))).toEqual({ adet: 3, toplam: 6.005, ortalama: 6.005 / 3 });
  });
  it.each([
    [{ capa: { satir: 0, kolon: 0 }, uc: { satir: 0, kolon: 0 } }],
    [{ capa: { satir: 0, kolon: 1 }, uc: { satir: 1, kolon: 1 } }],
  ])('has none for one cell or no numbers: %j', (secim) => {
    expect(secimOzeti(g(secim))).toBeNull();
  });
});

describe('virtual rows and paging', () => {
  it.each([
    [0, 300, 1000, 0, 29],
    [2400, 300, 1000, 92, 121],
    [0, 300, 10, 0, 10],
    [23990 - 300, 300, 1000, 979, 1000],
  ])('scrollTop %d, height %d over %d rows builds %d..%d', (ust, yuk, adet, ilk, son) => {
    expect(gorunurAralik(ust, yuk, adet)).toEqual({ ilk, son });
  });

  it.each([
    [0, 300, 52, true],
    [0, 300, 53, false],
    [(1000 - 40) * 24 - 300, 300, 1000, true],
    [(1000 - 40) * 24 - 301, 300, 1000, false],
  ])('scrollTop %d height %d over %d rows is near the end: %s', (ust, yuk, adet, beklenen) => {
    expect(sonaYakinMi(ust, yuk, adet)).toBe(beklenen);
  });

  it.each([
    [0, '0 ms'],
    [999.4, '999 ms'],
    [1000, '1.0 sn'],
    [12345, '12.3 sn'],
  ])('duration %d is %j', (ms, beklenen) => {
    expect(sureMetni(ms)).toBe(beklenen);
  });
});
