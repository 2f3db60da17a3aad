import { describe, expect, it } from 'vitest';
import type { SozlukSatiri } from '../api/komutlar';
import { elSaatiOlustur } from '../test/elSaati';
import { bekleyenleriIlerlet } from '../test/sahteKopru';
import { sonrakiSatirlar, uzunIslemIzle, type UzunIslemKaynagi } from './uzunIslem';

/** A source whose calls the test answers one by one. */
function elKaynagi() {
  const sidCagrilari: [string, string][] = [];
  const yoklamalar: { sid: number; coz: (v: unknown) => void; reddet: (e: unknown) => void }[] = [];
  let sidYaniti: Promise<number | null> = Promise.resolve(57);
  const kaynak: UzunIslemKaynagi = {
    sidBul(b, o) {
      sidCagrilari.push([b, o]);
      return sidYaniti;
    },
    longops(_b, sid) {
      return new Promise((coz, reddet) => yoklamalar.push({ sid, coz, reddet }));
    },
  };
  return { kaynak, sidCagrilari, yoklamalar, sidAyarla: (p: Promise<number | null>) => (sidYaniti = p) };
}

const satir = (opname: string, yuzde: string, kalan: string): SozlukSatiri => ({ OPNAME: opname, TARGET: 'HR.T', YUZDE: yuzde, TIME_REMAINING: kalan });

describe('long-operation watcher', () => {
  it('looks the session up after 800 ms, polls at once and then every 1200 ms, one poll in flight', async () => {
    const saat = elSaatiOlustur();
    const k = elKaynagi();
    const gorulen: (readonly SozlukSatiri[])[] = [];
    const durdur = uzunIslemIzle('prod', 'prod::ddl', (s) => gorulen.push(s), saat, k.kaynak);

    saat.ilerlet(799);
    expect(k.sidCagrilari).toEqual([]);
    saat.ilerlet(1);
    await bekleyenleriIlerlet();
    expect(k.sidCagrilari).toEqual([['prod', 'prod::ddl']]);
    expect(k.yoklamalar.map((y) => y.sid)).toEqual([57]);

    // the first poll is still out: the two polls that come due are skipped
    saat.ilerlet(2400);
    expect(k.yoklamalar).toHaveLength(1);
    k.yoklamalar[0].coz([satir('Index Rebuild', '40', '12')]);
    await bekleyenleriIlerlet();
    expect(gorulen.at(-1)).toEqual([satir('Index Rebuild', '40', '12')]);

    saat.ilerlet(1200);
    expect(k.yoklamalar).toHaveLength(2);
    durdur();
    k.yoklamalar[1].coz([satir('Index Rebuild', '90', '1')]);
    await bekleyenleriIlerlet();
    expect(gorulen).toHaveLength(1);
    expect(saat.bekleyen()).toBe(0);
  });

  it.each([
    ['null', () => Promise.resolve(null)],
    ['a failure', () => Promise.reject(new Error('ORA-00942'))],
  ])('sends no poll when the session lookup gives %s', async (_ad, yanit) => {
    const saat = elSaatiOlustur();
    const k = elKaynagi();
    k.sidAyarla(yanit());
    uzunIslemIzle('c', 'c::ddl', () => undefined, saat, k.kaynak);
    saat.ilerlet(800);
    await bekleyenleriIlerlet();
    saat.ilerlet(5000);
    await bekleyenleriIlerlet();
    expect(k.yoklamalar).toEqual([]);
  });

  it('stopped before 800 ms, it never asks', async () => {
    const saat = elSaatiOlustur();
    const k = elKaynagi();
    uzunIslemIzle('c', 'c::ddl', () => undefined, saat, k.kaynak)();
    saat.ilerlet(10_000);
    await bekleyenleriIlerlet();
    expect(k.sidCagrilari).toEqual([]);
  });

  it('a failed poll changes nothing and the next one still goes out', async () => {
    const saat = elSaatiOlustur();
    const k = elKaynagi();
    const gorulen: (readonly SozlukSatiri[])[] = [];
    uzunIslemIzle('c', 'c::ddl', (s) => gorulen.push(s), saat, k.kaynak);
    saat.ilerlet(800);
    await bekleyenleriIlerlet();
    k.yoklamalar[0].reddet(new Error('lost'));
    await bekleyenleriIlerlet();
    saat.ilerlet(1200);
    expect(k.yoklamalar).toHaveLength(2);
    expect(gorulen).toEqual([]);
  });
});

describe('rows after a poll', () => {
  const a = satir('Table Scan', '30', '20');
  const b = satir('Sort', '55.5', '4');
  it.each([
    ['rows replace rows', [a], [b], [b]],
    ['an empty answer to an empty list stays empty', [], [], []],
    ['rows that vanish are shown finished', [a, b], [], [
      { ...a, YUZDE: '100', TIME_REMAINING: '0' },
      { ...b, YUZDE: '100', TIME_REMAINING: '0' },
    ]],
    ['an answer that is no list changes nothing', [a], null, [a]],
  ])('%s', (_ad, gosterilen, yanit, beklenen) => {
    expect(sonrakiSatirlar(gosterilen, yanit)).toEqual(beklenen);
  });
});
