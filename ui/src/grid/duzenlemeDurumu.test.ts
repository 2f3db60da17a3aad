import { describe, expect, it } from 'vitest';
import { uygulamaIfadeleri } from './duzenleme';
import { DUZENLEME_TAKMA_ADI as R } from './hucre';
import { YeniSayaci, anahtarOf, bosSatirla, degistir, guncellenenleriYaz, satirEkle, satirSil, silinenleriAt, uygulananlariYaz, yenileriAt, type DuzenlemeHali } from './duzenlemeDurumu';

const KOLONLAR = ['EMPNO', 'ENAME'];
const yukle = (): DuzenlemeHali => ({
  satirlar: [
    { [R]: 'AAAR1', EMPNO: 1, ENAME: 'A' },
    { [R]: 'AAAR2', EMPNO: 2, ENAME: null },
  ],
  degisenler: {},
  verilen: null,
});
const anahtarlar = (h: DuzenlemeHali) => h.satirlar.map(anahtarOf);

describe('pending changes of a cell', () => {
  it.each([
    ['a changed text is kept', 'AAAR1', 'ENAME', 'B', { AAAR1: { ENAME: 'B' } }],
    ['the loaded text again drops the change', 'AAAR1', 'ENAME', 'A', {}],
    ['a number compared by its text', 'AAAR1', 'EMPNO', '1', {}],
    ['empty text on a null cell is no change', 'AAAR2', 'ENAME', '', {}],
    ['an unknown key is ignored', 'YOK', 'ENAME', 'X', {}],
    ['a ROWID column is ignored', 'AAAR1', 'rowid', 'X', {}],
  ])('%s', (_ad, anahtar, kolon, metin, beklenen) => {
    expect(degistir(yukle(), anahtar, kolon, metin).degisenler).toEqual(beklenen);
  });

  it('changing back removes the row from the pending changes', () => {
    let h = degistir(yukle(), 'AAAR1', 'ENAME', 'B');
    h = degistir(h, 'AAAR1', 'EMPNO', '5');
    h = degistir(h, 'AAAR1', 'ENAME', 'A');
    expect(h.degisenler).toEqual({ AAAR1: { EMPNO: '5' } });
    expect(degistir(h, 'AAAR1', 'EMPNO', '1').degisenler).toEqual({});
  });
});

describe('adding rows', () => {
  it('keeps exactly one empty row at the end', () => {
    const sayac = new YeniSayaci();
    const h = bosSatirla(yukle(), KOLONLAR, sayac);
    expect(anahtarlar(h)).toEqual(['AAAR1', 'AAAR2', '__yeni:1']);
    expect(h.satirlar[2]).toEqual({ [R]: '__yeni:1', EMPNO: null, ENAME: null });
    expect(bosSatirla(h, KOLONLAR, sayac)).toBe(h);
    // A filled new row is no longer the empty one: another follows it.
    const dolu = degistir(h, '__yeni:1', 'ENAME', 'C');
    expect(anahtarlar(bosSatirla(dolu, KOLONLAR, sayac))).toEqual(['AAAR1', 'AAAR2', '__yeni:1', '__yeni:2']);
  });

  it('rows fetched later go before the new rows', () => {
    const sayac = new YeniSayaci();
    const h = bosSatirla(satirEkle(yukle(), KOLONLAR, sayac, [{ ENAME: 'N' }]).hal, KOLONLAR, sayac);
    const gelen = { ...h, satirlar: [...h.satirlar, { [R]: 'AAAR3', EMPNO: 3, ENAME: 'C' }] };
    expect(anahtarlar(bosSatirla(gelen, KOLONLAR, sayac))).toEqual(['AAAR1', 'AAAR2', 'AAAR3', '__yeni:1', '__yeni:2']);
  });

  it('the first click hands out the trailing empty row, the second appends another', () => {
    const sayac = new YeniSayaci();
    const h = bosSatirla(yukle(), KOLONLAR, sayac);
    const bir = satirEkle(h, KOLONLAR, sayac);
    expect(bir.anahtarlar).toEqual(['__yeni:1']);
    expect(bir.hal.satirlar).toBe(h.satirlar);
    const iki = satirEkle(bir.hal, KOLONLAR, sayac);
    expect(iki.anahtarlar).toEqual(['__yeni:2']);
    expect(anahtarlar(iki.hal)).toEqual(['AAAR1', 'AAAR2', '__yeni:1', '__yeni:2']);
  });

  it('pasted rows replace the untouched new rows and keep their values as pending', () => {
    const sayac = new YeniSayaci();
    const h = bosSatirla(yukle(), KOLONLAR, sayac);
    const { hal, anahtarlar: yeni } = satirEkle(h, KOLONLAR, sayac, [{ EMPNO: '3', ENAME: 'C' }, { EMPNO: '4', ENAME: '' }]);
    expect(yeni).toEqual(['__yeni:2', '__yeni:3']);
    expect(anahtarlar(hal)).toEqual(['AAAR1', 'AAAR2', '__yeni:2', '__yeni:3']);
    expect(hal.degisenler).toEqual({ '__yeni:2': { EMPNO: '3', ENAME: 'C' }, '__yeni:3': { EMPNO: '4' } });
  });

  it('keys never repeat within one counter, also after rows were removed', () => {
    const sayac = new YeniSayaci();
    const h = bosSatirla(yukle(), KOLONLAR, sayac);
    const atildi = yenileriAt(h);
    expect(anahtarlar(bosSatirla(atildi, KOLONLAR, sayac)).at(-1)).toBe('__yeni:2');
  });
});

describe('deleting and settling', () => {
  it('a new row leaves at once, table rows become DELETE keys, empty keys are dropped', () => {
    const sayac = new YeniSayaci();
    let h = satirEkle(yukle(), KOLONLAR, sayac, [{ ENAME: 'N' }]).hal;
    h = degistir(h, 'AAAR2', 'ENAME', 'X');
    const { hal, silinecek } = satirSil(h, ['AAAR1', '__yeni:1', '', 'AAAR2']);
    expect(silinecek).toEqual(['AAAR1', 'AAAR2']);
    expect(anahtarlar(hal)).toEqual(['AAAR1', 'AAAR2']);
    expect(hal.degisenler).toEqual({ AAAR2: { ENAME: 'X' } });
    const sonra = silinenleriAt(hal, silinecek);
    expect(sonra.satirlar).toEqual([]);
    expect(sonra.degisenler).toEqual({});
  });

  it('applied updates go into the rows, an emptied cell as null', () => {
    let h = degistir(yukle(), 'AAAR1', 'ENAME', '');
    h = degistir(h, 'AAAR2', 'ENAME', 'Y');
    const g = guncellenenleriYaz(h);
    expect(g.satirlar).toEqual([
      { [R]: 'AAAR1', EMPNO: 1, ENAME: null },
      { [R]: 'AAAR2', EMPNO: 2, ENAME: 'Y' },
    ]);
    expect(g.degisenler).toEqual({});
  });

  it('after a set stopped midway, the statements that ran are settled and are not built again', () => {
    const sayac = new YeniSayaci();
    let h = satirEkle(yukle(), KOLONLAR, sayac, [{ ENAME: 'N' }]).hal;
    h = degistir(h, 'AAAR1', 'ENAME', 'X');
    h = degistir(h, 'AAAR2', 'ENAME', 'Y');
    const tumu = uygulamaIfadeleri('emp', h.satirlar.map(anahtarOf), h.degisenler, {});
    expect(tumu.kaynaklar).toEqual(['AAAR1', 'AAAR2', '__yeni:1']);
    // AAAR1's UPDATE ran, AAAR2's failed; then the inserted row ran on its own set
    let g = uygulananlariYaz(h, tumu.kaynaklar.slice(0, 1));
    expect(g.satirlar[0]).toEqual({ [R]: 'AAAR1', EMPNO: 1, ENAME: 'X' });
    expect(uygulamaIfadeleri('emp', g.satirlar.map(anahtarOf), g.degisenler, {}).kaynaklar).toEqual(['AAAR2', '__yeni:1']);
    g = uygulananlariYaz(g, ['__yeni:1']);
    const eklenen = g.satirlar.find((s) => s.ENAME === 'N');
    expect(eklenen?.[R]).toBeNull();
    expect(uygulamaIfadeleri('emp', g.satirlar.map(anahtarOf), g.degisenler, {}).kaynaklar).toEqual(['AAAR2']);
    // the inserted row has no ROWID yet: it takes no change that would target it
    expect(degistir(g, '', 'ENAME', 'Q')).toBe(g);
  });

  it('discarding drops every new row and every change', () => {
    const sayac = new YeniSayaci();
    let h = satirEkle(yukle(), KOLONLAR, sayac, [{ ENAME: 'N' }]).hal;
    h = degistir(h, 'AAAR1', 'ENAME', 'Z');
    const v = yenileriAt(h);
    expect(anahtarlar(v)).toEqual(['AAAR1', 'AAAR2']);
    expect(v.degisenler).toEqual({});
  });
});
