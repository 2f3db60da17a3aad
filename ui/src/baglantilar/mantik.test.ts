import { describe, expect, it } from 'vitest';
import type { BaglantiTanim } from '../baglanti/tanim';
import { atmaSorulmali, BOS_FORM, formDenetle, kaydedilmemisVar, kopyaAdi, portOku, type FormDurumu } from './mantik';

const KAYITLI: BaglantiTanim = { ad: 'HR', host: 'db1', port: 1521, servis: 'ORCL', kullanici: 'hr', tip: 'dev', rol: 'normal', baglanti_turu: 'servis' };

describe('unsaved changes', () => {
  it.each<[string, FormDurumu, boolean, boolean]>([
    ['a stored connection as it was loaded', { form: { ...KAYITLI }, sifre: '', kayitli: KAYITLI, sonKayit: null }, false, false],
    ['a typed password on an unchanged stored connection', { form: { ...KAYITLI }, sifre: 'x', kayitli: KAYITLI, sonKayit: null }, true, true],
    ['a changed host', { form: { ...KAYITLI, host: 'db2' }, sifre: '', kayitli: KAYITLI, sonKayit: null }, true, true],
    ['a blank group against an absent one', { form: { ...KAYITLI, grup: '   ' }, sifre: '', kayitli: KAYITLI, sonKayit: null }, false, false],
    ['defaults filled in on one side only', { form: { ...KAYITLI, rol: undefined, tns_yol: '' }, sifre: '', kayitli: KAYITLI, sonKayit: null }, false, false],
    ['the empty new form', { form: { ...BOS_FORM }, sifre: '', kayitli: null, sonKayit: null }, true, false],
    ['a new form with a name typed', { form: { ...BOS_FORM, ad: 'X' }, sifre: '', kayitli: null, sonKayit: null }, true, true],
    ['an empty new form with a password typed', { form: { ...BOS_FORM }, sifre: 'p', kayitli: null, sonKayit: null }, true, true],
    [
      'a form equal to the snapshot just saved, before the list came back',
      { form: { ...BOS_FORM, ad: 'Y', host: 'h', servis: 's' }, sifre: 'p', kayitli: null, sonKayit: { tanim: { ...BOS_FORM, ad: 'Y', host: 'h', servis: 's' }, sifre: 'p' } },
      false,
      false,
    ],
  ])('%s', (_ad, durum, kaydedilmemis, sorulur) => {
    expect(kaydedilmemisVar(durum)).toBe(kaydedilmemis);
    expect(atmaSorulmali(durum)).toBe(sorulur);
  });
});

describe('copy names', () => {
  it.each<[string, string[], string]>([
    ['HR', ['HR'], 'HR (kopya)'],
    ['HR', ['HR', 'HR (kopya)'], 'HR (kopya 2)'],
    ['HR (kopya)', ['HR', 'HR (kopya)', 'HR (kopya 2)'], 'HR (kopya 3)'],
    ['HR (kopya 2)', ['HR', 'HR (kopya)', 'HR (kopya 2)', 'HR (kopya 3)'], 'HR (kopya 4)'],
    ['HR (kopya) x', ['HR (kopya) x'], 'HR (kopya) x (kopya)'],
  ])('%s among %j → %s', (kaynak, adlar, beklenen) => {
    expect(kopyaAdi(kaynak, adlar)).toBe(beklenen);
  });
});

describe('port field', () => {
  it.each<[string, number]>([
    ['', 1521],
    ['0', 1521],
    ['  ', 1521],
    ['-3', 1521],
    ['70000', 1521],
    ['1.5', 1521],
    ['1522', 1522],
    [' 1600 ', 1600],
  ])('%j stores %d', (metin, port) => {
    expect(portOku(metin)).toBe(port);
  });
});

describe('save validation', () => {
  it.each<[string, Partial<BaglantiTanim>, string | null, string | null]>([
    ['no name', { ad: ' ' }, 'ad', 'by.ad-gerekli'],
    ['service kind without host', { ad: 'a', host: '', servis: 's' }, 'host', 'by.host-gerekli'],
    ['SID kind without SID', { ad: 'a', host: 'h', servis: '', baglanti_turu: 'sid' }, 'servis', 'by.servis-gerekli'],
    ['TNS kind is left to the back end', { ad: 'a', host: '', servis: '', baglanti_turu: 'tnsnames' }, null, null],
    ['complete', { ad: 'a', host: 'h', servis: 's' }, null, null],
  ])('%s', (_ad, alanlar, alan, anahtar) => {
    const h = formDenetle({ ...BOS_FORM, ...alanlar });
    expect(h?.alan ?? null).toBe(alan);
    expect(h?.anahtar ?? null).toBe(anahtar);
  });
});
