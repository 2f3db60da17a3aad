// Property runs of the dialogs' statement builders: whatever is typed as a name (quotes, semicolons,
// comment marks, apostrophes, blanks, any script), the statement has the same shape as with plain
// names, read by a scanner of SQL's quoting rules, and each name reads back from it as typed.
import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import { nitelikliAd, tirnakliAd } from './adlandirma';
import { grantKomutu, type Yetki } from './grantKomutu';
import { indeksKomutu, YENI_INDEKS } from './indeksKomutu';
import { kisitKomutu, refTabloCoz, type KisitTuru } from './kisitKomutu';
import { kolonKomutu } from './kolonKomutu';
import { sequenceKomutu, YENI_SEQUENCE } from './sequenceKomutu';
import { tabloKomutu, YENI_KOLON } from './tabloKomutu';
import { tetikleyiciKomutu } from './tetikleyiciKomutu';

const AYAR = { seed: 73, numRuns: 300, interruptAfterTimeLimit: 10_000 } as const;

/**
 * The statement with every double-quoted name put as "_", and the names read ("" inside one is a
 * quote); a name left open, or a string literal or comment outside names, is its own mark.
 */
function oku(sql: string): { kalip: string; adlar: string[] } {
  let kalip = '';
  const adlar: string[] = [];
  for (let i = 0; i < sql.length; ) {
    const c = sql[i];
    if (c === '"') {
      let ad = '';
      let k = i + 1;
      for (;;) {
        if (k >= sql.length) return { kalip: `${kalip}<open name>`, adlar };
        if (sql[k] === '"') {
          if (sql[k + 1] === '"') {
            ad += '"';
            k += 2;
            continue;
          }
          break;
        }
        ad += sql[k++];
      }
      adlar.push(ad);
      kalip += '"_"';
      i = k + 1;
    } else if (c === "'" || sql.startsWith('--', i) || sql.startsWith('/*', i)) {
      kalip += `<${c}>`;
      i += 1;
    } else {
      kalip += c;
      i += 1;
    }
  }
  return { kalip, adlar };
}

const ad = fc.oneof(
  fc.string({ unit: 'grapheme', maxLength: 8 }),
  fc.constantFrom('T;X', 'c;d', "a'b", 'x"; DROP TABLE t; --', '"', '""', ' -- ', '/*', 'çalışan_İş', '  emp  ', 'A.B'),
);
// The same form with every name plain: the shape a statement must keep.
const duz = 'N';

type Kurucu = { ad: string; kur: (adlar: (a: string) => string) => string };

const kurucular = fc.oneof(
  fc.record({ owner: ad, tablo: ad, adi: ad, kolonlar: fc.array(ad, { minLength: 1, maxLength: 3 }), tur: fc.constantFrom<KisitTuru>('P', 'U', 'R', 'C'), refOwner: ad, refTablo: ad, refKolonlar: fc.array(ad, { minLength: 1, maxLength: 3 }) }).map(
    (f): Kurucu => ({
      ad: 'constraint',
      kur: (n) =>
        kisitKomutu({
          owner: n(f.owner),
          tablo: n(f.tablo),
          ad: n(f.adi),
          tur: f.tur,
          kolonlar: f.kolonlar.map(n),
          // the referenced table typed in quotes, so it names exactly that table
          refTablo: `"${n(f.refOwner).replaceAll('"', '')}"."${n(f.refTablo).replaceAll('"', '')}"`,
          refKolonlar: f.refKolonlar.map(n),
          silme: 'CASCADE',
          kosul: 'x > 0',
          novalidate: true,
        }),
    }),
  ),
  fc.record({ owner: ad, tablo: ad, adi: ad, kolonlar: fc.array(ad, { minLength: 1, maxLength: 3 }), tablespace: ad }).map(
    (f): Kurucu => ({
      ad: 'index',
      kur: (n) => indeksKomutu({ ...YENI_INDEKS, owner: n(f.owner), tablo: n(f.tablo), ad: n(f.adi), kolonlar: f.kolonlar.map(n), tablespace: `${n(f.tablespace)}x`, compress: true }),
    }),
  ),
  fc.record({ owner: ad, tablo: ad, grantee: ad }).map(
    (f): Kurucu => ({
      ad: 'grant',
      kur: (n) => grantKomutu({ owner: n(f.owner), tablo: n(f.tablo), grantee: `${n(f.grantee)}x`, yetkiler: new Set<Yetki>(['SELECT', 'UPDATE']), wgo: true }),
    }),
  ),
  fc.record({ owner: ad, tablo: ad, adi: ad, degistir: fc.boolean() }).map(
    (f): Kurucu => ({
      ad: 'column',
      kur: (n) =>
        kolonKomutu({ owner: n(f.owner), tablo: n(f.tablo), ad: n(f.adi), tip: 'VARCHAR2', uzunluk: '20', olcek: '', birim: 'CHAR', varsayilan: '', notNull: true, nullYaz: true, degistir: f.degistir }),
    }),
  ),
  fc.record({ owner: ad, adi: ad, tablespace: ad, pkAd: ad, kolonlar: fc.array(ad, { minLength: 1, maxLength: 3 }) }).map(
    (f): Kurucu => ({
      ad: 'table',
      kur: (n) =>
        tabloKomutu({
          owner: n(f.owner),
          ad: n(f.adi),
          tablespace: `${n(f.tablespace)}x`,
          pkAd: `${n(f.pkAd)}x`,
          // every column named, the first in the key
          kolonlar: f.kolonlar.map((k, i) => ({ ...YENI_KOLON, ad: `${n(k)}x`, tip: 'NUMBER', uzunluk: '10,2', pk: i === 0 })),
        }),
    }),
  ),
  fc.record({ owner: ad, adi: ad, degistir: fc.boolean() }).map(
    (f): Kurucu => ({ ad: 'sequence', kur: (n) => sequenceKomutu({ ...YENI_SEQUENCE, owner: n(f.owner), ad: n(f.adi), yenidenBaslat: true }, f.degistir) }),
  ),
  fc.record({ owner: ad, tablo: ad, adi: ad, kolonlar: fc.array(ad, { minLength: 1, maxLength: 2 }) }).map(
    (f): Kurucu => ({
      ad: 'trigger',
      kur: (n) =>
        tetikleyiciKomutu({
          owner: n(f.owner),
          tabloOwner: null,
          tablo: n(f.tablo),
          ad: n(f.adi),
          zamanlama: 'BEFORE',
          olaylar: new Set(['INSERT', 'UPDATE'] as const),
          satirDuzeyi: true,
          updateKolonlari: f.kolonlar.map(n),
          kosul: ':new.x > 0',
        }),
    }),
  ),
);

describe('the dialogs statements', () => {
  it('keep their shape whatever the names hold', () => {
    fc.assert(
      fc.property(kurucular, (k) => {
        const sade = oku(k.kur(() => duz));
        const gercek = oku(k.kur((a) => a));
        expect(gercek.kalip, k.ad).toBe(sade.kalip);
      }),
      AYAR,
    );
  });
});

describe('names in statements', () => {
  it('a quoted name reads back as the name typed, its surrounding blanks dropped', () => {
    fc.assert(
      fc.property(ad, ad, (o, a) => {
        expect(oku(tirnakliAd(a))).toEqual({ kalip: '"_"', adlar: [a.trim()] });
        expect(oku(nitelikliAd(o, a))).toEqual({ kalip: '"_"."_"', adlar: [o.trim(), a.trim()] });
      }),
      AYAR,
    );
  });
});

describe('refTabloCoz', () => {
  const parca = fc.string({ unit: 'grapheme', minLength: 1, maxLength: 8 }).filter((s) => !s.includes('"') && s.trim() === s && s !== '');
  it('takes quoted parts exactly, plain parts upper-cased and any other part as typed, split at the full stop outside quotes', () => {
    fc.assert(
      fc.property(parca, parca, (o, t) => {
        expect(refTabloCoz(`"${o}"."${t}"`, 'HR')).toEqual({ owner: o, tablo: t });
        expect(refTabloCoz(` "${t}" `, 'HR')).toEqual({ owner: 'HR', tablo: t });
        const okunan = (x: string) => (/^\p{L}[\p{L}\p{N}_$#]*$/u.test(x) ? x.toUpperCase() : x);
        if (!o.includes('.') && !t.includes('.')) expect(refTabloCoz(`${o}.${t}`, 'HR')).toEqual({ owner: okunan(o), tablo: okunan(t) });
      }),
      AYAR,
    );
  });
});
