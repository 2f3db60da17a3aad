import { describe, expect, it } from 'vitest';
import { cevir } from '../dil/cevir';
import { BOSTA_ARALIK_MS, bostaAdayMi, bostaDenetciOlustur, bostaMesaji, type BostaDurumu, type BostaWorksheet } from './bostaDenetci';

const DK = 10;
const SINIR = DK * 60_000;

describe('which worksheet gives its session up', () => {
  const bosta: BostaDurumu = { baglanti: 'DEV', islemAcik: false, kosuyor: false, kapandi: false, sonEtkinlik: 0 };
  it.each([
    ['idle past the limit', {}, SINIR + 1, true],
    ['exactly at the limit', {}, SINIR, false],
    ['an open transaction', { islemAcik: true }, SINIR * 10, false],
    ['a run in progress', { kosuyor: true }, SINIR * 10, false],
    ['no connection', { baglanti: null }, SINIR * 10, false],
    ['already closed since its last run', { kapandi: true }, SINIR * 10, false],
  ])('%s', (_ad, fark, simdi, beklenen) => {
    expect(bostaAdayMi({ ...bosta, ...fark }, simdi, SINIR)).toBe(beklenen);
  });
});

/** A fake clock with one interval at a time, run by the test. */
function kur(dakika = DK) {
  let simdi = 0;
  let tik: (() => void) | null = null;
  let aralikMs = 0;
  const ayar = { dakika };
  const d = bostaDenetciOlustur({
    dakika: () => ayar.dakika,
    simdi: () => simdi,
    aralik: (f, ms) => {
      tik = f;
      aralikMs = ms;
      return () => void (tik = null);
    },
  });
  const bildirilen: (readonly string[])[] = [];
  d.bildirimAyarla((b) => void bildirilen.push(b));
  const kapatilan: string[] = [];
  const ws = (baslik: string, durum: Partial<BostaDurumu> = {}, kapanir = true): BostaWorksheet => {
    const s: BostaDurumu = { baglanti: 'DEV', islemAcik: false, kosuyor: false, kapandi: false, sonEtkinlik: 0, ...durum };
    return {
      baslik: () => baslik,
      aday: (t, sinir) => bostaAdayMi(s, t, sinir),
      kapat: async (t) => {
        s.sonEtkinlik = t;
        s.kapandi = true;
        kapatilan.push(baslik);
        return kapanir;
      },
    };
  };
  return {
    d,
    ayar,
    ws,
    bildirilen,
    kapatilan,
    aralikMs: () => aralikMs,
    async ilerle(ms: number) {
      simdi += ms;
      tik?.();
      await Promise.resolve();
      await Promise.resolve();
    },
    tikVar: () => tik !== null,
  };
}

describe('the idle checker', () => {
  it('ticks every minute only while a worksheet is registered', () => {
    const k = kur();
    expect(k.tikVar()).toBe(false);
    const birak1 = k.d.kaydet(k.ws('A'));
    const birak2 = k.d.kaydet(k.ws('B'));
    expect([k.tikVar(), k.aralikMs()]).toEqual([true, BOSTA_ARALIK_MS]);
    birak1();
    expect(k.tikVar()).toBe(true);
    birak2();
    expect(k.tikVar()).toBe(false);
  });

  it('reports two worksheets closed in the same round in one message, and never one holding a transaction', async () => {
    const k = kur();
    k.d.kaydet(k.ws('Worksheet 1'));
    k.d.kaydet(k.ws('Worksheet 2'));
    k.d.kaydet(k.ws('Worksheet 3', { islemAcik: true }));
    await k.ilerle(BOSTA_ARALIK_MS);
    expect(k.kapatilan).toEqual([]);
    await k.ilerle(SINIR);
    expect(k.bildirilen).toEqual([['Worksheet 1', 'Worksheet 2']]);
    expect(bostaMesaji(k.bildirilen[0])).toBe(cevir('ws.bosta-kapandi-toplu', 2, 'Worksheet 1, Worksheet 2'));
    // Closed once: the next rounds leave them alone until they run again.
    await k.ilerle(SINIR * 3);
    expect(k.kapatilan).toEqual(['Worksheet 1', 'Worksheet 2']);
  });

  it('closes none with the setting at 0, and leaves out one whose close failed', async () => {
    const k = kur(0);
    k.d.kaydet(k.ws('A'));
    k.d.kaydet(k.ws('B', {}, false));
    await k.ilerle(SINIR * 100);
    expect(k.kapatilan).toEqual([]);
    k.ayar.dakika = DK;
    await k.ilerle(BOSTA_ARALIK_MS);
    expect(k.kapatilan).toEqual(['A', 'B']);
    expect(k.bildirilen).toEqual([['A']]);
    expect(bostaMesaji(['A'])).toBe(cevir('ws.bosta-kapandi', 'A'));
  });
});
