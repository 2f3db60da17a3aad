// The run panel's figures (percentage and its cap, remaining time of a resumed run, bytes and
// durations), the status polling, and the start sequence: the folder, the conflict question, the
// four codes, a failed check.
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CakismaBilgisi, IsDurumu, KosuOzeti } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { varsayilanAyarlar, type ExportAyarlari } from './ayarlar';
import { baytYaz, DURUM_ARALIGI_MS, DurumIzleyici, kalanMs, kosuBaslat, notMetni, sureMetni, yuzde, type BaslatmaBaglami } from './kosu';

const ozet = (o: Partial<KosuOzeti>): KosuOzeti => ({
  toplam: 0, biten: 0, hatali: 0, atlanan: 0, satir: 0, bayt: 0, sureMs: 0, bitti: false, iptal: false,
  dizin: '/out/k', hata: null, satirlar: [], dosyaSayisi: 0, notlar: [], duraklatildi: false, cikti: '', ...o,
});
const kosan = (satir: number, tahmini: number): IsDurumu => ({
  is: `HR.T${satir}.TABLE.Veri`, obje: 'HR.T', asama: 'Veri', durum: 'kosuyor', satir, bayt: 0, sureMs: 0, oturum: 1, not: '', tahmini,
});

describe('the run figures', () => {
  it.each([
    ['an empty run', ozet({ toplam: 0 }), 0],
    ['4 of 10 and half a job', ozet({ toplam: 10, biten: 4, satirlar: [kosan(500, 1000)] }), 45],
    ['a job past its estimate counts 0.99', ozet({ toplam: 10, biten: 4, satirlar: [kosan(5000, 1000)] }), 50],
    ['all counted, not finished', ozet({ toplam: 10, biten: 10 }), 99],
    ['finished', ozet({ toplam: 10, biten: 10, bitti: true }), 100],
  ])('percentage: %s', (_ad, o, beklenen) => expect(yuzde(o)).toBe(beklenen));

  it('remaining time counts only this run’s own work', () => {
    expect(sureMetni(kalanMs(ozet({ toplam: 10, biten: 7, atlanan: 6, sureMs: 30_000 }))!)).toBe('1:30');
    expect(kalanMs(ozet({ toplam: 10, biten: 6, atlanan: 6, sureMs: 30_000 }))).toBeNull();
    expect(kalanMs(ozet({ toplam: 10, biten: 9, sureMs: 1, bitti: true }))).toBeNull();
  });

  it.each([
    [999, '999 B'],
    [999_999, '1000 KB'],
    [1_000_000, '1.0 MB'],
  ])('bytes %d → %s', (b, m) => expect(baytYaz(b)).toBe(m));

  it.each([
    [3_725_000, '62:05'],
    [59_999, '0:59'],
  ])('duration %d → %s', (ms, m) => expect(sureMetni(ms)).toBe(m));
});

describe('the status polling', () => {
  afterEach(() => vi.useRealTimers());
  it('asks every 300 ms until stopped, a failure does not stop it', async () => {
    vi.useFakeTimers();
    let n = 0;
    const gelen: KosuOzeti[] = [];
    const iz = new DurumIzleyici(
      () => (++n === 2 ? Promise.reject(new Error('x')) : Promise.resolve(ozet({ biten: n }))),
      (o) => gelen.push(o),
    );
    iz.baslat();
    await vi.advanceTimersByTimeAsync(0);
    expect(n).toBe(1);
    await vi.advanceTimersByTimeAsync(DURUM_ARALIGI_MS);
    await vi.advanceTimersByTimeAsync(DURUM_ARALIGI_MS);
    expect(n).toBe(3);
    expect(gelen.map((o) => o.biten)).toEqual([1, 3]);
    iz.dur();
    await vi.advanceTimersByTimeAsync(DURUM_ARALIGI_MS * 3);
    expect(n).toBe(3);
  });
});

function baglam(ayar: ExportAyarlari, ust: Partial<BaslatmaBaglami> = {}) {
  const baslatilan: { ayarlar: ExportAyarlari; devam: string | null }[] = [];
  const kaydedilen: ExportAyarlari[] = [];
  const b: BaslatmaBaglami = {
    baglanti: 'DEV',
    ayar,
    dizinSec: () => Promise.resolve('/secilen'),
    cakisma: () => Promise.resolve({ dizin: '/out/k', sayi: 0, ornekler: [] }),
    baslat: (_b, ayarlar, devam) => {
      baslatilan.push({ ayarlar, devam });
      return Promise.resolve({ dizin: '/out/k' });
    },
    profilKaydet: (a) => kaydedilen.push(a),
    ...ust,
  };
  return { b, baslatilan, kaydedilen };
}
const klasorlu = () => {
  const a = varsayilanAyarlar();
  a.cikti.dizin = '/out';
  return a;
};

describe('the start sequence', () => {
  it('a blank folder is asked for; cancelling starts nothing', async () => {
    const bos = varsayilanAyarlar();
    const iptal = baglam(bos, { dizinSec: () => Promise.resolve(null) });
    expect(await kosuBaslat(iptal.b, null)).toEqual([{ tur: 'dizin-yok' }]);
    expect(iptal.baslatilan).toEqual([]);
    const sec = baglam(bos);
    const olaylar = await kosuBaslat(sec.b, null);
    expect(olaylar.map((o) => o.tur)).toEqual(['dizin', 'basladi']);
    expect(sec.baslatilan[0].ayarlar.cikti.dizin).toBe('/secilen');
  });

  it('existing files ask; "Skip" sends "atla" while the automatic profile keeps "sor"', async () => {
    const c: CakismaBilgisi = { dizin: '/out/k', sayi: 12, ornekler: ['03_tables/HR.A.sql'] };
    const { b, baslatilan, kaydedilen } = baglam(klasorlu(), { cakisma: () => Promise.resolve(c) });
    const ilk = await kosuBaslat(b, null);
    expect(ilk).toEqual([{ tur: 'cakisma', bilgi: c, ayar: b.ayar }]);
    expect(baslatilan).toEqual([]);
    const ikinci = await kosuBaslat(b, null, { secim: 'atla', ayar: b.ayar });
    expect(ikinci).toEqual([{ tur: 'basladi', dizin: '/out/k' }]);
    expect(baslatilan[0].ayarlar.cikti.mevcutDosya).toBe('atla');
    expect(kaydedilen[0].cikti.mevcutDosya).toBe('sor');
  });

  it('a resume never asks about files', async () => {
    const cakisma = vi.fn(() => Promise.resolve({ dizin: '/out/k', sayi: 3, ornekler: [] }));
    const { b, baslatilan } = baglam(klasorlu(), { cakisma });
    await kosuBaslat(b, '/out/eski');
    expect(cakisma).not.toHaveBeenCalled();
    expect(baslatilan[0].devam).toBe('/out/eski');
  });

  it('a failed check shows its error and starts nothing', async () => {
    const { b, baslatilan } = baglam(klasorlu(), { cakisma: () => Promise.reject(new Error('ORA-x: kaput')) });
    const olaylar = await kosuBaslat(b, null);
    expect(olaylar).toHaveLength(1);
    expect(olaylar[0].tur).toBe('hata');
    expect(baslatilan).toEqual([]);
  });

  it.each([
    ['dizin-yok', 'exp.dizin-yok-uyari'],
    ['kosu-suruyor', 'exp.kosu-suruyor'],
    ['plan-bos', 'exp.plan-bos'],
    ['indeks-yok', 'exp.indeks-yok'],
  ])('the code %s is shown as its message', async (kod, anahtar) => {
    const { b, kaydedilen } = baglam(klasorlu(), { baslat: () => Promise.reject(kod) });
    expect(await kosuBaslat(b, null)).toEqual([{ tur: 'hata', metin: cevir(anahtar) }]);
    expect(kaydedilen).toEqual([]);
  });

  it('any other refusal is shown as it came', async () => {
    const { b } = baglam(klasorlu(), { baslat: () => Promise.reject("'DEV' is not connected — nothing was run. Connect first.") });
    expect(await kosuBaslat(b, null)).toEqual([{ tur: 'hata', metin: "'DEV' is not connected — nothing was run. Connect first." }]);
  });
});

describe('a back-end text as the panel shows it', () => {
  it.each([
    ['ORA-00942: table or view does not exist\u001f21', 'ORA-00942: table or view does not exist'],
    ['a\u001fKOPMA; b\u001f3', 'a; b'],
    ['bos', 'nothing to write'],
    ['mevcut, atlandi', 'file exists, skipped'],
    ['json: mevcut, atlandi; insert: mevcut, atlandi', 'json: file exists, skipped; insert: file exists, skipped'],
    ['iptal', 'cancelled'],
    ['satır\tbir\u0007', 'satır\tbir'],
    ['the bos word stays', 'the bos word stays'],
  ])('%j → %j', (girdi, beklenen) => {
    expect(notMetni(girdi)).toBe(beklenen);
  });
});
