// The views loaded on demand stay out of the entry chunk: no chain of static imports from
// main.tsx reaches them. A re-export counts as an import (the bundler keeps a module whose
// stylesheet import is a side effect even when none of its names is used); type-only imports
// and dynamic import() do not.
import { describe, expect, it } from 'vitest';

const KAYNAKLAR: Record<string, string> = Object.fromEntries(
  Object.entries(import.meta.glob<string>(['/src/**/*.ts', '/src/**/*.tsx', '!/src/**/*.d.ts', '!/src/**/*.test.ts', '!/src/**/*.test.tsx'], { query: '?raw', import: 'default', eager: true })).map(
    ([yol, metin]) => [yol.slice('/src/'.length), metin],
  ),
);

// `import … from`, `export … from` and `import '…'`, with what stands between the keyword and the path.
const BILDIRIM = /^\s*(import|export)\s+([^'";]*?)\s*(?:from\s*)?(['"])(\.{1,2}\/[^'"]+)\3/gm;

/** The relative paths a source imports statically for their values. */
export function degerIthalleri(metin: string): string[] {
  const yollar: string[] = [];
  for (const [, , ne, , yol] of metin.matchAll(BILDIRIM)) {
    // a declaration with a path in it (`export const m = () => import('./m')`) imports nothing
    if (/^type\b/.test(ne) || /[=(]/.test(ne)) continue;
    const adlar = /^\{([^}]*)\}$/.exec(ne.trim());
    // `import { type A, type B } from` brings no value; `export {}` forms are read the same way
    if (adlar && adlar[1].split(',').every((a) => a.trim() === '' || /^type\s/.test(a.trim()))) continue;
    yollar.push(yol);
  }
  return yollar;
}

function coz(dosya: string, ithal: string): string | null {
  const parcalar = dosya.split('/').slice(0, -1);
  for (const p of ithal.split('/')) {
    if (p === '..') parcalar.pop();
    else if (p !== '.') parcalar.push(p);
  }
  const yol = parcalar.join('/');
  for (const aday of [yol, `${yol}.ts`, `${yol}.tsx`, `${yol}/index.ts`, `${yol}/index.tsx`]) if (aday in KAYNAKLAR) return aday;
  return null;
}

/** Every source a static chain of value imports from `kok` reaches. */
function ulasilan(kok: string): Set<string> {
  const gorulen = new Set<string>([kok]);
  const yigin = [kok];
  while (yigin.length > 0) {
    const d = yigin.pop()!;
    for (const y of degerIthalleri(KAYNAKLAR[d])) {
      const h = coz(d, y);
      if (h !== null && !gorulen.has(h)) {
        gorulen.add(h);
        yigin.push(h);
      }
    }
  }
  return gorulen;
}

describe('the entry chunk', () => {
  const ilk = ulasilan('main.tsx');

  it('holds what the main window shows at start', () => {
    // also the proof that the walk follows imports at all
    expect([...ilk]).toEqual(expect.arrayContaining(['ana/AnaUygulama.tsx', 'baglanti/SolPanel.tsx', 'sekmeler/SekmeAlani.tsx', 'worksheet/Worksheet.tsx', 'editor/EditorYeri.tsx']));
  });

  it.each([
    'describe/TabloTanimGorunumu.tsx',
    'describe/TabloVeriSekmesi.tsx',
    'kaynak/KaynakSekmesi.tsx',
    'grid/SonucIzgarasi.tsx',
    'grid/TumunuAktarDiyalogu.tsx',
    'grid/xlsx.ts',
    'worksheet/DuzenlenebilirSonuc.tsx',
    'worksheet/CagriYiginiGezgini.tsx',
    'worksheet/DegiskenlerDiyalogu.tsx',
    'worksheet/TehlikeOnayi.tsx',
    'isler/KestirimDiyalogu.tsx',
    'isler/IslerKutusu.tsx',
    'sema/YeniObjeSihirbazi.tsx',
    'sema/TabloOlusturDiyalogu.tsx',
    'sema/KisitDiyalogu.tsx',
    'sema/IndeksDiyalogu.tsx',
    'sema/KolonDiyalogu.tsx',
    'sema/TetikleyiciDiyalogu.tsx',
    'sema/SequenceDiyalogu.tsx',
    'sema/GrantDiyalogu.tsx',
    'aktar/VeriAktarDiyalogu.tsx',
    'aktar/xlsxOku.ts',
    'agac/AgacGorunumu.tsx',
    'editor/KodEditoru.tsx',
    'ayarlar-penceresi/AyarlarPenceresi.tsx',
  ])('leaves %s to a chunk of its own', (dosya) => {
    expect(dosya in KAYNAKLAR).toBe(true);
    expect(ilk.has(dosya)).toBe(false);
  });
});

describe('the static imports a source has', () => {
  it.each([
    ['a value import and a re-export', "import { a } from './a';\nexport { b } from '../b';\nexport * from './c';", ['./a', '../b', './c']],
    ['a side-effect import', "import './stil.css';", ['./stil.css']],
    ['type-only forms are not', "import type { A } from './a';\nexport type { B } from './b';\nimport { type C, type D } from './c';", []],
    ['a value beside a type is', "import { e, type E } from './e';", ['./e']],
    ['a dynamic import is not', "const m = () => import('./m');\nexport const n = lazy(() => import('./n'));", []],
    ['an import over several lines', "export { a };\nimport {\n  b,\n  c,\n} from './bc';", ['./bc']],
    ['packages are not sources', "import { useState } from 'react';", []],
  ])('%s', (_ad, metin, beklenen) => {
    expect(degerIthalleri(metin)).toEqual(beklenen);
  });
});
