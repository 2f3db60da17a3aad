// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  editordenOnce,
  eylemTetikle,
  hizlandiriciMetni,
  kisayolGoster,
  kisayolKaydet,
  kisayollariSifirla,
  kisayolSil,
  kisayolTetikle,
  kisayolUstuneKaydet,
  kombinasyon,
  sabitKisayolGoster,
  tusDinleyicisiniKur,
  tusIsle,
} from './kayit';
import { editorKaydet } from '../editor/etkinEditor';

function tus(key: string, { ctrl = false, shift = false, alt = false, hedef = document.body as Element } = {}): KeyboardEvent {
  const e = new KeyboardEvent('keydown', { key, ctrlKey: ctrl, shiftKey: shift, altKey: alt, bubbles: true, cancelable: true });
  Object.defineProperty(e, 'target', { value: hedef });
  tusIsle(e, false);
  return e;
}

function perdeAc(): () => void {
  const perde = document.createElement('div');
  perde.className = 'modal-perde';
  document.body.appendChild(perde);
  return () => perde.remove();
}

beforeEach(() => kisayollariSifirla());
afterEach(() => {
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

describe('registry', () => {
  it('replaces an occupied combination with a warning', () => {
    const uyari = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const ilk = vi.fn();
    const ikinci = vi.fn();
    expect(kisayolKaydet('F9', ilk)).toBe(true);
    expect(kisayolKaydet('f9', ikinci)).toBe(false);
    expect(uyari).toHaveBeenCalledWith('[kisayol] çakışma: f9 yeniden tanımlandı');
    expect(kisayolTetikle('f9')).toBe(true);
    expect([ilk.mock.calls.length, ikinci.mock.calls.length]).toEqual([0, 1]);
    kisayolSil('f9');
    expect(kisayolTetikle('f9')).toBe(false);
  });

  it('gives a key back to what it did before once the handler laid over it is released', () => {
    const deyim = vi.fn();
    const devam = vi.fn();
    kisayolKaydet('f8', deyim);
    const birak = kisayolUstuneKaydet('f8', devam);
    kisayolTetikle('f8');
    birak();
    kisayolTetikle('f8');
    expect([deyim.mock.calls.length, devam.mock.calls.length]).toEqual([1, 1]);
  });

  it('releases nothing when someone else has registered over it meanwhile', () => {
    const sonraki = vi.fn();
    const birak = kisayolUstuneKaydet('f10', vi.fn());
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    kisayolKaydet('f10', sonraki);
    birak();
    kisayolTetikle('f10');
    expect(sonraki).toHaveBeenCalledTimes(1);
    const yalniz = kisayolUstuneKaydet('f11', vi.fn());
    yalniz();
    expect(kisayolTetikle('f11')).toBe(false);
  });

  it('runs only zoom while an overlay is open', () => {
    const f9 = vi.fn();
    const zoom = vi.fn();
    kisayolKaydet('f9', f9);
    kisayolKaydet('cmd+=', zoom);
    const kapat = perdeAc();
    expect([kisayolTetikle('f9'), kisayolTetikle('cmd+=')]).toEqual([false, true]);
    kapat();
    expect(kisayolTetikle('f9')).toBe(true);
  });
});

describe('the same action from the menu and a key', () => {
  it.each([
    ['menu right after the key', 'klavye', 'menu', 299, 1],
    ['menu 300 ms after the key', 'klavye', 'menu', 300, 2],
    ['the key twice in a row', 'klavye', 'klavye', 10, 2],
    ['key right after the menu', 'menu', 'klavye', 100, 1],
  ] as const)('%s', (_ad, ilk, ikinci, araMs, beklenen) => {
    const yap = vi.fn();
    eylemTetikle(ilk, 'kaydet', yap, 1000);
    eylemTetikle(ikinci, 'kaydet', yap, 1000 + araMs);
    expect(yap).toHaveBeenCalledTimes(beklenen);
  });

  it('drops only the echo of a key: a click right after it runs', () => {
    const yap = vi.fn();
    eylemTetikle('klavye', 'ac', yap, 5000);
    eylemTetikle('menu', 'ac', yap, 5010);
    eylemTetikle('menu', 'ac', yap, 5100);
    expect(yap).toHaveBeenCalledTimes(2);
  });
});

describe('key listener', () => {
  it('runs a registered key and keeps the browser from its default', () => {
    const calistir = vi.fn();
    kisayolKaydet('f5', calistir);
    expect(tus('F5').defaultPrevented).toBe(true);
    expect(calistir).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['cmd+r', 'r', { ctrl: true }],
    ['f5', 'F5', {}],
    ['alt+arrowleft', 'ArrowLeft', { alt: true }],
  ])('suppresses %s even when nothing uses it', (_ad, key, secenek) => {
    expect(tus(key, secenek).defaultPrevented).toBe(true);
  });

  it('with an overlay open: F9 does nothing, Ctrl+= still zooms, Ctrl+R is still suppressed', () => {
    const f9 = vi.fn();
    const zoom = vi.fn();
    kisayolKaydet('f9', f9);
    kisayolKaydet('cmd+=', zoom);
    perdeAc();
    const e9 = tus('F9');
    tus('=', { ctrl: true });
    expect([f9.mock.calls.length, zoom.mock.calls.length, e9.defaultPrevented]).toEqual([0, 1, false]);
    expect(tus('r', { ctrl: true }).defaultPrevented).toBe(true);
  });

  it('leaves unknown keys alone', () => {
    expect(tus('k').defaultPrevented).toBe(false);
  });

  it('selects all of a result grid last pressed, and leaves Ctrl+A in a text field to the field', () => {
    const grid = document.createElement('div');
    grid.setAttribute('data-sonuc-grid', '');
    grid.tabIndex = 0;
    document.body.appendChild(grid);
    Object.defineProperty(grid, 'offsetParent', { get: () => document.body });
    const secildi = vi.fn();
    grid.addEventListener('tsvdl-grid-tumunu-sec', secildi);
    const hucre = document.createElement('span');
    grid.appendChild(hucre);
    expect(tus('a', { ctrl: true, hedef: hucre }).defaultPrevented).toBe(true);
    expect(secildi).toHaveBeenCalledTimes(1);

    const alan = document.createElement('input');
    document.body.appendChild(alan);
    kisayolKaydet('cmd+a', vi.fn());
    expect(tus('a', { ctrl: true, hedef: alan }).defaultPrevented).toBe(true);
    expect(secildi).toHaveBeenCalledTimes(1);
  });
  it.each([
    ['an empty contenteditable', false, '', null],
    ['contenteditable="true"', false, 'true', null],
    ['contenteditable="plaintext-only"', false, 'plaintext-only', null],
    ['contenteditable="false" inside an editable element', true, 'false', 'true'],
  ])('Ctrl+A in %s: the page selects all itself: %s', (_ad, sayfaSecer, deger, disDeger) => {
    const alan = document.createElement('div');
    alan.setAttribute('contenteditable', deger);
    const icerik = document.createElement('span');
    alan.appendChild(icerik);
    const dis = document.createElement('div');
    if (disDeger !== null) dis.setAttribute('contenteditable', disDeger);
    dis.appendChild(alan);
    document.body.appendChild(dis);
    expect(tus('a', { ctrl: true, hedef: icerik }).defaultPrevented).toBe(sayfaSecer);
  });
});

describe('keys inside a code editor', () => {
  const HARITA = { satiraGit: 'cmd+g' };
  it.each([
    ['the run key', 'f8', {}, 'her-zaman'],
    ['the script key', 'shift+f8', {}, 'her-zaman'],
    ['the plan key', 'shift+f10', {}, 'her-zaman'],
    ['F5 and F11', 'f5', {}, 'her-zaman'],
    ['a function key the editor may keep', 'f2', {}, null],
    ['Ctrl+Shift+F8 is not a run key', 'cmd+shift+f8', {}, null],
    ['the go-to-line key', 'cmd+g', {}, 'isleyici-varsa'],
    ['a user combination with Ctrl', 'cmd+k', { palet: 'Cmd+K' }, 'isleyici-varsa'],
    ['a user combination with Alt', 'alt+p', { palet: 'alt+p' }, 'isleyici-varsa'],
    ['a user key without Ctrl, Cmd or Alt stays the editor\'s', 'shift+x', { palet: 'shift+x' }, null],
    ['an editor key nobody took over', 'cmd+d', {}, null],
  ])('%s', (_ad, kombo, ozel, beklenen) => {
    expect(editordenOnce(kombo, HARITA, ozel)).toBe(beklenen);
  });

  // The editor stands in for Monaco: it keeps every key that reaches it.
  function editorKur() {
    const editor = document.body.appendChild(document.createElement('div'));
    editor.className = 'monaco-editor';
    const alan = editor.appendChild(document.createElement('textarea'));
    const editorGordu = vi.fn();
    alan.addEventListener('keydown', (e) => {
      editorGordu(kombinasyon(e));
      e.preventDefault();
      e.stopPropagation();
    });
    const oneriGizle = vi.fn();
    const kayit = editorKaydet({ eleman: editor, odakla: () => undefined, tumunuSec: () => undefined, oneriGizle });
    editorBirakmalari.push(kayit.birak);
    return { editor, alan, editorGordu, oneriGizle };
  }
  const editorBirakmalari: (() => void)[] = [];
  afterEach(() => editorBirakmalari.splice(0).forEach((b) => b()));
  const bas = (hedef: Element, key: string, ek: KeyboardEventInit = {}) => {
    const e = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...ek });
    hedef.dispatchEvent(e);
    return e;
  };

  it('hands the run and go-to keys to the registry before the editor, once each', () => {
    const birak = tusDinleyicisiniKur();
    const { editor, alan, editorGordu, oneriGizle } = editorKur();
    const calistir = vi.fn();
    const satiraGit = vi.fn();
    kisayolKaydet('f8', calistir);
    kisayolKaydet('cmd+g', satiraGit);
    expect(bas(alan, 'F8').defaultPrevented).toBe(true);
    bas(alan, 'g', { ctrlKey: true });
    expect([calistir.mock.calls.length, satiraGit.mock.calls.length]).toEqual([1, 1]);
    expect(editorGordu).not.toHaveBeenCalled();
    // The run key closed the suggestion list first; the go-to key left it alone.
    expect(oneriGizle).toHaveBeenCalledTimes(1);
    // Keys of its own, and the go-to key with nothing registered, stay with the editor.
    kisayolSil('cmd+g');
    bas(alan, 'g', { ctrlKey: true });
    bas(alan, 'd', { ctrlKey: true });
    expect(editorGordu.mock.calls).toEqual([['cmd+g'], ['cmd+d']]);
    birak();
    editor.remove();
  });

  it('runs nothing over an open dialog, and the editor still does not get the run key', () => {
    const birak = tusDinleyicisiniKur();
    const { editor, alan, editorGordu } = editorKur();
    const calistir = vi.fn();
    kisayolKaydet('f8', calistir);
    const kapat = perdeAc();
    bas(alan, 'F8');
    kapat();
    expect(calistir).not.toHaveBeenCalled();
    expect(editorGordu).not.toHaveBeenCalled();
    birak();
    editor.remove();
  });
});

describe('texts of combinations', () => {
  it.each([
    ['cmd+shift+t', false, 'Ctrl+Shift+T'],
    ['shift+alt+f', false, 'Shift+Alt+F'],
    ['cmd++', false, 'Ctrl++'],
    ['cmd+,', false, 'Ctrl+,'],
    ['f8', false, 'F8'],
    ['cmd+shift+t', true, '⌘⇧T'],
    ['', false, ''],
  ])('kisayolGoster(%j, mac %s) = %j', (kombo, mac, beklenen) => {
    expect(kisayolGoster(kombo, mac)).toBe(beklenen);
  });

  it.each([
    ['cmd+shift+t', 'CmdOrCtrl+Shift+T'],
    ['shift+alt+f', 'Shift+Alt+F'],
    ['cmd+,', 'CmdOrCtrl+,'],
    ['f8', 'F8'],
    ['shift+f10', 'Shift+F10'],
    ['cmd+shift+e', 'CmdOrCtrl+Shift+E'],
    ['', ''],
  ])('accelerator of %j is %j', (kombo, beklenen) => {
    expect(hizlandiriciMetni(kombo)).toBe(beklenen);
  });

  it('writes fixed shortcuts in this platform\'s notation', () => {
    expect(sabitKisayolGoster('⌘=  ⌘−  ⌘0', false)).toBe('Ctrl+=  Ctrl+-  Ctrl+0');
    expect(sabitKisayolGoster('⌘/', true)).toBe('⌘/');
  });

  it.each([
    [{ key: 'T', ctrlKey: true, shiftKey: true, altKey: false, metaKey: false }, 'cmd+shift+t'],
    [{ key: 'F8', ctrlKey: false, shiftKey: false, altKey: false, metaKey: false }, 'f8'],
    [{ key: 'f', ctrlKey: false, shiftKey: true, altKey: true, metaKey: false }, 'shift+alt+f'],
    [{ key: 'k', ctrlKey: false, shiftKey: false, altKey: false, metaKey: true }, 'cmd+k'],
  ])('a key event gives %j → %s', (olay, beklenen) => {
    expect(kombinasyon(olay)).toBe(beklenen);
  });
});
