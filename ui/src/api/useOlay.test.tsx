// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, bekleyenleriIlerlet, type SahteKopru } from '../test/sahteKopru';
import { dinleyenSayisi, kopruAyarla } from '../cerceve/kopru';
import { useOlay } from './useOlay';
import { dinle } from './olay';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let kok: Root;

function Dinleyen({ ad, acik = true, isleyici }: { ad: string; acik?: boolean; isleyici: (yuk: unknown) => void }) {
  useOlay(ad, isleyici, acik);
  return null;
}

beforeEach(async () => {
  // Loaded here so that the subscription's own first-use import finds it ready.
  await import('../cerceve/cekirdek');
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur();
  kopruAyarla(kopru);
  kok = createRoot(document.createElement('div'));
});

afterEach(() => {
  act(() => kok.unmount());
});

const ciz = (ogeler: Parameters<typeof Dinleyen>[0]) => act(() => kok.render(<Dinleyen {...ogeler} />));

describe('useOlay', () => {
  it('a component that unmounts before its registration completes leaves no listener behind', async () => {
    const isleyici = vi.fn();
    const tanik = vi.fn(); // registered at the same moment, and kept
    dinle('senkron', tanik);
    ciz({ ad: 'senkron', isleyici });
    act(() => kok.render(null));
    await bekleyenleriIlerlet();
    expect(dinleyenSayisi('senkron')).toBe(1);
    kopru.olay.yay('senkron', '{}');
    expect(tanik).toHaveBeenCalledTimes(1);
    expect(isleyici).not.toHaveBeenCalled();
  });

  it('calls the latest handler without subscribing again on re-render', async () => {
    const ilk = vi.fn();
    const son = vi.fn();
    ciz({ ad: 'uzun-is-mesaj', isleyici: ilk });
    await bekleyenleriIlerlet();
    ciz({ ad: 'uzun-is-mesaj', isleyici: son });
    // No waiting: a subscription made afresh by the re-render would not be in place yet.
    kopru.olay.yay('uzun-is-mesaj', '{"mesaj":"bitti"}');
    await bekleyenleriIlerlet();
    expect(dinleyenSayisi('uzun-is-mesaj')).toBe(1);
    expect(ilk).not.toHaveBeenCalled();
    expect(son).toHaveBeenCalledWith({ mesaj: 'bitti' });
  });

  it('moves to the new event when the name changes, and lets go when switched off', async () => {
    const isleyici = vi.fn();
    ciz({ ad: 'a', isleyici });
    await bekleyenleriIlerlet();
    ciz({ ad: 'b', isleyici });
    await bekleyenleriIlerlet();
    expect([dinleyenSayisi('a'), dinleyenSayisi('b')]).toEqual([0, 1]);

    ciz({ ad: 'b', isleyici, acik: false });
    await bekleyenleriIlerlet();
    expect(dinleyenSayisi('b')).toBe(0);
    ciz({ ad: 'b', isleyici, acik: true });
    await bekleyenleriIlerlet();
    expect(dinleyenSayisi('b')).toBe(1);
  });
});
