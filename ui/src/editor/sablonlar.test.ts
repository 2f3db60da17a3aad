import { describe, expect, it } from 'vitest';
import { PLSQL_SABLONLARI, imlectenOncekiKelime, sablonBul, sablonGenisletmesi, sablonOnerileri } from './sablonlar';
import { EDITOR_METINLERI, editorMetniCevirici } from './editorMetinleri';
import { buyukHarfAdayi, niteleyici, noktaliOnek } from './kelimeler';

describe('PLSQL_SABLONLARI', () => {
  it('has 21 snippets with distinct lower-case names and a description in both languages each', () => {
    const adlar = PLSQL_SABLONLARI.map((s) => s.ad);
    expect(new Set(adlar).size).toBe(21);
    for (const ad of adlar) {
      expect(ad).toBe(ad.toLowerCase());
      const [en, tr] = EDITOR_METINLERI[`sablon.${ad}`];
      expect(en.length > 0 && tr.length > 0, ad).toBe(true);
    }
  });

  it.each([
    ['declare', 'DECLARE\n\t${1:degisken_} ${2:VARCHAR2(100)};\nBEGIN\n\t${0}\nEND;'],
    ['selectinto', 'SELECT ${1:kolon}\n  INTO ${2:degisken_}\n  FROM ${3:tablo}\n WHERE ${0:kosul};'],
    ['forall', 'FORALL ${1:i} IN ${2:liste_}.FIRST..${2:liste_}.LAST\n\t${0:UPDATE tablo SET kolon = deger WHERE id = liste_(i);}'],
    ['putlinets', "DBMS_OUTPUT.PUT_LINE(TO_CHAR(SYSTIMESTAMP, 'HH24:MI:SS.FF3') || ' ${1:adim}');${0}"],
  ])('%s has its body', (ad, govde) => {
    expect(sablonBul(ad)?.govde).toBe(govde);
  });

  it('finds a snippet by name in any case', () => {
    expect(sablonBul('DeClArE')?.ad).toBe('declare');
    expect(sablonBul('declares')).toBeUndefined();
  });
});

describe('sablonOnerileri', () => {
  it('hands over nothing after one letter and every snippet after two', () => {
    expect(sablonOnerileri('d')).toEqual([]);
    const oneriler = sablonOnerileri('de');
    expect(oneriler.map((o) => o.label)).toEqual(PLSQL_SABLONLARI.map((s) => s.ad));
    expect(oneriler.find((o) => o.label === 'declare')).toEqual({
      label: 'declare',
      insertText: sablonBul('declare')!.govde,
      detail: 'template · DECLARE … BEGIN … END block',
      sortText: 'zz-declare',
    });
  });

  it('writes the detail in the language of the lookup', () => {
    const o = sablonOnerileri('pu', editorMetniCevirici('tr')).find((x) => x.label === 'putlinets');
    expect(o?.detail).toBe('şablon · Zaman damgalı DBMS_OUTPUT.PUT_LINE');
  });
});

describe('Tab expansion and word helpers', () => {
  it.each([
    ['a snippet name before the cursor', '  declare', 9, { ad: 'declare', bas: 2, son: 9 }],
    ['upper case is compared in lower case', 'x := 1; IFTHEN', 14, { ad: 'ifthen', bas: 8, son: 14 }],
    ['a longer word', '  declares', 10, undefined],
    ['the cursor inside a word', 'declarex', 7, undefined],
    ['no word', 'declare ', 8, undefined],
    ['a word glued to a point', 'x.forloop', 9, { ad: 'forloop', bas: 2, son: 9 }],
  ])('%s', (_ad, satir, sutun, beklenen) => {
    const g = sablonGenisletmesi(satir, sutun);
    expect(g === undefined ? undefined : { ad: g.sablon.ad, bas: g.bas, son: g.son }).toEqual(beklenen);
  });

  it('reads the word ending at the cursor', () => {
    expect(imlectenOncekiKelime('select a$b#1', 12)).toEqual({ kelime: 'a$b#1', bas: 7 });
    expect(imlectenOncekiKelime('x ', 2)).toEqual({ kelime: '', bas: 2 });
  });

  it.each([
    ['a blank after a keyword', 'select', 6, ' ', { bas: 0, son: 6, yeni: 'SELECT' }],
    ['mixed case', '  Select', 8, '(', { bas: 2, son: 8, yeni: 'SELECT' }],
    ['a line feed, CR LF too', 'from', 4, '\r\n   ', { bas: 0, son: 4, yeni: 'FROM' }],
    ['already upper case', 'SELECT', 6, ' ', undefined],
    ['a letter after it', 'select', 6, 'x', undefined],
    ['a pasted text', 'select', 6, ' * from', undefined],
    ['no keyword', 'selectx', 7, ' ', undefined],
    ['a built-in is no keyword', 'sysdate', 7, ' ', undefined],
  ])('upper-casing: %s', (_ad, satir, sutun, eklenen, beklenen) => {
    expect(buyukHarfAdayi(satir, sutun, eklenen)).toEqual(beklenen);
  });

  it.each([
    ['x := hr.pkg.p', 12, 'pkg', 'hr.pkg.'],
    // A quoted name is no qualifier: only name characters directly before the point count.
    ['"HR"."Pkg".p', 11, '', '"HR"."Pkg".'],
    ['call p', 5, '', ''],
  ])('names before the word in %j', (satir, bas, nitel, onek) => {
    expect(niteleyici(satir, bas)).toBe(nitel);
    expect(noktaliOnek(satir, bas)).toBe(onek);
  });
});
