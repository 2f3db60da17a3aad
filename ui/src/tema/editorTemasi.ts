// The code editors' themes, one per mode and palette, built from the same colours as the UI so
// that an editor sits in its page without a seam.
import { ayarlar } from '../ayarlar/depo';
import type { KoyuStil } from '../ayarlar/varsayilan';

export type EditorTemaAdi =
  | 'tsvdl-acik'
  | 'tsvdl-solarized-acik'
  | 'tsvdl-koyu'
  | 'tsvdl-neon'
  | 'tsvdl-monokai'
  | 'tsvdl-solarized-koyu';

interface EditorPaleti {
  zemin: string;
  panel: string;
  satir: string;
  cizgi: string;
  metin: string;
  soluk: string;
  numara: string;
  secim: string;
  kaydirici: string;
  golge: string;
}

interface Belirtecler {
  keyword: string;
  predefined: string;
  string: string;
  comment: string;
  number: string;
  variable: string;
  operator: string;
  quoted: string;
}

interface TemaTanimi {
  taban: 'vs' | 'vs-dark';
  palet: EditorPaleti;
  belirtec: Belirtecler;
  /** A palette with an accent of its own keeps it whatever accent the UI uses. */
  vurgu?: string;
}

const p = (
  zemin: string, panel: string, satir: string, cizgi: string, metin: string,
  soluk: string, numara: string, secim: string, kaydirici: string, golge: string,
): EditorPaleti => ({ zemin, panel, satir, cizgi, metin, soluk, numara, secim, kaydirici, golge });

const b = (
  keyword: string, predefined: string, string: string, comment: string,
  number: string, variable: string, operator: string, quoted: string,
): Belirtecler => ({ keyword, predefined, string, comment, number, variable, operator, quoted });

export const EDITOR_TEMALARI: Readonly<Record<EditorTemaAdi, TemaTanimi>> = {
  'tsvdl-acik': {
    taban: 'vs',
    palet: p('#ffffff', '#f7f7f8', '#f5f5f7', '#d8d8dc', '#1d1d1f', '#6e6e73', '#b0b0b5', '#00000014', '#00000026', '#00000026'),
    belirtec: b('0550ae', '8250df', '0a7d33', '6e7781', '953800', 'b35900', '57606a', '116329'),
  },
  'tsvdl-koyu': {
    taban: 'vs-dark',
    palet: p('#1e1e21', '#232326', '#232326', '#38383c', '#f2f2f4', '#98989d', '#4a4a4f', '#ffffff24', '#ffffff26', '#00000059'),
    belirtec: b('79b8ff', 'd2a8ff', '7ee787', '8b949e', 'ffab70', 'ffc966', 'a5b1c2', '7ee787'),
  },
  'tsvdl-neon': {
    taban: 'vs-dark',
    palet: p('#2b2d3a', '#343746', '#343746', '#44475a', '#f8f8f2', '#6272a4', '#6272a4', '#44475a', '#6272a459', '#00000073'),
    belirtec: b('ff79c6', 'bd93f9', 'f1fa8c', '6272a4', 'bd93f9', 'ffb86c', 'f8f8f2', '50fa7b'),
    vurgu: '#ffb86c',
  },
  'tsvdl-monokai': {
    taban: 'vs-dark',
    palet: p('#272822', '#31322c', '#31322c', '#49483e', '#f8f8f2', '#b0ad9e', '#75715e', '#49483e', '#75715e59', '#00000073'),
    belirtec: b('fb5c95', '66d9ef', 'e6db74', 'b0ad9e', 'ae81ff', 'fd971f', 'f8f8f2', 'a6e22e'),
    vurgu: '#fd971f',
  },
  'tsvdl-solarized-koyu': {
    taban: 'vs-dark',
    palet: p('#002b36', '#073642', '#073642', '#0a4a5c', '#9daeb0', '#90a1a3', '#586e75', '#0a4a5c', '#268bd259', '#00000073'),
    belirtec: b('8b9e0d', '479cd9', '35a69d', '90a1a3', 'e072a8', 'db815c', '9daeb0', '9195d3'),
    vurgu: '#268bd2',
  },
  'tsvdl-solarized-acik': {
    taban: 'vs',
    palet: p('#fdf6e3', '#eee8d5', '#eee8d5', '#d3cbb7', '#4c6167', '#52676e', '#93a1a1', '#eee8d5', '#65839626', '#00000026'),
    belirtec: b('5d6b00', '1d689e', '1d716a', '52676e', 'be3175', 'b74414', '4c6167', '5c60a7'),
    vurgu: '#268bd2',
  },
};

export const VURGU_RENKLERI: Readonly<Record<string, string>> = {
  amber: '#f4b544',
  mavi: '#0a84ff',
  yesil: '#30d158',
  mor: '#bf5af2',
};

/** The editor theme of a mode and dark palette. */
export function editorTemaAdi(koyu: boolean, koyuStil: KoyuStil | string): EditorTemaAdi {
  if (!koyu) return koyuStil === 'solarized' ? 'tsvdl-solarized-acik' : 'tsvdl-acik';
  switch (koyuStil) {
    case 'neon':
      return 'tsvdl-neon';
    case 'monokai':
      return 'tsvdl-monokai';
    case 'solarized':
      return 'tsvdl-solarized-koyu';
    default:
      return 'tsvdl-koyu';
  }
}

export interface EditorTemaVerisi {
  base: 'vs' | 'vs-dark';
  inherit: boolean;
  rules: { token: string; foreground: string; fontStyle?: string }[];
  colors: Record<string, string>;
}

export interface TemaOrtami {
  /** The theme that matches the page's root attributes right now. */
  sayfaTemasi: EditorTemaAdi;
  /** A computed CSS variable of the root, e.g. "--icerik". */
  degisken: (ad: string) => string;
  vurguRengi: string;
}

/**
 * A hex colour in the six- or eight-digit form the editor accepts ("#fff" → "#ffffff"), or null
 * for anything else (the stylesheet's minifier writes short forms).
 */
export function hexRenk(deger: string): string | null {
  const m = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i.exec(deger.trim());
  if (!m) return null;
  const h = m[1];
  return h.length <= 4 ? `#${[...h].map((c) => c + c).join('')}` : `#${h}`;
}

/** The theme's colours: its table row, pulled towards the page's palette when it is the page's own. */
export function editorTemaVerisi(ad: EditorTemaAdi, ortam: TemaOrtami): EditorTemaVerisi {
  const tanim = EDITOR_TEMALARI[ad];
  const palet = { ...tanim.palet };
  if (ad === ortam.sayfaTemasi) {
    const al = (degisken: string, uyeler: (keyof EditorPaleti)[]) => {
      const deger = hexRenk(ortam.degisken(degisken));
      if (deger) for (const u of uyeler) palet[u] = deger;
    };
    al('--icerik', ['zemin']);
    al('--panel', ['panel', 'satir']);
    al('--cizgi', ['cizgi']);
    al('--metin', ['metin']);
    al('--metin-2', ['soluk']);
  }
  // The alpha digits appended below need the six-digit form of the accent.
  const a = (tanim.vurgu ?? hexRenk(ortam.degisken('--vurgu')) ?? VURGU_RENKLERI[ortam.vurguRengi] ?? VURGU_RENKLERI.amber).slice(0, 7);
  const guclu = `${a}26`;
  const yumusak = `${a}1f`;
  const bulunan = `${a}66`;

  const colors: Record<string, string> = {};
  const ata = (deger: string, ...kimlikler: string[]) => {
    for (const k of kimlikler) colors[k] = deger;
  };
  ata(palet.zemin, 'editor.background', 'editorGutter.background', 'input.background', 'minimap.background', 'editorOverviewRuler.background');
  ata(
    palet.metin,
    'editor.foreground', 'editorWidget.foreground', 'editorHoverWidget.foreground', 'editorSuggestWidget.foreground',
    'editorSuggestWidget.selectedForeground', 'input.foreground', 'inputOption.activeForeground', 'badge.foreground',
    'list.hoverForeground', 'list.focusForeground', 'list.activeSelectionForeground', 'menu.foreground', 'menu.selectionForeground',
  );
  ata(palet.satir, 'editor.lineHighlightBackground', 'editor.lineHighlightBorder', 'list.hoverBackground', 'list.inactiveSelectionBackground');
  ata(palet.numara, 'editorLineNumber.foreground');
  ata(
    palet.soluk,
    'editorLineNumber.activeForeground', 'editorIndentGuide.activeBackground1', 'editorSuggestWidgetStatus.foreground',
    'input.placeholderForeground', 'scrollbarSlider.hoverBackground', 'minimapSlider.hoverBackground',
  );
  ata(
    a,
    'editorCursor.foreground', 'editorBracketMatch.border', 'editorLink.activeForeground', 'editorSuggestWidget.highlightForeground',
    'editorSuggestWidget.focusHighlightForeground', 'inputOption.activeBorder', 'focusBorder', 'button.background', 'progressBar.background',
    'list.highlightForeground', 'scrollbarSlider.activeBackground', 'minimap.findMatchHighlight', 'minimapSlider.activeBackground',
  );
  ata(
    palet.cizgi,
    'editorIndentGuide.background1', 'editorWhitespace.foreground', 'editorWidget.border', 'editorWidget.resizeBorder',
    'editorHoverWidget.border', 'widget.border', 'editorSuggestWidget.border', 'input.border', 'menu.border',
    'menu.separatorBackground', 'editorOverviewRuler.border',
  );
  ata(
    guclu,
    'editorBracketMatch.background', 'editor.wordHighlightStrongBackground', 'editor.findMatchHighlightBackground',
    'editorSuggestWidget.selectedBackground', 'inputOption.activeBackground', 'badge.background', 'list.focusBackground',
    'list.activeSelectionBackground', 'menu.selectionBackground',
  );
  ata(yumusak, 'editor.selectionHighlightBackground', 'editor.wordHighlightBackground', 'editor.findRangeHighlightBackground');
  ata(bulunan, 'editor.findMatchBackground', 'button.hoverBackground');
  ata(palet.secim, 'editor.selectionBackground', 'editor.inactiveSelectionBackground');
  ata(palet.panel, 'editorWidget.background', 'editorHoverWidget.background', 'editorHoverWidget.statusBarBackground', 'editorSuggestWidget.background', 'menu.background');
  ata(palet.golge, 'widget.shadow');
  ata(palet.kaydirici, 'scrollbarSlider.background', 'minimapSlider.background');
  ata(tanim.taban === 'vs' ? '#1d1d1f' : '#1b1b1d', 'button.foreground');
  ata('#00000000', 'scrollbar.shadow');
  ata('#ff453a', 'editorError.foreground', 'errorForeground');
  ata('#ff9f0a', 'editorWarning.foreground');

  const t = tanim.belirtec;
  return {
    base: tanim.taban,
    inherit: true,
    rules: [
      { token: 'keyword', foreground: t.keyword, fontStyle: 'bold' },
      { token: 'predefined', foreground: t.predefined },
      { token: 'string', foreground: t.string },
      { token: 'string.escape', foreground: t.string },
      { token: 'comment', foreground: t.comment, fontStyle: 'italic' },
      { token: 'number', foreground: t.number },
      { token: 'variable', foreground: t.variable, fontStyle: 'bold' },
      { token: 'operator', foreground: t.operator },
      { token: 'identifier.quoted', foreground: t.quoted },
    ],
    colors,
  };
}

/** What the editor library offers for themes; set once the library has loaded. */
export interface EditorTemaMotoru {
  defineTheme(ad: string, veri: EditorTemaVerisi): void;
  setTheme(ad: string): void;
}

let motor: EditorTemaMotoru | null = null;

export function editorTemaMotoruAyarla(yeni: EditorTemaMotoru | null): void {
  motor = yeni;
}

function sayfaOrtami(): TemaOrtami {
  const kok = document.documentElement;
  const stil = getComputedStyle(kok);
  return {
    sayfaTemasi: editorTemaAdi(kok.getAttribute('data-tema') === 'koyu', kok.getAttribute('data-koyu-stil') ?? 'tessaravondel'),
    degisken: (ad) => stil.getPropertyValue(ad),
    vurguRengi: ayarlar().vurguRengi,
  };
}

/**
 * Defines the editor theme of the mode and the current palette from the page's colours and,
 * unless told otherwise, makes it the editors' theme. Returns its name.
 */
export function editorTemasi(koyu: boolean, simdiAyarla = true): EditorTemaAdi {
  const ad = editorTemaAdi(koyu, ayarlar().koyuStil);
  if (motor) {
    motor.defineTheme(ad, editorTemaVerisi(ad, sayfaOrtami()));
    if (simdiAyarla) motor.setTheme(ad);
  }
  return ad;
}
