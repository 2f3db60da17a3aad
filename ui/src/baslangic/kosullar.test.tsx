// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import { kabulEdildiMi, kosullar, kosullariAyristir } from './kosullar';
import { KosullarKapisi } from './KosullarKapisi';
import { kopruAyarla } from '../cerceve/kopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const belge = (meta: string | null, govde = '<p>Text</p>') =>
  `<html><body><main class="legal"><h1>T</h1>${meta === null ? '' : `<p class="meta">${meta}</p>`}${govde}</main></body></html>`;

describe('terms document', () => {
  it.each([
    ['Last updated: 4 November 2026', '4 November 2026'],
    ['Last updated:    1 May 2027  ', '1 May 2027'],
    ['no colon', 'no colon'],
  ])('the version of "%s" is "%s"', (meta, surum) => {
    expect(kosullariAyristir(belge(meta)).surum).toBe(surum);
  });

  it('has an empty text without .legal and an empty version without .meta', () => {
    expect(kosullariAyristir('<p>nothing</p>')).toEqual({ html: '', surum: '' });
    expect(kosullariAyristir(belge(null)).surum).toBe('');
  });

  it('ships the version the gate asks for', () => {
    expect(kosullar().surum).toBe('4 November 2026');
  });
});

describe('acceptance', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['the same version', JSON.stringify({ surum: '4 November 2026', zaman: '2026-11-05T10:00:00.000Z' }), true],
    ['another version', JSON.stringify({ surum: '1 May 2026', zaman: '2026-05-02T10:00:00.000Z' }), false],
    ['bad JSON', '{', false],
    ['nothing', null, false],
  ])('a record of %s counts as accepted: %s', (_ad, kayit, beklenen) => {
    if (kayit !== null) localStorage.setItem('kosullar-kabul', kayit);
    expect(kabulEdildiMi('4 November 2026')).toBe(beklenen);
  });
});

describe('terms gate', () => {
  let kok: Root;
  let kap: HTMLDivElement;
  let kopru: SahteKopru;

  beforeEach(async () => {
    // Loaded here so that the call path's own first-use import finds it ready.
    await import('../cerceve/cekirdek');
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    localStorage.clear();
    kopru = sahteKopruOlustur('main');
    kopruAyarla(kopru);
    kap = document.createElement('div');
    document.body.appendChild(kap);
    kok = createRoot(kap);
  });

  afterEach(() => {
    act(() => kok.unmount());
    kap.remove();
  });

  const ciz = () => act(() => kok.render(<KosullarKapisi><p id="icerik">app</p></KosullarKapisi>));
  const kabulDugmesi = () => kap.querySelector('.kosullar-altlik .birincil') as HTMLButtonElement;

  it('keeps Accept disabled until the box is ticked, then stores the acceptance and shows the content', async () => {
    ciz();
    expect(kap.querySelector('#icerik')).toBeNull();
    const kutu = kap.querySelector('.kosullar-onay input') as HTMLInputElement;
    expect(kabulDugmesi().disabled).toBe(true);
    act(() => kutu.click());
    expect(kabulDugmesi().disabled).toBe(false);
    act(() => kutu.click());
    expect(kabulDugmesi().disabled).toBe(true);
    act(() => kutu.click());
    act(() => kabulDugmesi().click());
    expect(kap.querySelector('#icerik')).not.toBeNull();
    const kayit = JSON.parse(localStorage.getItem('kosullar-kabul')!);
    expect(kayit).toEqual({ surum: '4 November 2026', zaman: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/) });
    await bekleyenleriIlerlet();
    expect(kopru.komutlar).toEqual([
      { no: expect.any(Number), komut: 'olcum_kaydet', arguman: { olay: 'kosullar_kabul', sureMs: 0, detay: `4 November 2026 | ${kayit.zaman}` } },
    ]);
  });

  it('shows the content at once when the current version was accepted', () => {
    localStorage.setItem('kosullar-kabul', JSON.stringify({ surum: '4 November 2026', zaman: 'x' }));
    ciz();
    expect(kap.querySelector('#icerik')).not.toBeNull();
    expect(kap.querySelector('.kosullar-diyalogu')).toBeNull();
  });

  it('opens links of the text in the system browser and quits with 0 on decline', async () => {
    ciz();
    const bag = kap.querySelector('.kosullar-metni a') as HTMLAnchorElement;
    const tiklama = new MouseEvent('click', { bubbles: true, cancelable: true });
    act(() => void bag.dispatchEvent(tiklama));
    expect(tiklama.defaultPrevented).toBe(true);
    const reddet = [...kap.querySelectorAll('.kosullar-altlik button')].find((b) => b.textContent === 'Decline and quit') as HTMLButtonElement;
    act(() => reddet.click());
    await bekleyenleriIlerlet();
    expect(kopru.slotlar).toEqual([
      { slot: 'ac', argumanlar: [bag.href] },
      { slot: 'cikis', argumanlar: [0] },
    ]);
  });
});
