import { describe, expect, it } from 'vitest';
import type { GitTrackedObject } from '../api/komutlar';
import type { AramaSonucu } from '../agac/agacMantigi';
import { AramaSayaci, eslesmeYokMetni, grupla, sayacMetni, secimDegistir, secimSirasi, sirayla, suz, vurgula } from './mantik';

const obje = (owner: string, tip: string, ad: string): GitTrackedObject => ({
  owner,
  tip,
  ad,
  repo_yolu: `/p/${owner}/${tip}/${ad}.sql`,
  son_bilinen_db_hash: null,
  son_bilinen_git_hash: null,
  last_ddl_time: null,
  etkin: true,
});
const aday = (owner: string, tip: string, ad: string): AramaSonucu => ({ id: 0, owner, tip, ad, durum: 'VALID' });

describe('the tracked list filter', () => {
  const liste = [obje('HR', 'PACKAGE BODY', 'PKG_CALISAN'), obje('SCOTT', 'VIEW', 'V_MAAS'), obje('HR', 'TRIGGER', 'TRG_X')];
  it.each([
    ['', ['PKG_CALISAN', 'V_MAAS', 'TRG_X'], '3'],
    ['  maas ', ['V_MAAS'], '1/3'],
    ['scott', ['V_MAAS'], '1/3'],
    ['body', ['PKG_CALISAN'], '1/3'],
    ['hr', ['PKG_CALISAN', 'TRG_X'], '2/3'],
    ['yok', [], '0/3'],
  ])('"%s" shows %j and counts %s', (filtre, adlar, sayac) => {
    const g = suz(liste, filtre);
    expect(g.map((o) => o.ad)).toEqual(adlar);
    expect(sayacMetni(g.length, liste.length, filtre)).toBe(sayac);
  });
  it('names the trimmed filter when nothing matches', () => {
    expect(eslesmeYokMetni('  zzz ')).toBe('No tracked object matches "zzz".');
  });
  it('highlights every occurrence whatever its case', () => {
    expect(vurgula('PKG_pkg', 'pkg')).toEqual([
      { parca: 'PKG', eslesme: true },
      { parca: '_', eslesme: false },
      { parca: 'pkg', eslesme: true },
    ]);
    expect(vurgula('ABC', ' ')).toEqual([{ parca: 'ABC', eslesme: false }]);
  });
});

describe('the add panel', () => {
  it('groups by the offered types first, then the others alphabetically, rows in answer order', () => {
    const g = grupla([
      aday('HR', 'VIEW', 'V2'),
      aday('HR', 'TABLE', 'T'),
      aday('HR', 'PACKAGE', 'P'),
      aday('HR', 'INDEX', 'I'),
      aday('HR', 'VIEW', 'V1'),
      aday('HR', 'PACKAGE BODY', 'P'),
    ]);
    expect(g.map((x) => x.tip)).toEqual(['PACKAGE', 'PACKAGE BODY', 'VIEW', 'INDEX', 'TABLE']);
    expect(g[2].satirlar.map((s) => s.ad)).toEqual(['V2', 'V1']);
  });

  it('takes only the latest search, whatever order the answers come in', async () => {
    const sayac = new AramaSayaci();
    let gosterilen: string[] = [];
    const cozuculer: ((s: string[]) => void)[] = [];
    const ara = (metin: string) => {
      const n = sayac.baslat();
      void new Promise<string[]>((r) => cozuculer.push(r)).then((s) => {
        if (sayac.gecerli(n)) gosterilen = s;
      });
      return metin;
    };
    ara('P');
    ara('PK');
    ara('PKG');
    cozuculer[2](['PKG_CALISAN']);
    cozuculer[0](['P_ESKI']);
    cozuculer[1](['PK_ORTA']);
    await Promise.resolve();
    await Promise.resolve();
    expect(gosterilen).toEqual(['PKG_CALISAN']);
  });

  it('tracks one after another and stops at the first failure', async () => {
    const cagrilar: string[] = [];
    let acik = 0;
    const ekle = async (ad: string) => {
      cagrilar.push(ad);
      acik++;
      expect(acik).toBe(1);
      await Promise.resolve();
      acik--;
      if (ad === 'B') throw new Error('obje bulunamadı: HR.B (VIEW)');
      return cagrilar.map((a) => obje('HR', 'VIEW', a));
    };
    const r = await sirayla(['A', 'B', 'C'], ekle);
    expect(cagrilar).toEqual(['A', 'B']);
    expect(r).toMatchObject({ tamam: false, eklenen: 1 });
    const tamam = await sirayla(['X', 'Y'], async (a) => [obje('HR', 'VIEW', a)]);
    expect(tamam).toMatchObject({ tamam: true, adet: 2, liste: [{ ad: 'Y' }] });
  });
});

describe('the add panel\'s picks', () => {
  const a = aday('HR', 'PACKAGE BODY', 'PKG_CALISAN');
  const b = aday('HR', 'PACKAGE BODY', 'PKG_DONGU');
  const c = aday('SCOTT', 'VIEW', 'V_MAAS');

  it('keeps a pick that a later search no longer lists, and tracks what it counts', () => {
    // search 1 lists b then a; a is picked. Search 2 lists only c; c is picked.
    let m = secimDegistir(new Map(), a, [1, 1]);
    m = secimDegistir(m, c, [2, 0]);
    expect(m.size).toBe(2);
    expect(secimSirasi(m)).toEqual([a, c]);
  });

  it('orders each search\'s picks as it listed them, whatever order they were picked in', () => {
    let m = secimDegistir(new Map(), a, [1, 1]);
    m = secimDegistir(m, b, [1, 0]);
    m = secimDegistir(m, c, [0, 4]);
    expect(secimSirasi(m)).toEqual([c, b, a]);
  });

  it('drops a pick picked again, from any search, and leaves the map it was given alone', () => {
    const ilk = secimDegistir(new Map(), a, [1, 0]);
    const ikinci = secimDegistir(ilk, aday('HR', 'PACKAGE BODY', 'PKG_CALISAN'), [3, 2]);
    expect(secimSirasi(ikinci)).toEqual([]);
    expect(secimSirasi(ilk)).toEqual([a]);
  });
});
