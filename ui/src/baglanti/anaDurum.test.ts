// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { aktifBaglantiGetir, aktifKullaniciAdiGetir } from '../api/aktif';
import { YENIDEN_YUKLEME_ANAHTARI } from '../ayarlar/yenidenYukleme';
import { baglantiYoneticisiOlustur, type BaglantiOrtami } from './anaDurum';
import { grupOnayiAyarla } from './gruplar';
import type { OnaySorusu } from './onay';
import type { BaglantiTanim } from './tanim';

const t = (ad: string, tip = 'dev', grup?: string): BaglantiTanim => ({
  ad,
  host: 'h',
  port: 1521,
  servis: 'S',
  kullanici: 'u',
  tip,
  baglanti_turu: 'servis',
  ...(grup ? { grup } : {}),
});

interface Sahne {
  ortam: BaglantiOrtami;
  sorular: OnaySorusu[];
  acilan: [string, string | null][];
  kapanan: string[];
  kaydedilen: [string, string][];
  mesajlar: string[];
  pencereler: unknown[];
  yayilan: (readonly string[])[];
  aktifler: (string | null)[];
  senkronlanan: string[];
  /** What the next questions are answered with; undefined answers null (cancel). */
  yanitlar: (string | null)[];
  islemli: number | null;
  hatalar: Record<string, string>;
  liste: BaglantiTanim[];
}

function sahne(liste: BaglantiTanim[]): Sahne {
  const s: Sahne = {
    sorular: [],
    acilan: [],
    kapanan: [],
    kaydedilen: [],
    mesajlar: [],
    pencereler: [],
    yayilan: [],
    aktifler: [],
    senkronlanan: [],
    yanitlar: [],
    islemli: 0,
    hatalar: {},
    liste,
    ortam: null as unknown as BaglantiOrtami,
  };
  s.ortam = {
    liste: async () => s.liste,
    ac: async (ad, yeni) => {
      s.acilan.push([ad, yeni]);
      if (s.hatalar[ad]) throw new Error(s.hatalar[ad]);
      return { db: { DB: 'ORCL', KUL: 'U', SUNUCU: 'srv', SID: 12 } };
    },
    kapat: async (ad) => void s.kapanan.push(ad),
    kaydet: async (tanim, sifre) => void s.kaydedilen.push([tanim.ad, sifre]),
    sil: async (ad) => (s.liste = s.liste.filter((x) => x.ad !== ad)),
    islemliSay: async () => s.islemli,
    sekmeSay: () => 0,
    pencereAc: async (istek) => void s.pencereler.push(istek),
    acikYay: (acik) => void s.yayilan.push(acik),
    aktifYay: (aktif) => void s.aktifler.push(aktif),
    sor: async <T extends string>(soru: OnaySorusu<T>) => {
      s.sorular.push(soru);
      return (s.yanitlar.shift() ?? null) as T | null;
    },
    mesaj: (m) => void s.mesajlar.push(m),
    olcum: () => undefined,
    senkron: (ad) => void s.senkronlanan.push(ad),
    simdi: () => 0,
    depo: localStorage,
  };
  return s;
}

async function hazir(liste: BaglantiTanim[]) {
  const s = sahne(liste);
  const y = baglantiYoneticisiOlustur(s.ortam);
  await y.yukle();
  return { s, y };
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});

describe('which connects ask', () => {
  it.each<[string, BaglantiTanim, string[], boolean, boolean]>([
    ['a plain connection', t('A'), [], false, false],
    ['a PROD connection', t('P', 'prod'), [], true, false],
    ['a test connection of a group that asks', t('G', 'test', 'Ekip'), ['Ekip'], false, true],
    ['a PROD connection of a group that asks', t('PG', 'prod', 'Ekip'), ['Ekip'], true, true],
    ['a group that does not ask', t('N', 'test', 'Diger'), ['Ekip'], false, false],
  ])('%s', async (_ad, tanim, sorar, prodSatiri, grupSatiri) => {
    for (const g of sorar) grupOnayiAyarla(g, true);
    const { s, y } = await hazir([tanim]);
    s.yanitlar.push('baglan');
    expect(await y.baglan(tanim.ad)).toBeNull();
    expect(s.sorular.length).toBe(prodSatiri || grupSatiri ? 1 : 0);
    const mesaj = s.sorular[0]?.mesaj ?? '';
    expect(mesaj.includes('This is a PRODUCTION connection.')).toBe(prodSatiri);
    expect(mesaj.includes('asks for confirmation')).toBe(grupSatiri);
    if (s.sorular.length) expect(mesaj.endsWith('u@h:1521/S')).toBe(true);
    expect(s.acilan).toEqual([[tanim.ad, null]]);
  });

  it('a declined question opens nothing; an open connection is only made active', async () => {
    const { s, y } = await hazir([t('P', 'prod'), t('A')]);
    expect(await y.baglan('P')).not.toBeNull();
    expect(s.acilan).toEqual([]);
    s.yanitlar.push('baglan');
    await y.baglan('P');
    await y.baglan('A');
    expect(y.al().aktif).toBe('A');
    await y.baglan('P');
    expect(s.sorular.length).toBe(2);
    expect(s.acilan.map(([a]) => a)).toEqual(['P', 'A']);
    expect(y.al().aktif).toBe('P');
    expect(aktifBaglantiGetir()).toBe('P');
    expect(aktifKullaniciAdiGetir()).toBe('U');
    expect(localStorage.getItem('son-baglanti')).toBe('P');
    expect(s.aktifler).toEqual(['P', 'A', 'P']);
  });

  it('reconnect never asks the PROD question and always opens', async () => {
    const { s, y } = await hazir([t('P', 'prod')]);
    s.yanitlar.push('baglan');
    await y.baglan('P');
    expect(await y.yenile('P')).toBeNull();
    expect(s.sorular.length).toBe(1);
    expect(s.kapanan).toEqual(['P']);
    expect(s.acilan.map(([a]) => a)).toEqual(['P', 'P']);
    expect(y.al().acik).toEqual(['P']);
  });

  it('group connect skips PROD members and reports the failures', async () => {
    grupOnayiAyarla('Ekip', true);
    const { s, y } = await hazir([t('P1', 'prod', 'Ekip'), t('D1', 'dev', 'Ekip'), t('D2', 'dev', 'Ekip'), t('P2', 'prod', 'Ekip')]);
    s.hatalar.D2 = 'ORA-12541: no listener';
    s.yanitlar.push('baglan', 'baglan');
    await y.grupBaglan(['P1', 'D1', 'D2', 'P2']);
    expect(s.acilan.map(([a]) => a)).toEqual(['D1', 'D2']);
    expect(s.sorular.length).toBe(2);
    expect(s.mesajlar.filter((m) => m.includes('PROD connections were skipped (P1, P2)')).length).toBe(1);
    expect(s.mesajlar.filter((m) => m.startsWith('D2: could not connect — ORA-12541')).length).toBe(1);
    expect(y.al().acik).toEqual(['D1']);
    expect(y.al().hatalar.D2).toMatch(/^ORA-12541: no listener/);
    expect(s.senkronlanan).toEqual(['D1']);
  });
});

describe('expired password', () => {
  it('opens the window on the connection and stores a new password only after the logon', async () => {
    const { s, y } = await hazir([t('H')]);
    s.hatalar.H = 'ORA-28001: the password has expired';
    expect(await y.baglan('H')).toMatch(/ORA-28001/);
    expect(s.pencereler).toEqual([{ secim: 'H', hata: expect.stringMatching(/^ORA-28001: the password has expired/), acik: [] }]);
    expect(s.kaydedilen).toEqual([]);
    s.hatalar.H = 'ORA-28007: the password cannot be reused';
    expect(await y.baglan('H', 'yeni')).toMatch(/ORA-28007/);
    expect(s.kaydedilen).toEqual([]);
    delete s.hatalar.H;
    expect(await y.baglan('H', 'yeni2')).toBeNull();
    expect(s.kaydedilen).toEqual([['H', 'yeni2']]);
    expect(y.al().baglaniyor.size).toBe(0);
  });
});

describe('disconnect and the open-transaction question', () => {
  it.each<[string, number | null, string | null, boolean, RegExp | null]>([
    ['no transactions: closes at once', 0, null, true, null],
    ['transactions, confirmed', 2, 'evet', true, /2 worksheet sessions of A/],
    ['transactions, cancelled', 2, null, false, /2 worksheet sessions of A/],
    ['state unknown, asks anyway', null, null, false, /could not be read/],
    ['state unknown, confirmed', null, 'evet', true, /could not be read/],
  ])('%s', async (_ad, islemli, yanit, kapandi, soru) => {
    const { s, y } = await hazir([t('A'), t('B')]);
    await y.baglan('B');
    await y.baglan('A');
    s.islemli = islemli;
    s.yanitlar.push(yanit);
    expect(await y.kes('A')).toBe(kapandi);
    expect(s.sorular.length).toBe(soru ? 1 : 0);
    if (soru) expect(s.sorular[0].mesaj).toMatch(soru);
    expect(y.al().acik).toEqual(kapandi ? ['B'] : ['B', 'A']);
    expect(y.al().aktif).toBe(kapandi ? 'B' : 'A');
    expect(s.yayilan.at(-1)).toEqual(y.al().acik);
    expect(s.aktifler.at(-1)).toBe(y.al().aktif);
  });

  it('a disconnect asked for while a reconnect is opening closes it once that open is done', async () => {
    const { s, y } = await hazir([t('A')]);
    await y.baglan('A');
    let birak: () => void = () => undefined;
    const acIlk = s.ortam.ac;
    s.ortam.ac = async (ad, yeni) => {
      await new Promise<void>((coz) => (birak = coz));
      return acIlk(ad, yeni);
    };
    const yenileme = y.yenile('A');
    await vi.waitFor(() => expect(y.al().baglaniyor.has('A')).toBe(true));
    const kesme = y.kes('A');
    birak();
    expect(await yenileme).toBeNull();
    expect(await kesme).toBe(true);
    expect(s.acilan.map(([a]) => a)).toEqual(['A', 'A']);
    expect(s.kapanan).toEqual(['A', 'A']);
    expect(y.al().acik).toEqual([]);
  });

  it('a reconnect that is not confirmed leaves the connection as it was', async () => {
    const { s, y } = await hazir([t('A')]);
    await y.baglan('A');
    s.islemli = null;
    expect(await y.yenile('A')).not.toBeNull();
    expect(s.sorular[0].mesaj).toMatch(/renewed/);
    expect(s.kapanan).toEqual([]);
    expect(s.acilan.length).toBe(1);
  });
});

describe('definitions changing under open connections', () => {
  it('a vanished definition is closed only after the transaction check', async () => {
    const { s, y } = await hazir([t('A'), t('B')]);
    await y.baglan('A');
    await y.baglan('B');
    s.islemli = 1;
    s.liste = [t('B'), t('A2')];
    await y.listeyiYenile();
    expect(s.mesajlar.filter((m) => m.startsWith('"A" was renamed or deleted while connected')).length).toBe(1);
    expect(y.al().acik).toEqual(['A', 'B']);
    s.yanitlar.push('evet');
    await y.listeyiYenile();
    expect(y.al().acik).toEqual(['B']);
    expect(y.al().tanimlar.map((x) => x.ad)).toEqual(['B', 'A2']);
  });
});

describe('start-up', () => {
  it('puts the last connection first and brings back what a reload left open', async () => {
    localStorage.setItem('son-baglanti', 'C');
    sessionStorage.setItem(YENIDEN_YUKLEME_ANAHTARI, JSON.stringify({ baglantilar: { acik: ['B', 'Gone', 'C'], aktif: 'B' }, diger: 1 }));
    const { s, y } = await hazir([t('A'), t('B'), t('C')]);
    expect(y.al().tanimlar.map((x) => x.ad)).toEqual(['C', 'A', 'B']);
    expect(s.acilan.map(([a]) => a)).toEqual(['B', 'C']);
    expect(y.al().aktif).toBe('B');
    expect(JSON.parse(sessionStorage.getItem(YENIDEN_YUKLEME_ANAHTARI)!)).toEqual({ diger: 1 });
  });

  it('hands the open list over before a reload', async () => {
    const { y } = await hazir([t('A'), t('B')]);
    await y.baglan('A');
    await y.baglan('B');
    await y.baglan('A');
    y.devret();
    expect(JSON.parse(sessionStorage.getItem(YENIDEN_YUKLEME_ANAHTARI)!).baglantilar).toEqual({ acik: ['A', 'B'], aktif: 'A' });
  });

  it('a reload while the hand-over is still being restored keeps what was still to come back', async () => {
    sessionStorage.setItem(YENIDEN_YUKLEME_ANAHTARI, JSON.stringify({ baglantilar: { acik: ['A', 'B'], aktif: 'B' } }));
    const s = sahne([t('A'), t('B')]);
    let birak: () => void = () => undefined;
    const acIlk = s.ortam.ac;
    s.ortam.ac = async (ad, yeni) => {
      if (ad === 'B') await new Promise<void>((coz) => (birak = coz));
      return acIlk(ad, yeni);
    };
    const y = baglantiYoneticisiOlustur(s.ortam);
    const yukleme = y.yukle();
    await vi.waitFor(() => expect(s.acilan.length + (y.al().baglaniyor.has('B') ? 1 : 0)).toBe(2));
    y.devret();
    expect(JSON.parse(sessionStorage.getItem(YENIDEN_YUKLEME_ANAHTARI)!).baglantilar).toEqual({ acik: ['A', 'B'], aktif: 'B' });
    birak();
    await yukleme;
    y.devret();
    expect(JSON.parse(sessionStorage.getItem(YENIDEN_YUKLEME_ANAHTARI)!).baglantilar).toEqual({ acik: ['A', 'B'], aktif: 'B' });
  });

  it('brings back PROD and group connections without asking again, in the order they were opened', async () => {
    grupOnayiAyarla('Ekip', true);
    sessionStorage.setItem(YENIDEN_YUKLEME_ANAHTARI, JSON.stringify({ baglantilar: { acik: ['P', 'G', 'D'], aktif: 'G' } }));
    const { s, y } = await hazir([t('D'), t('G', 'test', 'Ekip'), t('P', 'prod')]);
    expect(s.sorular).toEqual([]);
    expect(s.acilan.map(([a]) => a)).toEqual(['P', 'G', 'D']);
    expect(y.al().acik).toEqual(['P', 'G', 'D']);
    expect(y.al().aktif).toBe('G');
    // After start-up a PROD connect asks as before.
    await y.kapat('P');
    await y.baglan('P');
    expect(s.sorular.length).toBe(1);
  });

  it('a reload before start-up has read the hand-over leaves it in place', async () => {
    sessionStorage.setItem(YENIDEN_YUKLEME_ANAHTARI, JSON.stringify({ baglantilar: { acik: ['A'], aktif: 'A' } }));
    const y = baglantiYoneticisiOlustur(sahne([t('A')]).ortam);
    y.devret();
    expect(JSON.parse(sessionStorage.getItem(YENIDEN_YUKLEME_ANAHTARI)!).baglantilar).toEqual({ acik: ['A'], aktif: 'A' });
  });
});
