// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { aktifBaglantiAyarla, aktifKullaniciAyarla } from '../api/aktif';
import { sayfaOlayiDinle, sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { cevir } from '../dil/cevir';
import { AgacGorunumu, type AgacGeriCagrilari, type AgacGorunumDurumu, type AgacGorunumSaklayici } from './AgacGorunumu';
import type { AgacKomutlari } from './agacKomutlari';
import type { AgacObjesi, AramaSonucu, OwnerSayisi, TipSayisi } from './agacMantigi';
import { FAVORI_ANAHTARI, listeOku } from './listeler';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

/** A promise the test settles, and every call the tree made. */
interface Bekleyen<T> {
  arg: unknown[];
  coz(v: T): void;
  red(e: unknown): void;
}

function sahteKomutlar(katalog: { owners: OwnerSayisi[]; tipler: Record<string, TipSayisi[]> }) {
  const cagrilar: Record<string, Bekleyen<unknown>[]> = { objeler: [], ara: [], araToplam: [], ownerlar: [], tipler: [] };
  const bekle = <T,>(ad: string, arg: unknown[]) =>
    new Promise<T>((coz, red) => cagrilar[ad].push({ arg, coz: coz as (v: unknown) => void, red }));
  const k: AgacKomutlari = {
    ownerlar: (b) => {
      cagrilar.ownerlar.push({ arg: [b], coz: () => undefined, red: () => undefined });
      return Promise.resolve(katalog.owners);
    },
    tipler: (b, owner) => {
      cagrilar.tipler.push({ arg: [b, owner], coz: () => undefined, red: () => undefined });
      return Promise.resolve(katalog.tipler[owner] ?? []);
    },
    objeler: (...a) => bekle<AgacObjesi[]>('objeler', a),
    ara: (...a) => bekle<AramaSonucu[]>('ara', a),
    araToplam: (...a) => bekle<number>('araToplam', a),
    ddlAl: () => Promise.resolve({ ddl: 'CREATE TABLE X', ek: '' }),
  };
  return { k, cagrilar };
}

const HR = {
  owners: [
    { owner: 'APP', sayi: 2 },
    { owner: 'HR', sayi: 1003 },
  ],
  tipler: {
    HR: [
      { tip: 'VIEW', sayi: 3 },
      { tip: 'TABLE', sayi: 1000 },
    ],
    APP: [{ tip: 'TABLE', sayi: 2 }],
  },
};

let kok: Root;
let kap: HTMLDivElement;
let yazilan: string[];

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  aktifBaglantiAyarla(null);
  aktifKullaniciAyarla(null);
  yazilan = [];
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: { writeText: (m: string) => (yazilan.push(m), Promise.resolve()) },
  });
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

const bosalt = () => act(async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
});

async function ac(
  komutlar: AgacKomutlari,
  ek: Partial<AgacGeriCagrilari> & { kullanici?: string | null; baglanti?: string | null; simdi?: () => number; saklayici?: AgacGorunumSaklayici } = {},
) {
  const { kullanici = 'HR', baglanti = 'DEV', ...cb } = ek;
  await act(async () => kok.render(<AgacGorunumu baglanti={baglanti} kullanici={kullanici} komutlar={komutlar} {...cb} />));
  await bosalt();
}

const satirlar = () => [...kap.querySelectorAll<HTMLElement>('.agac-satir')];
const satir = (secici: string) => kap.querySelector<HTMLElement>(`.agac-satir${secici}`)!;
const liste = () => kap.querySelector<HTMLElement>('.agac-liste')!;
const tikla = (el: Element) => act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true })));
const tus = (key: string, ek: KeyboardEventInit = {}) =>
  act(() => void liste().dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, ...ek })));
async function kaydir(px: number) {
  Object.defineProperty(liste(), 'scrollTop', { configurable: true, value: px, writable: true });
  await act(async () => void liste().dispatchEvent(new Event('scroll')));
}
async function filtrele(metin: string) {
  const g = kap.querySelector<HTMLInputElement>('.agac-filtre-girdi')!;
  const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  await act(async () => {
    ayarla.call(g, metin);
    g.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
const nesneler = (bas: number, adet: number): AgacObjesi[] =>
  Array.from({ length: adet }, (_, i) => ({ id: bas + i, ad: `T${String(bas + i).padStart(4, '0')}`, durum: 'VALID' }));

describe('object tree', () => {
  it('shows a user his own schema expanded with types in their order, and records the opening', async () => {
    const { k } = sahteKomutlar(HR);
    const olcum = vi.fn();
    await ac(k, { onOlcum: olcum });
    expect(satirlar().map((s) => s.textContent)).toEqual(['▾HR1,003', '▸TABLE1,000', '▸VIEW3']);
    expect(olcum).toHaveBeenCalledWith('agac_acilis', expect.any(Number), 'obje=1005 owner=2');
  });

  it('shows the owner list error in place of the rows', async () => {
    const { k } = sahteKomutlar(HR);
    k.ownerlar = () => Promise.reject(new Error('indeks-yok'));
    await ac(k);
    expect(kap.querySelector('.agac-hata')?.textContent).toBe('No index yet — pick a connection, the sync starts automatically.');
  });

  it('asks the page of row 450 once, however often it is drawn, with the favourites of that type', async () => {
    localStorage.setItem(FAVORI_ANAHTARI, JSON.stringify([{ owner: 'HR', tip: 'TABLE', ad: 'T0001' }, { owner: 'HR', tip: 'VIEW', ad: 'V' }]));
    const { k, cagrilar } = sahteKomutlar(HR);
    await ac(k);
    await tikla(satir('[data-tip="TABLE"]'));
    expect(cagrilar.objeler.map((c) => c.arg)).toEqual([['DEV', 'HR', 'TABLE', 0, 200, ['T0001']]]);
    for (const px of [450 * 22, 451 * 22, 449 * 22, 450 * 22]) await kaydir(px);
    const ofsetler = cagrilar.objeler.map((c) => c.arg[3]);
    expect(ofsetler.filter((o) => o === 400)).toHaveLength(1);
    expect(satir('[data-satir="452"]').textContent).toBe('…');
    await act(async () => cagrilar.objeler.find((c) => c.arg[3] === 400)!.coz(nesneler(400, 200)));
    expect(satir('[data-satir="452"]').textContent).toBe('T0450');
  });

  it('reuses the elements of rows scrolled out for rows scrolled in, and grows its connection row with its rows', async () => {
    const { k, cagrilar } = sahteKomutlar(HR);
    await act(async () =>
      kok.render(
        <div className="baglanti-agaci">
          <AgacGorunumu baglanti="DEV" kullanici="HR" komutlar={k} />
        </div>,
      ),
    );
    await bosalt();
    const kapsayan = kap.querySelector<HTMLElement>('.baglanti-agaci')!;
    const boy = () => Number.parseInt(kapsayan.style.getPropertyValue('--agac-icerik'), 10);
    const kisa = boy();
    await tikla(satir('[data-tip="TABLE"]'));
    expect(boy()).toBe(kisa + 1000 * 22);
    await act(async () => cagrilar.objeler[0].coz(nesneler(0, 200)));
    await kaydir(100 * 22);
    const once = new Set(satirlar());
    await kaydir(140 * 22);
    const sonra = satirlar();
    expect(sonra.map((e) => e.dataset.satir)).toContain('150');
    expect(sonra.every((e) => once.has(e))).toBe(true);
    expect(satir('[data-satir="150"]').textContent).toBe('T0148');
  });

  it('moves no element among its siblings while it scrolls, and draws each row in its place', async () => {
    const { k, cagrilar } = sahteKomutlar(HR);
    await ac(k);
    await tikla(satir('[data-tip="TABLE"]'));
    await act(async () => cagrilar.objeler[0].coz(nesneler(0, 200)));
    await kaydir(50 * 22);
    const ic = kap.querySelector('.agac-ic')!;
    const tasinan: MutationRecord[] = [];
    const gozcu = new MutationObserver((l) => tasinan.push(...l.filter((m) => m.type === 'childList')));
    gozcu.observe(ic, { childList: true });
    for (const ust of [53, 61, 62, 90]) {
      await kaydir(ust * 22);
      gozcu.takeRecords().forEach((m) => m.type === 'childList' && tasinan.push(m));
      const gorunen = satirlar().filter((e) => Number(e.dataset.satir) >= 2);
      expect(gorunen.every((e) => e.style.top === `${Number(e.dataset.satir) * 22}px` && e.textContent === `T${String(Number(e.dataset.satir) - 2).padStart(4, '0')}`)).toBe(true);
    }
    gozcu.disconnect();
    expect(tasinan).toEqual([]);
  });

  it.each([
    { ne: 'the cap banner with shown and total', satir: 110, toplam: 160, serit: 'tavan', metin: 'Showing 110 of 160 matches (up to 100 per type) — narrow the filter' },
    { ne: 'no match', satir: 0, toplam: 0, serit: 'eslesme-yok', metin: 'No object matches “EMP”.' },
  ])('filters without delay: $ne', async ({ satir: n, toplam, serit, metin }) => {
    const { k, cagrilar } = sahteKomutlar(HR);
    await ac(k);
    await filtrele('  EMP ');
    expect(cagrilar.ara.map((c) => c.arg)).toEqual([['DEV', 'EMP']]);
    expect(cagrilar.araToplam.map((c) => c.arg)).toEqual([['DEV', 'EMP']]);
    await act(async () => {
      cagrilar.araToplam[0].coz(toplam);
      cagrilar.ara[0].coz(Array.from({ length: n }, (_, i) => ({ id: i, owner: 'HR', tip: 'TABLE', ad: `EMP${i}`, durum: 'VALID' })));
    });
    expect(kap.querySelector(`[data-serit="${serit}"]`)?.textContent).toBe(metin);
    expect(kap.querySelectorAll('.agac-serit')).toHaveLength(1);
  });

  it('shows the tree again for one character and drops replies of an older text', async () => {
    const { k, cagrilar } = sahteKomutlar(HR);
    await ac(k);
    await filtrele('EM');
    await filtrele('EMP');
    await act(async () => cagrilar.ara[0].coz([{ id: 1, owner: 'HR', tip: 'TABLE', ad: 'STALE', durum: 'VALID' }]));
    expect(kap.textContent).not.toContain('STALE');
    await act(async () => cagrilar.ara[1].coz([{ id: 2, owner: 'HR', tip: 'TABLE', ad: 'EMPLOYEES', durum: 'INVALID' }]));
    expect(satirlar().map((s) => s.textContent)).toEqual(['EMPLOYEESHR']);
    expect(kap.querySelector('.agac-ad.gecersiz')?.textContent).toBe('EMPLOYEES');
    await filtrele(' E ');
    expect(satirlar()[0].textContent).toBe('▾HR1,003');
    expect(cagrilar.ara).toHaveLength(2);
  });

  it('moves by type-ahead among siblings, keys typed within 500 ms joining', async () => {
    vi.useFakeTimers();
    const { k, cagrilar } = sahteKomutlar(HR);
    await ac(k, { simdi: () => Date.now() });
    await tikla(satir('[data-tip="TABLE"]'));
    await act(async () => cagrilar.objeler[0].coz([
      { id: 1, ad: 'AA', durum: 'VALID' }, { id: 2, ad: 'AB', durum: 'VALID' }, { id: 3, ad: 'B', durum: 'VALID' },
      ...nesneler(10, 197),
    ]));
    await tikla(satir('[data-ad="AA"]'));
    tus('a');
    vi.advanceTimersByTime(200);
    tus('b');
    expect(kap.querySelector('.agac-satir.odak')?.getAttribute('data-ad')).toBe('AB');
    vi.advanceTimersByTime(600);
    tus('b');
    expect(kap.querySelector('.agac-satir.odak')?.getAttribute('data-ad')).toBe('B');
  });

  it('copies the range from the anchor to the cursor, and opens an object with Enter', async () => {
    const { k, cagrilar } = sahteKomutlar(HR);
    const ac_ = vi.fn();
    await ac(k, { onObjeAc: ac_ });
    await tikla(satir('[data-owner="HR"]:not([data-tip])'));
    await tikla(satir('[data-owner="HR"]:not([data-tip])'));
    await tikla(satir('[data-tip="TABLE"]'));
    await act(async () => cagrilar.objeler[0].coz(nesneler(0, 200)));
    tus('ArrowDown', { shiftKey: true });
    tus('ArrowDown', { shiftKey: true });
    tus('c', { ctrlKey: true });
    expect(yazilan).toEqual(['TABLE\nT0000\nT0001']);
    tus('Enter');
    expect(ac_).toHaveBeenCalledWith('HR', 'TABLE', 'T0001');
  });

  it('reloads only the refreshed owner of its own connection', async () => {
    const { k, cagrilar } = sahteKomutlar(HR);
    await ac(k);
    await tikla(satir('[data-tip="TABLE"]'));
    await act(async () => cagrilar.objeler[0].coz(nesneler(0, 200)));
    const once = { ownerlar: cagrilar.ownerlar.length, tipler: cagrilar.tipler.length, objeler: cagrilar.objeler.length };
    await act(async () => sayfaOlayiYay('tsvdl-indeks-degisti', { baglanti: 'PROD', owner: 'HR', ad: 'T0000', var: true }));
    await bosalt();
    expect({ ownerlar: cagrilar.ownerlar.length, tipler: cagrilar.tipler.length, objeler: cagrilar.objeler.length }).toEqual(once);
    expect(satir('[data-satir="2"]').textContent).toBe('T0000');
    HR.tipler.HR[1].sayi = 1001;
    await act(async () => sayfaOlayiYay('tsvdl-indeks-degisti', { baglanti: 'DEV', owner: 'HR', ad: 'NEW', var: true }));
    await bosalt();
    HR.tipler.HR[1].sayi = 1000;
    expect(cagrilar.ownerlar.length).toBe(once.ownerlar + 1);
    expect(cagrilar.tipler.length).toBe(once.tipler + 1);
    expect(cagrilar.objeler.slice(once.objeler).map((c) => c.arg[3])).toEqual([0]);
    expect(satir('[data-satir="2"]').textContent).toBe('…');
  });

  it('toggles a favourite from the context menu, tells the page, and copies the name', async () => {
    const { k, cagrilar } = sahteKomutlar(HR);
    const mesaj = vi.fn();
    await ac(k, { onMesaj: mesaj });
    await tikla(satir('[data-tip="TABLE"]'));
    await act(async () => cagrilar.objeler[0].coz(nesneler(0, 200)));
    const olay = vi.fn();
    const birak = sayfaOlayiDinle('tsvdl-favori-degisti', olay);
    const menu = () => act(() => void satir('[data-ad="T0003"]').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 5, clientY: 5 })));
    await menu();
    await tikla(kap.querySelector('[data-anahtar="agac.favori-ekle"]')!);
    expect(listeOku(FAVORI_ANAHTARI)).toEqual([{ owner: 'HR', tip: 'TABLE', ad: 'T0003' }]);
    expect(olay).toHaveBeenCalledTimes(1);
    expect(mesaj).toHaveBeenLastCalledWith('HR.T0003 added to favorites');
    await menu();
    expect(kap.querySelector('[data-anahtar="agac.favori-cikar"]')).not.toBeNull();
    await tikla(kap.querySelector('[data-anahtar="agac.ad-kopyala"]')!);
    await bosalt();
    expect(yazilan).toEqual(['HR.T0003']);
    expect(mesaj).toHaveBeenLastCalledWith('Copied: HR.T0003');
    await menu();
    await tikla(kap.querySelector('[data-anahtar="agac.derle"], [data-anahtar="kolon.ekle-menu"]')!);
    expect(mesaj).toHaveBeenLastCalledWith('This command is not available in this version.');
    birak();
  });

  it('copies the DDL with its indexes, and reports a failed DDL query instead of copying its comment', async () => {
    const { k, cagrilar } = sahteKomutlar(HR);
    const mesaj = vi.fn();
    await ac(k, { onMesaj: mesaj });
    await tikla(satir('[data-tip="TABLE"]'));
    await act(async () => cagrilar.objeler[0].coz(nesneler(0, 200)));
    const menu = () => act(() => void satir('[data-ad="T0003"]').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 5, clientY: 5 })));
    k.ddlAl = () => Promise.resolve({ ddl: 'CREATE TABLE X (A NUMBER);', ek: 'CREATE INDEX I ON X (A);', hata: null });
    await menu();
    await tikla(kap.querySelector('[data-anahtar="agac.ddl-kopyala"]')!);
    await bosalt();
    expect(yazilan).toEqual(['CREATE TABLE X (A NUMBER);\n\nCREATE INDEX I ON X (A);']);
    k.ddlAl = () => Promise.resolve({ ddl: '-- Could not fetch DDL: ORA-31603: nope', ek: '', hata: 'ORA-31603: nope' });
    await menu();
    await tikla(kap.querySelector('[data-anahtar="agac.ddl-kopyala"]')!);
    await bosalt();
    expect(yazilan).toHaveLength(1);
    expect(mesaj).toHaveBeenLastCalledWith(cevir('kaynak.ddl-alinamadi', 'HR.T0003', 'ORA-31603: nope'));
  });

  it('carries the quoted owner and name when an object is dragged', async () => {
    const { k, cagrilar } = sahteKomutlar({ owners: [{ owner: 'hr', sayi: 1 }], tipler: { hr: [{ tip: 'TABLE', sayi: 1 }] } });
    await ac(k, { kullanici: 'hr' });
    await tikla(satir('[data-tip="TABLE"]'));
    await act(async () => cagrilar.objeler[0].coz([{ id: 1, ad: 'My"T', durum: 'VALID' }]));
    const veri = new Map<string, string>();
    const e = new Event('dragstart', { bubbles: true }) as DragEvent;
    Object.defineProperty(e, 'dataTransfer', { value: { setData: (t: string, v: string) => veri.set(t, v), effectAllowed: '' } });
    act(() => void satir('[data-ad]').dispatchEvent(e));
    expect(veri.get('text/plain')).toBe('"hr"."My""T"');
  });
});

describe('a tree unmounted and mounted again', () => {
  // jsdom has no layout: a list's offset is whatever was last set on it.
  const ofsetler = new WeakMap<Element, number>();
  beforeEach(() => {
    Object.defineProperty(HTMLElement.prototype, 'scrollTop', {
      configurable: true,
      get(this: HTMLElement) {
        return ofsetler.get(this) ?? 0;
      },
      set(this: HTMLElement, v: number) {
        ofsetler.set(this, v);
      },
    });
  });
  afterEach(() => {
    delete (HTMLElement.prototype as { scrollTop?: number }).scrollTop;
  });

  function saklayici() {
    let kayit: AgacGorunumDurumu | null = null;
    return { oku: () => kayit, yaz: (d: AgacGorunumDurumu) => void (kayit = d) };
  }
  const kaldir = () => act(async () => kok.render(<></>));
  const acik = (secici: string) => satir(secici).getAttribute('aria-expanded');

  it('comes back with its owners and types expanded and its list at the offset it was left at', async () => {
    const s = saklayici();
    const ilk = sahteKomutlar(HR);
    await ac(ilk.k, { saklayici: s });
    await tikla(satir('[data-tip="TABLE"]'));
    await kaydir(300 * 22);
    await kaldir();
    expect(kap.querySelector('.agac')).toBeNull();

    const { k, cagrilar } = sahteKomutlar(HR);
    await ac(k, { saklayici: s });
    expect(cagrilar.tipler.map((c) => c.arg)).toEqual([['DEV', 'HR']]);
    expect(liste().scrollTop).toBe(300 * 22);
    // the rows drawn are those at the restored offset, and only their pages are asked
    expect(cagrilar.objeler.map((c) => c.arg[3])).toEqual([200]);
    await act(async () => cagrilar.objeler[0].coz(nesneler(200, 200)));
    expect(satir('[data-satir="302"]').textContent).toBe('T0300');
    await kaydir(0);
    expect([acik('[data-owner="HR"]:not([data-tip])'), acik('[data-tip="TABLE"]')]).toEqual(['true', 'true']);
  });

  it('leaves the owner the user folded folded, and keeps the filter text and its rows', async () => {
    const s = saklayici();
    const ilk = sahteKomutlar(HR);
    await ac(ilk.k, { saklayici: s });
    await tikla(satir('[data-owner="HR"]:not([data-tip])'));
    await filtrele('EMP');
    await kaldir();

    const { k, cagrilar } = sahteKomutlar(HR);
    await ac(k, { saklayici: s });
    expect(kap.querySelector<HTMLInputElement>('.agac-filtre-girdi')!.value).toBe('EMP');
    expect(cagrilar.ara.map((c) => c.arg)).toEqual([['DEV', 'EMP']]);
    await act(async () => cagrilar.ara[0].coz([{ id: 2, owner: 'HR', tip: 'TABLE', ad: 'EMPLOYEES', durum: 'VALID' }]));
    expect(satirlar().map((e) => e.textContent)).toEqual(['EMPLOYEESHR']);
    await filtrele('');
    expect(satirlar().map((e) => e.textContent)).toEqual(['▸HR1,003']);
    expect(cagrilar.tipler).toEqual([]);
  });

  it('keeps the offset the user scrolled to before the restored one could be applied', async () => {
    const s = saklayici();
    const ilk = sahteKomutlar(HR);
    await ac(ilk.k, { saklayici: s });
    await tikla(satir('[data-tip="TABLE"]'));
    await kaydir(300 * 22);
    await kaldir();
    const { k } = sahteKomutlar(HR);
    // the types of the restored owner come late: the user scrolls first
    let tipleriVer: (t: TipSayisi[]) => void = () => undefined;
    k.tipler = () => new Promise((coz) => (tipleriVer = coz));
    await ac(k, { saklayici: s });
    await kaydir(0);
    await act(async () => tipleriVer(HR.tipler.HR));
    expect(liste().scrollTop).toBe(0);
    expect(satir('[data-satir="2"]').textContent).toBe('…');
  });
});
