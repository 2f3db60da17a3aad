// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { YER_IMI_DEPO_ANAHTARI, yerImleriYaz, type YerImiHaritasi } from '../editor/yerImleri';
import { depoOlustur } from '../ortak/depo';
import { bolmedekiEditoreGit } from './editoreGit';
import { YER_IMI_GECIKMESI_MS } from './yonetici';
import { kaynakAnahtariCoz, YerImleriKutusu, yerImiGruplari, type YerImiKaynagi } from './YerImleriKutusu';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const y = (satir: number, metin = `line ${satir}`) => ({ satir, metin });

describe('bookmark keys of sources', () => {
  it.each([
    ['kaynak:HR.PACKAGE BODY.PKG_EMP', { owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG_EMP', ddl: false }],
    ['kaynak-ddl:HR.TABLE.T', { owner: 'HR', tip: 'TABLE', obje: 'T', ddl: true }],
    // a quoted name may hold a dot: the owner and the type end at the first two
    ['kaynak:HR.VIEW.A.B', { owner: 'HR', tip: 'VIEW', obje: 'A.B', ddl: false }],
    ['kaynak:HR.PROCEDURE', null],
    ['ws:3', null],
    ['kaynakx:HR.VIEW.V', null],
  ])('%s', (anahtar, beklenen) => {
    expect(kaynakAnahtariCoz(anahtar)).toEqual(beklenen);
  });
});

describe('grouping the store', () => {
  const worksheetler = [
    { wsId: 4, baslik: 'Raporlar' },
    { wsId: 1, baslik: 'Worksheet 1' },
  ];

  it('puts worksheets first in strip order under their titles, then sources by owner and name', () => {
    const harita: YerImiHaritasi = {
      'kaynak:SCOTT.PROCEDURE.B_PROC': [y(3)],
      'ws:1': [y(2), y(9)],
      'kaynak:HR.PACKAGE BODY.PKG': [y(40)],
      'ws:4': [y(12, 'select * from t')],
      'kaynak-ddl:HR.TABLE.EMP': [y(1)],
    };
    expect(yerImiGruplari(harita, worksheetler).map((g) => [g.anahtar, g.baslik, g.satirlar.map((s) => s.satir)])).toEqual([
      ['ws:4', 'Raporlar', [12]],
      ['ws:1', 'Worksheet 1', [2, 9]],
      ['kaynak-ddl:HR.TABLE.EMP', 'HR.EMP', [1]],
      ['kaynak:HR.PACKAGE BODY.PKG', 'HR.PKG', [40]],
      ['kaynak:SCOTT.PROCEDURE.B_PROC', 'SCOTT.B_PROC', [3]],
    ]);
  });

  it('names a worksheet number no tab has as a new worksheet would be, after the open ones, and leaves out keys nothing can go to', () => {
    const harita: YerImiHaritasi = { 'ws:9': [y(1)], 'ws:1': [y(5)], 'ws:x': [y(1)], 'baska:anahtar': [y(1)], 'kaynak:HR': [y(1)], 'ws:4': [] };
    expect(yerImiGruplari(harita, worksheetler).map((g) => [g.anahtar, g.baslik])).toEqual([
      ['ws:1', 'Worksheet 1'],
      ['ws:9', 'Worksheet 9'],
    ]);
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
  vi.useRealTimers();
  delete window.__editorler;
});

function sahne(worksheetler: { id: string; wsId?: number; baslik: string }[]) {
  const depo = depoOlustur({ worksheetler });
  const gidilen: [string, number][] = [];
  const acilan: [YerImiKaynagi, string | undefined][] = [];
  const yonetici = {
    depo,
    worksheetListesi: () => depo.al().worksheetler.map((w) => ({ ...w, aktif: false, kirli: false, sabit: false, yol: null, ayrik: false })),
    yerImineGit: (anahtar: string, satir: number) => (gidilen.push([anahtar, satir]), true),
    al: () => ({ aktif: 'ws-1' }),
    satiraGidildi: () => undefined,
  } as unknown as Parameters<typeof YerImleriKutusu>[0]['yonetici'];
  const kaynakAc = (k: YerImiKaynagi, b: string | undefined) => (acilan.push([k, b]), null);
  act(() => kok.render(<YerImleriKutusu yonetici={yonetici} kaynakAc={kaynakAc} />));
  return { depo, gidilen, acilan };
}

const gruplar = () =>
  [...kap.querySelectorAll('[data-yer-imi-anahtari]')].map((g) => [
    g.querySelector('.sp-yer-imi-grup .sp-worksheet-ad')?.textContent,
    ...[...g.querySelectorAll('.sp-yer-imi')].map((r) => r.textContent),
  ]);
const satir = (anahtar: string, no: number) => kap.querySelector(`[data-yer-imi-anahtari="${anahtar}"] [data-satir="${no}"]`)!;
const tikla = (el: Element) => act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true })));

describe('the Bookmarks box', () => {
  it('says there are none, then follows the store as editors write to it', () => {
    sahne([{ id: 'a', wsId: 2, baslik: 'Worksheet 2' }]);
    expect(kap.querySelector('.sp-bos')?.textContent).toMatch(/^No bookmarks/);
    act(() => void yerImleriYaz('ws:2', [y(12, '  select 1 from dual'), y(3, 'begin')]));
    expect(gruplar()).toEqual([['Worksheet 2', '3begin', '12select 1 from dual']]);
    act(() => void yerImleriYaz('ws:2', []));
    expect(kap.querySelector('.sp-bos')).not.toBeNull();
  });

  it('reads the store again when another window of the program wrote it', () => {
    sahne([{ id: 'a', wsId: 5, baslik: 'Worksheet 5' }]);
    localStorage.setItem(YER_IMI_DEPO_ANAHTARI, JSON.stringify({ 'ws:5': [y(7)] }));
    act(() => void window.dispatchEvent(new StorageEvent('storage', { key: YER_IMI_DEPO_ANAHTARI })));
    expect(gruplar()).toEqual([['Worksheet 5', '7line 7']]);
  });

  it('follows a renamed worksheet', () => {
    const { depo } = sahne([{ id: 'a', wsId: 1, baslik: 'Worksheet 1' }]);
    act(() => void yerImleriYaz('ws:1', [y(4)]));
    act(() => depo.ayarla({ worksheetler: [{ id: 'a', wsId: 1, baslik: 'Yükleme' }] }));
    expect(gruplar()[0][0]).toBe('Yükleme');
  });

  it('goes to a worksheet row through the tab area and opens a source row by its object', () => {
    const { gidilen, acilan } = sahne([{ id: 'a', wsId: 3, baslik: 'Worksheet 3' }]);
    act(() => {
      yerImleriYaz('ws:3', [y(12)]);
      yerImleriYaz('kaynak:HR.PACKAGE BODY.PKG', [y(40)]);
    });
    tikla(satir('ws:3', 12));
    tikla(satir('kaynak:HR.PACKAGE BODY.PKG', 40));
    expect(gidilen).toEqual([['ws:3', 12]]);
    expect(acilan).toEqual([[{ owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG', ddl: false }, undefined]]);
  });

  it('opens a source row on the connection its tab had, not the window\'s', () => {
    const { acilan } = sahne([]);
    act(() => {
      yerImleriYaz('kaynak:HR.PACKAGE BODY.PKG', [{ satir: 40, metin: 'x', baglanti: 'TEST' }]);
      yerImleriYaz('kaynak-ddl:HR.TABLE.T', [{ satir: 1, metin: 'y', baglanti: 'PROD' }]);
    });
    tikla(satir('kaynak:HR.PACKAGE BODY.PKG', 40));
    tikla(satir('kaynak-ddl:HR.TABLE.T', 1));
    expect(acilan.map(([k, b]) => [k.obje, b])).toEqual([
      ['PKG', 'TEST'],
      ['T', 'PROD'],
    ]);
  });
});

describe('moving the cursor in a tab that builds its editor later', () => {
  function sahteEditor(satirSayisi: number) {
    const dugum = document.createElement('div');
    const izler: string[] = [];
    const editor = {
      getDomNode: () => dugum,
      getModel: () => ({ getLineCount: () => satirSayisi }),
      revealLineInCenter: (s: number) => izler.push(`goster ${s}`),
      setPosition: (p: { lineNumber: number; column: number }) => izler.push(`imlec ${p.lineNumber}:${p.column}`),
      focus: () => izler.push('odak'),
    };
    return { dugum, izler, editor };
  }

  function bolme(id: string) {
    const b = document.createElement('div');
    b.dataset.sekmeIcerik = id;
    kap.appendChild(b);
    return b;
  }

  it('waits for the editor of that pane, not another one, and moves once', async () => {
    vi.useFakeTimers();
    const hedef = bolme('kaynak-1');
    const baska = bolme('ws-2');
    const ilk = sahteEditor(100);
    baska.appendChild(ilk.dugum);
    window.__editorler = new Set([ilk.editor as never]);
    bolmedekiEditoreGit('kaynak-1', 40);
    vi.advanceTimersByTime(YER_IMI_GECIKMESI_MS);
    expect(ilk.izler).toEqual([]);
    const yeni = sahteEditor(100);
    window.__editorler.add(yeni.editor as never);
    hedef.appendChild(yeni.dugum);
    await Promise.resolve();
    expect(yeni.izler).toEqual(['goster 40', 'imlec 40:1', 'odak']);
    hedef.appendChild(document.createElement('span'));
    await Promise.resolve();
    expect(yeni.izler).toHaveLength(3);
  });

  it('moves an editor already there after the pane had time to show, to the last line at most', () => {
    vi.useFakeTimers();
    const e = sahteEditor(20);
    bolme('ws-5').appendChild(e.dugum);
    window.__editorler = new Set([e.editor as never]);
    bolmedekiEditoreGit('ws-5', 40);
    vi.advanceTimersByTime(YER_IMI_GECIKMESI_MS - 1);
    expect(e.izler).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(e.izler).toEqual(['goster 20', 'imlec 20:1', 'odak']);
  });
});
