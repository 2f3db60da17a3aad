import { describe, expect, it } from 'vitest';
import { dosyaylaCalistir } from '../test/disAraclar.mjs';
import { pdfMetni, pdfOlustur } from './pdf';

const metin = (b: Uint8Array) => String.fromCharCode(...b);
/** pdftotext of poppler, page by page (form feed between pages). */
const pdftotext = (b: Uint8Array) => dosyaylaCalistir(b, 'r.pdf', 'sh', ['-c', 'pdftotext -layout "$0" -']).split('\f');

describe('PDF text', () => {
  it.each([
    ['İstanbul (Şube)', 'Istanbul (Sube)'],
    ['çöü ğĞ ıİ', 'çöü gG iI'],
    ['€ 5 😀', '? 5 ?'],
  ])('%s → %s', (g, c) => expect(pdfMetni(g)).toBe(c));
});

describe('PDF document', () => {
  it('puts 51 rows on the first page and the rest under a repeated header, readable by pdftotext', () => {
    const satirlar = Array.from({ length: 60 }, (_, i) => [`satir ${i + 1}`, i === 0 ? 'İstanbul (Şube) €' : 'x']);
    const b = pdfOlustur('Rapor başlığı', ['AD', 'DEGER'], satirlar, '2026-12-04 09:05');
    const m = metin(b);
    expect(m.startsWith('%PDF-1.4\n')).toBe(true);
    expect(m.endsWith('%%EOF')).toBe(true);
    expect(m).toContain('/Kids [5 0 R 7 0 R] /Count 2');
    expect(m).toContain('(Istanbul \\(Sube\\) ?) Tj');
    expect(m).toContain('36.00 751.89 Td\n(satir 1) Tj');
    expect(m).toContain('36.00 51.89 Td\n(satir 51) Tj');
    expect(m).toContain('36.00 791.89 Td\n(satir 52) Tj');
    // The cross-reference offsets point at their objects.
    const xref = Number(/startxref\n(\d+)\n/.exec(m)![1]);
    expect(m.slice(xref, xref + 4)).toBe('xref');
    const girdiler = m.slice(xref).split('\n').slice(3, 11);
    girdiler.forEach((g, i) => expect(m.slice(Number(g.slice(0, 10)), Number(g.slice(0, 10)) + 8)).toBe(`${i + 1} 0 obj\n`));
    const [ilk, ikinci] = pdftotext(b);
    expect(ilk).toContain('Rapor basligi');
    expect(ilk).toMatch(/satir 51/);
    expect(ilk).not.toMatch(/satir 52\b/);
    expect(ikinci).toMatch(/AD\s+DEGER/);
    expect(ikinci).toMatch(/satir 60/);
  });

  it('cuts cells to the column width and writes the empty text on one page', () => {
    const on = Array.from({ length: 10 }, (_, i) => `K${i}`);
    expect(metin(pdfOlustur('T', on, [on.map(() => 'ABCDEFGHIJKL')], 's'))).toContain('(ABCDEFGHI..) Tj');
    const bos = pdfOlustur('T', ['A', 'B'], [], 's', 'Sonuç yok');
    expect(metin(bos)).toContain('/Count 1');
    expect(pdftotext(bos)[0]).toContain('Sonuç yok');
  });
});
