// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { DebugAdimIsleyicileri } from './eylemler';

let kopru: SahteKopru;
let kayit: typeof import('./kayit');
let eylemler: typeof import('./eylemler');
let depo: typeof import('../ayarlar/depo');
let menu: ReturnType<typeof vi.fn<(kimlik: string) => void>>;
let birak: () => void;

const tus = (key: string, shift = false, repeat = false) => {
  const e = new KeyboardEvent('keydown', { key, shiftKey: shift, cancelable: true, repeat });
  kayit.tusIsle(e, false);
};

const sonHarita = () => {
  const giden = kopru.komutlar.filter((k) => k.komut === 'native_kisayollari_guncelle').at(-1);
  return (giden?.arguman as { harita: Record<string, string> } | undefined)?.harita;
};

beforeEach(async () => {
  vi.resetModules();
  localStorage.clear();
  vi.stubGlobal('navigator', { platform: 'Win32', language: 'en-US' });
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kayit = await import('./kayit');
  eylemler = await import('./eylemler');
  depo = await import('../ayarlar/depo');
  menu = vi.fn();
  birak = eylemler.anaPencereKisayollariniKur({ menuEylemi: menu, satiraGit: vi.fn(), geri: vi.fn(), ileri: vi.fn(), zoom: vi.fn() });
  await bekleyenleriIlerlet();
});

afterEach(() => {
  birak();
  vi.unstubAllGlobals();
});

describe('main window shortcuts', () => {
  it('runs the statement with F8 in the default profile; a debug session takes F8 over and gives it back', () => {
    const devam = vi.fn();
    tus('F8');
    const birakDebug = eylemler.debugKisayollariniKur({ debugDevam: devam, debugAtla: vi.fn(), debugGir: vi.fn(), debugCik: vi.fn(), debugDurdur: vi.fn() });
    tus('F8');
    birakDebug();
    tus('F8');
    expect(menu.mock.calls).toEqual([['calistir-statement'], ['calistir-statement']]);
    expect(devam).toHaveBeenCalledTimes(1);
  });

  it('in the tessaravondel profile F5 runs the script; Shift+F5 stops a debug session', () => {
    depo.ayarlariGuncelle({ kisayolProfili: 'tessaravondel' });
    const durdur = vi.fn();
    eylemler.debugKisayollariniKur({ debugDevam: vi.fn(), debugAtla: vi.fn(), debugGir: vi.fn(), debugCik: vi.fn(), debugDurdur: durdur });
    tus('F5');
    tus('F5', true);
    expect(menu.mock.calls).toEqual([['calistir-script']]);
    expect(durdur).toHaveBeenCalledTimes(1);
  });

  // Each case: the key presses (true for a held key's repeat), then how many steps ran and how
  // many statement runs; a held key is one press to a step, while the run key keeps its repeats.
  it.each([
    ['a step key held down steps once', true, [false, true, true], 1, 0],
    ['each press of a step key is a step', true, [false, false], 2, 0],
    ['a key held from before the session steps not at all', true, [true, true], 0, 0],
    ['without a session the key runs the statement on every repeat, as before', false, [false, true], 0, 2],
  ])('%s', (_ad, oturum, basislar, adim, kosu) => {
    const devam = vi.fn();
    const birakDebug = oturum ? eylemler.debugKisayollariniKur({ debugDevam: devam, debugAtla: vi.fn(), debugGir: vi.fn(), debugCik: vi.fn(), debugDurdur: vi.fn() }) : () => undefined;
    for (const tekrar of basislar) tus('F8', false, tekrar);
    birakDebug();
    expect([devam.mock.calls.length, menu.mock.calls.length]).toEqual([adim, kosu]);
  });

  it('a held step key reaching the registry from a code editor steps once', () => {
    const devam = vi.fn();
    eylemler.debugKisayollariniKur({ debugDevam: devam, debugAtla: vi.fn(), debugGir: vi.fn(), debugCik: vi.fn(), debugDurdur: vi.fn() });
    const editor = document.createElement('div');
    editor.className = 'monaco-editor';
    const alan = document.createElement('textarea');
    editor.appendChild(alan);
    document.body.appendChild(editor);
    for (const repeat of [false, true, true]) {
      const e = new KeyboardEvent('keydown', { key: 'F8', cancelable: true, bubbles: true, repeat });
      Object.defineProperty(e, 'target', { value: alan });
      kayit.editorTusuIsle(e);
      expect(e.defaultPrevented).toBe(true);
    }
    editor.remove();
    expect(devam).toHaveBeenCalledTimes(1);
  });

  it('lays the step keys the same way whatever order their handlers come in', () => {
    // Two step actions on one key (possible through an imported map): the same one must win each time.
    depo.ayarlariGuncelle({ kisayolOzel: { debugDevam: 'f6', debugDurdur: 'f6' } });
    const calisan = (sira: (keyof DebugAdimIsleyicileri)[]) => {
      const cagrilar: string[] = [];
      const isleyiciler = Object.fromEntries(sira.map((ad) => [ad, () => void cagrilar.push(ad)])) as unknown as DebugAdimIsleyicileri;
      const birakDebug = eylemler.debugKisayollariniKur(isleyiciler);
      tus('F6');
      birakDebug();
      tus('F6');
      return cagrilar;
    };
    const ileri = calisan(['debugDevam', 'debugAtla', 'debugGir', 'debugCik', 'debugDurdur']);
    const geri = calisan(['debugDurdur', 'debugCik', 'debugGir', 'debugAtla', 'debugDevam']);
    expect(ileri).toHaveLength(1);
    expect(geri).toEqual(ileri);
  });

  it('follows an override and drops the combination it replaced', () => {
    depo.ayarlariGuncelle({ kisayolOzel: { statement: 'f6' } });
    tus('F8');
    tus('F6');
    expect(menu.mock.calls).toEqual([['calistir-statement']]);
  });

  it('hands the native menu its accelerators, and new ones after a change', async () => {
    expect(sonHarita()).toMatchObject({ 'disa-aktar': 'CmdOrCtrl+Shift+E', 'hata-bildir': '', 'calistir-statement': 'F8', 'editor-buyut': 'CmdOrCtrl+Shift+M' });
    expect(Object.keys(sonHarita()!)).toHaveLength(18);
    depo.ayarlariGuncelle({ kisayolOzel: { hataBildir: 'cmd+shift+b' } });
    await bekleyenleriIlerlet();
    expect(sonHarita()).toMatchObject({ 'hata-bildir': 'CmdOrCtrl+Shift+B' });
  });

  it('leaves nothing registered once released', () => {
    birak();
    tus('F8');
    expect(menu).not.toHaveBeenCalled();
  });
});
