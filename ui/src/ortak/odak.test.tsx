// @vitest-environment jsdom
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Diyalog } from './Diyalog';
import { halkadaSonraki } from './odak';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

describe('the Tab ring of a dialog', () => {
  it.each([
    ['forward', 3, 0, false, 1],
    ['forward from the last back to the first', 3, 2, false, 0],
    ['backward from the first to the last', 3, 0, true, 2],
    ['from outside, forward to the first', 3, -1, false, 0],
    ['from outside, backward to the last', 3, -1, true, 2],
    ['a single control stays', 1, 0, false, 0],
    ['nothing to focus', 0, -1, false, -1],
  ])('%s', (_ad, sayi, simdiki, geri, beklenen) => {
    expect(halkadaSonraki(sayi, simdiki, geri)).toBe(beklenen);
  });
});

describe('dialog focus', () => {
  let kok: Root;
  let kap: HTMLDivElement;
  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    kap = document.body.appendChild(document.createElement('div'));
    kok = createRoot(kap);
  });
  afterEach(() => {
    act(() => kok.unmount());
    document.body.innerHTML = '';
  });

  function Sayfa() {
    const [acik, acikAyarla] = useState(false);
    return (
      <>
        <textarea className="arkadaki" />
        <button type="button" className="acici" onClick={() => acikAyarla(true)}>
          open
        </button>
        {acik && (
          <Diyalog
            baslik="Soru"
            kapat={() => acikAyarla(false)}
            altlik={
              <>
                <button type="button" className="vazgec" onClick={() => acikAyarla(false)}>
                  Cancel
                </button>
                <button type="button" className="tamam">
                  OK
                </button>
              </>
            }
          >
            <p>text</p>
          </Diyalog>
        )}
      </>
    );
  }

  const tab = (geri = false) => {
    const e = new KeyboardEvent('keydown', { key: 'Tab', shiftKey: geri, bubbles: true, cancelable: true });
    act(() => void document.activeElement!.dispatchEvent(e));
    return e;
  };
  const odakta = () => (document.activeElement as HTMLElement).className;

  it('takes the focus at its own first control, keeps Tab inside and gives the focus back', () => {
    act(() => kok.render(<Sayfa />));
    const acici = kap.querySelector('.acici') as HTMLButtonElement;
    acici.focus();
    act(() => acici.click());
    expect(odakta()).toBe('vazgec');
    expect(tab().defaultPrevented).toBe(true);
    expect(odakta()).toBe('tamam');
    tab();
    expect(odakta()).toContain('kapat');
    tab();
    expect(odakta()).toBe('vazgec');
    tab(true);
    expect(odakta()).toContain('kapat');
    act(() => (kap.querySelector('.vazgec') as HTMLButtonElement).click());
    expect(kap.querySelector('.diyalog')).toBeNull();
    expect(document.activeElement).toBe(acici);
  });

  it('brings a Tab back inside when the focused control vanished, and only the newest dialog takes it', () => {
    function Iki() {
      const [kurulum, kurulumAyarla] = useState(false);
      return (
        <>
          <textarea className="arkadaki" />
          <Diyalog baslik="Alt" kapat={() => undefined}>
            <button type="button" className="alttaki">
              below
            </button>
          </Diyalog>
          <Diyalog baslik="Üst" kapat={() => undefined} kilitli={kurulum} altlik={kurulum ? <span>…</span> : <button type="button" className="kur" onClick={() => kurulumAyarla(true)}>Install</button>}>
            <p>text</p>
          </Diyalog>
        </>
      );
    }
    act(() => kok.render(<Iki />));
    expect(odakta()).toBe('kur');
    act(() => (document.activeElement as HTMLButtonElement).click());
    // The button is gone and the close button is locked: the focus fell out of the dialog.
    expect(kap.querySelector('.kur')).toBeNull();
    (kap.querySelector('.arkadaki') as HTMLTextAreaElement).focus();
    const e = tab();
    expect(e.defaultPrevented).toBe(true);
    const ust = [...kap.querySelectorAll('.diyalog')][1];
    expect(ust.contains(document.activeElement)).toBe(true);
  });
});
