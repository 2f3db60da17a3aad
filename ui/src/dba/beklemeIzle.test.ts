import { describe, expect, it } from 'vitest';
import type { BeklemeTeshisi } from '../api/komutlar';
import { elSaatiOlustur } from '../test/elSaati';
import { bekleyenleriIlerlet } from '../test/sahteKopru';
import { beklemeIzle, sonrakiTeshis, type BeklemeKaynagi } from './beklemeIzle';

function elKaynagi(sid: Promise<number | null> = Promise.resolve(42)) {
  const sidCagrilari: string[] = [];
  const yoklamalar: { sid: number; coz: (v: unknown) => void; reddet: (e: unknown) => void }[] = [];
  const kaynak: BeklemeKaynagi = {
    sidBul(_b, o) {
      sidCagrilari.push(o);
      return sid;
    },
    teshis(_b, s) {
      return new Promise((coz, reddet) => yoklamalar.push({ sid: s, coz: coz as (v: unknown) => void, reddet }));
    },
  };
  return { kaynak, sidCagrilari, yoklamalar };
}

const bekliyor: BeklemeTeshisi = { bekliyor: true, olay: 'enq: TX - row lock contention', saniye: 4, obje: '', tutanlar: [{ B_SID: '17' }] };

describe('the wait watcher', () => {
  it('looks the session up after 3 s, then asks every 2.5 s with one call in flight', async () => {
    const saat = elSaatiOlustur();
    const k = elKaynagi();
    const gorulen: (BeklemeTeshisi | null)[] = [];
    const durdur = beklemeIzle('A', 'A::ws1', (t) => gorulen.push(t), saat, k.kaynak);
    saat.ilerlet(2999);
    expect(k.sidCagrilari).toEqual([]);
    saat.ilerlet(1);
    await bekleyenleriIlerlet();
    expect(k.sidCagrilari).toEqual(['A::ws1']);
    expect(k.yoklamalar.map((y) => y.sid)).toEqual([42]);
    saat.ilerlet(5000);
    expect(k.yoklamalar).toHaveLength(1);
    k.yoklamalar[0].coz(bekliyor);
    await bekleyenleriIlerlet();
    expect(gorulen).toEqual([bekliyor]);
    saat.ilerlet(2500);
    expect(k.yoklamalar).toHaveLength(2);
    k.yoklamalar[1].coz({ bekliyor: false });
    await bekleyenleriIlerlet();
    expect(gorulen.at(-1)).toEqual({ bekliyor: false });
    // a failed call changes nothing
    saat.ilerlet(2500);
    k.yoklamalar[2].reddet(new Error('ORA-03113'));
    await bekleyenleriIlerlet();
    expect(gorulen).toHaveLength(2);
    durdur();
    saat.ilerlet(10000);
    expect(k.yoklamalar).toHaveLength(3);
  });

  it('a statement that ends within 3 s, or a session not found, sends no diagnosis', async () => {
    const saat = elSaatiOlustur();
    const k = elKaynagi();
    beklemeIzle('A', 'A::ws1', () => undefined, saat, k.kaynak)();
    saat.ilerlet(5000);
    await bekleyenleriIlerlet();
    expect(k.sidCagrilari).toEqual([]);
    const yok = elKaynagi(Promise.resolve(null));
    beklemeIzle('A', 'A::ws1', () => undefined, saat, yok.kaynak);
    saat.ilerlet(10000);
    await bekleyenleriIlerlet();
    expect(yok.yoklamalar).toEqual([]);
    const hata = elKaynagi(Promise.reject(new Error('ORA-00942')));
    beklemeIzle('A', 'A::ws1', () => undefined, saat, hata.kaynak);
    saat.ilerlet(10000);
    await bekleyenleriIlerlet();
    expect(hata.yoklamalar).toEqual([]);
  });

  it.each([
    [null, { bekliyor: false }, null],
    [bekliyor, { bekliyor: false }, { bekliyor: false }],
    [null, bekliyor, bekliyor],
    [bekliyor, 'bozuk', bekliyor],
  ] as const)('after %j a reply %j shows %j', (once, yanit, beklenen) => {
    expect(sonrakiTeshis(once, yanit)).toEqual(beklenen);
  });
});
