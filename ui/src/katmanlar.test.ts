import { describe, expect, it } from 'vitest';
import { ithalYollari, katmanIhlalleri, KATMANLAR, klasorlerArasi } from './test/katmanlar';

// Every source of the UI, by its path under src/.
const KAYNAKLAR: Record<string, string> = Object.fromEntries(
  Object.entries(import.meta.glob<string>(['./**/*.ts', './**/*.tsx', '!./**/*.d.ts'], { query: '?raw', import: 'default', eager: true })).map(
    ([yol, metin]) => [yol.slice(2), metin],
  ),
);

describe('the UI import layering', () => {
  it('reads the sources it checks', () => {
    // Without the sources the checks below would pass on nothing.
    expect(Object.keys(KAYNAKLAR)).toEqual(expect.arrayContaining(['main.tsx', 'baslangic/Kok.tsx', 'api/komut.ts']));
    expect(klasorlerArasi(KAYNAKLAR).length).toBeGreaterThan(0);
  });

  it('has no import pointing to a higher layer, no folder loop and no folder outside the layers', () => {
    expect(katmanIhlalleri(KAYNAKLAR).map((i) => i.metin)).toEqual([]);
  });

  it('names every folder in one layer only', () => {
    const hepsi = KATMANLAR.flatMap((k) => k.klasorler);
    expect(new Set(hepsi).size).toBe(hepsi.length);
  });
});

describe('the layering check', () => {
  it.each([
    ['static, type-only and re-export', "import { a } from '../x/a';\nimport type { B } from './b';\nexport * from '../y';", ['../x/a', './b', '../y']],
    ['side effect and dynamic', "import './stil.css';\nconst m = import('../editor/KodAlani');", ['./stil.css', '../editor/KodAlani']],
    ['packages are not folders of the UI', "import { useState } from 'react';\nimport x from 'monaco-editor';", []],
  ])('finds the relative imports: %s', (_ad, metin, beklenen) => {
    expect(ithalYollari(metin)).toEqual(beklenen);
  });

  it.each([
    ['an import upward', { 'api/a.ts': "import { b } from '../ana/b';", 'ana/b.ts': '' }, [['yukari', 'api/a.ts → ana/b']]],
    ['an import downward', { 'ana/b.ts': "import { a } from '../api/a';", 'api/a.ts': '' }, []],
    [
      'a loop inside one layer',
      { 'dil/a.ts': "import { b } from '../ayarlar/b';", 'ayarlar/b.ts': "import { a } from '../dil/a';" },
      [['dongu', 'ayarlar ↔ dil']],
    ],
    [
      'a loop around three folders',
      {
        'ortak/a.ts': "import { b } from '../dil/b';",
        'dil/b.ts': "import { c } from '../ayarlar/c';",
        'ayarlar/c.ts': "export { a } from '../ortak/a';",
      },
      [['dongu', 'ayarlar ↔ dil ↔ ortak']],
    ],
    ['a folder of no layer', { 'yeni/a.ts': '' }, [['bilinmeyen', '"yeni"']]],
    ['a test helper in shipped code', { 'api/a.ts': "import { s } from '../test/sahte';", 'test/sahte.ts': '' }, [['test', 'api/a.ts → test/sahte']]],
    ['a test helper in a test', { 'api/a.test.ts': "import { s } from '../test/sahte';", 'test/sahte.ts': '' }, []],
  ])('%s', (_ad, kaynaklar, beklenen) => {
    const bulunan = katmanIhlalleri(kaynaklar);
    expect(bulunan.map((i) => i.tur)).toEqual(beklenen.map(([tur]) => tur));
    bulunan.forEach((i, n) => expect(i.metin).toContain(beklenen[n][1]));
  });
});
