import { describe, expect, it } from 'vitest';
import {
  TASLAK_ANAHTARI,
  arananKonumu,
  ddlBirlestir,
  icerenUye,
  ilkSatir,
  sekmeBasligi,
  sekmeKimligi,
  taslakAl,
  taslakAnahtari,
  taslakKaydet,
  taslakSil,
  tanimSatiri,
  tazelikKarari,
  uyeleriCikar,
  uyeleriSirala,
  uyeSirasiOku,
  type Depo,
} from './kaynakMantigi';

function bellek(ilk: Record<string, string> = {}): Depo & { veri: Record<string, string> } {
  const veri = { ...ilk };
  return { veri, getItem: (k) => (k in veri ? veri[k] : null), setItem: (k, v) => void (veri[k] = v) };
}

describe('drafts', () => {
  it('are keyed by connection, owner, type and name; no connection is the empty name', () => {
    expect(taslakAnahtari('DEV', 'HR', 'PACKAGE BODY', 'PKG')).toBe('DEV::HR.PACKAGE BODY.PKG');
    expect(taslakAnahtari(null, 'HR', 'VIEW', 'V')).toBe('::HR.VIEW.V');
  });

  it('keep the latest text of a key and are removed by key', () => {
    const d = bellek();
    taslakKaydet(d, 'a', 'bir', 1);
    taslakKaydet(d, 'a', 'iki', 2);
    expect(taslakAl(d, 'a')).toBe('iki');
    expect(JSON.parse(d.veri[TASLAK_ANAHTARI])).toEqual({ a: { metin: 'iki', zaman: 2 } });
    taslakSil(d, 'a');
    expect(taslakAl(d, 'a')).toBeNull();
  });

  it('drop the oldest by time when the 51st is saved, whatever the order of the keys', () => {
    const d = bellek();
    // saved out of time order: the oldest is the one with the smallest time, not the first key
    for (let i = 0; i < 50; i++) taslakKaydet(d, `k${i}`, `m${i}`, i === 7 ? 1 : 100 + i);
    taslakKaydet(d, 'yeni', 'x', 1000);
    const kalan = Object.keys(JSON.parse(d.veri[TASLAK_ANAHTARI]));
    expect(kalan).toHaveLength(50);
    expect(kalan).not.toContain('k7');
    expect(kalan).toContain('k0');
    expect(taslakAl(d, 'yeni')).toBe('x');
  });

  it.each([
    ['an array', '[{"metin":"x"}]'],
    ['a text', '"x"'],
    ['a number', '5'],
    ['null', 'null'],
    ['broken JSON', '{"a":'],
  ])('read %s as no drafts, and saving replaces it', (_ad, ham) => {
    const d = bellek({ [TASLAK_ANAHTARI]: ham });
    expect(taslakAl(d, '0')).toBeNull();
    taslakKaydet(d, 'a', 'm', 1);
    expect(JSON.parse(d.veri[TASLAK_ANAHTARI])).toEqual({ a: { metin: 'm', zaman: 1 } });
  });

  it('ignore a draft whose text is not a text', () => {
    const d = bellek({ [TASLAK_ANAHTARI]: JSON.stringify({ a: { metin: 3, zaman: 1 }, b: 'x', c: { metin: '', zaman: 2 } }) });
    expect(taslakAl(d, 'a')).toBeNull();
    expect(taslakAl(d, 'b')).toBeNull();
    expect(taslakAl(d, 'c')).toBe('');
  });

  it('survive a storage that refuses to write', () => {
    const d: Depo = { getItem: () => null, setItem: () => { throw new Error('QuotaExceededError'); } };
    expect(() => taslakKaydet(d, 'a', 'm', 1)).not.toThrow();
  });
});

describe('outline', () => {
  it('lists procedures and functions with their lines, any case, after spaces or tabs', () => {
    const metin = ['PACKAGE BODY p AS', '  procedure Ekle(x NUMBER) IS', '\tFUNCTION bul_1$ RETURN NUMBER', '  -- PROCEDURE yorum', 'PROCEDURE', 'END;'].join('\n');
    expect(uyeleriCikar(metin)).toEqual({
      uyeler: [
        { tur: 'PROCEDURE', ad: 'Ekle', satir: 2 },
        { tur: 'FUNCTION', ad: 'bul_1$', satir: 3 },
      ],
      tavan: false,
    });
  });

  it('stops at 500 members of 600 and says so', () => {
    const metin = Array.from({ length: 600 }, (_, i) => `  PROCEDURE p${i} IS BEGIN NULL; END;`).join('\n');
    const r = uyeleriCikar(metin);
    expect(r.uyeler).toHaveLength(500);
    expect(r.uyeler[499]).toEqual({ tur: 'PROCEDURE', ad: 'p499', satir: 500 });
    expect(r.tavan).toBe(true);
  });

  it('orders by name ignoring case, then by line; by kind puts procedures first', () => {
    const u = uyeleriCikar(['FUNCTION b', 'PROCEDURE C', 'PROCEDURE a', 'FUNCTION A', 'PROCEDURE c'].join('\n')).uyeler;
    expect(uyeleriSirala(u, 'ad').map((x) => `${x.ad}:${x.satir}`)).toEqual(['a:3', 'A:4', 'b:1', 'C:2', 'c:5']);
    expect(uyeleriSirala(u, 'tur').map((x) => x.ad)).toEqual(['a', 'C', 'c', 'A', 'b']);
    expect(uyeleriSirala(u, 'kaynak').map((x) => x.satir)).toEqual([1, 2, 3, 4, 5]);
  });

  it('the member holding a line is the last one starting at or before it', () => {
    const u = uyeleriCikar('PROCEDURE a\nx\nPROCEDURE b\ny').uyeler;
    expect([1, 2, 3, 4].map((s) => icerenUye(u, s)?.ad)).toEqual(['a', 'a', 'b', 'b']);
    expect(icerenUye(uyeleriCikar('x\nPROCEDURE a').uyeler, 1)).toBeNull();
  });

  it('reads the stored order, anything else being source order', () => {
    expect(uyeSirasiOku(bellek({ 'kaynak-uye-sira': 'ad' }))).toBe('ad');
    expect(uyeSirasiOku(bellek({ 'kaynak-uye-sira': 'tur' }))).toBe('tur');
    expect(uyeSirasiOku(bellek({ 'kaynak-uye-sira': 'AD' }))).toBe('kaynak');
    expect(uyeSirasiOku(bellek())).toBe('kaynak');
  });
});

describe('definition line', () => {
  const govde = [
    'PACKAGE BODY pkg AS',
    '  FUNCTION get_row(p NUMBER) RETURN NUMBER;', // forward declaration
    '  PROCEDURE get_rows IS BEGIN NULL; END;',
    '  FUNCTION get_row(p NUMBER) -- IS in a comment does not count',
    '    RETURN NUMBER;',
    '  FUNCTION get_row(p NUMBER)',
    '    RETURN NUMBER',
    '  IS',
    '  BEGIN RETURN p; END;',
    'END;',
  ].join('\n');

  it('is the body rather than a forward declaration, the name whole', () => {
    expect(tanimSatiri(govde, 'get_row')).toBe(6);
    expect(tanimSatiri(govde, 'GET_ROWS')).toBe(3);
  });

  it('falls back to the first declaration, and is none for unknown or non-plain names', () => {
    expect(tanimSatiri('PACKAGE p AS\n  PROCEDURE a;\nEND;', 'a')).toBe(2);
    expect(tanimSatiri(govde, 'yok')).toBeNull();
    expect(tanimSatiri(govde, 'get.row')).toBeNull();
    expect(tanimSatiri(govde, '')).toBeNull();
  });

  it('gives the first line: the given line, else the member, else 1', () => {
    expect(ilkSatir({ satir: 9, hedef: 'get_row' }, govde)).toBe(9);
    expect(ilkSatir({ hedef: 'get_row' }, govde)).toBe(6);
    expect(ilkSatir({ uye: 'GET_ROW' }, govde)).toBe(6);
    expect(ilkSatir({ uye: 'yok' }, govde)).toBe(1);
    expect(ilkSatir({ satir: 0 }, govde)).toBe(1);
  });
});

describe('tabs, DDL and freshness', () => {
  const ek = { tanim: ' (spec)', govde: ' (body)' };
  it.each([
    [{ owner: 'HR', tip: 'PACKAGE', obje: 'P' }, 'k-HR.PACKAGE.P', 'P (spec)'],
    [{ owner: 'HR', tip: 'PACKAGE BODY', obje: 'P' }, 'k-HR.PACKAGE BODY.P', 'P (body)'],
    [{ owner: 'HR', tip: 'TABLE', obje: 'T', ddl: true }, 'k-ddl-HR.TABLE.T', 'T (DDL)'],
    [{ owner: 'HR', tip: 'PACKAGE BODY', obje: 'P', uye: 'get_Row' }, 'k-uye-HR.PACKAGE BODY.P.GET_ROW', 'P.get_Row'],
    [{ owner: 'HR', tip: 'VIEW', obje: 'V' }, 'k-HR.VIEW.V', 'V'],
  ])('%o is the tab %s titled %s', (g, id, baslik) => {
    expect(sekmeKimligi(g)).toBe(id);
    expect(sekmeBasligi(g, ek)).toBe(baslik);
  });

  it('joins the DDL parts that are not blank with one empty line', () => {
    expect(ddlBirlestir('\n  CREATE TABLE t (a NUMBER);', '\n  CREATE INDEX i ON t (a);\n')).toBe('CREATE TABLE t (a NUMBER);\n\n\n  CREATE INDEX i ON t (a);');
    expect(ddlBirlestir('CREATE VIEW v AS SELECT 1 FROM dual', '  ')).toBe('CREATE VIEW v AS SELECT 1 FROM dual');
    expect(ddlBirlestir(' ', '')).toBe('');
  });

  it.each([
    ['the database has the base text', 'a', 'a', 'b', 'ayni'],
    ['no edits: replaced quietly', 'b', 'a', 'a', 'yenile'],
    ['edits that differ: the banner', 'b', 'a', 'c', 'afis'],
    ['the edits already are the database text', 'b', 'a', 'b', 'yok'],
  ])('%s', (_ad, db, taban, simdiki, karar) => {
    expect(tazelikKarari(db, taban, simdiki)).toBe(karar);
  });
});

describe('the searched word', () => {
  const metin = 'PACKAGE BODY pkg AS\n  v_toplam NUMBER;\n  PROCEDURE toplam_al IS BEGIN NULL; END;\nEND;';
  it.each([
    // a word that begins a name wins over an earlier one inside a name
    ['toplam', metin.indexOf('toplam_al')],
    // case is ignored both ways
    ['TOPLAM_AL', metin.indexOf('toplam_al')],
    // inside a name only: the first place it stands
    ['oplam', metin.indexOf('oplam')],
    ['v_toplam', metin.indexOf('v_toplam')],
    ['  pkg ', metin.indexOf('pkg')],
  ])('%j stands at %i', (aranan, bas) => {
    expect(arananKonumu(metin, aranan)).toEqual({ bas, son: bas + aranan.trim().length });
  });

  it.each([[''], ['   '], [undefined], ['yok_boyle']])('%j selects nothing', (aranan) => {
    expect(arananKonumu(metin, aranan)).toBeNull();
  });

  it('starts a word at the first character of the text', () => {
    expect(arananKonumu('toplam toplam', 'toplam')).toEqual({ bas: 0, son: 6 });
  });
});
