// @vitest-environment jsdom
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import type { AgacGorunumDurumu } from '../agac/AgacGorunumu';
import { agacDurumlariniBuda, agacDurumuOku, agacSaklayicisi, saklananAgaclar, useAgacDurumlariniBuda } from './agacDurumlari';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const durum = (kaydirma: number): AgacGorunumDurumu => ({ acikOwnerlar: new Set(['HR']), acikTipler: new Set(['HR|TABLE']), kaydirma, filtre: '' });

afterEach(() => agacDurumlariniBuda(-1, saklananAgaclar()));

describe('kept tree states', () => {
  it.each([
    { ne: 'the same connection and version', ad: 'DEV', surum: 3, beklenen: 440 },
    { ne: 'another version of the connection', ad: 'DEV', surum: 4, beklenen: null },
    { ne: 'another connection at the version', ad: 'PROD', surum: 3, beklenen: null },
  ])('a tree reads back what it left for $ne', ({ ad, surum, beklenen }) => {
    agacSaklayicisi('DEV', 3).yaz(durum(440));
    expect(agacSaklayicisi(ad, surum).oku()?.kaydirma ?? null).toBe(beklenen);
  });

  it('drops a state read at another version, so the old version cannot bring it back', () => {
    agacSaklayicisi('DEV', 3).yaz(durum(440));
    expect(agacDurumuOku('DEV', 4)).toBeNull();
    expect(agacDurumuOku('DEV', 3)).toBeNull();
  });

  it('drops the states of a closed connection and, when the version changes, every older one', () => {
    const kap = document.createElement('div');
    const kok = createRoot(kap);
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    const Kutu = ({ surum, acik }: { surum: number; acik: readonly string[] }) => {
      useAgacDurumlariniBuda(surum, acik);
      return null;
    };
    const ciz = (surum: number, acik: readonly string[]) => act(() => kok.render(<Kutu surum={surum} acik={acik} />));
    ciz(1, ['DEV', 'PROD', 'TEST']);
    for (const ad of ['DEV', 'PROD', 'TEST']) agacSaklayicisi(ad, 1).yaz(durum(22));
    ciz(1, ['DEV', 'TEST']);
    expect(saklananAgaclar().sort()).toEqual(['DEV', 'TEST']);
    // a tree of the old version unmounted by the version change writes its state as it goes
    agacSaklayicisi('DEV', 1).yaz(durum(22));
    agacSaklayicisi('TEST', 2).yaz(durum(44));
    ciz(2, ['DEV', 'TEST']);
    expect(saklananAgaclar()).toEqual(['TEST']);
    expect(agacDurumuOku('TEST', 2)?.kaydirma).toBe(44);
    act(() => kok.unmount());
  });
});
