// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { elSaatiOlustur, type ElSaati } from '../test/elSaati';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { SemaCercevesiOzellikleri } from './SemaCercevesi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;
let saat: ElSaati;
let panoya: string[];

beforeEach(async () => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  saat = elSaatiOlustur();
  panoya = [];
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: { writeText: (m: string) => (panoya.push(m), Promise.resolve()) },
  });
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const bul = (secici: string) => document.querySelector<HTMLElement>(secici);
const tikla = (e: Element | null) => act(() => (e as HTMLElement).click());
async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 50 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}

interface Kayit {
  calistirilan: [string, string][];
  tamam: string[];
  kapandi: number;
  bitir: { coz: (s: string) => void; reddet: (e: unknown) => void } | null;
}

async function ac(oz: Partial<SemaCercevesiOzellikleri> = {}): Promise<Kayit> {
  const { SemaCercevesi } = await import('./SemaCercevesi');
  const k: Kayit = { calistirilan: [], tamam: [], kapandi: 0, bitir: null };
  act(() =>
    kok.render(
      <SemaCercevesi
        baslik="Drop index"
        hedef="HR.EMPLOYEES"
        baglanti="yerel"
        prodMu={false}
        ifade={'DROP INDEX "HR"."EMP_IX1"'}
        hazir
        calistir={(b, i) => {
          k.calistirilan.push([b, i]);
          return new Promise<string>((coz, reddet) => (k.bitir = { coz, reddet }));
        }}
        tamam={(s) => k.tamam.push(s)}
        kapat={() => k.kapandi++}
        saat={saat}
        {...oz}
      >
        <input className="form-alani" />
      </SemaCercevesi>,
    ),
  );
  return k;
}

const calistirDugmesi = () => bul('.sema-calistir') as HTMLButtonElement;

describe('common dialog frame', () => {
  it('shows the target, the statement and runs it; success hands the text on and closes', async () => {
    const k = await ac();
    expect(bul('.sema-hedef')?.textContent).toBe('HR.EMPLOYEES');
    expect(bul('.sema-ifade')?.textContent).toBe('DROP INDEX "HR"."EMP_IX1"');
    expect(bul('.sema-prod-kabul')).toBeNull();
    tikla(calistirDugmesi());
    expect(k.calistirilan).toEqual([['yerel', 'DROP INDEX "HR"."EMP_IX1"']]);
    expect(calistirDugmesi().textContent).toBe('Running…');
    expect(calistirDugmesi().disabled).toBe(true);
    expect((bul('.sema-form') as HTMLFieldSetElement).disabled).toBe(true);
    await act(async () => k.bitir!.coz('Index dropped'));
    expect(k.tamam).toEqual(['Index dropped']);
    expect(k.kapandi).toBe(1);
  });

  it('on a production connection runs only after the acceptance is ticked', async () => {
    const k = await ac({ prodMu: true });
    const kutu = bul('.sema-prod-kabul input') as HTMLInputElement;
    expect(bul('.sema-prod-kabul')?.textContent).toContain('PRODUCTION');
    expect(calistirDugmesi().disabled).toBe(true);
    tikla(calistirDugmesi());
    expect(k.calistirilan).toEqual([]);
    tikla(kutu);
    expect(calistirDugmesi().disabled).toBe(false);
    tikla(calistirDugmesi());
    expect(k.calistirilan).toHaveLength(1);
  });

  it.each([
    ['an incomplete form', { hazir: false }],
    ['no connection', { baglanti: null }],
  ])('cannot run with %s', async (_ad, oz) => {
    const k = await ac(oz);
    expect(calistirDugmesi().disabled).toBe(true);
    tikla(calistirDugmesi());
    expect(k.calistirilan).toEqual([]);
  });

  it('says so when there is no connection', async () => {
    await ac({ baglanti: null });
    expect(bul('.sema-baglanti-yok')?.textContent).toBe('No active connection — connect first to run this statement.');
  });

  it('a failure stays open with the error card and lets the user run again', async () => {
    const k = await ac();
    tikla(calistirDugmesi());
    await act(async () => k.bitir!.reddet('ORA-02429: cannot drop index used for enforcement of unique/primary key'));
    expect(k.kapandi).toBe(0);
    expect(k.tamam).toEqual([]);
    expect(bul('.hata-karti')?.textContent).toContain('ORA-02429');
    expect(calistirDugmesi().disabled).toBe(false);
    expect(calistirDugmesi().textContent).toBe('Run');
  });

  it('shows a plain error line when asked to', async () => {
    const k = await ac({ duzHata: true });
    tikla(calistirDugmesi());
    await act(async () => k.bitir!.reddet('ORA-01917: user or role "NOBODY" does not exist'));
    expect(bul('.hata-karti')).toBeNull();
    expect(bul('.sema-hata')?.textContent).toContain('ORA-01917');
  });

  const escape = () =>
    act(() => void document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true })));
  const disariTikla = () => act(() => void bul('.modal-perde')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
  it.each([
    ['Escape', escape],
    ['a click outside', disariTikla],
  ])('%s closes the dialog, but not while it runs', async (_ad, eylem) => {
    const k = await ac();
    tikla(calistirDugmesi());
    eylem();
    expect(k.kapandi).toBe(0);
    await act(async () => k.bitir!.reddet('ORA-00054: resource busy'));
    eylem();
    expect(k.kapandi).toBe(1);
  });

  it('copies the preview and says so for 1.5 s', async () => {
    await ac({ onizleme: 'CREATE TRIGGER x\n/' });
    const dugme = bul('.sema-kopyala')!;
    await act(async () => dugme.click());
    expect(panoya).toEqual(['CREATE TRIGGER x\n/']);
    expect(dugme.textContent).toBe('Copied');
    act(() => saat.ilerlet(1499));
    expect(dugme.textContent).toBe('Copied');
    act(() => saat.ilerlet(1));
    expect(dugme.textContent).toBe('Copy');
  });

  it('while running shows the long operations of the DDL session, found after 800 ms', async () => {
    const k = await ac();
    tikla(calistirDugmesi());
    act(() => saat.ilerlet(799));
    await act(() => bekleyenleriIlerlet());
    expect(kopru.komutlar).toEqual([]);
    act(() => saat.ilerlet(1));
    await sonunda(() => kopru.komutlar.some((c) => c.komut === 'oturum_sid_bul'));
    expect(kopru.komutlar[0].arguman).toEqual({ baglanti: 'yerel', oturum: 'yerel::ddl' });
    act(() => kopru.basarili(kopru.noBul('oturum_sid_bul'), 57));
    await sonunda(() => kopru.komutlar.some((c) => c.komut === 'dba_longops'));
    expect(kopru.komutlar[1].arguman).toEqual({ baglanti: 'yerel', sid: 57 });
    act(() =>
      kopru.basarili(kopru.noBul('dba_longops'), [
        { SID: '57', OPNAME: 'Index Rebuild', TARGET: 'HR.EMP_IX1', YUZDE: '40', TIME_REMAINING: '12' },
      ]),
    );
    await sonunda(() => bul('.uzun-islem') !== null);
    expect(bul('.uzun-islem-ad')?.textContent).toBe('Index Rebuild — HR.EMP_IX1');
    expect(bul('.uzun-islem-kalan')?.textContent).toBe('40% · 12 s left');
    expect(bul('.uzun-islem-cubuk')?.getAttribute('aria-valuenow')).toBe('40');

    act(() => saat.ilerlet(1200));
    await sonunda(() => kopru.komutlar.filter((c) => c.komut === 'dba_longops').length === 2);
    act(() => kopru.basarili(kopru.noBul('dba_longops'), []));
    await sonunda(() => bul('.uzun-islem-kalan')?.textContent === '100% · 0 s left');

    await act(async () => k.bitir!.reddet('ORA-01013: user requested cancel'));
    expect(bul('.uzun-islem')).toBeNull();
    expect(saat.bekleyen()).toBe(0);
  });
});
