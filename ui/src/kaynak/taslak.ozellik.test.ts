// Property runs of the source drafts against a plain model: saves, deletes and reads in any order
// and with any clock keep the newest drafts up to the limit, and the draft just saved is always
// there; a stored value of any shape reads as drafts or as none, never as an error.
import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import { TASLAK_ANAHTARI, TASLAK_SINIRI, taslakAl, taslakAnahtari, taslakKaydet, taslakSil, type Depo } from './kaynakMantigi';

const AYAR = { seed: 73, numRuns: 200, interruptAfterTimeLimit: 10_000 } as const;

function depo(ilk: string | null = null): Depo & { ham: () => string | null } {
  let deger = ilk;
  return {
    getItem: (a) => (a === TASLAK_ANAHTARI ? deger : null),
    setItem: (a, v) => {
      if (a === TASLAK_ANAHTARI) deger = v;
    },
    ham: () => deger,
  };
}

// Keys as the views make them: a connection, an owner, a type and a name of any characters.
const anahtar = fc
  .tuple(fc.option(fc.string({ maxLength: 6 }), { nil: null }), fc.constantFrom('HR', 'SYS', 'x'), fc.constantFrom('PACKAGE', 'VIEW'), fc.string({ maxLength: 6 }))
  .map(([b, o, t, n]) => taslakAnahtari(b, o, t, n));
const islem = fc.oneof(
  fc.record({ tur: fc.constant('kaydet' as const), anahtar, metin: fc.string({ maxLength: 10 }), zaman: fc.integer({ min: 0, max: 100 }) }),
  fc.record({ tur: fc.constant('sil' as const), anahtar }),
);

describe('drafts', () => {
  it('keep the newest up to the limit, and the one just saved, whatever the clock says', () => {
    fc.assert(
      fc.property(fc.array(islem, { maxLength: 120 }), fc.integer({ min: 0, max: 60 }), (islemler, kalabalikSayisi) => {
        const d = depo();
        const model = new Map<string, { metin: string; zaman: number }>();
        // Many drafts at once make the limit bite.
        const kalabalik = Array.from({ length: kalabalikSayisi }, (_, i) => taslakAnahtari('k', 'HR', 'VIEW', `V${i}`));
        for (const [i, a] of kalabalik.entries()) {
          taslakKaydet(d, a, `k${i}`, 50);
          model.delete(a);
          model.set(a, { metin: `k${i}`, zaman: 50 });
        }
        for (const x of islemler) {
          if (x.tur === 'kaydet') {
            taslakKaydet(d, x.anahtar, x.metin, x.zaman);
            expect(taslakAl(d, x.anahtar)).toBe(x.metin);
            model.set(x.anahtar, { metin: x.metin, zaman: x.zaman });
          } else {
            taslakSil(d, x.anahtar);
            expect(taslakAl(d, x.anahtar)).toBeNull();
            model.delete(x.anahtar);
          }
          const saklanan = JSON.parse(d.ham() ?? '{}') as Record<string, unknown>;
          expect(Object.keys(saklanan).length).toBeLessThanOrEqual(TASLAK_SINIRI);
          // Whatever is kept is what was saved last under its key.
          for (const [a, t] of Object.entries(saklanan)) expect((t as { metin: string }).metin).toBe(model.get(a)?.metin);
        }
      }),
      AYAR,
    );
  });

  it('read a stored value of any shape as drafts or as none', () => {
    fc.assert(
      fc.property(fc.oneof(fc.json({ maxDepth: 3 }), fc.string({ maxLength: 30 })), anahtar, (ham, a) => {
        const d = depo(ham);
        const t = taslakAl(d, a);
        expect(t === null || typeof t === 'string').toBe(true);
        taslakKaydet(d, a, 'yeni', 1);
        expect(taslakAl(d, a)).toBe('yeni');
        taslakSil(d, a);
        expect(taslakAl(d, a)).toBeNull();
      }),
      AYAR,
    );
  });
});
