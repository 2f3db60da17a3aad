// The page's shortcut registry and key listener. The browser view's own accelerators are off,
// so keys such as F5 or Ctrl+R reach the page and must never reload it.
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { macMi } from '../cerceve/platform';
import { tusMetniniYaz } from '../dil/cevir';
import { ayarlar } from '../ayarlar/depo';
import { kisayolHaritasi, type KisayolHaritasi } from '../ayarlar/kisayollar';
import { ZOOM_KOMBOLARI } from '../ayarlar/zoom';
import { etkinEditoruTumunuSec, icerenEditor } from '../editor/etkinEditor';

export type KisayolIsleyicisi = () => void;

const kayitlar = new Map<string, KisayolIsleyicisi>();
// Handlers that a held key's repeats must not run: each of their actions takes a press of its own.
const tekrarsizlar = new WeakSet<KisayolIsleyicisi>();

/** Registers a combination; false (and a console warning) when it replaced another handler. */
export function kisayolKaydet(kombo: string, isleyici: KisayolIsleyicisi): boolean {
  const anahtar = kombo.toLowerCase();
  const bos = !kayitlar.has(anahtar);
  if (!bos) console.warn(`[kisayol] çakışma: ${anahtar} yeniden tanımlandı`);
  kayitlar.set(anahtar, isleyici);
  return bos;
}

export function kisayolSil(kombo: string): void {
  kayitlar.delete(kombo.toLowerCase());
}

/**
 * Registers over whatever the combination does now; the release gives the combination back to
 * what it did before, unless someone else has registered over it meanwhile.
 */
export function kisayolUstuneKaydet(kombo: string, isleyici: KisayolIsleyicisi, secenek: { tekrarsiz?: boolean } = {}): () => void {
  const anahtar = kombo.toLowerCase();
  const onceki = kayitlar.get(anahtar);
  const benim: KisayolIsleyicisi = () => isleyici();
  if (secenek.tekrarsiz) tekrarsizlar.add(benim);
  kayitlar.set(anahtar, benim);
  return () => {
    if (kayitlar.get(anahtar) !== benim) return;
    if (onceki) kayitlar.set(anahtar, onceki);
    else kayitlar.delete(anahtar);
  };
}

export function zoomKombosuMu(kombo: string): boolean {
  return Object.hasOwn(ZOOM_KOMBOLARI, kombo);
}

/** An overlay is open while a modal backdrop is rendered. */
export function katmanAcikMi(): boolean {
  const belge = globalThis.document;
  return belge ? belge.querySelector(`.${MODAL_PERDE_SINIFI}`) !== null : false;
}

/**
 * Runs the handler of a combination; nothing but zoom runs while an overlay is open. A key's
 * auto-repeat (`tekrar`) reaches the handler too, unless it was registered as taking one run per
 * press; the key still counts as handled then.
 */
export function kisayolTetikle(kombo: string, tekrar = false): boolean {
  const anahtar = kombo.toLowerCase();
  if (katmanAcikMi() && !zoomKombosuMu(anahtar)) return false;
  const isleyici = kayitlar.get(anahtar);
  if (!isleyici) return false;
  if (!(tekrar && tekrarsizlar.has(isleyici))) isleyici();
  return true;
}

export type EylemKaynagi = 'klavye' | 'menu';

const ESZAMAN_MS = 300;
const sonCalisan = new Map<string, { kaynak: EylemKaynagi; zaman: number }>();

/**
 * Runs an action unless it just ran from the other source: a native menu accelerator and the
 * page's key listener both see the same key press. One press has exactly one echo, so only the
 * first one is dropped; a real click right after it still runs.
 */
export function eylemTetikle(kaynak: EylemKaynagi, eylem: string, isleyici: () => void, simdi: number = Date.now()): boolean {
  const son = sonCalisan.get(eylem);
  if (son && son.kaynak !== kaynak && simdi - son.zaman < ESZAMAN_MS) {
    sonCalisan.delete(eylem);
    return false;
  }
  sonCalisan.set(eylem, { kaynak, zaman: simdi });
  isleyici();
  return true;
}

/** The combination of a key event: "cmd" for Ctrl or Meta, then shift, alt and the key. */
export function kombinasyon(e: Pick<KeyboardEvent, 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey' | 'key'>): string {
  const parcalar: string[] = [];
  if (e.ctrlKey || e.metaKey) parcalar.push('cmd');
  if (e.shiftKey) parcalar.push('shift');
  if (e.altKey) parcalar.push('alt');
  parcalar.push((e.key ?? '').toLowerCase());
  return parcalar.join('+');
}

/** A lone modifier key makes no combination of its own. */
export function yalnizDegistiriciMi(tus: string): boolean {
  return ['control', 'shift', 'alt', 'meta', 'os', 'altgraph'].includes(tus.toLowerCase());
}

export { kisayolGoster } from '../ayarlar/kisayollar';

/** A fixed shortcut written with Apple's symbols, as this platform writes it. */
export function sabitKisayolGoster(metin: string, mac: boolean = macMi()): string {
  return tusMetniniYaz(metin, mac);
}

/** The accelerator text of the native menu: "cmd+shift+t" → "CmdOrCtrl+Shift+T". */
export function hizlandiriciMetni(kombo: string): string {
  if (kombo === '') return '';
  return kombo
    .split(/\+(?=.)/)
    .map((p) => {
      if (p === 'cmd') return 'CmdOrCtrl';
      if (p === 'shift') return 'Shift';
      if (p === 'alt') return 'Alt';
      return p.length === 1 ? p.toUpperCase() : p[0].toUpperCase() + p.slice(1);
    })
    .join('+');
}

/** Browser keys whose default is prevented outside a Mac even when no shortcut uses them. */
export const TARAYICI_TUSLARI: ReadonlySet<string> = new Set([
  'cmd+r', 'cmd+shift+r', 'f5', 'cmd+f5', 'shift+f5', 'cmd+f', 'cmd+h', 'cmd+p', 'cmd+shift+p', 'cmd+n',
  'cmd+shift+n', 'cmd+u', 'cmd+s', 'cmd+shift+s', 'cmd+o', 'cmd+j', 'cmd+d', 'cmd+shift+o', 'f3', 'shift+f3',
  'f7', 'alt+arrowleft', 'alt+arrowright', 'alt+home', 'browserback', 'browserforward', 'browserrefresh',
  'cmd+shift+delete', 'cmd+shift+b',
]);

function yaziAlaniMi(hedef: EventTarget | null): boolean {
  if (!(hedef instanceof Element)) return false;
  if (hedef.closest('.monaco-editor')) return false; // a code editor selects its own text
  if (hedef instanceof HTMLInputElement || hedef instanceof HTMLTextAreaElement) return true;
  if (hedef instanceof HTMLElement && typeof hedef.isContentEditable === 'boolean') return hedef.isContentEditable;
  // Without the browser's own answer: the nearest element that says anything decides, and every
  // value but "false" ("", "true", "plaintext-only") makes it editable.
  const soyleyen = hedef.closest('[contenteditable]');
  return soyleyen !== null && soyleyen.getAttribute('contenteditable')?.toLowerCase() !== 'false';
}

// A hidden tab keeps its boxes, so its hidden attribute is what says a grid in it is off screen.
function gorunurMu(eleman: Element): boolean {
  return eleman instanceof HTMLElement && eleman.closest('[hidden]') === null && eleman.offsetParent !== null;
}

/** Page event a result grid listens to: select all of its cells. */
export const GRID_TUMUNU_SEC_OLAYI = 'tsvdl-grid-tumunu-sec' as const;

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** Raised on a result grid, rising through its parents. */
    'tsvdl-grid-tumunu-sec': undefined;
  }
}
const GRID_SECICI = '[data-sonuc-grid]';

let sonBasilan: Element | null = null;

function tumunuSec(hedef: EventTarget | null): void {
  const editorIcinde = hedef instanceof Element && hedef.closest('.monaco-editor') !== null;
  if (!editorIcinde) {
    const adaylar = [hedef instanceof Element ? hedef : null, sonBasilan?.isConnected ? sonBasilan : null];
    for (const aday of adaylar) {
      const grid = aday?.closest(GRID_SECICI);
      if (grid instanceof HTMLElement && gorunurMu(grid)) {
        grid.focus();
        sayfaOlayiYay(GRID_TUMUNU_SEC_OLAYI, undefined, { hedef: grid, kabarcik: true });
        return;
      }
    }
  }
  etkinEditoruTumunuSec();
}

/** Handles one key-down as the main and the worksheet windows do. */
export function tusIsle(e: KeyboardEvent, mac: boolean = macMi()): void {
  const kombo = kombinasyon(e);
  if (kombo === 'cmd+a' && !yaziAlaniMi(e.target)) {
    if (katmanAcikMi()) return;
    e.preventDefault();
    tumunuSec(e.target);
    return;
  }
  const isleyici = kayitlar.get(kombo);
  const tarayiciTusu = !mac && TARAYICI_TUSLARI.has(kombo);
  if (isleyici && (!katmanAcikMi() || zoomKombosuMu(kombo))) {
    e.preventDefault();
    if (!(e.repeat && tekrarsizlar.has(isleyici))) isleyici();
  } else if (tarayiciTusu) {
    e.preventDefault();
  }
}

const EDITORDEN_ONCE_F_TUSLARI: ReadonlySet<string> = new Set(['f5', 'f8', 'f9', 'f10', 'f11'].flatMap((t) => [t, `shift+${t}`]));

/**
 * Whether a key pressed in a code editor goes to the registry before the editor's own bindings:
 * "her-zaman" for the run, plan and debug keys (F5, F8, F9, F10, F11, alone or with Shift), which
 * the editor then never sees; "isleyici-varsa" for the go-to-line key and for the user's own
 * combinations with Ctrl, Cmd or Alt, which the editor keeps when no handler ran; else null.
 */
export function editordenOnce(
  kombo: string,
  harita: Pick<KisayolHaritasi, 'satiraGit'>,
  ozel: Readonly<Record<string, string>>,
): 'her-zaman' | 'isleyici-varsa' | null {
  if (EDITORDEN_ONCE_F_TUSLARI.has(kombo)) return 'her-zaman';
  if (harita.satiraGit !== '' && kombo === harita.satiraGit) return 'isleyici-varsa';
  const degistiricili = kombo.split(/\+(?=.)/).some((p) => p === 'cmd' || p === 'alt');
  if (degistiricili && Object.values(ozel).some((k) => typeof k === 'string' && k.toLowerCase() === kombo)) return 'isleyici-varsa';
  return null;
}

/** Runs in the capture phase: a key in a code editor that the registry must see first. */
export function editorTusuIsle(e: KeyboardEvent): void {
  if (!(e.target instanceof Element) || !e.target.closest('.monaco-editor')) return;
  const kombo = kombinasyon(e);
  const tur = editordenOnce(kombo, kisayolHaritasi(), ayarlar().kisayolOzel);
  if (tur === null) return;
  // A run key acts on the text as typed, not on a suggestion left open over it.
  if (tur === 'her-zaman') icerenEditor(e.target)?.oneriGizle();
  const calisti = kisayolTetikle(kombo, e.repeat);
  if (!calisti && tur !== 'her-zaman') return;
  e.preventDefault();
  e.stopPropagation();
}

/**
 * Installs the key listener (bubbling, so that an editor that keeps a key keeps it), and before
 * it the editor's hand-over of the keys that belong to the application.
 */
export function tusDinleyicisiniKur(): () => void {
  const tus = (e: KeyboardEvent) => tusIsle(e);
  const basma = (e: PointerEvent) => {
    sonBasilan = e.target instanceof Element ? e.target : null;
  };
  window.addEventListener('keydown', editorTusuIsle, true);
  window.addEventListener('keydown', tus);
  window.addEventListener('pointerdown', basma, true);
  return () => {
    window.removeEventListener('keydown', editorTusuIsle, true);
    window.removeEventListener('keydown', tus);
    window.removeEventListener('pointerdown', basma, true);
  };
}

/** Tests only: forget every registration and the recent actions. */
export function kisayollariSifirla(): void {
  kayitlar.clear();
  sonCalisan.clear();
  sonBasilan = null;
}
