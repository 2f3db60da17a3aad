// Property runs of the saved tab list: its reader on any JSON and on records with any fields, and
// its writer (kept from call to call) against the list made afresh, through a run of edits.
// Seeded, bounded in count and time, every list a few dozen tabs.
import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import { baslikNumarasi, kayitliListeyiOku, kayitListesi, kayitMetniUretici, type Kayitli, type Sekme } from './model';

const AYAR = { seed: 73, numRuns: 200, interruptAfterTimeLimit: 10_000 } as const;
const PANELLER = { dba: 'DBA', git: 'Git', eklentiler: 'Plug-ins' };

// Texts across the planes: ASCII, Latin-1 (0x80-0x9F too), Turkish, astral, lone surrogates.
const metin = fc.oneof(
  fc.string({ maxLength: 20 }),
  fc.string({ unit: 'binary', maxLength: 20 }),
  fc.constantFrom('Worksheet 1', 'Worksheet 2', ' Worksheet 3 ', 'ışık ğüş', '\u0080\u009f\u00a0ÿ', '😀', '\ud800', ''),
);
const sayi = fc.oneof(fc.integer({ min: -3, max: 12 }), fc.double(), fc.constantFrom(1.5, Infinity, NaN, 2 ** 53, -0));
const alan = fc.oneof(metin, sayi, fc.boolean(), fc.constant(null), fc.jsonValue({ maxDepth: 3 }));

/** A saved record as a crafted or older file may hold it: any kind, any fields. */
const kayit = fc.record(
  {
    tur: fc.oneof(fc.constantFrom('worksheet', 'kaynak', 'describe', 'dba', 'git', 'eklentiler', 'hosgeldin', 'baska'), alan),
    baslik: alan,
    icerik: alan,
    wsId: fc.oneof(sayi, alan),
    baglanti: alan,
    oneri: alan,
    yol: alan,
    sabit: alan,
    kirli: alan,
    kaynak: alan,
    describe: alan,
  },
  { requiredKeys: [] },
);

describe('kayitliListeyiOku on any saved list', () => {
  it('never throws; null exactly for a text that is not a JSON array', () => {
    fc.assert(
      fc.property(fc.oneof(fc.json({ maxDepth: 4 }), fc.string({ maxLength: 40 })), (ham) => {
        let dizi: boolean;
        try {
          dizi = Array.isArray(JSON.parse(ham));
        } catch {
          dizi = false;
        }
        expect(kayitliListeyiOku(ham, PANELLER) === null).toBe(!dizi);
      }),
      AYAR,
    );
  });

  it('restores distinct whole numbers and titles, each panel once, at most the bound, the rest kept closed', () => {
    fc.assert(
      fc.property(fc.array(fc.oneof(kayit, alan), { maxLength: 40 }), fc.integer({ min: 0, max: 45 }), (liste, sinir) => {
        const okunan = kayitliListeyiOku(JSON.stringify(liste), PANELLER, sinir);
        expect(okunan).not.toBeNull();
        const { sekmeler, kapali } = okunan!;
        expect(sekmeler.length).toBeLessThanOrEqual(sinir);
        if (kapali.length > 0) expect(sekmeler.length).toBe(sinir);
        const numaralar = sekmeler.filter((s) => s.tur === 'worksheet' || s.tur === 'describe').map((s) => s.wsId);
        for (const n of numaralar) expect(Number.isInteger(n) && n! > 0).toBe(true);
        expect(new Set(numaralar).size).toBe(numaralar.length);
        const wsBasliklari = sekmeler.filter((s) => s.tur === 'worksheet' && baslikNumarasi(s.baslik) !== null).map((s) => s.baslik.trim());
        expect(new Set(wsBasliklari).size).toBe(wsBasliklari.length);
        const paneller = sekmeler.filter((s) => s.tur === 'dba' || s.tur === 'git' || s.tur === 'eklentiler').map((s) => s.tur);
        expect(new Set(paneller).size).toBe(paneller.length);
        const idler = sekmeler.map((s) => s.id);
        expect(new Set(idler).size).toBe(idler.length);
        for (const s of sekmeler) expect(typeof s.baslik).toBe('string');
      }),
      AYAR,
    );
  });
});

/** A tab of the main window as the page holds it. */
const sekme: fc.Arbitrary<Sekme> = fc.oneof(
  fc.record({
    tur: fc.constant('worksheet' as const),
    baslik: metin,
    icerik: metin,
    wsId: fc.integer({ min: 1, max: 50 }),
    baglanti: fc.option(metin, { nil: null }),
    oneri: fc.option(metin, { nil: null }),
    yol: fc.option(metin, { nil: null }),
    sabit: fc.boolean(),
    kirli: fc.boolean(),
  }),
  fc.record({ tur: fc.constant('kaynak' as const), baslik: metin, kaynak: fc.jsonValue({ maxDepth: 3 }), baglanti: fc.option(metin, { nil: null }) }),
  fc.record({ tur: fc.constant('describe' as const), baslik: metin, describe: fc.jsonValue({ maxDepth: 3 }), wsId: fc.integer({ min: 1, max: 50 }) }),
  fc.record({ tur: fc.constantFrom('dba' as const, 'git' as const, 'hosgeldin' as const), baslik: metin }),
).map((s) => ({ ...s, id: '' }) as Sekme);

// One step of a session: a tab's text typed, a tab replaced, closed, added, or nothing at all.
const adim = fc.oneof(
  fc.record({ tur: fc.constant('yaz' as const), i: fc.nat(), metin }),
  fc.record({ tur: fc.constant('degistir' as const), i: fc.nat(), sekme }),
  fc.record({ tur: fc.constant('kapat' as const), i: fc.nat() }),
  fc.record({ tur: fc.constant('ekle' as const), sekme }),
  fc.record({ tur: fc.constant('ayir' as const), i: fc.nat() }),
  fc.constant({ tur: 'bos' as const }),
);

const latin1 = (() => {
  const d = new TextDecoder('latin1');
  return (b: Uint8Array) => d.decode(b);
})();

describe('the saved list written from call to call', () => {
  it('parses to the list made afresh after every edit, with and without the Latin-1 path', () => {
    fc.assert(
      fc.property(
        fc.array(sekme, { maxLength: 8 }),
        fc.array(adim, { maxLength: 12 }),
        fc.array(kayit, { maxLength: 3 }),
        (ilk, adimlar, kapali0) => {
          let no = 0;
          const yeniId = (s: Sekme): Sekme => ({ ...s, id: `t${no++}` });
          let sekmeler = ilk.map(yeniId);
          let ayrik: Sekme[] = [];
          let metinler = new Map<string, string>();
          const kapali: Kayitli[] = JSON.parse(JSON.stringify(kapali0));
          const uretecler = [kayitMetniUretici(latin1), kayitMetniUretici(null)];
          const denetle = () => {
            const beklenen = JSON.parse(JSON.stringify([...kayitListesi(sekmeler, metinler, ayrik), ...kapali]));
            for (const u of uretecler) expect(JSON.parse(u(sekmeler, metinler, ayrik, kapali))).toEqual(beklenen);
          };
          denetle();
          for (const a of adimlar) {
            const i = 'i' in a && sekmeler.length > 0 ? a.i % sekmeler.length : -1;
            if (a.tur === 'yaz' && i >= 0) metinler = new Map(metinler).set(sekmeler[i].id, a.metin);
            else if (a.tur === 'degistir' && i >= 0) sekmeler = sekmeler.map((s, k) => (k === i ? { ...a.sekme, id: s.id } : s));
            else if (a.tur === 'kapat' && i >= 0) sekmeler = sekmeler.filter((_, k) => k !== i);
            else if (a.tur === 'ekle') sekmeler = [...sekmeler, yeniId(a.sekme)];
            else if (a.tur === 'ayir' && i >= 0) {
              ayrik = [...ayrik, sekmeler[i]];
              sekmeler = sekmeler.filter((_, k) => k !== i);
            }
            denetle();
          }
        },
      ),
      AYAR,
    );
  });

  it('restores the worksheets it wrote, texts as typed', () => {
    fc.assert(
      fc.property(fc.array(metin, { maxLength: 10 }), (metinlerListesi) => {
        const sekmeler: Sekme[] = metinlerListesi.map((_, i) => ({ id: `w${i}`, tur: 'worksheet', baslik: `Worksheet ${i + 1}`, icerik: '', wsId: i + 1 }));
        const metinler = new Map(metinlerListesi.map((m, i) => [`w${i}`, m]));
        const okunan = kayitliListeyiOku(kayitMetniUretici(latin1)(sekmeler, metinler), PANELLER)!;
        expect(okunan.sekmeler.map((s) => [s.baslik, s.icerik, s.wsId])).toEqual(metinlerListesi.map((m, i) => [`Worksheet ${i + 1}`, m, i + 1]));
      }),
      AYAR,
    );
  });
});
