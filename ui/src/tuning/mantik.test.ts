import { afterEach, describe, expect, it, vi } from 'vitest';
import { depoOlustur } from '../test/depoSahte';
import { bulguTuru, gecerliIfade, girdiler, gonderilecek, sonucDuzelt, sorguMu, sureYazisi } from './mantik';

afterEach(() => vi.unstubAllGlobals());

describe('the statement a run sends', () => {
  it.each([
    ['the selection wins over the cursor', { metin: 'select 1 from dual;\nupdate t set a = 1;', imlec: 25, secim: { bas: 0, son: 18 } }, 'select 1 from dual'],
    ['the statement under the cursor', { metin: 'select 1 from dual;\nselect 2 from dual;', imlec: 22, secim: null }, 'select 2 from dual'],
    ['an empty selection is no selection', { metin: 'select 1 from dual;\nselect 2 from dual;', imlec: 2, secim: { bas: 2, son: 2 } }, 'select 1 from dual'],
    ['nothing in the text', { metin: '   ', imlec: 0, secim: null }, ''],
  ])('%s', (_ad, an, beklenen) => {
    expect(gonderilecek(gecerliIfade(an))).toBe(beklenen);
  });

  it.each([
    ['select a from t;', 'select a from t'],
    ['  select a from t ;  ', 'select a from t '],
    ['select a from t;;', 'select a from t;'],
    ['\n\twith x as (select 1 from dual) select * from x\n', 'with x as (select 1 from dual) select * from x'],
  ])('%j is sent as %j', (girdi, cikti) => expect(gonderilecek(girdi)).toBe(cikti));

  it.each([
    ['select 1 from dual', true],
    ['  SELECT\n1 from dual', true],
    ['with x as (select 1 from dual) select * from x', true],
    ['WITH x', true],
    ['SELECTED rows', false],
    ['withdraw', false],
    ['update t set a = 1', false],
    ['', false],
  ])('%j is a query: %s', (sql, beklenen) => expect(sorguMu(sql)).toBe(beklenen));
});

describe('the findings as the panel reads them', () => {
  it.each([
    ['Statistics Finding', 'tuning.tur-istatistik'],
    ['SQL Profile Finding (see explain plans section below)', 'tuning.tur-profil'],
    ['Index Finding', 'tuning.tur-indeks'],
    ['Restructure SQL finding (see plan 1 in explain plans section)', 'tuning.tur-yeniden-yaz'],
    ['Alternative Plan Finding', 'tuning.tur-alternatif'],
    ['Error finding', 'tuning.tur-hata'],
    ['Miscellaneous', null],
    ['Finding Index', 'tuning.tur-indeks'],
    ['(Index) Finding', null],
    ['', null],
  ])('%j has the kind %s', (baslik, tur) => expect(bulguTuru(baslik)).toBe(tur));

  it.each([
    [850, '850 ms'],
    [999.4, '999 ms'],
    [12_340, '12.34 s'],
    [59_999, '60.00 s'],
    [65_300, '1:05.3'],
    [125_000, '2:05.0'],
  ])('%d ms took %s', (ms, metin) => expect(sureYazisi(ms)).toBe(metin));

  it.each([
    ['en', 99.83, '99.83% benefit'],
    ['tr', 99.83, '%99,83 kazanç'],
    ['en', 12.3456, '12.35% benefit'],
    ['en', 1234.5, '1,234.5% benefit'],
  ] as const)('in %s, %d reads %s', async (dil, kazanc, metin) => {
    vi.resetModules();
    vi.stubGlobal('localStorage', depoOlustur({ ayarlar: JSON.stringify({ dil }) }));
    const { kazancYazisi } = await import('./mantik');
    expect(kazancYazisi(kazanc)).toBe(metin);
  });

  it('without parsed findings the dictionary rows are the entries, without benefits or statements', () => {
    const sonuc = { rapor: '', eylemler: [], korunanGorev: null, sureMs: 1, oneriler: [] };
    expect(girdiler({ ...sonuc, bulgular: [{ TIP: 'PROBLEM', MESAJ: 'a' }, { TIP: 'INFORMATION', MESAJ: null }] })).toEqual([
      { baslik: 'PROBLEM', mesaj: 'a', kazanc: null, ifadeler: [] },
      { baslik: 'INFORMATION', mesaj: '', kazanc: null, ifadeler: [] },
    ]);
    expect(girdiler({ ...sonuc, bulgular: null })).toEqual([]);
    const oneri = { baslik: 'Index Finding', mesaj: 'm', kazanc: 5, ifadeler: ['create index i on t(a);'] };
    expect(girdiler({ ...sonuc, bulgular: [{ TIP: 'PROBLEM' }], oneriler: [oneri] })).toEqual([oneri]);
  });
});

describe('a reply of another shape', () => {
  it.each([
    [null],
    ['text'],
    [[1, 2]],
    [{ oneriler: 'x', bulgular: 5, sureMs: 'soon', korunanGorev: 3 }],
  ])('%j is read as an empty result', (x) => {
    expect(sonucDuzelt(x)).toEqual({ rapor: '', bulgular: null, eylemler: null, oneriler: [], korunanGorev: null, sureMs: 0 });
  });
  it('findings keep what is of their type', () => {
    const s = sonucDuzelt({ oneriler: [null, { baslik: 'A', mesaj: 1, kazanc: Infinity, ifadeler: ['x;', 2] }], bulgular: [null, { TIP: 'P' }] });
    expect(s.oneriler).toEqual([{ baslik: 'A', mesaj: '', kazanc: null, ifadeler: ['x;'] }]);
    expect(s.bulgular).toEqual([{ TIP: 'P' }]);
  });
});
