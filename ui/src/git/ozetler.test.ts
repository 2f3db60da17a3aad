import { describe, expect, it } from 'vitest';
import type { GitDurumOzeti, GitProje } from '../api/komutlar';
import { basarisizOzet, GitOzetDeposu, sayilanProjeler, ustbarOzeti } from './ozetler';
import { tazelenecekler } from './ozetDeposu';

const proje = (ad: string, baglanti: string) => ({ ad, baglanti }) as GitProje;
const ozet = (degisen_sayisi: number): GitDurumOzeti => ({ degisen_sayisi, ileride: 1, geride: 0, fetch_hata: null });

function bekleyen<T>() {
  let coz!: (v: T) => void;
  let reddet!: (e: unknown) => void;
  const p = new Promise<T>((a, b) => {
    coz = a;
    reddet = b;
  });
  return { p, coz, reddet };
}

describe('the git summaries of the main window', () => {
  it('a failed summary keeps the last count and shows the error instead of the counts', () => {
    expect(basarisizOzet(ozet(4), 'git-e-ag:down')).toEqual({ degisen_sayisi: 4, ileride: null, geride: null, fetch_hata: 'git-e-ag:down' });
    expect(basarisizOzet(undefined, new Error('git projesi bulunamadı: x'))).toEqual({
      degisen_sayisi: 0,
      ileride: null,
      geride: null,
      fetch_hata: 'git projesi bulunamadı: x',
    });
  });

  it('the Git button sums the active connection’s projects, all of them with none active', () => {
    const liste = [proje('a', 'HR'), proje('b', 'HR'), proje('c', 'SCOTT'), proje('d', 'HR')];
    const ozetler = { a: ozet(2), b: ozet(0), c: ozet(5) };
    expect(ustbarOzeti(sayilanProjeler(liste, 'HR'), ozetler)).toEqual({ toplam: 2, ipucu: 'a: 2' });
    expect(ustbarOzeti(sayilanProjeler(liste, null), ozetler)).toEqual({ toplam: 7, ipucu: 'a: 2 · c: 5' });
    expect(ustbarOzeti(sayilanProjeler(liste, 'YOK'), ozetler)).toEqual({ toplam: 0, ipucu: '' });
    expect(tazelenecekler(liste, 'HR')).toEqual(['a', 'b', 'd']);
    expect(tazelenecekler(liste, null)).toEqual([]);
  });

  it('an older reply for a project arriving after a newer one is dropped', async () => {
    const cevaplar = [bekleyen<GitDurumOzeti>(), bekleyen<GitDurumOzeti>()];
    let i = 0;
    const depo = new GitOzetDeposu(() => cevaplar[i++].p);
    let bildirim = 0;
    depo.abone(() => bildirim++);
    const ilk = depo.tazele('crm');
    const ikinci = depo.tazele('crm');
    cevaplar[1].coz(ozet(9));
    await ikinci;
    cevaplar[0].coz(ozet(1));
    await ilk;
    expect(depo.al().crm.degisen_sayisi).toBe(9);
    expect(bildirim).toBe(1);
    // A failure after that keeps the count it had.
    const ucuncu = bekleyen<GitDurumOzeti>();
    cevaplar.push(ucuncu);
    const t = depo.tazele('crm');
    ucuncu.reddet('git-e-ag:x');
    await t;
    expect(depo.al().crm).toEqual({ degisen_sayisi: 9, ileride: null, geride: null, fetch_hata: 'git-e-ag:x' });
  });
});
