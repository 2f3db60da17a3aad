// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DdlSonucu, KaynakSonucu } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import type { KodEditoruKontrolu, KodEditoruOzellikleri } from '../editor/KodEditoru';
import { KaynakSekmesi, UYE_SATIR_YUKSEKLIGI, type KaynakKomutlari, type KaynakSekmesiOzellikleri } from './KaynakSekmesi';
import { TASLAK_ANAHTARI, type Depo } from './kaynakMantigi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

// The editor as the view drives it: the props it was last given, and typing into it.
let editor: KodEditoruOzellikleri | null = null;
function Editor(p: KodEditoruOzellikleri) {
  editor = p;
  return <pre data-editor>{p.icerik}</pre>;
}
const yaz = (metin: string) => act(() => editor?.onDegisim?.(metin, 0, null));

function bellek(ilk: Record<string, string> = {}): Depo & { veri: Record<string, string> } {
  const veri = { ...ilk };
  return { veri, getItem: (k) => (k in veri ? veri[k] : null), setItem: (k, v) => void (veri[k] = v) };
}

const sonuc = (icerik: string, nereden: 'cache' | 'db' = 'db'): KaynakSonucu => ({ icerik, nereden, sure_ms: 3 });

function komutlar(o: { getir?: KaynakSonucu | Error; taze?: KaynakSonucu | Error; ddl?: DdlSonucu }) {
  const cevap = <T,>(v: T | Error | undefined) => (v instanceof Error || v === undefined ? Promise.reject(v ?? new Error('yok')) : Promise.resolve(v));
  return {
    kaynakGetir: vi.fn(() => cevap(o.getir)),
    kaynakGetirTaze: vi.fn(() => cevap(o.taze)),
    ddlAl: vi.fn(() => cevap(o.ddl)),
    gitDurum: vi.fn(() => Promise.resolve([])),
  } satisfies KaynakKomutlari;
}

let kok: Root;
let kap: HTMLDivElement;
beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
  editor = null;
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

async function goster(p: Partial<KaynakSekmesiOzellikleri> & { komutlar: KaynakKomutlari }) {
  const geri = { onMesaj: vi.fn(), onKirli: vi.fn(), onOlcum: vi.fn(), onUyeAc: vi.fn(), onTanimGit: vi.fn(), onTestBlogu: vi.fn() };
  const oz: KaynakSekmesiOzellikleri = { owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG', baglanti: 'DEV', baglantiAcik: true, Editor, ...geri, ...p };
  await act(async () => kok.render(<KaynakSekmesi {...oz} />));
  await act(async () => undefined);
  return geri;
}
const afis = () => kap.querySelector('[data-afis="db-degisti"]');
const tikla = (eylem: string) => act(() => (kap.querySelector(`[data-eylem="${eylem}"]`) as HTMLButtonElement).click());

describe('freshness after a cached text', () => {
  it('asks the database once and does nothing when it holds the same text', async () => {
    const k = komutlar({ getir: sonuc('govde', 'cache'), taze: sonuc('govde') });
    const g = await goster({ komutlar: k });
    expect(editor?.icerik).toBe('govde');
    expect(k.kaynakGetirTaze).toHaveBeenCalledTimes(1);
    expect(g.onMesaj).not.toHaveBeenCalled();
    expect(afis()).toBeNull();
    expect(g.onOlcum).toHaveBeenCalledWith('kaynak_ui', 3, 'HR.PKG cache');
  });

  it('replaces the text and says so when there are no edits', async () => {
    const k = komutlar({ getir: sonuc('eski', 'cache'), taze: sonuc('yeni') });
    const g = await goster({ komutlar: k });
    expect(editor?.icerik).toBe('yeni');
    expect(g.onMesaj).toHaveBeenCalledWith(cevir('kaynak.tazelendi', 'HR.PKG'));
  });

  it('never asks after a text that came from the database', async () => {
    const k = komutlar({ getir: sonuc('govde', 'db') });
    await goster({ komutlar: k });
    expect(k.kaynakGetirTaze).not.toHaveBeenCalled();
  });

  it('shows the banner over unsaved edits: Keep mine keeps them, Load database version drops them and the draft', async () => {
    vi.useFakeTimers();
    const depo = bellek();
    let taze: (v: KaynakSonucu) => void = () => undefined;
    const k = komutlar({ getir: sonuc('eski', 'cache') });
    k.kaynakGetirTaze.mockImplementation(() => new Promise((coz) => (taze = coz)));
    const g = await goster({ komutlar: k, depo });
    yaz('benim');
    await act(async () => taze(sonuc('yeni')));
    expect(afis()?.textContent).toContain(cevir('kaynak.db-degisti', 'HR.PKG'));
    tikla('kaynak-benimki');
    expect(afis()).toBeNull();
    expect(g.onKirli).toHaveBeenLastCalledWith(true);

    // shown again: hidden and visible once more, the same newer text comes back
    k.kaynakGetirTaze.mockImplementation(() => Promise.resolve(sonuc('yeni')));
    act(() => vi.advanceTimersByTime(300));
    expect(JSON.parse(depo.veri[TASLAK_ANAHTARI])['DEV::HR.PACKAGE BODY.PKG'].metin).toBe('benim');
    await goster({ komutlar: k, depo, aktifMi: false });
    const sonra = await goster({ komutlar: k, depo, aktifMi: true });
    tikla('kaynak-db-yukle');
    expect(editor?.icerik).toBe('yeni');
    expect(afis()).toBeNull();
    expect(sonra.onKirli).toHaveBeenLastCalledWith(false);
    expect(JSON.parse(depo.veri[TASLAK_ANAHTARI])).toEqual({});
  });

  it('stays silent when the fresh read fails', async () => {
    const k = komutlar({ getir: sonuc('govde', 'cache'), taze: new Error('ORA-03113') });
    const g = await goster({ komutlar: k });
    expect(g.onMesaj).not.toHaveBeenCalled();
    expect(editor?.icerik).toBe('govde');
  });
});

describe('drafts', () => {
  it('are restored over the loaded text and make the tab dirty; typing back removes them', async () => {
    vi.useFakeTimers();
    const depo = bellek({ [TASLAK_ANAHTARI]: JSON.stringify({ 'DEV::HR.PACKAGE BODY.PKG': { metin: 'taslak', zaman: 1 } }) });
    const g = await goster({ komutlar: komutlar({ getir: sonuc('govde') }), depo });
    expect(editor?.icerik).toBe('taslak');
    expect(g.onKirli).toHaveBeenLastCalledWith(true);
    yaz('govde');
    expect(g.onKirli).toHaveBeenLastCalledWith(false);
    act(() => vi.advanceTimersByTime(299));
    expect(depo.veri[TASLAK_ANAHTARI]).toContain('taslak');
    act(() => vi.advanceTimersByTime(1));
    expect(JSON.parse(depo.veri[TASLAK_ANAHTARI])).toEqual({});
  });

  it('are written at once when the view goes away within the pause', async () => {
    vi.useFakeTimers();
    const depo = bellek();
    await goster({ komutlar: komutlar({ getir: sonuc('govde') }), depo });
    yaz('degisti');
    act(() => kok.unmount());
    kok = createRoot(kap);
    expect(JSON.parse(depo.veri[TASLAK_ANAHTARI])['DEV::HR.PACKAGE BODY.PKG'].metin).toBe('degisti');
  });

  it('a member tab shows its package body draft without marking itself dirty', async () => {
    const depo = bellek({ [TASLAK_ANAHTARI]: JSON.stringify({ 'DEV::HR.PACKAGE BODY.PKG': { metin: 'taslak', zaman: 1 } }) });
    const g = await goster({ komutlar: komutlar({ getir: sonuc('govde') }), depo, uye: 'GET_ROW' });
    expect(editor?.icerik).toBe('taslak');
    expect(editor?.saltOkunur).toBe(true);
    expect(g.onKirli).not.toHaveBeenCalledWith(true);
  });
});

describe('DDL mode', () => {
  it('joins DDL and index DDL under the comment, read-only', async () => {
    const k = komutlar({ ddl: { ddl: '\n  CREATE TABLE "HR"."T" (A NUMBER);', ek: '\n  CREATE INDEX "HR"."I" ON "HR"."T" (A);', grantlar: [], hata: null } });
    await goster({ komutlar: k, tip: 'TABLE', obje: 'T', ddl: true });
    expect(editor?.icerik).toBe(`${cevir('kaynak.ddl-yorum', 'TABLE')}\nCREATE TABLE "HR"."T" (A NUMBER);\n\n\n  CREATE INDEX "HR"."I" ON "HR"."T" (A);`);
    expect(editor?.saltOkunur).toBe(true);
    expect(editor?.yerImiAnahtari).toBe('kaynak-ddl:HR.TABLE.T');
  });

  it.each([
    ['no DDL at all', { ddl: '  ', ek: '', grantlar: [], hata: null }, cevir('kaynak.ddl-yok', 'HR.T', cevir('obje-tip.TABLE'))],
    ['a failed DDL query', { ddl: '-- Could not fetch DDL: ORA-31603: x', ek: '', grantlar: [], hata: 'ORA-31603: x' }, hataMetni('ORA-31603: x')],
  ])('%s shows the failure in place of the editor and as a message', async (_ad, ddl: DdlSonucu, beklenen) => {
    const g = await goster({ komutlar: komutlar({ ddl }), tip: 'TABLE', obje: 'T', ddl: true });
    expect(editor).toBeNull();
    expect(kap.querySelector('.kaynak-hata')?.textContent).toBe(beklenen);
    expect(g.onMesaj).toHaveBeenCalledWith(cevir('kaynak.acilamadi', 'HR.T', beklenen));
  });
});

describe('loading states', () => {
  it('waits while the connection is closed and loads once it opens', async () => {
    const k = komutlar({ getir: new Error('bağlantı yok: DEV') });
    const g = await goster({ komutlar: k, baglantiAcik: false });
    expect(kap.textContent).toContain(cevir('kaynak.baglaninca-yuklenecek', 'DEV'));
    expect(g.onMesaj).not.toHaveBeenCalled();
    k.kaynakGetir.mockImplementation(() => Promise.resolve(sonuc('govde')));
    await goster({ komutlar: k, baglantiAcik: true });
    expect(editor?.icerik).toBe('govde');
  });
});

describe('contents panel', () => {
  it('lists 500 of 600 procedures with the note, filters and counts', async () => {
    const metin = ['PACKAGE BODY pkg AS', ...Array.from({ length: 600 }, (_, i) => `  PROCEDURE islem_${i} IS BEGIN NULL; END;`), 'END;'].join('\n');
    await goster({ komutlar: komutlar({ getir: sonuc(metin) }) });
    tikla('kaynak-icerik');
    // The list holds 500 and builds the rows in view: the first ones, then the last after a scroll.
    const liste = kap.querySelector('.kaynak-uye-liste') as HTMLElement;
    expect(liste.dataset.adet).toBe('500');
    expect(kap.querySelector('[data-sayi]')?.textContent).toBe('500');
    const adlar = () => [...kap.querySelectorAll('[data-uye]')].map((e) => e.getAttribute('data-uye'));
    expect(adlar()[0]).toBe('islem_0');
    expect(adlar().length).toBeLessThan(100);
    Object.defineProperty(liste, 'scrollTop', { configurable: true, value: 500 * UYE_SATIR_YUKSEKLIGI });
    act(() => liste.dispatchEvent(new Event('scroll')));
    expect(adlar().at(-1)).toBe('islem_499');
    expect(adlar()).not.toContain('islem_500');
    expect(kap.querySelector('[data-not="tavan"]')?.textContent).toBe(cevir('kaynak.uye-tavan', 500));
    Object.defineProperty(liste, 'scrollTop', { configurable: true, value: 0 });
    act(() => liste.dispatchEvent(new Event('scroll')));
    const ara = kap.querySelector('input[type="search"]') as HTMLInputElement;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set?.call(ara, 'islem_49');
      ara.dispatchEvent(new Event('input', { bubbles: true }));
    });
    // islem_49 and islem_490…499
    expect(kap.querySelector('[data-sayi]')?.textContent).toBe('11/500');
    expect(kap.querySelector('[data-uye] mark')?.textContent).toBe('islem_49');
  });
});

describe('contents panel ordered by kind', () => {
  it('heads procedures before functions, each group by name', async () => {
    const metin = ['PACKAGE BODY pkg AS', '  FUNCTION b_f RETURN NUMBER IS BEGIN RETURN 1; END;', '  PROCEDURE z_p IS BEGIN NULL; END;',
      '  FUNCTION a_f RETURN NUMBER IS BEGIN RETURN 1; END;', '  PROCEDURE c_p IS BEGIN NULL; END;', 'END;'].join('\n');
    await goster({ komutlar: komutlar({ getir: sonuc(metin) }), depo: bellek({ 'kaynak-uye-sira': 'tur' }) });
    tikla('kaynak-icerik');
    const satirlar = [...kap.querySelectorAll('.kaynak-uye-liste li')].map((e) => e.getAttribute('data-uye') ?? `# ${e.textContent}`);
    expect(satirlar).toEqual([`# ${cevir('kaynak.uye-prosedurler')}`, 'c_p', 'z_p', `# ${cevir('kaynak.uye-fonksiyonlar')}`, 'a_f', 'b_f']);
    expect(kap.querySelector('.kaynak-uye-liste')?.getAttribute('data-adet')).toBe('6');
  });
});

describe('go to definition and test blocks', () => {
  const govde = ['PACKAGE BODY pkg AS', '  FUNCTION f(p IN NUMBER) RETURN NUMBER;', '  FUNCTION f(p IN NUMBER) RETURN NUMBER IS BEGIN RETURN p; END;', 'END;'].join('\n');

  it('opens a member of this package in a member tab, other names through the host', async () => {
    const g = await goster({ komutlar: komutlar({ getir: sonuc(govde) }) });
    act(() => editor?.onTanimGit?.('f', '', 0));
    expect(g.onUyeAc).toHaveBeenCalledWith('f', 'PACKAGE BODY');
    act(() => editor?.onTanimGit?.('f', 'BASKA', 0));
    expect(g.onTanimGit).toHaveBeenCalledWith('f', 'BASKA');
    act(() => editor?.onTanimGit?.('employees', '', 0));
    expect(g.onTanimGit).toHaveBeenCalledWith('employees', undefined);
  });

  it('builds the block of the member holding the line when the word is none', async () => {
    const g = await goster({ komutlar: komutlar({ getir: sonuc(govde) }) });
    act(() => editor?.onTestEt?.('p', '', 3));
    expect(g.onTestBlogu).toHaveBeenCalledWith(cevir('kaynak.test-baslik', 'f'), expect.stringContaining('sonuc_ := HR.PKG.f('));
    act(() => editor?.onTestEt?.('yok', '', 1));
    expect(g.onMesaj).toHaveBeenCalledWith(cevir('kaynak.imza-yok', 'yok'));
  });
});

describe('a searched word', () => {
  const govde = 'PACKAGE BODY pkg AS\n  v_toplam NUMBER;\n  PROCEDURE toplam_al IS BEGIN NULL; END;\nEND;';
  const bas = govde.indexOf('toplam_al');
  // An editor that hands its control to the view, as the real one does when it is built.
  const secimler: [number, number][] = [];
  function KontrolluEditor(p: KodEditoruOzellikleri) {
    editor = p;
    const metin = p.icerik ?? '';
    p.disKontrol?.({
      durum: () => ({ metin }),
      araligiSec: (b: number, s: number) => void secimler.push([b, s]),
      satiraGit: () => undefined,
    } as unknown as KodEditoruKontrolu);
    return <pre data-editor>{p.icerik}</pre>;
  }
  beforeEach(() => void (secimler.length = 0));

  it('is selected once in the loaded text, not again when the editor is rebuilt', async () => {
    await goster({ komutlar: komutlar({ getir: sonuc(govde) }), Editor: KontrolluEditor, aranan: 'TOPLAM', tip: 'PROCEDURE' });
    expect(secimler).toEqual([[bas, bas + 6]]);
    expect(editor?.ilkSatir).toBe(1);
    // reading to editing rebuilds the editor with the same text
    tikla('kaynak-duzenle');
    expect(editor?.saltOkunur).toBe(false);
    expect(secimler).toEqual([[bas, bas + 6]]);
  });

  it('moves when the open tab is asked for another word', async () => {
    const k = komutlar({ getir: sonuc(govde) });
    const oz = { owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG', baglanti: 'DEV', baglantiAcik: true, Editor: KontrolluEditor, komutlar: k };
    await act(async () => kok.render(<KaynakSekmesi {...oz} aranan="toplam" />));
    await act(async () => undefined);
    await act(async () => kok.render(<KaynakSekmesi {...oz} aranan="v_toplam" />));
    const v = govde.indexOf('v_toplam');
    expect(secimler).toEqual([
      [bas, bas + 6],
      [v, v + 8],
    ]);
    expect(k.kaynakGetir).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a line to show', { satir: 3 }],
    ['a member to show', { hedef: 'toplam_al' }],
  ])('gives way to %s', async (_ad, ek) => {
    await goster({ komutlar: komutlar({ getir: sonuc(govde) }), Editor: KontrolluEditor, aranan: 'toplam', ...ek });
    expect(secimler).toEqual([]);
    expect(editor?.ilkSatir).toBe(3);
  });
});
