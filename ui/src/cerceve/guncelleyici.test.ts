import { beforeEach, describe, expect, it } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, yakalanmayanHatalar, type SahteKopru } from '../test/sahteKopru';
import { kopruAyarla, type TsvdlKopru } from './kopru';
import { guncellemeKontrolEt, guncellemeKurVeYenidenBaslat, type Guncelleme, type GuncellemeIlerleme } from './guncelleyici';

let kopru: SahteKopru;

const GUNCELLEME: Guncelleme = {
  currentVersion: '0.18.8',
  version: '0.19.0',
  date: '2026-12-20T10:00:00Z',
  body: 'New:\n- faster grid',
};

beforeEach(() => {
  kopru = sahteKopruOlustur('main');
  kopruAyarla(kopru);
});

/** The numbers the page gave the calls of this slot, in order. */
function numaralar(slot: string): number[] {
  return kopru.slotlar.filter((s) => s.slot === slot).map((s) => s.argumanlar[0] as number);
}

const yanitla = (no: number, basarili: boolean, govde: unknown) =>
  kopru.guncellemeYaniti.yay(no, basarili, JSON.stringify(govde));
const ilerlet = (no: number, olay: unknown) => kopru.guncellemeIlerleme.yay(no, JSON.stringify(olay));

describe('guncellemeKontrolEt', () => {
  it('resolves each check with its own answer: the update, none, or the error text', async () => {
    const bulan = guncellemeKontrolEt();
    const bulamayan = guncellemeKontrolEt();
    const hatali = guncellemeKontrolEt();
    await bekleyenleriIlerlet();
    const [n1, n2, n3] = numaralar('guncellemeKontrolEt');
    expect(new Set([n1, n2, n3]).size).toBe(3);

    yanitla(n3, false, 'could not reach https://u.example/latest.json: timeout');
    yanitla(n2, true, null);
    yanitla(n1, true, GUNCELLEME);
    await expect(bulan).resolves.toEqual(GUNCELLEME);
    await expect(bulamayan).resolves.toBeNull();
    await expect(hatali).rejects.toBe('could not reach https://u.example/latest.json: timeout');
    // The updater never goes through the command channel.
    expect(kopru.komutlar).toEqual([]);
  });

  it('ignores answers to numbers nobody waits for and a second answer to the same number', async () => {
    const cagri = guncellemeKontrolEt();
    await bekleyenleriIlerlet();
    const [no] = numaralar('guncellemeKontrolEt');
    yanitla(no + 7, true, { version: 'yabanci' });
    yanitla(no, true, GUNCELLEME);
    yanitla(no, false, 'geç');
    await expect(cagri).resolves.toEqual(GUNCELLEME);
  });

  it('fails at once on a bridge without the updater', async () => {
    const { guncellemeKontrolEt: _k, guncellemeKur: _u, guncellemeYaniti: _y, guncellemeIlerleme: _i, ...eski } = kopru;
    kopruAyarla(eski as TsvdlKopru);
    await expect(guncellemeKontrolEt()).rejects.toThrow(/güncelleyici/);
    await expect(guncellemeKurVeYenidenBaslat(GUNCELLEME, () => {})).rejects.toThrow(/güncelleyici/);
  });
});

describe('guncellemeKurVeYenidenBaslat', () => {
  it('asks for the offered version and hands on its own progress events in order', async () => {
    const gorulen: GuncellemeIlerleme[] = [];
    const kur = guncellemeKurVeYenidenBaslat(GUNCELLEME, (o) => gorulen.push(o));
    const kontrol = guncellemeKontrolEt();
    await bekleyenleriIlerlet();
    const [no] = numaralar('guncellemeKur');
    const [kontrolNo] = numaralar('guncellemeKontrolEt');
    expect(kopru.slotlar.find((s) => s.slot === 'guncellemeKur')?.argumanlar).toEqual([no, '0.19.0']);

    ilerlet(no, { tur: 'basla', toplam: 1000 });
    ilerlet(kontrolNo, { tur: 'ilerleme', parca: 5 });
    ilerlet(no, { tur: 'ilerleme', parca: 600 });
    ilerlet(no, { tur: 'ilerleme' });
    ilerlet(no, { tur: 'ilerleme', parca: 400 });
    ilerlet(no, { tur: 'bitti' });
    yanitla(no, true, { yol: '/home/u/Downloads/tessaravondel-0.19.0.tar.gz', yenidenBaslat: false });
    await expect(kur).resolves.toBeUndefined();
    ilerlet(no, { tur: 'ilerleme', parca: 1 });

    expect(gorulen).toEqual([
      { tur: 'basla', toplam: 1000 },
      { tur: 'ilerleme', parca: 600 },
      { tur: 'ilerleme', parca: 400 },
      { tur: 'bitti' },
    ]);
    // A package that still has to be installed by hand is no reason to restart.
    expect(kopru.slotlar.map((s) => s.slot)).not.toContain('yenidenBaslat');
    yanitla(kontrolNo, true, null);
    await expect(kontrol).resolves.toBeNull();
  });

  it('restarts only when the back end says the new version would run', async () => {
    const kur = guncellemeKurVeYenidenBaslat(GUNCELLEME, () => {});
    await bekleyenleriIlerlet();
    yanitla(numaralar('guncellemeKur')[0], true, { yol: '/x', yenidenBaslat: true });
    await kur;
    expect(kopru.slotlar.filter((s) => s.slot === 'yenidenBaslat')).toHaveLength(1);
  });

  it('rejects with the refusal text and does not restart', async () => {
    const kur = guncellemeKurVeYenidenBaslat(GUNCELLEME, () => {});
    await bekleyenleriIlerlet();
    yanitla(numaralar('guncellemeKur')[0], false, 'the update package does not match its signature');
    await expect(kur).rejects.toBe('the update package does not match its signature');
    expect(kopru.slotlar.map((s) => s.slot)).not.toContain('yenidenBaslat');
  });

  it('keeps going when the progress display throws, and lets the error be seen', async () => {
    let sayi = 0;
    let kur!: Promise<void>;
    const hatalar = await yakalanmayanHatalar(async () => {
      kur = guncellemeKurVeYenidenBaslat(GUNCELLEME, () => {
        sayi += 1;
        throw new Error('çizim bozuk');
      });
      await bekleyenleriIlerlet();
      const [no] = numaralar('guncellemeKur');
      ilerlet(no, { tur: 'basla', toplam: 0 });
      ilerlet(no, { tur: 'bitti' });
      yanitla(no, true, { yol: '/x', yenidenBaslat: false });
    });
    await expect(kur).resolves.toBeUndefined();
    expect(sayi).toBe(2);
    expect(hatalar).toHaveLength(2);
  });
});
