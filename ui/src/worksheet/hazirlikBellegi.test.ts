// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { BIND_GECMISI, BIND_SON_DEGERLER, BIND_TIPLERI, bellegeYaz, bellegiOku } from './hazirlikBellegi';

beforeEach(() => localStorage.clear());

const oku = (anahtar: string) => JSON.parse(localStorage.getItem(anahtar)!);

describe('the variables dialog memory', () => {
  it('merges values (empty ones too) and types over what is stored', () => {
    localStorage.setItem(BIND_GECMISI, JSON.stringify({ ':a': 'old', ':keep': 'k' }));
    localStorage.setItem(BIND_TIPLERI, JSON.stringify({ ':a': 'sayi', ':keep': 'cursor' }));
    bellegeYaz({ ':a': '', '&s': 'T' }, { ':a': 'metin' });
    expect(oku(BIND_GECMISI)).toEqual({ ':a': '', ':keep': 'k', '&s': 'T' });
    expect(oku(BIND_TIPLERI)).toEqual({ ':a': 'metin', ':keep': 'cursor' });
  });

  it('keeps five distinct recent values per name, newest first, a repeat moving to the front', () => {
    for (const d of ['1', '2', '3', '4', '5', '6', '3', '']) bellegeYaz({ ':x': d }, { ':x': 'metin' });
    expect(oku(BIND_SON_DEGERLER)).toEqual({ ':x': ['3', '6', '5', '4', '2'] });
  });

  it('does not record the recent values of a cursor-typed name', () => {
    bellegeYaz({ ':c': 'a', ':t': 'b', '&s': 'c' }, { ':c': 'cursor', ':t': 'sayi' });
    expect(oku(BIND_SON_DEGERLER)).toEqual({ ':t': ['b'], '&s': ['c'] });
  });

  it.each([
    ['not JSON', '{'],
    ['an array', '[1,2]'],
    ['a number', '7'],
    ['null', 'null'],
  ])('reads %s as empty', (_, bozuk) => {
    for (const a of [BIND_GECMISI, BIND_SON_DEGERLER, BIND_TIPLERI]) localStorage.setItem(a, bozuk);
    expect(bellegiOku()).toEqual({ gecmis: {}, sonDegerler: {}, tipler: {} });
  });

  it('drops members of the wrong kind and unknown types', () => {
    localStorage.setItem(BIND_GECMISI, JSON.stringify({ ':a': 1, ':b': 'ok' }));
    localStorage.setItem(BIND_SON_DEGERLER, JSON.stringify({ ':a': 'x', ':b': ['1', 2, '', '3'] }));
    localStorage.setItem(BIND_TIPLERI, JSON.stringify({ ':a': 'tarih', ':b': 'sayi' }));
    expect(bellegiOku()).toEqual({ gecmis: { ':b': 'ok' }, sonDegerler: { ':b': ['1', '3'] }, tipler: { ':b': 'sayi' } });
  });
});
