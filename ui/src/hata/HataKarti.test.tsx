// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { cevir } from '../dil/cevir';
import { HataKarti } from './HataKarti';
import { hataMetni } from './hataMetni';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kap = document.body.appendChild(document.createElement('div'));
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

describe('HataKarti', () => {
  it('explains a coded error and keeps Oracle\'s own text apart, without the added meaning', () => {
    const metin = hataMetni('ORA-00942: table or view does not exist');
    act(() => kok.render(<HataKarti metin={metin} />));
    expect(kap.querySelector('.hata-karti-aciklama')?.textContent).toBe(cevir('ora.ORA-00942'));
    expect(kap.querySelector('.hata-karti-oneri')?.textContent).toBe(`What to do: ${cevir('ora-ne.ORA-00942')}`);
    expect(kap.querySelector('summary')?.textContent).toBe("ORA-00942 · Oracle's message");
    expect(kap.querySelector('pre')?.textContent).toBe('ORA-00942: table or view does not exist');
    expect(kap.querySelector('.hata-bildir-dugmesi')?.textContent).toBe('Report');
  });

  it('shows an uncoded error as a plain line with the report button', () => {
    act(() => kok.render(<HataKarti metin="disk full" />));
    expect(kap.querySelector('.hata-karti')).toBeNull();
    expect(kap.querySelector('.hata-satiri')?.textContent).toBe('disk full Report');
  });
});
