import { describe, expect, it } from 'vitest';
import {
  cpuPayi, denetimObjesi, denetimSorunlu, derlemeKapsami, derlemeMesajlari, invalidSemalari, invalidSuz, kilidiAcIfadesi, kilitliMi, kuyrukSorunlu,
  parametreSuz, rmanSorunlu, sifreHatasi, sifreIfadesi, yedekBozuk,
} from './yonetimMantik';

describe('the administration tabs', () => {
  it('offers unlocking to every locked form of an account and to no other', () => {
    const durumlar: [string | null, boolean][] = [
      ['OPEN', false],
      ['EXPIRED', false],
      ['EXPIRED(GRACE)', false],
      ['LOCKED', true],
      ['LOCKED(TIMED)', true],
      ['EXPIRED & LOCKED(TIMED)', true],
      ['EXPIRED & LOCKED', true],
      [null, false],
    ];
    for (const [durum, kilitli] of durumlar) expect(kilitliMi({ ACCOUNT_STATUS: durum }), String(durum)).toBe(kilitli);
  });

  it('names an audited object with a dot only between two parts', () => {
    const durumlar: [string | null, string | null, string][] = [
      ['HR', 'EMPLOYEES', 'HR.EMPLOYEES'],
      [null, 'T', 'T'],
      ['', 'T', 'T'],
      ['SCOTT', null, 'SCOTT'],
      [null, null, ''],
    ];
    for (const [owner, ad, beklenen] of durumlar) expect(denetimObjesi({ OWNER: owner, OBJ_NAME: ad })).toBe(beklenen);
  });

  it('marks what failed: a non-zero return code, an unfinished backup, a corrupt file', () => {
    expect([0, '0', 1017, '942', null].map((v) => denetimSorunlu({ RETURNCODE: v }))).toEqual([false, false, true, true, true]);
    expect(['COMPLETED', 'FAILED', 'RUNNING', 'COMPLETED WITH WARNINGS'].map((s) => rmanSorunlu({ STATUS: s }))).toEqual([false, true, true, true]);
    expect(['Y', 'N', '0', null].map((v) => yedekBozuk({ MARKED_CORRUPT: v }))).toEqual([true, false, false, false]);
  });

  it('writes a level-1 CPU share with its percent sign, and nothing for none', () => {
    expect(cpuPayi({ MGMT_P1: 90 })).toBe('90%');
    expect(cpuPayi({ MGMT_P1: '0' })).toBe('0%');
    expect(cpuPayi({ MGMT_P1: null })).toBe('');
  });
});

describe('the account statements', () => {
  it('quotes a user name trimmed with its double quotes doubled', () => {
    expect(kilidiAcIfadesi('SCOTT')).toBe('ALTER USER "SCOTT" ACCOUNT UNLOCK');
    expect(kilidiAcIfadesi(' a"b ')).toBe('ALTER USER "a""b" ACCOUNT UNLOCK');
  });

  it('keeps a password exactly as typed, outer blanks included', () => {
    const durumlar: [string, string][] = [
      ['tiger', 'ALTER USER "SCOTT" IDENTIFIED BY "tiger"'],
      ['  with blanks ', 'ALTER USER "SCOTT" IDENTIFIED BY "  with blanks "'],
      ["it's;--", 'ALTER USER "SCOTT" IDENTIFIED BY "it\'s;--"'],
    ];
    for (const [sifre, beklenen] of durumlar) {
      expect(sifreHatasi(sifre)).toBeNull();
      expect(sifreIfadesi('SCOTT', sifre)).toBe(beklenen);
    }
  });

  it('refuses a password that a quoted password cannot hold', () => {
    const durumlar: [string, string][] = [
      ['a"b', 'yeniobje.sifre-tirnak'],
      ['"', 'yeniobje.sifre-tirnak'],
      ['tab\there', 'dba.k-sifre-kontrol'],
      ['line\nbreak', 'dba.k-sifre-kontrol'],
      ['nul\u0000', 'dba.k-sifre-kontrol'],
      ['del\u007f', 'dba.k-sifre-kontrol'],
    ];
    for (const [sifre, anahtar] of durumlar) expect(sifreHatasi(sifre), JSON.stringify(sifre)).toBe(anahtar);
  });
});

describe('queues, parameters and invalid objects', () => {
  it('marks a queue with expired messages, and an exception queue with ready ones', () => {
    const durumlar: [Record<string, unknown>, boolean][] = [
      [{ QUEUE_TYPE: 'NORMAL_QUEUE', HAZIR: 5, SURESI_GECMIS: 0 }, false],
      [{ QUEUE_TYPE: 'NORMAL_QUEUE', HAZIR: 0, SURESI_GECMIS: '2' }, true],
      [{ QUEUE_TYPE: 'EXCEPTION_QUEUE', HAZIR: '1', SURESI_GECMIS: 0 }, true],
      [{ QUEUE_TYPE: 'EXCEPTION_QUEUE', HAZIR: 0, SURESI_GECMIS: null }, false],
    ];
    for (const [r, sorun] of durumlar) expect(kuyrukSorunlu(r), JSON.stringify(r)).toBe(sorun);
  });

  it('searches parameter names lower-cased, and keeps only changed ones when asked', () => {
    const satirlar = [
      { NAME: 'sga_target', ISDEFAULT: 'FALSE' },
      { NAME: 'sga_max_size', ISDEFAULT: 'TRUE' },
      { NAME: 'SGA_UPPER', ISDEFAULT: 'FALSE' },
      { NAME: 'processes', ISDEFAULT: 'FALSE' },
    ];
    const adlar = (r: Record<string, unknown>[]) => r.map((x) => x.NAME);
    expect(adlar(parametreSuz(satirlar, false, ' SGA '))).toEqual(['sga_target', 'sga_max_size']);
    expect(adlar(parametreSuz(satirlar, true, 'SGA'))).toEqual(['sga_target']);
    expect(adlar(parametreSuz(satirlar, true, ''))).toEqual(['sga_target', 'SGA_UPPER', 'processes']);
  });

  it('filters invalid objects by schema and offers the owners sorted', () => {
    const satirlar = [{ OWNER: 'SCOTT', OBJECT_NAME: 'P' }, { OWNER: 'HR', OBJECT_NAME: 'A' }, { OWNER: 'HR', OBJECT_NAME: 'B' }];
    expect(invalidSemalari(satirlar)).toEqual(['HR', 'SCOTT']);
    expect(invalidSuz(satirlar, 'HR').map((r) => r.OBJECT_NAME)).toEqual(['A', 'B']);
    expect(invalidSuz(satirlar, '')).toHaveLength(3);
  });

  it('names at most eight owners of a compile, in order of first appearance', () => {
    const sahipler = (n: number) => Array.from({ length: n }, (_, i) => ({ OWNER: `S${n - i}` }));
    expect(derlemeKapsami([{ OWNER: 'B' }, { OWNER: 'A' }, { OWNER: 'B' }])).toBe('B, A');
    expect(derlemeKapsami(sahipler(8))).toBe('S8, S7, S6, S5, S4, S3, S2, S1');
    expect(derlemeKapsami(sahipler(9))).toBe('S9, S8, S7, S6, S5, S4, S3, S2 …');
  });

  it('reports the first fifty failures of a compile, the rest as a count, and the summary', () => {
    const metin = (k: string, ...a: string[]) => `${k}(${a.join('|')})`;
    const basarisiz = Array.from({ length: 60 }, (_, i) => ({ owner: 'HR', ad: `P${i}`, tip: 'PACKAGE BODY', hata: i === 0 ? '' : `PLS-00201 ${i}` }));
    const m = derlemeMesajlari({ basarili: 40, toplam: 100, basarisiz, dogrulandi: false }, metin, (t) => t.toLowerCase());
    expect(m.hatalar).toHaveLength(52);
    expect(m.hatalar[0]).toBe('dba.toplu-hata-satiri(HR.P0|package body|dba.toplu-hata-yok())');
    expect(m.hatalar[49]).toBe('dba.toplu-hata-satiri(HR.P49|package body|PLS-00201 49)');
    expect(m.hatalar[50]).toBe('dba.toplu-fazla(10)');
    expect(m.hatalar[51]).toBe('dba.toplu-dogrulanamadi()');
    expect(m.ozet).toBe('dba.toplu-derleme(40|100)dba.toplu-kalan(60)');

    const temiz = derlemeMesajlari({ basarili: 3, toplam: 3, basarisiz: [], dogrulandi: true }, metin, (t) => t);
    expect(temiz).toEqual({ hatalar: [], ozet: 'dba.toplu-derleme(3|3) 🎉' });
    const tipsiz = derlemeMesajlari({ basarili: 0, toplam: 1, basarisiz: [{ owner: 'HR', ad: 'X', hata: 'e' }], dogrulandi: true }, metin, (t) => t);
    expect(tipsiz.hatalar).toEqual(['dba.toplu-hata-satiri(HR.X||e)']);
  });
});
