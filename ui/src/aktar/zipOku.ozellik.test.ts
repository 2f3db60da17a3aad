// Property runs of the workbook ZIP reader: archives written by the program's own writer and by
// the deflating test writer read back entry for entry; any archive with bytes changed, cut or
// spliced either reads or fails with an Error of its own, within its bounds and in time.
// Runs are seeded and bounded in count and time, and every input is a few kilobytes at most.
import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import { ZIP_AZAMI_GIRDI, ZipArsivi } from './zipOku';
import { zipPaketle } from '../grid/xlsx';
import { zipOlustur } from '../test/zipOlustur';

const AYAR = { seed: 73, numRuns: 150, interruptAfterTimeLimit: 10_000 } as const;

const ad = fc.string({ unit: 'grapheme', minLength: 1, maxLength: 12 });
const girdiler = fc.uniqueArray(fc.record({ ad, veri: fc.uint8Array({ maxLength: 300 }) }), {
  selector: (g) => g.ad,
  maxLength: 5,
});
const metinGirdileri = fc.uniqueArray(
  fc.record({ ad, metin: fc.string({ unit: 'grapheme', maxLength: 200 }), yontem: fc.constantFrom(0, 8) }),
  { selector: (g) => g.ad, maxLength: 4 },
);

/** Every entry of the archive read, each either its bytes or the Error it failed with. */
async function hepsiniOku(b: Uint8Array, adlar: readonly string[]): Promise<(Uint8Array | Error | undefined)[]> {
  let arsiv: ZipArsivi;
  try {
    arsiv = new ZipArsivi(b);
  } catch (e) {
    expect(e).toBeInstanceOf(Error);
    return [e as Error];
  }
  const sonuc: (Uint8Array | Error | undefined)[] = [];
  for (const a of adlar) {
    try {
      sonuc.push(await arsiv.oku(a));
    } catch (e) {
      expect(e).toBeInstanceOf(Error);
      sonuc.push(e as Error);
    }
  }
  return sonuc;
}

describe('ZipArsivi reads back what was written', () => {
  it('the stored archives of the grid writer, byte for byte', async () => {
    await fc.assert(
      fc.asyncProperty(girdiler, async (g) => {
        const arsiv = new ZipArsivi(zipPaketle(g));
        for (const { ad: a, veri } of g) {
          expect(arsiv.var(a)).toBe(true);
          expect(await arsiv.oku(a)).toEqual(veri);
        }
        expect(await arsiv.oku('\u0000not there')).toBeUndefined();
      }),
      AYAR,
    );
  });

  it('stored and deflated text entries', async () => {
    await fc.assert(
      fc.asyncProperty(metinGirdileri, async (g) => {
        const arsiv = new ZipArsivi(await zipOlustur(g));
        for (const { ad: a, metin } of g) expect(await arsiv.metin(a)).toBe(metin);
      }),
      AYAR,
    );
  });
});

describe('ZipArsivi on a damaged archive', () => {
  // A change: bytes overwritten, the file cut short, or a piece of it put in again elsewhere.
  const degisiklik = fc.oneof(
    fc.record({ tur: fc.constant('yaz' as const), yer: fc.nat(), degerler: fc.uint8Array({ minLength: 1, maxLength: 8 }) }),
    fc.record({ tur: fc.constant('kes' as const), yer: fc.nat() }),
    fc.record({ tur: fc.constant('ekle' as const), yer: fc.nat(), kaynak: fc.nat(), boy: fc.nat({ max: 64 }) }),
  );

  it('reads or fails with an Error, never past its bounds', async () => {
    await fc.assert(
      fc.asyncProperty(metinGirdileri, fc.array(degisiklik, { minLength: 1, maxLength: 4 }), async (g, degisiklikler) => {
        let b = await zipOlustur(g);
        for (const d of degisiklikler) {
          if (b.length === 0) break;
          const yer = d.yer % b.length;
          if (d.tur === 'yaz') {
            b = b.slice();
            b.set(d.degerler.subarray(0, b.length - yer), yer);
          } else if (d.tur === 'kes') {
            b = b.slice(0, yer);
          } else {
            const k = d.kaynak % b.length;
            const parca = b.slice(k, k + d.boy);
            const yeni = new Uint8Array(b.length + parca.length);
            yeni.set(b.subarray(0, yer));
            yeni.set(parca, yer);
            yeni.set(b.subarray(yer), yer + parca.length);
            b = yeni;
          }
        }
        const okunan = await hepsiniOku(b, g.map((x) => x.ad));
        for (const o of okunan) {
          if (o instanceof Uint8Array) {
            expect(o.length).toBeLessThanOrEqual(ZIP_AZAMI_GIRDI);
            // Nothing read comes from outside the file: a stored entry is a piece of it, and an
            // inflated one is at most what deflate can make of the whole file.
            expect(o.buffer.byteLength).toBeLessThanOrEqual(Math.max(b.buffer.byteLength, b.length * 1032 + 1024));
          }
        }
      }),
      AYAR,
    );
  });

  it('refuses a file with no end record, or whose directory lies outside it', async () => {
    const tam = await zipOlustur([{ ad: 'a', metin: 'abc', yontem: 0 }]);
    await fc.assert(
      fc.asyncProperty(fc.nat({ max: 0xffffffff }), fc.nat({ max: 0xffff }), async (yer, sayi) => {
        const b = tam.slice();
        const v = new DataView(b.buffer);
        v.setUint16(b.length - 22 + 10, sayi, true);
        v.setUint32(b.length - 22 + 16, yer, true);
        const sonuc = await hepsiniOku(b, ['a']);
        const bozuk = sayi > 0 && (yer + 46 > b.length || v.getUint32(Math.min(yer, b.length - 4), true) !== 0x02014b50);
        if (bozuk) expect(sonuc[0]).toBeInstanceOf(Error);
      }),
      AYAR,
    );
    expect(() => new ZipArsivi(tam.subarray(0, 21))).toThrow('zip: end of central directory not found');
  });

  it('refuses an entry that states more than its data can inflate to, before making room for it', async () => {
    // Deflate makes at most 1,032 bytes of one: a few bytes stating 200 MB are not a sheet.
    const b = await zipOlustur([{ ad: 'x', metin: 'abc', yontem: 8 }]);
    const v = new DataView(b.buffer);
    const merkez = v.getUint32(b.length - 22 + 16, true);
    v.setUint32(merkez + 24, 200 * 1024 * 1024, true);
    await expect(new ZipArsivi(b).oku('x')).rejects.toThrow(/^zip: entry states 209715200 bytes, more than its \d+ compressed bytes can hold$/);
  });
});
