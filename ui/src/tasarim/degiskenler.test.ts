// The web engine the program ships has no color-mix(): a variable built with it is invalid
// there, and every rule that uses it loses its colour. The stylesheet therefore carries plain
// values of every mixture under `@supports not`. These tests resolve both cascades for every
// mode, palette and accent and require the same colours from each.
import { describe, expect, it } from 'vitest';

// The test runner turns imported stylesheets into empty modules, so the file is read as it is.
const dugum = globalThis as unknown as {
  process: { getBuiltinModule(ad: 'node:fs'): { readFileSync(yol: URL, kodlama: 'utf8'): string } };
};
const css = dugum.process.getBuiltinModule('node:fs').readFileSync(new URL('./degiskenler.css', import.meta.url), 'utf8');

interface Kural {
  secici: Secici;
  bildirimler: Map<string, string>;
  sira: number;
  yedek: boolean;
}

interface Secici {
  ozellik: number;
  uyar: (d: Durum) => boolean;
}

interface Durum {
  tema: 'acik' | 'koyu';
  stil: string;
  vurgu: string;
}

function kokNitelikleri(d: Durum): Record<string, string> {
  const n: Record<string, string> = {};
  if (d.tema === 'koyu') n['data-tema'] = 'koyu';
  if (d.stil !== 'tessaravondel') n['data-koyu-stil'] = d.stil;
  if (d.vurgu !== 'amber') n['data-vurgu'] = d.vurgu;
  return n;
}

// Only what this stylesheet's variable rules use: ":root", [a='v'] and :not([a='v']).
function seciciCoz(metin: string): Secici | null {
  const m = /^:root((?:\[[\w-]+='[^']*'\]|:not\(\[[\w-]+='[^']*'\]\))*)$/.exec(metin.trim());
  if (!m) return null;
  const kosullar = [...m[1].matchAll(/(:not\()?\[([\w-]+)='([^']*)'\]\)?/g)].map((k) => ({ degil: !!k[1], ad: k[2], deger: k[3] }));
  return {
    ozellik: 1 + kosullar.length,
    uyar: (d) => {
      const n = kokNitelikleri(d);
      return kosullar.every((k) => (n[k.ad] === k.deger) !== k.degil);
    },
  };
}

function kurallar(): Kural[] {
  const metin = css.replace(/\/\*[\s\S]*?\*\//g, '');
  const sonuc: Kural[] = [];
  let sira = 0;
  const blok = (govde: string, yedek: boolean) => {
    for (const m of govde.matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
      const bildirimler = new Map<string, string>();
      for (const b of m[2].split(';')) {
        const i = b.indexOf(':');
        const ad = b.slice(0, i).trim();
        if (ad.startsWith('--')) bildirimler.set(ad, b.slice(i + 1).trim());
      }
      if (bildirimler.size === 0) continue;
      for (const s of m[1].split(',')) {
        const secici = seciciCoz(s);
        if (secici) sonuc.push({ secici, bildirimler, sira: sira++, yedek });
      }
    }
  };
  const supports = /@supports not \(color: color-mix\([^)]*\)\)\s*\{((?:[^{}]*\{[^{}]*\})*\s*)\}/.exec(metin);
  expect(supports, 'the @supports not block').not.toBeNull();
  blok(metin.replace(supports![0], ''), false);
  blok(supports![1], true);
  return sonuc;
}

/** The declared value of every variable for a state, as the cascade picks it. */
function degiskenler(hepsi: Kural[], d: Durum, yedekli: boolean): Map<string, string> {
  const secilen = new Map<string, { deger: string; ozellik: number; sira: number }>();
  for (const k of hepsi) {
    if ((k.yedek && !yedekli) || !k.secici.uyar(d)) continue;
    for (const [ad, deger] of k.bildirimler) {
      const onceki = secilen.get(ad);
      if (!onceki || k.secici.ozellik > onceki.ozellik || (k.secici.ozellik === onceki.ozellik && k.sira > onceki.sira)) {
        secilen.set(ad, { deger, ozellik: k.secici.ozellik, sira: k.sira });
      }
    }
  }
  return new Map([...secilen].map(([ad, s]) => [ad, s.deger]));
}

type Renk = [number, number, number, number];

function renkOku(metin: string): Renk | null {
  const t = metin.trim();
  if (t === 'transparent') return [0, 0, 0, 0];
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(t);
  if (hex) {
    const h = hex[1].length === 3 ? [...hex[1]].map((c) => c + c).join('') : hex[1];
    return [0, 2, 4].map((i) => parseInt(h.slice(i, i + 2), 16)).concat(1) as Renk;
  }
  const rgba = /^rgba?\(([^)]*)\)$/.exec(t);
  if (rgba) {
    const p = rgba[1].split(',').map((x) => Number(x.trim()));
    return [p[0], p[1], p[2], p[3] ?? 1];
  }
  return null;
}

// color-mix(in srgb, A p%, B) with premultiplied alpha, as the engines that have it compute it.
function karistir(a: Renk, p: number, b: Renk): Renk {
  const alfa = a[3] * p + b[3] * (1 - p);
  if (alfa === 0) return [0, 0, 0, 0];
  const kanal = (i: number) => (a[i] * a[3] * p + b[i] * b[3] * (1 - p)) / alfa;
  return [kanal(0), kanal(1), kanal(2), alfa];
}

function coz(ad: string, tablo: Map<string, string>, derinlik = 0): string {
  expect(derinlik, `${ad} refers to itself`).toBeLessThan(10);
  return (tablo.get(ad) ?? '').replace(/var\((--[\w-]+)\)/g, (_, ic: string) => coz(ic, tablo, derinlik + 1));
}

function degerlendir(metin: string): Renk | string {
  const m = /^color-mix\(in srgb,\s*(.+?)\s+(\d+)%,\s*(.+)\)$/.exec(metin);
  if (m) {
    const a = degerlendir(m[1]);
    const b = degerlendir(m[3]);
    if (typeof a === 'string' || typeof b === 'string') return metin;
    return karistir(a, Number(m[2]) / 100, b);
  }
  return renkOku(metin) ?? metin;
}

const DURUMLAR: Durum[] = (['acik', 'koyu'] as const).flatMap((tema) =>
  ['tessaravondel', 'neon', 'monokai', 'solarized'].flatMap((stil) => ['amber', 'mavi', 'yesil', 'mor'].map((vurgu) => ({ tema, stil, vurgu }))),
);

describe('colours without color-mix()', () => {
  const hepsi = kurallar();

  it('reads the variable rules of the stylesheet', () => {
    // A parser that found nothing would let every state pass.
    const koyuNeon = degiskenler(hepsi, { tema: 'koyu', stil: 'neon', vurgu: 'amber' }, false);
    expect([koyuNeon.get('--zemin'), koyuNeon.get('--vurgu')]).toEqual(['#282a36', '#f4b544']);
    expect(hepsi.some((k) => k.yedek)).toBe(true);
  });

  it.each(DURUMLAR.map((d) => [`${d.tema} / ${d.stil} / ${d.vurgu}`, d] as const))('%s gives the same colours', (_ad, d) => {
    const modern = degiskenler(hepsi, d, false);
    const yedekli = degiskenler(hepsi, d, true);
    const farklar: string[] = [];
    for (const ad of modern.keys()) {
      const yedekMetni = coz(ad, yedekli);
      if (yedekMetni.includes('color-mix(')) {
        farklar.push(`${ad}: still mixed (${yedekMetni})`);
        continue;
      }
      const beklenen = degerlendir(coz(ad, modern));
      const bulunan = degerlendir(yedekMetni);
      if (typeof beklenen === 'string' || typeof bulunan === 'string') {
        if (beklenen !== bulunan) farklar.push(`${ad}: ${String(bulunan)} instead of ${String(beklenen)}`);
        continue;
      }
      const yakin = beklenen.every((v, i) => Math.abs(v - bulunan[i]) <= (i === 3 ? 0.01 : 1));
      if (!yakin) farklar.push(`${ad}: rgba(${bulunan.join(', ')}) instead of rgba(${beklenen.map((v) => Math.round(v * 100) / 100).join(', ')})`);
    }
    expect(farklar).toEqual([]);
  });
});

// WCAG's relative luminance and contrast ratio, for colours laid over an opaque ground.
function ustune(ust: Renk, alt: Renk): Renk {
  return [0, 1, 2].map((i) => ust[i] * ust[3] + alt[i] * (1 - ust[3])).concat(1) as Renk;
}
function parlaklik([r, g, b]: Renk): number {
  const k = (v: number) => {
    const c = v / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * k(r) + 0.7152 * k(g) + 0.0722 * k(b);
}
function karsitlik(a: Renk, b: Renk): number {
  const [acik, koyu] = [parlaklik(a), parlaklik(b)].sort((x, y) => y - x);
  return (acik + 0.05) / (koyu + 0.05);
}

describe('small texts of the light theme', () => {
  const hepsi = kurallar();
  // Each text on every ground it is drawn on: [text variable, layers from the top down].
  const CIFTLER: [string, string, string[]][] = [
    ['warning text on a page', '--uyari-metin', ['--icerik']],
    ['warning text on the page ground', '--uyari-metin', ['--zemin']],
    ['warning text on a panel', '--uyari-metin', ['--panel']],
    ['warning badge', '--uyari-metin', ['--vurgu-yumusak', '--icerik']],
    ['counter badge', '--rozet-metin', ['--secim', '--panel']],
    ['counter badge in the chosen category', '--rozet-metin', ['--secim', '--vurgu-yumusak', '--panel']],
  ];
  const acikDurumlar = DURUMLAR.filter((d) => d.tema === 'acik' && d.stil === 'tessaravondel');

  it.each(acikDurumlar.flatMap((d) => CIFTLER.map(([ad, metin, zemin]) => [`${ad} (${d.vurgu})`, d, metin, zemin] as const)))(
    '%s reaches 4.5:1',
    (_ad, d, metin, zemin) => {
      const tablo = degiskenler(hepsi, d, false);
      const renk = (ad: string) => {
        const r = degerlendir(coz(ad, tablo));
        expect(typeof r, `${ad} is a colour`).not.toBe('string');
        return r as Renk;
      };
      const yer = zemin.reduceRight<Renk>((alt, ad) => ustune(renk(ad), alt), [255, 255, 255, 1]);
      expect(karsitlik(ustune(renk(metin), yer), yer)).toBeGreaterThanOrEqual(4.5);
    },
  );
});
