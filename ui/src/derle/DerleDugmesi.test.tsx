// @vitest-environment jsdom
import { act, useEffect } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { KaynakDerlemeSonucu, KaynakSonucu, TopluDerlemeSonucu } from '../api/komutlar';
import type { KodEditoruKontrolu, KodEditoruOzellikleri } from '../editor/KodEditoru';
import { hataMetni } from '../hata/hataMetni';
import { KaynakSekmesi, type KaynakKomutlari } from '../kaynak/KaynakSekmesi';
import type { Depo } from '../kaynak/kaynakMantigi';
import { agacDerle } from './agacDerle';
import { DerleDugmesi, type DerleKomutlari } from './DerleDugmesi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let editor: KodEditoruOzellikleri | null = null;
const satiraGit = vi.fn();
function Editor(p: KodEditoruOzellikleri) {
  editor = p;
  useEffect(() => p.disKontrol?.({ satiraGit } as unknown as KodEditoruKontrolu), [p]);
  return <pre data-editor>{p.icerik}</pre>;
}
const yaz = (metin: string) => act(() => editor?.onDegisim?.(metin, 0, null));
const bellek = (): Depo => {
  const v: Record<string, string> = {};
  return { getItem: (k) => v[k] ?? null, setItem: (k, d) => void (v[k] = d) };
};
const sonuc = (icerik: string): KaynakSonucu => ({ icerik, nereden: 'db', sure_ms: 1 });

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
  document.body.innerHTML = '';
});

const HATALI: KaynakDerlemeSonucu = {
  durum: 'INVALID',
  hatalar: [
    { LINE: 3, POSITION: 7, ATTRIBUTE: 'ERROR', TEXT: "PLS-00201: identifier 'X' must be declared  " },
    { LINE: '0', POSITION: null, ATTRIBUTE: 'ERROR', TEXT: 'PL/SQL: Statement ignored' },
    { LINE: 1, POSITION: 1, ATTRIBUTE: 'WARNING', TEXT: 'PLW-05018: unit P omitted optional AUTHID clause' },
  ],
};

async function goster(o: { taze?: string | Error; derle?: KaynakDerlemeSonucu | Error; baglanti?: string | null }) {
  const cevap = <T,>(v: T | Error | undefined) => (v instanceof Error || v === undefined ? Promise.reject(v ?? 'yok') : Promise.resolve(v));
  const kaynak: KaynakKomutlari = {
    kaynakGetir: vi.fn(() => Promise.resolve(sonuc('ilk'))),
    kaynakGetirTaze: vi.fn(() => Promise.resolve(sonuc('ilk'))),
    ddlAl: vi.fn(() => Promise.reject(new Error('yok'))),
    gitDurum: vi.fn(() => Promise.resolve([])),
  };
  const derle: DerleKomutlari = {
    kaynakGetirTaze: vi.fn(() => cevap(typeof o.taze === 'string' ? sonuc(o.taze) : o.taze)),
    kaynakDerle: vi.fn(() => cevap(o.derle)),
  };
  const onMesaj = vi.fn();
  await act(async () =>
    kok.render(
      <KaynakSekmesi
        owner="HR"
        tip="PROCEDURE"
        obje="P"
        baglanti={o.baglanti === undefined ? 'DEV' : o.baglanti}
        baglantiAcik
        Editor={Editor}
        komutlar={kaynak}
        depo={bellek()}
        onMesaj={vi.fn()}
        derleDugmesi={(b) => <DerleDugmesi b={b} onMesaj={onMesaj} komutlar={derle} />}
      />,
    ),
  );
  await act(async () => undefined);
  await act(async () => (kap.querySelector('[data-eylem="kaynak-duzenle"]') as HTMLButtonElement).click());
  return { derle, onMesaj };
}
const tikla = async (eylem: string) => act(async () => (document.querySelector(`[data-eylem="${eylem}"]`) as HTMLButtonElement).click());

describe('the source view compile', () => {
  it('shows every row as a marker and in the panel, with the counts in the message', async () => {
    const { derle, onMesaj } = await goster({ taze: 'ilk', derle: HATALI });
    await yaz('yeni metin');
    await tikla('kaynak-derle');
    expect(derle.kaynakDerle).toHaveBeenCalledWith('DEV', 'HR', 'PROCEDURE', 'P', 'yeni metin');
    expect(onMesaj).toHaveBeenCalledWith('HR.P compiled: INVALID — 2 errors — 1 warning');
    expect(editor?.isaretler).toEqual([
      { satir: 3, kolon: 7, mesaj: "PLS-00201: identifier 'X' must be declared", uyari: false },
      { satir: 1, kolon: 1, mesaj: 'PL/SQL: Statement ignored', uyari: false },
      { satir: 1, kolon: 1, mesaj: 'PLW-05018: unit P omitted optional AUTHID clause', uyari: true },
    ]);
    const satirlar = [...kap.querySelectorAll('[data-panel="derleme"] .derle-satiri')].map((e) => [e.textContent, e.className]);
    expect(satirlar).toEqual([
      ["line 3:7 PLS-00201: identifier 'X' must be declared", 'derle-satiri hata'],
      ['line 1:1 PL/SQL: Statement ignored', 'derle-satiri hata'],
      ['line 1:1 PLW-05018: unit P omitted optional AUTHID clause', 'derle-satiri uyari'],
    ]);
    expect(kap.querySelector('[data-derle-durum]')?.textContent).toBe('INVALID');
  });

  it('a click on a row of the panel moves the cursor to its line', async () => {
    await goster({ taze: 'ilk', derle: HATALI });
    await tikla('kaynak-derle');
    satiraGit.mockClear();
    const satirlar = [...kap.querySelectorAll<HTMLButtonElement>('[data-panel="derleme"] .derle-satiri')];
    for (const [i, beklenen] of [[0, 3], [2, 1]] as const) {
      await act(async () => satirlar[i].click());
      expect(satiraGit).toHaveBeenLastCalledWith(beklenen);
    }
    expect(satiraGit).toHaveBeenCalledTimes(2);
  });

  it('keeps the result, its markers and its panel when editing ends; only the button goes', async () => {
    await goster({ taze: 'ilk', derle: HATALI });
    await yaz('yeni metin');
    await tikla('kaynak-derle');
    const isaretler = editor?.isaretler;
    expect(isaretler).toHaveLength(3);
    await tikla('kaynak-duzenle');
    expect(editor?.saltOkunur).toBe(true);
    expect(editor?.icerik).toBe('yeni metin');
    expect(editor?.isaretler).toEqual(isaretler);
    expect(kap.querySelectorAll('[data-panel="derleme"] .derle-satiri')).toHaveLength(3);
    expect(kap.querySelector('[data-derle-durum]')?.textContent).toBe('INVALID');
    expect(kap.querySelector('[data-eylem="kaynak-derle"]')).toBeNull();
    // back to editing: the same result, and the button to compile again
    await tikla('kaynak-duzenle');
    expect(kap.querySelectorAll('[data-panel="derleme"] .derle-satiri')).toHaveLength(3);
    expect(kap.querySelector('[data-eylem="kaynak-derle"]')).not.toBeNull();
  });

  it('a clean compile clears the markers and the panel', async () => {
    const { derle, onMesaj } = await goster({ taze: 'ilk', derle: HATALI });
    await tikla('kaynak-derle');
    vi.mocked(derle.kaynakDerle).mockResolvedValue({ durum: 'VALID', hatalar: [] });
    await tikla('kaynak-derle');
    expect(onMesaj).toHaveBeenLastCalledWith('HR.P compiled: VALID');
    expect(editor?.isaretler).toEqual([]);
    expect(kap.querySelector('[data-panel="derleme"]')).toBeNull();
  });

  it('asks before overwriting a version compiled elsewhere, and compiles only when told to', async () => {
    const { derle } = await goster({ taze: 'baskasinin', derle: { durum: 'VALID', hatalar: null } });
    await yaz('benim');
    await tikla('kaynak-derle');
    expect(document.querySelector('[role="alertdialog"]')?.textContent).toContain('HR.P was compiled from somewhere else');
    expect(derle.kaynakDerle).not.toHaveBeenCalled();
    await tikla('kaynak-yine-de-derle');
    expect(derle.kaynakDerle).toHaveBeenCalledWith('DEV', 'HR', 'PROCEDURE', 'P', 'benim');
    expect(document.querySelector('[role="alertdialog"]')).toBeNull();

    await yaz('benim 2');
    await tikla('kaynak-derle');
    await tikla('kaynak-cakisma-yukle');
    expect(editor?.icerik).toBe('baskasinin');
    expect(derle.kaynakDerle).toHaveBeenCalledTimes(1);
  });

  it('a failed check does not stop the compile; a failed compile is a message', async () => {
    const hata = new Error('ORA-01031: insufficient privileges');
    const { onMesaj } = await goster({ taze: new Error('ORA-03113'), derle: hata });
    await tikla('kaynak-derle');
    expect(onMesaj).toHaveBeenCalledWith(`Compile error: ${hataMetni(hata)}`);
  });

  it('without a connection says so and sends nothing', async () => {
    const { derle, onMesaj } = await goster({ baglanti: null });
    await tikla('kaynak-derle');
    expect(onMesaj).toHaveBeenCalledWith('Compiling needs a connection');
    expect(derle.kaynakGetirTaze).not.toHaveBeenCalled();
  });
});

describe("the tree's compile", () => {
  it.each<[string, TopluDerlemeSonucu | Error, string]>([
    ['compiled', { basarili: 1, toplam: 1, basarisiz: [], dogrulandi: true }, 'HR.P compiled'],
    ['failed with its first error', { basarili: 0, toplam: 1, basarisiz: [{ owner: 'HR', ad: 'P', tip: 'PROCEDURE', hata: '3:7 PLS-00201' }], dogrulandi: true }, 'HR.P did not compile: 3:7 PLS-00201'],
    ['failed without an error text', { basarili: 0, toplam: 1, basarisiz: [{ owner: 'HR', ad: 'P', tip: 'PROCEDURE', hata: '' }], dogrulandi: true }, 'HR.P did not compile: no error text in ALL_ERRORS (still INVALID)'],
    ['refused', new Error('ORA-03113: end-of-file on communication channel'), hataMetni(new Error('ORA-03113: end-of-file on communication channel'))],
  ])('%s', async (_ad, cevap, beklenen) => {
    const mesaj = vi.fn();
    const derle = vi.fn(() => (cevap instanceof Error ? Promise.reject(cevap) : Promise.resolve(cevap)));
    await agacDerle('DEV', 'HR', 'PROCEDURE', 'P', mesaj, derle);
    expect(derle).toHaveBeenCalledWith('DEV', [{ owner: 'HR', ad: 'P', tip: 'PROCEDURE' }]);
    expect(mesaj).toHaveBeenCalledWith(beklenen);
  });
});
