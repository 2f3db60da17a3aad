import { describe, expect, it } from 'vitest';
import { dosyaAdiniCoz, dosyaAdiParcasi, objeDosyaYolu } from './gitYolu';

// The same names and file names as the back end's own table (tests/cekirdek/ad_yazimi_test.cpp):
// the page must find an object's file where the back end wrote it.
const DURUMLAR: [string, string][] = [
  ['P1', 'P1'],
  ['PACKAGE BODY', 'PACKAGE BODY'],
  ['Çalışan_İş', 'Çalışan_İş'],
  ['Z\nHOST touch x\n--', 'Z%0AHOST touch x%0A--'],
  ['a\r\tb\u007f', 'a%0D%09b%7F'],
  ['c1\u0085\u2028\u2029', 'c1%C2%85%E2%80%A8%E2%80%A9'],
  ['100%', '100%'],
  ['%zz', '%zz'],
  ['%41', '%2541'],
  ['CON', '%43ON'],
  ['con.txt', '%63on.txt'],
  ['Lpt9', '%4Cpt9'],
  ['COM¹', '%43OM¹'],
  ['CONSOLE', 'CONSOLE'],
  ['NUL ', '%4EUL%20'],
  ['A.', 'A%2E'],
  ['...', '%2E%2E%2E'],
  ['A/B', 'A%2FB'],
  ['/..\\', '%2F..%5C'],
];

describe('the file name of a name', () => {
  it.each(DURUMLAR)('%j is written %j and read back whole', (ad, dosya) => {
    expect(dosyaAdiParcasi(ad)).toBe(dosya);
    expect(dosyaAdiniCoz(dosya)).toBe(ad);
  });

  it('never holds a control character, and no two names share one', () => {
    const adlar = ['A', 'a', 'A%', 'A%25', 'A%2525', 'A\n', 'A%0A', 'A.', 'A%2E', 'CON', '%43ON', 'A ', 'A%20'];
    const dosyalar = adlar.map(dosyaAdiParcasi);
    expect(new Set(dosyalar).size).toBe(adlar.length);
    for (const d of dosyalar) expect(d).not.toMatch(/[\u0000-\u001f\u007f-\u009f\u2028\u2029]/);
    expect(dosyalar.map(dosyaAdiniCoz)).toEqual(adlar);
  });

  it('makes a folder of each "/" of an object\'s name, not of its owner\'s, as the back end does', () => {
    expect(objeDosyaYolu({ owner: 'HR', tip: 'JAVA CLASS', ad: 'com/x/Ana' })).toBe('HR/JAVA CLASS/com/x/Ana.sql');
    expect(objeDosyaYolu({ owner: 'A/PACKAGE', tip: 'PACKAGE', ad: 'X' })).toBe('A%2FPACKAGE/PACKAGE/X.sql');
    expect(objeDosyaYolu({ owner: 'A', tip: 'PACKAGE', ad: 'PACKAGE/X' })).toBe('A/PACKAGE/PACKAGE/X.sql');
    expect(objeDosyaYolu({ owner: 'HR', tip: 'TABLE', ad: 'Z\nHOST' })).toBe('HR/TABLE/Z%0AHOST.sql');
    expect(objeDosyaYolu({ owner: 'AUX', tip: 'VIEW', ad: 'V.' })).toBe('%41UX/VIEW/V%2E.sql');
  });
});
