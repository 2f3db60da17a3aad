// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { KodEditoruOzellikleri } from '../editor/KodEditoru';
import { katalogKoprusu } from '../test/katalogFiksturu';
import { bekleyenleriIlerlet, type SahteKopru } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = await katalogKoprusu({
    tanimlar: {
      PKG: [
        { owner: 'HR', tip: 'PACKAGE', ad: 'PKG' },
        { owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG' },
      ],
      DUP: [
        { owner: 'HR', tip: 'PROCEDURE', ad: 'DUP' },
        { owner: 'SCOTT', tip: 'PROCEDURE', ad: 'DUP' },
      ],
    },
  });
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

// The host's editor slot: shows what the browser hands it.
function EditorYeri(o: KodEditoruOzellikleri) {
  return <pre className="editor-yeri" data-satir={o.ilkSatir} data-salt={String(o.saltOkunur)} data-isaret={o.isaretler?.[0]?.mesaj} />;
}

const bul = (s: string) => kap.querySelector<HTMLElement>(s);
const tus = (key: string) => act(() => void bul('.ws-yigin-gezgini')!.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })));
const kaynakIstekleri = () => kopru.komutlar.filter((k) => k.komut === 'kaynak_getir').map((k) => k.arguman);

async function ac(cerceveler: { owner: string; ad: string; satir: number }[], baslangic = 0) {
  const { CagriYiginiGezgini } = await import('./CagriYiginiGezgini');
  const olanlar: string[] = [];
  act(() =>
    kok.render(
      <CagriYiginiGezgini
        baglanti="DEV"
        cerceveler={cerceveler}
        baslangic={baslangic}
        hataSatiri="ORA-01476: divisor is equal to zero"
        Editor={EditorYeri}
        tema="acik"
        geri={() => olanlar.push('geri')}
      />,
    ),
  );
  return olanlar;
}

async function yuklenince() {
  for (let i = 0; i < 20 && bul('.ws-yigin-kaynak .ws-bilgi:not(.uyari)'); i++) await act(() => bekleyenleriIlerlet());
}

describe('CagriYiginiGezgini', () => {
  it('shows the package body at the frame line, moves with the arrows and keeps what it loaded', async () => {
    await ac([
      { owner: 'HR', ad: 'PKG', satir: 12 },
      { owner: 'HR', ad: 'HESAPLA', satir: 3 },
    ]);
    expect(bul('.ws-yigin-kaynak')?.textContent).toBe('Loading source…');
    await yuklenince();
    expect(bul('.ws-yigin-baslik')?.textContent).toBe('PACKAGE BODY HR.PKG · line 12');
    const e = bul('.editor-yeri')!;
    expect([e.dataset.satir, e.dataset.salt, e.dataset.isaret]).toEqual(['12', 'true', 'ORA-01476: divisor is equal to zero']);
    tus('ArrowDown');
    await yuklenince();
    expect(bul('.ws-yigin-baslik')?.textContent).toBe('FUNCTION HR.HESAPLA · line 3');
    tus('ArrowUp');
    tus('ArrowUp');
    expect(bul('.ws-yigin-cerceve.secili')?.dataset.sira).toBe('1');
    expect(kaynakIstekleri()).toEqual([
      { baglanti: 'DEV', owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG' },
      { baglanti: 'DEV', owner: 'HR', tip: 'FUNCTION', obje: 'HESAPLA' },
    ]);
  });

  it('prefers the frame owner’s object among several of that name', async () => {
    await ac([{ owner: 'SCOTT', ad: 'DUP', satir: 1 }]);
    await yuklenince();
    expect(kaynakIstekleri()).toEqual([{ baglanti: 'DEV', owner: 'SCOTT', tip: 'PROCEDURE', obje: 'DUP' }]);
  });

  it('says when the catalogue does not know the frame, asks again when it is selected again, and Escape goes back', async () => {
    const olanlar = await ac([
      { owner: 'HR', ad: 'YOK', satir: 5 },
      { owner: 'HR', ad: 'HESAPLA', satir: 3 },
    ]);
    await yuklenince();
    expect(bul('.ws-yigin-kaynak [role="alert"]')?.textContent).toBe('Definition not found: HR.YOK');
    tus('ArrowDown');
    await yuklenince();
    tus('ArrowUp');
    await yuklenince();
    expect(kopru.komutlar.filter((k) => k.komut === 'tanim_bul').map((k) => (k.arguman as { kelime: string }).kelime)).toEqual(['YOK', 'HESAPLA', 'YOK']);
    tus('Escape');
    act(() => bul('[data-eylem="yigin-geri"]')!.click());
    expect(olanlar).toEqual(['geri', 'geri']);
  });
});
