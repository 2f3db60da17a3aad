import { describe, expect, it } from 'vitest';
import { IsKutusuDurumu, KORUMA_MS, type UzunIsKaydi } from './kutuDurumu';

const is = (id: number, durum: string): UzunIsKaydi => ({
  id, baglanti: 'DEV', sql: 'select 1 from dual', durum, baslangicMs: 0, sureMs: 10, hata: null, satir: null, uyari: null, sunucu: null, sonucVar: false,
});

function kutu() {
  let an = 1000;
  const d = new IsKutusuDurumu(() => an);
  return { d, ilerle: (ms: number) => (an += ms) };
}

describe('long-operations box between polls', () => {
  it('protects a job for 1500 ms from the first poll that saw it finished, and Clear finished skips it meanwhile', () => {
    const { d, ilerle } = kutu();
    d.yoklamaAl([is(2, 'kosuyor'), is(1, 'bitti')]);
    ilerle(700);
    d.yoklamaAl([is(2, 'bitti'), is(1, 'bitti')]);
    expect(d.korunuyor(2)).toBe(true);
    expect(d.korunuyor(1)).toBe(false);
    ilerle(KORUMA_MS - 1);
    d.yoklamaAl([is(2, 'bitti'), is(1, 'bitti')]);
    expect(d.korunuyor(2)).toBe(true);
    expect(d.bitenleriTemizle()).toEqual([1]);
    expect(d.liste.map((k) => k.id)).toEqual([2]);
    ilerle(1);
    expect(d.korunuyor(2)).toBe(false);
    expect(d.bitenleriTemizle()).toEqual([2]);
    expect(d.liste).toEqual([]);
  });

  it('never protects a job it never saw running, nor a running one; running jobs are not cleared', () => {
    const { d } = kutu();
    d.yoklamaAl([is(3, 'kosuyor'), is(4, 'iptal')]);
    expect(d.korunuyor(3)).toBe(false);
    expect(d.korunuyor(4)).toBe(false);
    expect(d.kosanSayisi()).toBe(1);
    expect(d.bitenleriTemizle()).toEqual([4]);
    expect(d.liste.map((k) => k.id)).toEqual([3]);
  });

  it('a failed poll shows an empty list and forgets nothing it knew of running jobs', () => {
    const { d, ilerle } = kutu();
    d.yoklamaAl([is(5, 'kosuyor')]);
    d.yoklamaAl(null);
    expect(d.liste).toEqual([]);
    ilerle(100);
    d.yoklamaAl([is(5, 'hata')]);
    expect(d.korunuyor(5)).toBe(true);
  });
});
