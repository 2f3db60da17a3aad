import { describe, expect, it } from 'vitest';
import type { GitIzlenenDurumu, GitTrackedObject } from '../api/komutlar';
import { catismalar, dbHatasi, IzlenenDurumOkuyucu, tipOzeti } from './izlenenDurumlari';

const o = (tip: string, ad: string, etkin = true): GitTrackedObject => ({
  owner: 'HR',
  tip,
  ad,
  repo_yolu: '',
  son_bilinen_db_hash: null,
  son_bilinen_git_hash: null,
  last_ddl_time: null,
  etkin,
});
const satir = (ad: string, durum: GitIzlenenDurumu['durum'], db_kontrol_hata: string | null = null): GitIzlenenDurumu => ({
  owner: 'HR',
  tip: 'VIEW',
  ad,
  yol: `HR/VIEW/${ad}.sql`,
  durum,
  db_kontrol_hata,
});

describe('the tracked objects in the git tab', () => {
  it('counts the enabled objects per type in first-seen order', () => {
    expect(tipOzeti([o('VIEW', 'A'), o('PACKAGE', 'B'), o('VIEW', 'C'), o('VIEW', 'D', false), o('TRIGGER', 'E', false)])).toEqual([
      { tip: 'VIEW', sayi: 2 },
      { tip: 'PACKAGE', sayi: 1 },
    ]);
  });

  it('drops a state answer that a later read overtook, and reads the last DDL times after it', async () => {
    const bekleyen: ((s: GitIzlenenDurumu[]) => void)[] = [];
    const listeler: string[] = [];
    const ok = new IzlenenDurumOkuyucu(
      () => new Promise((r) => bekleyen.push(r)),
      async (p) => {
        listeler.push(p);
        return [o('VIEW', 'A')];
      },
    );
    const ilk = ok.tazele('P');
    const ikinci = ok.tazele('P');
    expect(ok.al().okunuyor).toBe(true);
    bekleyen[1]([satir('YENI', 'catisma')]);
    bekleyen[0]([satir('ESKI', 'temiz')]);
    await Promise.all([ilk, ikinci]);
    expect(ok.al().satirlar.map((s) => s.ad)).toEqual(['YENI']);
    expect(ok.al().okunuyor).toBe(false);
    expect(listeler).toEqual(['P']);
    expect(ok.al().izlenenler?.map((x) => x.ad)).toEqual(['A']);
    expect(catismalar(ok.al().satirlar)).toHaveLength(1);
  });

  it('keeps the last rows when a read fails and names the database error of either kind', async () => {
    let hatali = false;
    const ok = new IzlenenDurumOkuyucu(
      async () => {
        if (hatali) throw new Error('git projesi bulunamadı: P');
        return [satir('A', 'db_degisti', 'ORA-12541: TNS:no listener')];
      },
      async () => [],
    );
    await ok.tazele('P');
    expect(dbHatasi(ok.al())).toBe('ORA-12541: TNS:no listener');
    hatali = true;
    await ok.tazele('P');
    expect(ok.al().satirlar).toHaveLength(1);
    expect(dbHatasi(ok.al())).toBe('git projesi bulunamadı: P');
    ok.sifirla();
    expect(ok.al().satirlar).toEqual([]);
  });
});
