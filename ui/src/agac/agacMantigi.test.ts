import { describe, expect, it } from 'vitest';
import {
  agacSatirlari,
  aralikMetni,
  aramaTamponu,
  bagimlilikSorgusu,
  nitelikliAd,
  objeMenusu,
  ownerSec,
  sqlAdi,
  tipleriSirala,
  veriSorgusu,
  yazarakBul,
  type AgacDurumu,
  type OwnerSayisi,
} from './agacMantigi';

const OWNERLAR: OwnerSayisi[] = [
  { owner: 'APP', sayi: 3 },
  { owner: 'HR', sayi: 7 },
  { owner: 'SYS', sayi: 900 },
];

describe('owner choice', () => {
  it.each([
    { ne: 'SYS sees every owner, none expanded', kullanici: 'sys', aktif: null, gorulen: ['APP', 'HR', 'SYS'], genislet: null },
    { ne: 'a user sees only his schema, expanded', kullanici: 'hr', aktif: null, gorulen: ['HR'], genislet: 'HR' },
    { ne: 'a user owning nothing sees all', kullanici: 'SCOTT', aktif: null, gorulen: ['APP', 'HR', 'SYS'], genislet: null },
    { ne: 'no user known: all', kullanici: null, aktif: null, gorulen: ['APP', 'HR', 'SYS'], genislet: null },
    { ne: 'without a tree user, the active user decides', kullanici: null, aktif: 'Hr', gorulen: ['HR'], genislet: 'HR' },
    { ne: 'the active user SYS, blanks around', kullanici: null, aktif: ' sys ', gorulen: ['APP', 'HR', 'SYS'], genislet: null },
    { ne: 'the tree user wins over the active one', kullanici: 'APP', aktif: 'SYS', gorulen: ['APP'], genislet: 'APP' },
  ])('$ne', ({ kullanici, aktif, gorulen, genislet }) => {
    const s = ownerSec(OWNERLAR, kullanici, aktif);
    expect(s.gosterilen.map((o) => o.owner)).toEqual(gorulen);
    expect(s.genislet).toBe(genislet);
  });

  it('expands the single owner of a catalogue only for a user who is not SYS', () => {
    expect(ownerSec([{ owner: 'SYS', sayi: 1 }], 'SYS', null).genislet).toBeNull();
    expect(ownerSec([{ owner: 'APP', sayi: 1 }], 'SCOTT', null).genislet).toBe('APP');
  });
});

it('orders types by the fixed list, then the others by name', () => {
  const t = ['ZETA', 'SYNONYM', 'PACKAGE BODY', 'TABLE', 'ALPHA', 'MATERIALIZED VIEW', 'VIEW', 'PACKAGE'].map((tip) => ({ tip, sayi: 1 }));
  expect(tipleriSirala(t).map((x) => x.tip)).toEqual(['TABLE', 'VIEW', 'PACKAGE', 'PACKAGE BODY', 'SYNONYM', 'MATERIALIZED VIEW', 'ALPHA', 'ZETA']);
});

describe('names written into SQL', () => {
  it.each([
    ['EMPLOYEES', 'EMPLOYEES'],
    ['A$B#1_', 'A$B#1_'],
    ['emp', '"emp"'],
    ['My"Tab', '"My""Tab"'],
    ['  EMP  ', 'EMP'],
    ['1ABC', '"1ABC"'],
    ['ÇAY', '"ÇAY"'],
    ['A B', '"A B"'],
    ['X; DROP TABLE T', '"X; DROP TABLE T"'],
  ])('%s → %s', (ad, beklenen) => expect(sqlAdi(ad)).toBe(beklenen));

  it('builds the data and dependency statements from quoted names and doubled literals', () => {
    expect(veriSorgusu('HR', 'EMPLOYEES')).toBe('SELECT * FROM HR.EMPLOYEES FETCH FIRST 100 ROWS ONLY');
    expect(veriSorgusu('hr', 'x"y')).toBe('SELECT * FROM "hr"."x""y" FETCH FIRST 100 ROWS ONLY');
    expect(nitelikliAd('O', "a'b")).toBe(`O."a'b"`);
    const b = bagimlilikSorgusu("O'K", 'EMP');
    expect(b.split('\n')).toEqual([
      "SELECT 'KULLANDIKLARI' AS yon, referenced_owner AS owner, referenced_name AS ad, referenced_type AS tip, type AS kaynak_tip",
      '  FROM all_dependencies',
      " WHERE owner = 'O''K' AND name = 'EMP'",
      'UNION ALL',
      "SELECT 'KULLANANLAR', owner, name, type, referenced_type",
      '  FROM all_dependencies',
      " WHERE referenced_owner = 'O''K' AND referenced_name = 'EMP'",
      ' ORDER BY 1, 2, 3',
    ]);
  });
});

it('gives each type its menu items in order', () => {
  const ORTAK_SON = ['agac.ddl-kopyala', 'agac.ddl-ac', 'agac.ad-kopyala', 'agac.favori-ekle', 'agac.disa-aktar'];
  const tablo: Record<string, string[]> = {
    TABLE: [
      'agac.veri-sorgula', 'agac.describe', 'agac.bagimliliklar', ...ORTAK_SON, 'agac.veri-aktar', 'yeniobje.menu-ekle',
      'yeniobje.menu-olustur', 'kolon.ekle-menu', 'kisit.ekle-menu', 'kisit.ekle-check-menu', 'tablo.rename-menu',
      'tablo.truncate-menu', 'tablo.sil-menu',
    ],
    VIEW: ['agac.veri-sorgula', 'agac.derle', 'agac.bagimliliklar', ...ORTAK_SON, 'agac.tanim-ac'],
    PROCEDURE: ['agac.derle', 'agac.test-blogu', 'agac.bagimliliklar', ...ORTAK_SON, 'agac.kaynak-ac'],
    PACKAGE: ['agac.derle', 'agac.bagimliliklar', ...ORTAK_SON, 'agac.paket-basi-ac', 'agac.body-ac'],
    'PACKAGE BODY': ['agac.derle', 'agac.bagimliliklar', ...ORTAK_SON, 'agac.paket-basi-ac', 'agac.body-ac'],
    SEQUENCE: ['sequence.degistir-menu', 'ortak.sil', 'agac.bagimliliklar', ...ORTAK_SON],
    INDEX: ['agac.bagimliliklar', 'agac.ddl-kopyala', 'agac.ad-kopyala', 'agac.favori-ekle', 'agac.disa-aktar', 'agac.ddl-ac'],
    SYNONYM: ['agac.bagimliliklar', 'agac.ddl-kopyala', 'agac.ad-kopyala', 'agac.favori-ekle', 'agac.disa-aktar', 'agac.ddl-ac'],
    'MATERIALIZED VIEW': ['agac.bagimliliklar', ...ORTAK_SON, 'mview.refresh-menu', 'mview.log-menu', 'agac.kaynak-ac'],
    'JAVA CLASS': ['agac.bagimliliklar', 'agac.ddl-kopyala', 'agac.ad-kopyala', 'agac.favori-ekle', 'agac.disa-aktar'],
  };
  for (const [tip, anahtarlar] of Object.entries(tablo)) expect(objeMenusu(tip, false).map((m) => m.anahtar), tip).toEqual(anahtarlar);
  expect(objeMenusu('TABLE', true).map((m) => m.anahtar)).toContain('agac.favori-cikar');
  expect(objeMenusu('TABLE', false).find((m) => m.eylem === 'indeks-ekle')?.arguman).toBe('INDEX');
});

function durum(): AgacDurumu {
  return {
    owners: [{ owner: 'HR', sayi: 5 }, { owner: 'APP', sayi: 1 }],
    acikOwnerlar: new Set(['HR']),
    acikTipler: new Set(['HR|TABLE']),
    tipler: new Map([['HR', [{ tip: 'TABLE', sayi: 4 }, { tip: 'VIEW', sayi: 1 }]]]),
    sayfalar: new Map([['HR|TABLE|0', [{ id: 1, ad: 'ABC', durum: 'VALID' }, { id: 2, ad: 'ABD', durum: 'VALID' }, { id: 3, ad: 'BX', durum: 'VALID' }]]]),
  };
}

describe('visible rows', () => {
  it('lists owners, the types of an expanded owner and placeholders past the loaded rows', () => {
    const { adet, satir } = agacSatirlari(durum());
    const adlar = Array.from({ length: adet }, (_, i) => {
      const s = satir(i);
      return s.tur === 'obje' ? (s.obje?.ad ?? `…${s.sira}`) : s.tur === 'owner' ? s.owner : s.tur === 'tip' ? s.tip : '';
    });
    expect(adlar).toEqual(['HR', 'TABLE', 'ABC', 'ABD', 'BX', '…3', 'VIEW', 'APP']);
  });

  it('counts a type of 50,000 objects without building its rows', () => {
    const d = { ...durum(), tipler: new Map([['HR', [{ tip: 'TABLE', sayi: 50_000 }]]]), sayfalar: new Map() };
    const { adet, satir } = agacSatirlari(d);
    expect(adet).toBe(50_003);
    expect(satir(50_001)).toMatchObject({ tur: 'obje', sira: 49_999, obje: null });
    expect(satir(50_002)).toMatchObject({ tur: 'owner', owner: 'APP' });
  });

  it('copies a range from an owner row to an object row, leaving out objects not loaded', () => {
    const { satir } = agacSatirlari(durum());
    expect(aralikMetni(satir, 6, 0)).toBe('HR\nTABLE\nABC\nABD\nBX\nVIEW');
  });
});

describe('type-ahead', () => {
  it('appends keys typed within 500 ms and starts again after a longer pause', () => {
    const a = aramaTamponu(null, 'a', 1000);
    const ab = aramaTamponu(a, 'b', 1499);
    expect(ab.metin).toBe('AB');
    expect(aramaTamponu(ab, 'b', 1999).metin).toBe('B');
  });

  it('moves to the next sibling of the same kind and parent, wrapping to the top', () => {
    const { adet, satir } = agacSatirlari(durum());
    expect(yazarakBul(adet, satir, 2, 'AB')).toBe(3); // ABC → ABD
    expect(yazarakBul(adet, satir, 3, 'AB')).toBe(2); // wraps within the TABLE objects
    expect(yazarakBul(adet, satir, 2, 'B')).toBe(4);
    expect(yazarakBul(adet, satir, 1, 'V')).toBe(6); // types of the same owner
    expect(yazarakBul(adet, satir, 0, 'A')).toBe(7); // owners
    expect(yazarakBul(adet, satir, 2, 'V')).toBeNull(); // a type is not a sibling of an object
  });
});
