import { describe, expect, it, vi } from 'vitest';
import type { SayimSonucu } from '../api/komutlar';
import { ALAN_TABLOLARI, altKlasorAdi, dosyaAdiOrnegi, normallestir, oncedenUygula, sayiAlani, varsayilanAyarlar } from './ayarlar';
import { bicimDegistir } from './ExportSihirbaz';
import { SAYIM_BEKLEMESI_MS, SayimDenetleyicisi, type SayimDurumu } from './sayim';

describe('normalising saved settings', () => {
  it('clamps numbers, keeps starting values for other kinds, rebuilds rules and formats', () => {
    const a = normallestir({
      kapsam: { semalar: [' hr ', '', 3, 'scott'], tipler: ['TABLE', 'table', 'PDF'], seciliObjeler: [{ owner: 'HR', ad: 'T', tip: 'TABLE' }, { owner: 'HR' }], yeni: 1 },
      ddl: { kurallar: [{ bul: 'X' }, { bul: '' }, { tip: 'VIEW', bul: 're:a', degistir: 'b', not: 'n' }, 'x'], drop: 7, storage: true },
      veri: { lobSinirKb: 2.5, commitSikligi: 0, satirLimiti: -4, bicimler: ['pdf'] },
      cikti: { paralel: 20, tampon: '5000', bolmeMb: Number.NaN, bilinmeyen: 'x' },
      fazla: {},
    });
    expect(a.cikti.paralel).toBe(8);
    expect(a.cikti.tampon).toBe(5000);
    expect(a.cikti.bolmeMb).toBe(10);
    expect(a.veri.lobSinirKb).toBe(3);
    expect(a.veri.commitSikligi).toBe(1);
    expect(a.veri.satirLimiti).toBe(0);
    expect(a.veri.bicimler).toEqual(['insert']);
    expect(a.ddl.drop).toBe('yok');
    expect(a.ddl.storage).toBe(true);
    expect(a.ddl.kurallar).toEqual([
      { tip: 'hepsi', bul: 'X', degistir: '', not: '' },
      { tip: 'VIEW', bul: 're:a', degistir: 'b', not: 'n' },
    ]);
    expect(a.kapsam.semalar).toEqual(['HR', 'SCOTT']);
    expect(a.kapsam.tipler).toEqual(['TABLE']);
    expect(a.kapsam.seciliObjeler).toEqual([{ owner: 'HR', ad: 'T', tip: 'TABLE' }]);
    expect(Object.keys(a.cikti)).not.toContain('bilinmeyen');
    expect(Object.keys(a)).toEqual(['kapsam', 'ddl', 'veri', 'cikti']);
  });

  it('gives the starting values for a value that is no object, and rounds halves up', () => {
    for (const x of [null, 5, 'x', [1]]) expect(normallestir(x)).toEqual(varsayilanAyarlar());
    expect(normallestir({ cikti: { paralel: 12.7 } }).cikti.paralel).toBe(8);
    expect(normallestir({ cikti: { paralel: 2.5 } }).cikti.paralel).toBe(3);
    expect(normallestir({ cikti: 'x' }).cikti).toEqual(varsayilanAyarlar().cikti);
  });
});

describe('the preselection of the tree', () => {
  it('an object empties the types and turns dependants off', () => {
    const a = oncedenUygula(varsayilanAyarlar(), { semalar: ['HR'], tipler: [], objeler: [{ owner: 'HR', ad: 'EMP', tip: 'TABLE' }, { owner: 1 }] });
    expect(a.kapsam.seciliObjeler).toEqual([{ owner: 'HR', ad: 'EMP', tip: 'TABLE' }]);
    expect(a.kapsam.semalar).toEqual(['HR']);
    expect(a.kapsam.tipler).toEqual([]);
    expect(a.kapsam.bagimlilar).toBe(false);
  });
  it('a type node keeps only known types; a schema node keeps the starting types', () => {
    expect(oncedenUygula(varsayilanAyarlar(), { semalar: ['HR'], tipler: ['TABLE', 'PACKAGE BODY'], objeler: [] }).kapsam.tipler).toEqual(['TABLE']);
    const s = oncedenUygula(varsayilanAyarlar(), { semalar: ['HR'], tipler: [], objeler: [] });
    expect(s.kapsam.tipler).toEqual(varsayilanAyarlar().kapsam.tipler);
    expect(s.kapsam.bagimlilar).toBe(true);
    expect(oncedenUygula(varsayilanAyarlar(), null)).toEqual(varsayilanAyarlar());
  });
});

describe('fields', () => {
  it('number fields round, clamp, and read empty or unreadable text as 0', () => {
    const cases: [string, number, number, number][] = [
      ['2.6', 1, 8, 3],
      ['99', 1, 8, 8],
      ['', 1, 8, 1],
      ['abc', 0, 4096, 0],
      ['2,4', 1, 8, 2],
      ['-5', 100, 50000, 100],
    ];
    for (const [m, en, enCok, beklenen] of cases) expect(sayiAlani(m, en, enCok), m).toBe(beklenen);
  });
  it('enabling rules follow the chosen value of their section', () => {
    const alan = (b: 'ddl' | 'veri', u: string) => ALAN_TABLOLARI[b].flatMap((g) => g.alanlar).find((a) => a.uye === u)!;
    const v = varsayilanAyarlar();
    expect(alan('ddl', 'hedefSema').etkin!(v.ddl)).toBe(false);
    expect(alan('ddl', 'hedefSema').etkin!({ ...v.ddl, semaAdi: 'yeniden' })).toBe(true);
    expect(alan('ddl', 'tablespaceEsleme').etkin!({ ...v.ddl, tablespace: 'esle' })).toBe(true);
    expect(alan('veri', 'lobSinirKb').etkin!(v.veri)).toBe(true);
    expect(alan('veri', 'lobSinirKb').etkin!({ ...v.veri, lob: 'harici' })).toBe(false);
  });
  it('the last format stays ticked', () => {
    expect(bicimDegistir(['insert'], 'insert', false)).toEqual(['insert']);
    expect(bicimDegistir(['csv'], 'csv', false)).toEqual(['insert']);
    expect(bicimDegistir(['insert'], 'csv', true)).toEqual(['insert', 'csv']);
    expect(bicimDegistir(['insert', 'csv'], 'insert', false)).toEqual(['csv']);
  });
});

describe('the scope count', () => {
  const sonuc = (toplam: number): SayimSonucu => ({ toplam, invalid: 0, gruplar: [], ornekler: [], sureMs: 1 });
  const kur = () => {
    vi.useFakeTimers();
    const cagrilar: { kapsam: unknown; coz: (s: SayimSonucu) => void; red: (e: unknown) => void }[] = [];
    const durumlar: SayimDurumu[] = [];
    const d = new SayimDenetleyicisi(
      (_b, kapsam) => new Promise((coz, red) => cagrilar.push({ kapsam, coz, red })),
      (s) => durumlar.push(s),
    );
    return { d, cagrilar, durumlar };
  };
  const kapsam = (dahil: string) => ({ ...varsayilanAyarlar().kapsam, dahil });

  it('waits for the pause and asks once for the newest scope', async () => {
    const { d, cagrilar } = kur();
    d.degisti('DEV', kapsam('A'));
    vi.advanceTimersByTime(SAYIM_BEKLEMESI_MS - 1);
    d.degisti('DEV', kapsam('AB'));
    vi.advanceTimersByTime(SAYIM_BEKLEMESI_MS - 1);
    expect(cagrilar).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(cagrilar.map((c) => (c.kapsam as { dahil: string }).dahil)).toEqual(['AB']);
    vi.useRealTimers();
  });

  it('drops a late reply and keeps the last count over a failure', async () => {
    const { d, cagrilar, durumlar } = kur();
    d.degisti('DEV', kapsam('A'));
    vi.advanceTimersByTime(SAYIM_BEKLEMESI_MS);
    d.degisti('DEV', kapsam('B'));
    vi.advanceTimersByTime(SAYIM_BEKLEMESI_MS);
    cagrilar[1].coz(sonuc(2));
    cagrilar[0].coz(sonuc(1));
    await vi.runAllTimersAsync();
    expect(durumlar).toEqual([{ sonuc: sonuc(2), hata: null }]);
    d.degisti('DEV', kapsam('C'));
    vi.advanceTimersByTime(SAYIM_BEKLEMESI_MS);
    cagrilar[2].red('indeks-yok');
    await vi.runAllTimersAsync();
    expect(durumlar.at(-1)).toEqual({ sonuc: sonuc(2), hata: 'indeks-yok' });
    vi.useRealTimers();
  });

  it('a bad re: piece shows its error and sends no count; fixed, it counts', async () => {
    const { d, cagrilar, durumlar } = kur();
    d.degisti('DEV', kapsam('EMP%, re:('));
    vi.advanceTimersByTime(SAYIM_BEKLEMESI_MS);
    expect(cagrilar).toHaveLength(0);
    expect(durumlar.at(-1)?.hata).toBeTruthy();
    d.degisti('DEV', kapsam('EMP%, re:()'));
    vi.advanceTimersByTime(SAYIM_BEKLEMESI_MS);
    expect(cagrilar).toHaveLength(1);
    cagrilar[0].coz(sonuc(3));
    await vi.runAllTimersAsync();
    expect(durumlar.at(-1)).toEqual({ sonuc: sonuc(3), hata: null });
    vi.useRealTimers();
  });
});

describe('the names a run would write, shown before it starts', () => {
  const an = new Date(2026, 0, 9, 7, 3);
  it.each([
    ['{baglanti}_{tarih}', 'HR DB', 'HR_DB_2026-01-09_0703'],
    ['{baglanti}/{baglanti}', 'Üretim/ana-1', 'Üretim_ana-1/Üretim_ana-1'],
    ['  exp_{tarih}  ', 'x', 'exp_2026-01-09_0703'],
    ['sabit', 'x', 'sabit'],
    ['   ', 'x', ''],
  ])('sub-folder %j of %j → %j', (kalip, baglanti, beklenen) => {
    expect(altKlasorAdi(kalip, baglanti, an)).toBe(beklenen);
  });
  it.each([
    ['{sema}.{obje}.sql', { owner: 'HR', ad: 'EMP', tip: 'TABLE' }, 'HR.EMP.sql'],
    ['{no}_{tip}_{obje}.sql', { owner: 'HR', ad: 'V', tip: 'MATERIALIZED VIEW' }, '07_MATERIALIZED_VIEW_V.sql'],
    ['{no}-{obje}.sql', { owner: 'HR', ad: 'P', tip: 'PROCEDURE' }, '09-P.sql'],
  ])('file name %j of %j → %j', (kalip, obje, beklenen) => {
    expect(dosyaAdiOrnegi(kalip, obje)).toBe(beklenen);
  });
});
