// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FAVORI_ANAHTARI, girdilerEsit, listeOku, SON_ANAHTARI, sonaEkle, type ListeGirdisi } from '../agac/listeler';
import { agacCagrilariniSar } from './agacCagrilari';
import { girdiGorunumu, ListePaneli, type Sor } from './ListePanelleri';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

describe('list entries', () => {
  it.each([
    { ne: 'same object', a: { owner: 'HR', tip: 'TABLE', ad: 'E' }, b: { owner: 'HR', tip: 'TABLE', ad: 'E' }, esit: true },
    { ne: 'another type', a: { owner: 'HR', tip: 'TABLE', ad: 'E' }, b: { owner: 'HR', tip: 'VIEW', ad: 'E' }, esit: false },
    { ne: 'same statement, other short names', a: { owner: 'DEV', tip: 'SQL', ad: 'x', sql: 'select 1' }, b: { owner: 'DEV', tip: 'SQL', ad: 'y', sql: 'select 1' }, esit: true },
    { ne: 'same statement, other connection', a: { owner: 'DEV', tip: 'SQL', ad: 'x', sql: 'select 1' }, b: { owner: 'PROD', tip: 'SQL', ad: 'x', sql: 'select 1' }, esit: false },
    { ne: 'one with a statement, one without', a: { owner: 'DEV', tip: 'SQL', ad: 'x', sql: 'x' }, b: { owner: 'DEV', tip: 'SQL', ad: 'x' }, esit: false },
    { ne: 'same file of one project', a: { owner: 'P1', tip: 'DOSYA', ad: 'db/hr/a.sql' }, b: { owner: 'P1', tip: 'DOSYA', ad: 'db/hr/a.sql' }, esit: true },
    { ne: 'same path, another project', a: { owner: 'P1', tip: 'DOSYA', ad: 'db/a.sql' }, b: { owner: 'P2', tip: 'DOSYA', ad: 'db/a.sql' }, esit: false },
    { ne: 'same file name, another folder', a: { owner: 'P1', tip: 'DOSYA', ad: 'x/a.sql' }, b: { owner: 'P1', tip: 'DOSYA', ad: 'y/a.sql' }, esit: false },
    { ne: 'a file and an object of the same names', a: { owner: 'HR', tip: 'DOSYA', ad: 'E' }, b: { owner: 'HR', tip: 'TABLE', ad: 'E' }, esit: false },
  ])('equality: $ne', ({ a, b, esit }) => {
    expect(girdilerEsit(a, b)).toBe(esit);
    expect(girdilerEsit(b, a)).toBe(esit);
  });

  it('keeps 30 entries, newest first, an equal entry moved to the top', () => {
    let l: ListeGirdisi[] = [];
    for (let i = 0; i < 31; i++) l = sonaEkle(l, { owner: 'HR', tip: 'TABLE', ad: `T${i}` });
    expect(l).toHaveLength(30);
    expect([l[0].ad, l[29].ad]).toEqual(['T30', 'T1']);
    l = sonaEkle(l, { owner: 'HR', tip: 'TABLE', ad: 'T5' });
    expect(l.filter((g) => g.ad === 'T5')).toHaveLength(1);
    expect(l[0].ad).toBe('T5');
  });

  it('reads unreadable text as empty and skips entries without their three texts', () => {
    localStorage.setItem(SON_ANAHTARI, '{bozuk');
    expect(listeOku(SON_ANAHTARI)).toEqual([]);
    localStorage.setItem(SON_ANAHTARI, JSON.stringify([{ owner: 'A', tip: 'TABLE' }, 5, { owner: 'A', tip: 'TABLE', ad: 'X' }]));
    expect(listeOku(SON_ANAHTARI)).toEqual([{ owner: 'A', tip: 'TABLE', ad: 'X' }]);
  });
});

describe('entry rows', () => {
  const maskele = (s: string) => s.replace(/identified by \S+/i, 'identified by ***');
  it.each([
    { ne: 'an object', g: { owner: 'HR', tip: 'TABLE', ad: 'EMPLOYEES' }, gorunum: { ad: 'EMPLOYEES', tip: 'TABLE', ipucu: 'HR.EMPLOYEES · TABLE' } },
    { ne: 'a statement, masked', g: { owner: 'DEV', tip: 'SQL', ad: 'alter user u identified by s', sql: 'alter user u identified by s' }, gorunum: { ad: 'alter user u identified by ***', tip: null, ipucu: 'alter user u identified by ***' } },
    { ne: 'a file in a folder', g: { owner: 'P1', tip: 'DOSYA', ad: 'db/hr/employees.sql' }, gorunum: { ad: 'employees.sql', tip: null, ipucu: 'P1 · db/hr/employees.sql' } },
    { ne: 'a file at the top of the project', g: { owner: 'P1', tip: 'DOSYA', ad: 'README.md' }, gorunum: { ad: 'README.md', tip: null, ipucu: 'P1 · README.md' } },
  ])('$ne', ({ g, gorunum }) => {
    expect(girdiGorunumu(g, maskele)).toEqual(gorunum);
  });
});

describe('the six wrapped callbacks', () => {
  it.each([
    { ne: 'an open, not active connection is made active first', acik: true, aktif: 'PROD', aktifYapilan: ['DEV'], hedef: 'DEV' },
    { ne: 'the active connection is not chosen again', acik: true, aktif: 'DEV', aktifYapilan: [], hedef: 'DEV' },
    { ne: 'a closed connection: compile goes to the active one', acik: false, aktif: 'PROD', aktifYapilan: [], hedef: 'PROD' },
    { ne: 'closed and nothing active: its own name', acik: false, aktif: null, aktifYapilan: [], hedef: 'DEV' },
  ])('$ne', ({ acik, aktif, aktifYapilan, hedef }) => {
    const sira: string[] = [];
    const aktifYap = (ad: string) => sira.push(`aktif ${ad}`);
    const ana = {
      onObjeAc: () => sira.push('ac'),
      onVeriSorgula: () => sira.push('veri'),
      onDerle: (b: string | null) => sira.push(`derle ${b}`),
      onTestBlogu: (b: string | null) => sira.push(`test ${b}`),
      onBagimliliklar: () => sira.push('bag'),
      onDdlAc: () => sira.push('ddl'),
      onMviewLog: () => sira.push('mview'),
    };
    const s = agacCagrilariniSar(ana, { baglanti: 'DEV', acik, aktif, aktifYap });
    s.onObjeAc?.('HR', 'TABLE', 'E');
    s.onDerle?.(null, 'HR', 'PROCEDURE', 'P');
    s.onTestBlogu?.(null, 'HR', 'PROCEDURE', 'P');
    s.onMviewLog?.('HR');
    const once = aktifYapilan.map((a) => `aktif ${a}`);
    expect(sira).toEqual([...once, 'ac', ...once, `derle ${hedef}`, ...once, `test ${hedef}`, 'mview']);
  });
});

let kok: Root;
let kap: HTMLDivElement;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const tikla = (el: Element) => act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true })));
const adlar = (tur: string) => [...kap.querySelectorAll(`[data-liste="${tur}"] .sp-girdi`)].map((e) => `${e.querySelector('.sp-girdi-adi')?.textContent} ${e.querySelector('.sp-yildiz')?.textContent}`);

describe('Recent and Favorites boxes', () => {
  it('toggles a favourite in a Recent row, and both lists show it', async () => {
    localStorage.setItem(SON_ANAHTARI, JSON.stringify([{ owner: 'HR', tip: 'TABLE', ad: 'EMPLOYEES' }, { owner: 'DEV', tip: 'SQL', ad: 'select 1', sql: 'select 1' }]));
    const sor: Sor = () => Promise.resolve(null);
    await act(async () =>
      kok.render(
        <>
          <ListePaneli tur="son" acikPaneller={['son', 'favori']} sor={sor} />
          <ListePaneli tur="favori" acikPaneller={['son', 'favori']} sor={sor} />
        </>,
      ),
    );
    expect(adlar('favori')).toEqual([]);
    expect(kap.querySelector('[data-liste="favori"] .sp-bos')?.textContent).toBe('No favorites yet — add them from the object tree.');
    await tikla(kap.querySelector('[data-liste="son"] [data-ad="EMPLOYEES"] .sp-yildiz')!);
    expect(adlar('son')).toEqual(['EMPLOYEES ★', 'select 1 ☆']);
    expect(adlar('favori')).toEqual(['EMPLOYEES ★']);
    expect(listeOku(FAVORI_ANAHTARI)).toEqual([{ owner: 'HR', tip: 'TABLE', ad: 'EMPLOYEES' }]);
  });

  it('opens entries by their kind and masks a password of an old statement entry', async () => {
    localStorage.setItem(
      SON_ANAHTARI,
      JSON.stringify([{ owner: 'DEV', tip: 'SQL', ad: 'alter user x identified by gizli', sql: 'alter user x identified by gizli' }, { owner: 'HR', tip: 'VIEW', ad: 'V1' }]),
    );
    const sqlAc = vi.fn();
    const objeAc = vi.fn();
    const maskele = (s: string) => s.replace(/identified by \S+/i, 'identified by ***');
    await act(async () => kok.render(<ListePaneli tur="son" acikPaneller={['son']} sor={() => Promise.resolve(null)} onSonSqlAc={sqlAc} onObjeAc={objeAc} sqlMaskele={maskele} />));
    const sql = kap.querySelector<HTMLElement>('[data-tip="SQL"]')!;
    expect(sql.textContent).not.toContain('gizli');
    expect(sql.title).toBe('alter user x identified by ***');
    await tikla(sql);
    await tikla(kap.querySelector('[data-ad="V1"]')!);
    expect(sqlAc).toHaveBeenCalledWith('alter user x identified by gizli');
    expect(objeAc).toHaveBeenCalledWith('HR', 'VIEW', 'V1');
  });

  it('clears Recent only after the confirmation', async () => {
    localStorage.setItem(SON_ANAHTARI, JSON.stringify([{ owner: 'HR', tip: 'TABLE', ad: 'A' }, { owner: 'HR', tip: 'TABLE', ad: 'B' }]));
    const cevaplar: ('evet' | null)[] = [null, 'evet'];
    const sorulan: string[] = [];
    const sor: Sor = (s) => (sorulan.push(`${s.baslik}|${s.mesaj}|${s.dugmeler[0].tehlikeli}`), Promise.resolve(cevaplar.shift() ?? null));
    await act(async () => kok.render(<ListePaneli tur="son" acikPaneller={['son']} sor={sor} />));
    await act(async () => void kap.querySelector<HTMLElement>('[data-eylem="listeyi-temizle"]')!.click());
    expect(adlar('son')).toHaveLength(2);
    await act(async () => void kap.querySelector<HTMLElement>('[data-eylem="listeyi-temizle"]')!.click());
    expect(sorulan[1]).toBe('Confirm|Remove all 2 entries from the Recent list?|true');
    expect(adlar('son')).toEqual([]);
    expect(kap.querySelector('.sp-bos')?.textContent).toBe('Objects you open appear here.');
    expect(kap.querySelector('[data-eylem="listeyi-temizle"]')).toBeNull();
  });

  it('offers the entry menu items by kind and removes an entry from Recent', async () => {
    localStorage.setItem(SON_ANAHTARI, JSON.stringify([{ owner: 'HR', tip: 'TABLE', ad: 'A' }, { owner: 'DEV', tip: 'SQL', ad: 's', sql: 's' }]));
    await act(async () => kok.render(<ListePaneli tur="son" acikPaneller={['son']} sor={() => Promise.resolve(null)} />));
    const menu = (secici: string) =>
      act(() => void kap.querySelector(secici)!.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true })));
    const maddeler = () => [...kap.querySelectorAll('.sp-menu [data-eylem]')].map((e) => e.getAttribute('data-eylem'));
    await menu('[data-ad="A"]');
    expect(maddeler()).toEqual(['ac', 'veri', 'disa-aktar', 'favori', 'listeden-kaldir', 'ad-kopyala']);
    await menu('[data-tip="SQL"]');
    expect(maddeler()).toEqual(['ac', 'favori', 'listeden-kaldir', 'sql-kopyala']);
    await tikla(kap.querySelector('.sp-menu [data-eylem="listeden-kaldir"]')!);
    expect(adlar('son')).toEqual(['A ☆']);
  });

  it('shows a file favourite by its name, without data or export items, and does not open it', async () => {
    localStorage.setItem(FAVORI_ANAHTARI, JSON.stringify([{ owner: 'P1', tip: 'DOSYA', ad: 'db/hr/employees.sql' }]));
    const mesaj = vi.fn();
    const objeAc = vi.fn();
    await act(async () => kok.render(<ListePaneli tur="favori" acikPaneller={['favori']} sor={() => Promise.resolve(null)} onObjeAc={objeAc} onMesaj={mesaj} />));
    const satir = kap.querySelector<HTMLElement>('[data-tip="DOSYA"]')!;
    expect(adlar('favori')).toEqual(['employees.sql ★']);
    expect(satir.title).toBe('P1 · db/hr/employees.sql');
    expect(satir.querySelector('.sp-girdi-tip')).toBeNull();
    await tikla(satir);
    expect(objeAc).not.toHaveBeenCalled();
    expect(mesaj).toHaveBeenCalledWith('This command is not available in this version.');
    await act(() => void satir.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true })));
    expect([...kap.querySelectorAll('.sp-menu [data-eylem]')].map((e) => e.getAttribute('data-eylem'))).toEqual(['ac', 'favori', 'ad-kopyala']);
    await tikla(kap.querySelector('.sp-menu [data-eylem="favori"]')!);
    expect(adlar('favori')).toEqual([]);
    expect(listeOku(FAVORI_ANAHTARI)).toEqual([]);
  });
});
