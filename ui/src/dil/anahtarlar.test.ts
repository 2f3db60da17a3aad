// Every key the sources use must have both texts: a missing one would show the bare key.
import { describe, expect, it } from 'vitest';
import { MESAJ_TABLOSU } from './tablo';

// Every source file of the UI as text, by its path from src/.
const KAYNAKLAR: Record<string, string> = Object.fromEntries(
  Object.entries(
    import.meta.glob<string>(['../**/*.ts', '../**/*.tsx', '!../**/*.test.ts', '!../**/*.test.tsx', '!../test/**'], {
      query: '?raw',
      import: 'default',
      eager: true,
    }),
  ).map(([yol, metin]) => [yol.replace(/^\.\.\//, ''), metin]),
);

const ALANLAR = new Set(Object.keys(MESAJ_TABLOSU).map((k) => k.slice(0, k.indexOf('.'))));
const ANAHTAR_GIBI = /^([a-z][a-z0-9-]*)\.([A-Za-z0-9][\w .;,/|\\-]*)$/;
// Plain quoted literals; template literals are built from data and checked where they are built.
const DIZGI = /'((?:[^'\\\n]|\\.)*)'|"((?:[^"\\\n]|\\.)*)"/g;
const CEVIR_CAGRISI = /\bcevir\(\s*(['"])((?:(?!\1)[^\\\n]|\\.)*)\1/g;

interface Kullanim {
  anahtar: string;
  yer: string;
}

// The editor's theme colours are named like keys ("editor.background") but belong to the editor.
const ANAHTARSIZ = new Set(['tema/editorTemasi.ts']);

function kullanimlar(): Kullanim[] {
  const sonuc: Kullanim[] = [];
  for (const [yer, metin] of Object.entries(KAYNAKLAR)) {
    if (ANAHTARSIZ.has(yer)) continue;
    for (const m of metin.matchAll(DIZGI)) {
      const dizgi = m[1] ?? m[2];
      const e = ANAHTAR_GIBI.exec(dizgi);
      if (e && ALANLAR.has(e[1])) sonuc.push({ anahtar: dizgi, yer });
    }
    for (const m of metin.matchAll(CEVIR_CAGRISI)) sonuc.push({ anahtar: m[2], yer });
  }
  return sonuc;
}

describe('message keys used by the sources', () => {
  const hepsi = kullanimlar();

  it('finds the keys the views use', () => {
    // A scan that matched nothing would pass for any table.
    expect(hepsi.map((k) => k.anahtar)).toEqual(expect.arrayContaining(['durum.satir-kolon', 'kosullar.kabul', 'ayar.sayi-aralik']));
  });

  it('has an English and a Turkish text for every key used', () => {
    const eksik = hepsi
      .filter(({ anahtar }) => {
        const cift = MESAJ_TABLOSU[anahtar];
        return !cift || cift[0].trim() === '' || cift[1].trim() === '';
      })
      .map(({ anahtar, yer }) => `${yer}: ${anahtar}`);
    expect(eksik).toEqual([]);
  });
});

describe('explanations of error codes', () => {
  // The codes whose meaning the UI explains in its own words.
  const KODLAR = `ORA-00001 ORA-00018 ORA-00020 ORA-00028 ORA-00054 ORA-00060 ORA-00257 ORA-00900 ORA-00902 ORA-00904
    ORA-00905 ORA-00907 ORA-00911 ORA-00913 ORA-00918 ORA-00920 ORA-00922 ORA-00923 ORA-00932 ORA-00933 ORA-00934
    ORA-00936 ORA-00942 ORA-00947 ORA-00955 ORA-00957 ORA-00972 ORA-00979 ORA-00980 ORA-01000 ORA-01002 ORA-01008
    ORA-01013 ORA-01017 ORA-01031 ORA-01034 ORA-01036 ORA-01400 ORA-01403 ORA-01407 ORA-01408 ORA-01418 ORA-01422
    ORA-01427 ORA-01430 ORA-01438 ORA-01442 ORA-01451 ORA-01476 ORA-01536 ORA-01555 ORA-01652 ORA-01653 ORA-01654
    ORA-01722 ORA-01747 ORA-01843 ORA-01858 ORA-01861 ORA-01950 ORA-02049 ORA-02260 ORA-02264 ORA-02275 ORA-02290
    ORA-02291 ORA-02292 ORA-03113 ORA-03114 ORA-04021 ORA-04031 ORA-04063 ORA-04068 ORA-04089 ORA-04091 ORA-06502
    ORA-06508 ORA-06511 ORA-06550 ORA-08104 ORA-08177 ORA-12154 ORA-12170 ORA-12505 ORA-12514 ORA-12541 ORA-12899
    ORA-24344 ORA-28000 ORA-28001 ORA-30036 PLS-00103 PLS-00201 PLS-00302 PLS-00306 PLS-00382 PLS-00904 PLS-00905
    NJS-098 NJS-123 NJS-138 NJS-500 NJS-501 NJS-503 NJS-510 NJS-511 NJS-521 DPI-1080`.split(/\s+/);

  it('has both texts for every code, and no code beyond them', () => {
    const tablodaki = Object.keys(MESAJ_TABLOSU).filter((k) => k.startsWith('ora.')).map((k) => k.slice(4));
    expect(tablodaki.sort()).toEqual([...KODLAR].sort());
    for (const kod of KODLAR) expect(MESAJ_TABLOSU[`ora.${kod}`].every((t) => t.trim() !== '')).toBe(true);
  });
});
