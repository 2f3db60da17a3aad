import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type Modul = typeof import('./cevir');
let m: Modul;

async function dilIle(dil: 'en' | 'tr', platform = 'Linux x86_64'): Promise<Modul> {
  vi.resetModules();
  vi.stubGlobal('navigator', { platform, language: 'en-US' });
  vi.stubGlobal('localStorage', {
    getItem: (k: string) => (k === 'ayarlar' ? JSON.stringify({ dil }) : null),
    setItem: () => undefined,
  });
  return import('./cevir');
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('cevir', () => {
  it.each([
    ['en', 'Ln 3, Col 7'],
    ['tr', 'Satır 3, Kolon 7'],
  ] as const)('fills the placeholders in %s', async (dil, beklenen) => {
    m = await dilIle(dil);
    expect(m.cevir('durum.satir-kolon', 3, 7)).toBe(beklenen);
  });

  it('leaves placeholders alone without arguments, and those whose argument is missing or null', async () => {
    m = await dilIle('en');
    expect(m.cevir('durum.satir-kolon')).toBe('Ln {0}, Col {1}');
    expect(m.cevir('durum.satir-kolon', 5)).toBe('Ln 5, Col {1}');
    expect(m.cevir('durum.satir-kolon', null, 2)).toBe('Ln {0}, Col 2');
  });

  it('gives an unknown key back as it is, never formatted', async () => {
    m = await dilIle('en');
    expect(m.cevir('yok.boyle-bir-anahtar', 'x')).toBe('yok.boyle-bir-anahtar');
  });

  it('reads the language at every call', async () => {
    m = await dilIle('en');
    const { ayarlariGuncelle } = await import('../ayarlar/depo');
    expect(m.cevir('ortak.kapat')).toBe('Close');
    ayarlariGuncelle({ dil: 'tr' });
    expect(m.cevir('ortak.kapat')).toBe('Kapat');
  });
});

describe('key symbols outside Apple platforms', () => {
  beforeEach(async () => {
    m = await dilIle('en');
  });

  it.each([
    ['Format (⇧⌥F)', 'Format (Alt+Shift+F)'],
    ['Find / Replace — regex supported (⌘F · ⌥⌘F)', 'Find / Replace — regex supported (Ctrl+F · Ctrl+H)'],
    ['⌘click', 'Ctrl+click'],
    ['⌘=  ⌘−  ⌘0', 'Ctrl+=  Ctrl+-  Ctrl+0'],
    ['Run (⌘↩)', 'Run (Ctrl+Enter)'],
    ['hold ⌥⇧ and drag', 'hold Alt+Shift and drag'],
    ['⌃⇧M', 'Ctrl+Shift+M'],
    ['no symbols here', 'no symbols here'],
  ])('%s → %s', (metin, beklenen) => {
    expect(m.tusMetniniYaz(metin, false)).toBe(beklenen);
  });

  it('keeps the symbols on a Mac', () => {
    expect(m.tusMetniniYaz('Format (⇧⌥F)', true)).toBe('Format (⇧⌥F)');
  });

  it('rewrites the texts of the table too', async () => {
    m = await dilIle('en', 'Win32');
    expect(m.cevir('ayar.ara-kisa')).toBe('Search… (Ctrl+F)');
  });
});

describe('metindenArgumanlar', () => {
  it.each([
    ['not connected: PROD1', ['PROD1']],
    ['bağlantı yok: PROD1', ['PROD1']],
    ['not connected: a: b', ['a: b']],
    ['something else', null],
  ])('%s', async (metin, beklenen) => {
    m = await dilIle('en');
    expect(m.metindenArgumanlar('sidecar.baglanti-yok', metin)).toEqual(beklenen);
  });

  it('recognises the closed form without taking the suffix into the name', async () => {
    m = await dilIle('tr');
    expect(m.metindenArgumanlar('sidecar.baglanti-kapatildi', 'bağlantı yok: DEV (kapatıldı)')).toEqual(['DEV']);
    expect(m.metindenArgumanlar('yok.anahtar', 'x')).toBeNull();
  });

  it('takes the values in the order the placeholders stand, line breaks included', async () => {
    m = await dilIle('en');
    expect(m.metindenArgumanlar('mesaj.grup-baglanamadi', 'DEV: could not connect — ORA-12541\nline 2')).toEqual(['DEV', 'ORA-12541\nline 2']);
  });
});

describe('dilDenetim', () => {
  it('finds no empty text in the shipped table', async () => {
    m = await dilIle('en');
    expect(m.dilDenetim()).toEqual([]);
  });
});

describe('names that come from data', () => {
  it('shows a report name or category through the table, and one it does not know as it is', async () => {
    m = await dilIle('tr');
    expect(m.veriAdiCevir('hazir', 'My own report')).toBe('My own report');
    expect(m.veriAdiCevir('kategori', 'Depo')).toBe('Depo');
    expect(m.veriAdiCevir('hazir', 'Top 20 largest tables')).toBe('En büyük 20 tablo');
    expect(m.veriAdiCevir('kategori', 'Storage')).toBe('Depolama');
  });

  it('shows object types as they are in English, and untranslated ones as they are in Turkish', async () => {
    m = await dilIle('en');
    expect(m.objeTipiEtiketi('PACKAGE BODY')).toBe('PACKAGE BODY');
    m = await dilIle('tr');
    expect(m.objeTipiEtiketi('QUEUE')).toBe('QUEUE');
  });
});
