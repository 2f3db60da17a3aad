import { describe, expect, it } from 'vitest';
import { editorTemaAdi, editorTemaVerisi, hexRenk, type EditorTemaAdi, type TemaOrtami } from './editorTemasi';

function ortam(sayfaTemasi: EditorTemaAdi, degiskenler: Record<string, string> = {}, vurguRengi = 'amber'): TemaOrtami {
  return { sayfaTemasi, degisken: (ad) => degiskenler[ad] ?? '', vurguRengi };
}

describe('editor theme of a mode and palette', () => {
  it.each([
    [false, 'tessaravondel', 'tsvdl-acik'],
    [false, 'neon', 'tsvdl-acik'],
    [false, 'monokai', 'tsvdl-acik'],
    [false, 'solarized', 'tsvdl-solarized-acik'],
    [true, 'tessaravondel', 'tsvdl-koyu'],
    [true, 'neon', 'tsvdl-neon'],
    [true, 'monokai', 'tsvdl-monokai'],
    [true, 'solarized', 'tsvdl-solarized-koyu'],
  ] as const)('dark %s, palette %s → %s', (koyu, stil, beklenen) => {
    expect(editorTemaAdi(koyu, stil)).toBe(beklenen);
  });
});

describe('editor theme colours', () => {
  it('takes the UI accent for cursor and focus, except where the palette has its own', () => {
    const koyu = editorTemaVerisi('tsvdl-koyu', ortam('tsvdl-koyu', { '--vurgu': ' #bf5af2' }, 'mor'));
    expect([koyu.colors['editorCursor.foreground'], koyu.colors.focusBorder]).toEqual(['#bf5af2', '#bf5af2']);
    expect(koyu.colors['editor.findMatchBackground']).toBe('#bf5af266');
    const monokai = editorTemaVerisi('tsvdl-monokai', ortam('tsvdl-monokai', { '--vurgu': '#bf5af2' }, 'mor'));
    expect(monokai.colors['editorCursor.foreground']).toBe('#fd971f');
  });

  it('falls back on the accent setting when the page gives no hex colour', () => {
    const veri = editorTemaVerisi('tsvdl-acik', ortam('tsvdl-acik', { '--vurgu': 'color-mix(in srgb, red, blue)' }, 'mavi'));
    expect(veri.colors['editorCursor.foreground']).toBe('#0a84ff');
  });

  it('follows the page palette only for the theme the page shows, short hex forms widened', () => {
    const sayfa = { '--icerik': '#fff', '--panel': '#eef0f3', '--metin': 'rgb(1, 2, 3)' };
    const kendi = editorTemaVerisi('tsvdl-acik', ortam('tsvdl-acik', sayfa));
    expect(kendi.colors['editor.background']).toBe('#ffffff');
    expect(kendi.colors['editor.lineHighlightBackground']).toBe('#eef0f3');
    expect(kendi.colors['editor.foreground']).toBe('#1d1d1f');
    const baska = editorTemaVerisi('tsvdl-koyu', ortam('tsvdl-acik', sayfa));
    expect(baska.colors['editor.background']).toBe('#1e1e21');
  });

  it('keeps the solarized light background and its own token colours', () => {
    const veri = editorTemaVerisi('tsvdl-solarized-acik', ortam('tsvdl-acik'));
    expect(veri.base).toBe('vs');
    expect(veri.colors['editor.background']).toBe('#fdf6e3');
    expect(veri.rules.find((r) => r.token === 'keyword')).toEqual({ token: 'keyword', foreground: '5d6b00', fontStyle: 'bold' });
  });

  it.each([
    ['#fff', '#ffffff'],
    ['#ffff', '#ffffffff'],
    [' #A1B2C3 ', '#A1B2C3'],
    ['#a1b2c3d4', '#a1b2c3d4'],
    ['#12345', null],
    ['rgb(0,0,0)', null],
    ['', null],
  ])('hexRenk(%j) = %j', (girdi, beklenen) => {
    expect(hexRenk(girdi)).toBe(beklenen);
  });
});
