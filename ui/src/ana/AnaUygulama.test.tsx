// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { Guncelleme, Guncelleyici } from '../durum/guncelleme';

// The editor itself is not what these tests are about.
vi.mock('../editor/KodEditoru', () => ({ default: () => null }));
// The source and description views stand in as records of each render: which object, whether
// shown, in which theme.
const cizimler = vi.hoisted(() => [] as { gorunum: string; aktif?: boolean; tema?: string }[]);
vi.mock('../kaynak/KaynakSekmesi', () => ({
  KaynakSekmesi: (p: { obje: string; aktifMi?: boolean; tema?: string }) => {
    cizimler.push({ gorunum: p.obje, aktif: p.aktifMi, tema: p.tema });
    return null;
  },
}));
vi.mock('../describe/TabloTanimGorunumu', () => ({
  TabloTanimGorunumu: (p: { ad: string }) => {
    cizimler.push({ gorunum: p.ad });
    return null;
  },
}));

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let kok: Root;
let kap: HTMLDivElement;

const YENI: Guncelleme = { currentVersion: '0.18.8', version: '0.19.0', date: null, body: '- faster' };

async function ac(guncelleyici?: Guncelleyici) {
  const { AnaUygulama } = await import('./AnaUygulama');
  const tema = { koyu: false, degistir: vi.fn() };
  await act(async () => {
    kok.render(<AnaUygulama tema={tema} guncelleyici={guncelleyici} />);
    await bekleyenleriIlerlet();
  });
  // Nothing is kept in the data folder yet: what the web view's storage holds is read as an
  // earlier version left it.
  await act(async () => {
    for (const k of kopru.komutlar.filter((c) => c.komut === 'kalici_oku')) kopru.basarili(k.no, null);
    await bekleyenleriIlerlet();
  });
  return tema;
}

const olayGelsin = async (ad: string, yuk: unknown) =>
  act(async () => {
    kopru.olay.yay(ad, JSON.stringify(yuk));
    await bekleyenleriIlerlet();
  });
const komutlar = (ad: string) => kopru.komutlar.filter((k) => k.komut === ad).map((k) => k.arguman);
const durumCubugu = () => kap.querySelector('.durum-cubugu')?.textContent ?? '';
const kartlar = () => [...kap.querySelectorAll('.bildirim-metin')].map((e) => e.textContent);

// The first import transforms the whole window's module graph; under a loaded machine that
// alone can pass a test's time limit, so it happens once here, with a limit of its own.
beforeAll(async () => {
  await import('./AnaUygulama');
}, 60000);

beforeEach(async () => {
  vi.resetModules();
  cizimler.length = 0;
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

describe('main window', () => {
  it('opens the settings window from the menu, at the shortcuts for "kisayollar", and not over a dialog', async () => {
    await ac();
    await olayGelsin('menu-secim', 'ayarlar');
    await olayGelsin('menu-secim', 'kisayollar');
    const perde = document.body.appendChild(document.createElement('div'));
    perde.className = 'modal-perde';
    await olayGelsin('menu-secim', 'ayarlar');
    perde.remove();
    expect(komutlar('ek_pencere_ac')).toEqual([
      { etiket: 'ayarlar', istek: { kategori: null, aktifBaglanti: null } },
      { etiket: 'ayarlar', istek: { kategori: 'kisayollar', aktifBaglanti: null } },
    ]);
  });

  it('zooms with the keys, clamps a zoom event from another window and says so in the status bar', async () => {
    await ac();
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: '=', ctrlKey: true, cancelable: true })));
    expect([localStorage.getItem('zoom'), document.documentElement.style.getPropertyValue('zoom')]).toEqual(['110', '110%']);
    expect(durumCubugu()).toContain('Zoom: 110%');
    act(() => void window.dispatchEvent(new CustomEvent('tsvdl-zoom', { detail: 'abc' })));
    expect(localStorage.getItem('zoom')).toBe('100');
  });

  it('answers the settings window what runs here', async () => {
    await ac();
    await olayGelsin('ay-durum-sor', { no: 4 });
    const cevap = kopru.slotlar.filter((s) => s.argumanlar[0] === 'ay-durum').map((s) => JSON.parse(s.argumanlar[1] as string));
    expect(cevap).toEqual([{ no: 4, kosan: 0, debugVar: false }]);
  });

  it('turns back-end and page events into messages', async () => {
    await ac();
    await olayGelsin('uzun-is-bitti', { id: 7, etiket: 'rapor', satir: 1200, sureMs: 2345 });
    expect(durumCubugu()).toContain('Job #7 finished · rapor · 1,200 rows · 2.3 s');
    await olayGelsin('eski-oturum', { mesaj: 'ORA-03113 session cleaned up' });
    act(() => void window.dispatchEvent(new CustomEvent('tsvdl-js-hata', { detail: { tur: 'error', metin: 'TypeError: x\n at y' } })));
    expect(kartlar()).toEqual(['ORA-03113 session cleaned up', 'Unexpected error (details in the log): TypeError: x']);
  });

  it.each([
    ['yeniden-yuklendi', ['This window’s page stopped unexpectedly and was loaded again; tabs and drafts are back as they were last saved.']],
    ['', []],
  ])('asks the bridge once at start whether its page was loaded again after a crash (%j)', async (yanit, beklenen) => {
    kopru.slotYaniti = (slot) => (slot === 'sayfaCokmesi' ? yanit : '');
    await ac();
    expect(kopru.slotlar.filter((s) => s.slot === 'sayfaCokmesi')).toHaveLength(1);
    expect(kartlar()).toEqual(beklenen);
    await olayGelsin('uzun-is-mesaj', { mesaj: 'bir' });
    expect(kopru.slotlar.filter((s) => s.slot === 'sayfaCokmesi')).toHaveLength(1);
  });

  it('checks for updates once at start and offers one it finds', async () => {
    const kontrolEt = vi.fn(() => Promise.resolve(YENI));
    await ac({ kontrolEt, kurVeYenidenBaslat: vi.fn() });
    expect(kontrolEt).toHaveBeenCalledTimes(1);
    expect(kap.querySelector('.guncelleme-diyalogu h2')?.textContent).toBe('Update available: v0.19.0');
  });

  it.each([
    ['says it is up to date', () => Promise.resolve(null), "You're up to date", []],
    ['shows a failure as a message', () => Promise.reject('offline'), undefined, ['Could not check for updates: offline']],
  ])('on the menu\'s update check %s; the check at start stays silent', async (_ad, kontrolEt, baslik, beklenenKartlar) => {
    await ac({ kontrolEt: vi.fn(kontrolEt), kurVeYenidenBaslat: vi.fn() });
    expect([kap.querySelector('.diyalog'), kartlar()]).toEqual([null, []]);
    await olayGelsin('menu-secim', 'guncelle-kontrol');
    expect(kap.querySelector('.diyalog h2')?.textContent).toBe(baslik);
    expect(kartlar()).toEqual(beklenenKartlar);
  });

  const cikisSlotlari = () => kopru.slotlar.filter((s) => s.slot === 'cikis');
  const yanitla = async (komut: string, govde: unknown) =>
    act(async () => {
      kopru.basarili(kopru.noBul(komut), govde);
      await bekleyenleriIlerlet();
    });

  it.each([
    ['quits at once when no session holds a transaction and no job runs', { islemli: [], kopuk: [] }, [], null],
    ['asks first when a session holds a transaction', { islemli: ['X::ws1'], kopuk: [] }, [], 'Uncommitted transaction'],
    ['asks first when a background job runs', { islemli: [], kopuk: [] }, [{ id: 3, durum: 'kosuyor' }], 'Statements are running'],
  ])('on an exit request %s', async (_ad, islemli, isler, baslik) => {
    await ac();
    await olayGelsin('cikis-istegi', null);
    await yanitla('islemli_oturumlar', islemli);
    await yanitla('uzun_isler', isler);
    expect(kap.querySelector('.onay-diyalogu h2')?.textContent ?? null).toBe(baslik);
    expect(cikisSlotlari()).toEqual(baslik === null ? [{ slot: 'cikis', argumanlar: [0] }] : []);
  });

  it('quits only once what is kept in the data folder is on the disk', async () => {
    localStorage.setItem('acik-worksheetler', JSON.stringify([{ tur: 'worksheet', baslik: 'a.sql', icerik: 'select 1 from dual', wsId: 1 }]));
    await ac();
    // the list moving from the web view's storage is on its way to the back end
    expect(komutlar('kalici_yaz')).toHaveLength(1);
    await olayGelsin('cikis-istegi', null);
    await yanitla('islemli_oturumlar', { islemli: [], kopuk: [] });
    await yanitla('uzun_isler', []);
    expect(cikisSlotlari()).toEqual([]);
    await yanitla('kalici_yaz', null);
    expect(cikisSlotlari()).toEqual([{ slot: 'cikis', argumanlar: [0] }]);
  });

  it('quits after the question is confirmed, ending the running jobs first', async () => {
    await ac();
    await olayGelsin('cikis-istegi', null);
    await yanitla('islemli_oturumlar', { islemli: [], kopuk: [] });
    await yanitla('uzun_isler', [{ id: 3, durum: 'kosuyor' }, { id: 4, durum: 'bitti' }]);
    await act(async () => {
      kap.querySelector<HTMLButtonElement>('.onay-diyalogu [data-deger="cik"]')!.click();
      await bekleyenleriIlerlet();
    });
    expect(komutlar('uzun_is_iptal')).toEqual([{ id: 3 }]);
    await yanitla('uzun_is_iptal', null);
    expect(cikisSlotlari()).toEqual([{ slot: 'cikis', argumanlar: [0] }]);
  });

  describe('tabs', () => {
    const sekmeler = () => [...kap.querySelectorAll('[role="tablist"] .sekme-baslik')].map((e) => e.textContent);
    // The tab list last handed to the back end.
    const kayitli = () =>
      ((kopru.komutlar.filter((k) => k.komut === 'kalici_yaz' && (k.arguman as { ad: string }).ad === 'acik-worksheetler').at(-1)?.arguman as { deger?: unknown } | undefined)?.deger ?? []) as {
        baslik: string;
        icerik: string;
        wsId: number;
      }[];

    it('opens the files handed to the program once the tabs exist, again after each event, and says why one was not read', async () => {
      await ac();
      expect(komutlar('bekleyen_dosyalari_al')).toHaveLength(1);
      await yanitla('bekleyen_dosyalari_al', [
        { yol: '/t/a.sql', ad: 'a.sql', icerik: 'select 1 from dual' },
        { yol: '/t/b.xlsx', ad: 'b.xlsx', hata: 'not a text file' },
      ]);
      expect(sekmeler()).toEqual(['Welcome', 'Worksheet 1', 'a.sql']);
      expect(kartlar()).toEqual(['b.xlsx: not a text file']);
      // Nothing more is asked until the back end says files wait again.
      expect(komutlar('bekleyen_dosyalari_al')).toHaveLength(1);
      await olayGelsin('bekleyen-dosyalar', null);
      expect(komutlar('bekleyen_dosyalari_al')).toHaveLength(2);
      await yanitla('bekleyen_dosyalari_al', [{ yol: '/t/a.sql', ad: 'a.sql', icerik: 'select 1 from dual' }, { yol: '/t/c.sql', ad: 'c.sql', icerik: '' }]);
      expect(sekmeler()).toEqual(['Welcome', 'Worksheet 1', 'a.sql', 'c.sql']);
    });

    it("lists the worksheets in the left panel's box, marks the active and the dirty one, and shows the one clicked", async () => {
      localStorage.setItem(
        'acik-worksheetler',
        JSON.stringify([
          { tur: 'worksheet', baslik: 'orders.sql', icerik: 'select * from orders', wsId: 3, yol: '/t/orders.sql' },
          { tur: 'worksheet', baslik: 'Worksheet 1', icerik: 'select 1 from dual', wsId: 1 },
        ]),
      );
      await ac();
      const kutu = () => kap.querySelector('[data-kutu="worksheets"]')!;
      expect(kutu().querySelector('.sp-worksheetler')).toBeNull();
      await act(async () => (kutu().querySelector('.sp-kutu-ac') as HTMLButtonElement).click());
      const satirlar = () => [...kutu().querySelectorAll('.sp-worksheet')].map((e) => [e.querySelector('.sp-worksheet-ad')?.textContent, e.classList.contains('aktif')]);
      expect(satirlar()).toEqual([
        ['orders.sql', false],
        ['Worksheet 1', false],
      ]);
      await act(async () => (kutu().querySelectorAll('.sp-worksheet')[1] as HTMLButtonElement).click());
      expect(satirlar()).toEqual([
        ['orders.sql', false],
        ['Worksheet 1', true],
      ]);
      expect(kap.querySelector('[role="tab"][aria-selected="true"] .sekme-baslik')?.textContent).toBe('Worksheet 1');
      // the box stays open across a reload
      expect(JSON.parse(localStorage.getItem('solpanel-acik-paneller') ?? '[]')).toContain('worksheets');
    });

    it('opens and closes a left panel box from either menu, the check marks of both menus following', async () => {
      await ac();
      const kutuAcik = () => kap.querySelector('[data-kutu="yerimleri"] .sp-kutu-ac')?.getAttribute('aria-expanded');
      const isaretler = () => komutlar('panel_menu_isaretle').filter((a) => String((a as { id: string }).id).endsWith('yerimleri'));
      // at start the menus learn the state of every box, closed ones too
      expect(isaretler()).toEqual([
        { id: 'panel-yerimleri', acik: false },
        { id: 'gorunum-panel-yerimleri', acik: false },
      ]);
      await olayGelsin('menu-secim', 'panel-yerimleri');
      expect(kutuAcik()).toBe('true');
      expect(kap.querySelector('[data-kutu="yerimleri"] .sp-bos')?.textContent).toMatch(/^No bookmarks/);
      await olayGelsin('menu-secim', 'gorunum-panel-yerimleri');
      expect(kutuAcik()).toBe('false');
      expect(isaretler().slice(2)).toEqual([
        { id: 'panel-yerimleri', acik: true },
        { id: 'gorunum-panel-yerimleri', acik: true },
        { id: 'panel-yerimleri', acik: false },
        { id: 'gorunum-panel-yerimleri', acik: false },
      ]);
      // only the box that changed is sent again
      expect(komutlar('panel_menu_isaretle').filter((a) => (a as { id: string }).id === 'panel-son')).toHaveLength(1);
      // the debugger's box opens with its hint; the git box, without any project, with its own
      await olayGelsin('menu-secim', 'panel-breakpoints');
      expect(kap.querySelector('[data-kutu="breakpoints"] .sp-bos')?.textContent).toMatch(/^No breakpoints/);
      await olayGelsin('menu-secim', 'panel-git');
      expect(kap.querySelector('[data-kutu="git"] .gp-bos p')?.textContent).toBe('No repository is defined in Git settings.');
      await olayGelsin('menu-secim', 'panel-sorgular');
      expect(kap.querySelector('[data-kutu="sorgular"]')).toBeNull();
      // the DBA box lists the panel's groups and, without a connection, only its hint
      await olayGelsin('menu-secim', 'panel-dba');
      expect(kap.querySelector('[data-kutu="dba"] .sp-bos')?.textContent).toBe('Pick a connection for the DBA panels');
    });

    it('says go-to-line needs a worksheet when no editor is on screen', async () => {
      await ac();
      await act(async () => (kap.querySelector('[role="tablist"] .sekme [role="tab"]') as HTMLButtonElement).click());
      await olayGelsin('menu-secim', 'satira-git');
      expect(kap.querySelector('.alt-mesaj:last-child .alt-metin')?.textContent).toBe('This works in a worksheet — switch to or open one first');
    });

    it('restores the saved worksheets and writes them back at once on the flush event', async () => {
      localStorage.setItem(
        'acik-worksheetler',
        JSON.stringify([
          { tur: 'worksheet', baslik: 'orders.sql', icerik: 'select * from orders', wsId: 3, yol: '/t/orders.sql', sabit: true },
          { tur: 'worksheet', baslik: 'Worksheet 1', icerik: 'select 1 from dual', wsId: 1 },
        ]),
      );
      await ac();
      expect(sekmeler()).toEqual(['Welcome', 'orders.sql', 'Worksheet 1']);
      expect(kap.querySelector('.sekme.sabit .sekme-sabit')?.textContent).toBe('📌');
      expect(komutlar('ws_pencereleri_kapat')).toHaveLength(1);
      // the list an earlier version left in the web view's storage moved to the data folder, and
      // leaves the web view's storage once the back end has it
      expect(kayitli().map((k) => [k.baslik, k.wsId])).toEqual([
        ['orders.sql', 3],
        ['Worksheet 1', 1],
      ]);
      expect(localStorage.getItem('acik-worksheetler')).not.toBeNull();
      await yanitla('kalici_yaz', null);
      expect(localStorage.getItem('acik-worksheetler')).toBeNull();
      await olayGelsin('menu-secim', 'yeni-worksheet');
      expect(sekmeler()).toEqual(['Welcome', 'orders.sql', 'Worksheet 1', 'Worksheet 2']);
      await act(async () => {
        window.dispatchEvent(new CustomEvent('tsvdl-kalici-bosalt'));
        await bekleyenleriIlerlet();
      });
      expect(kayitli().map((k) => [k.baslik, k.wsId])).toEqual([
        ['orders.sql', 3],
        ['Worksheet 1', 1],
        ['Worksheet 2', 2],
      ]);
    });

    it('draws on a switch only the tab shown and the tab hidden; a source or describe tab elsewhere is left alone until its inputs change', async () => {
      localStorage.setItem(
        'acik-worksheetler',
        JSON.stringify([
          { tur: 'worksheet', baslik: 'a.sql', icerik: 'select 1 from dual', wsId: 1 },
          { tur: 'kaynak', baslik: 'PKG', kaynak: { owner: 'HR', tip: 'PACKAGE', obje: 'PKG' }, baglanti: null },
          { tur: 'describe', baslik: 'EMP', describe: { owner: 'HR', ad: 'EMP' }, wsId: 5 },
          { tur: 'worksheet', baslik: 'b.sql', icerik: 'select 2 from dual', wsId: 2 },
        ]),
      );
      const tema = await ac();
      // the panes shown so far keep their drawn state while hidden; the others are not drawn yet
      const cizili = () => [...kap.querySelectorAll('.sekme-bolmesi.cizili')].map((e) => e.getAttribute('data-sekme-icerik'));
      const kimlik = (baslik: string) => [...kap.querySelectorAll('.sekme')].find((e) => e.textContent?.startsWith(baslik))?.getAttribute('data-sekme-id');
      expect(cizili()).toEqual([kimlik('Welcome')]);
      const sec = async (baslik: string) => {
        cizimler.length = 0;
        const dugme = [...kap.querySelectorAll<HTMLButtonElement>('[role="tab"]')].find((d) => d.textContent === baslik)!;
        await act(async () => dugme.click());
        return [...cizimler];
      };
      expect(await sec('a.sql')).toEqual([]);
      // between two worksheets, neither hidden view draws again
      expect(await sec('b.sql')).toEqual([]);
      expect(await sec('a.sql')).toEqual([]);
      // the source tab draws when it is shown and when it is hidden, nothing else does
      expect(await sec('PKG')).toEqual([{ gorunum: 'PKG', aktif: true, tema: 'acik' }]);
      expect(await sec('EMP')).toEqual([{ gorunum: 'PKG', aktif: false, tema: 'acik' }, { gorunum: 'EMP' }]);
      expect(await sec('b.sql')).toEqual([{ gorunum: 'EMP' }]);
      expect(cizili()).toEqual(['Welcome', 'a.sql', 'PKG', 'EMP', 'b.sql'].map(kimlik));
      expect(kap.querySelectorAll('.sekme-bolmesi:not([hidden])')).toHaveLength(1);
      // a change of what the views show still reaches the hidden ones
      const { AnaUygulama } = await import('./AnaUygulama');
      cizimler.length = 0;
      await act(async () => kok.render(<AnaUygulama tema={{ ...tema, koyu: true }} />));
      expect(cizimler).toContainEqual({ gorunum: 'PKG', aktif: false, tema: 'koyu' });
    });

    it('closes, reopens and switches tabs from the menu', async () => {
      await ac();
      expect(sekmeler()).toEqual(['Welcome', 'Worksheet 1']);
      await olayGelsin('menu-secim', 'yeni-worksheet');
      await olayGelsin('menu-secim', 'sekme-kapat');
      // The sample text was in it, so it went onto the stack.
      expect(sekmeler()).toEqual(['Welcome', 'Worksheet 1']);
      expect(kartlar()[0]).toContain('Worksheet 2 closed');
      await olayGelsin('menu-secim', 'sekme-geri-ac');
      expect(sekmeler()).toEqual(['Welcome', 'Worksheet 1', 'Worksheet 2']);
      const secili = () => kap.querySelector('[role="tab"][aria-selected="true"] .sekme-baslik')?.textContent;
      expect(secili()).toBe('Worksheet 2');
      await olayGelsin('menu-secim', 'sonraki-sekme');
      expect(secili()).toBe('Welcome');
      await olayGelsin('menu-secim', 'onceki-sekme');
      expect(secili()).toBe('Worksheet 2');
      await olayGelsin('menu-secim', 'sekme-bol');
      expect(kap.querySelector('.sekme-bolmesi.ortak')?.getAttribute('data-sekme-icerik')).toBe(
        kap.querySelector('.sekme[data-tur="worksheet"]')?.getAttribute('data-sekme-id'),
      );
    });
  });
});

