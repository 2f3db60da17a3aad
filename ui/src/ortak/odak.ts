// Keeping the keyboard inside an open dialog: the focus moves in when it opens, Tab and
// Shift+Tab go round its own controls, and the focus goes back where it was when it closes.
import { useEffect, type RefObject } from 'react';

const ODAKLANABILIR = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
  '[contenteditable=""]',
  '[contenteditable="true"]',
].join(',');

/** The controls of a container that Tab reaches, in document order. */
export function odaklanabilirler(kap: ParentNode): HTMLElement[] {
  return [...kap.querySelectorAll<HTMLElement>(ODAKLANABILIR)].filter((e) => !e.hidden && !e.closest('[inert]') && e.getAttribute('aria-hidden') !== 'true');
}

/**
 * Where Tab (or Shift+Tab, `geri`) goes from position `simdiki` in a ring of `sayi` controls:
 * round from the last to the first and back; from outside the ring (-1) to its first or last.
 */
export function halkadaSonraki(sayi: number, simdiki: number, geri: boolean): number {
  if (sayi === 0) return -1;
  if (simdiki < 0) return geri ? sayi - 1 : 0;
  return geri ? (simdiki - 1 + sayi) % sayi : (simdiki + 1) % sayi;
}

/**
 * Focuses the first control of the container, or of its part `oncelikli` (a selector) when that
 * has one; the container itself when it has none.
 */
export function ilkKontroluOdakla(kap: HTMLElement, oncelikli?: string): void {
  const bolum = oncelikli ? [...kap.querySelectorAll<HTMLElement>(oncelikli)].flatMap(odaklanabilirler) : [];
  const ilk = bolum[0] ?? odaklanabilirler(kap)[0];
  if (ilk) ilk.focus();
  else {
    if (!kap.hasAttribute('tabindex')) kap.setAttribute('tabindex', '-1');
    kap.focus();
  }
}

// The dialogs holding the keyboard, the newest last: only it takes Tab.
const tuzaklar: HTMLElement[] = [];

/**
 * While mounted, the dialog in `ref` holds the focus. A control that focused itself on mount
 * (autoFocus) keeps it; otherwise the first control gets it (of the part `oncelikli`, if given).
 */
export function useOdakTuzagi(ref: RefObject<HTMLElement | null>, oncelikli?: string): void {
  useEffect(() => {
    const kap = ref.current;
    if (!kap) return undefined;
    const onceki = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (!kap.contains(document.activeElement)) ilkKontroluOdakla(kap, oncelikli);

    // Heard on the whole window: a control that vanished (a button replaced by progress) leaves
    // the focus outside, and the next Tab must still land inside.
    const tus = (e: KeyboardEvent) => {
      if (e.key !== 'Tab' || e.ctrlKey || e.metaKey || e.altKey || tuzaklar[tuzaklar.length - 1] !== kap) return;
      const halka = odaklanabilirler(kap);
      e.preventDefault();
      e.stopPropagation();
      const hedef = halkadaSonraki(halka.length, halka.indexOf(document.activeElement as HTMLElement), e.shiftKey);
      if (hedef >= 0) halka[hedef].focus();
      else ilkKontroluOdakla(kap);
    };
    tuzaklar.push(kap);
    window.addEventListener('keydown', tus, true);
    return () => {
      window.removeEventListener('keydown', tus, true);
      tuzaklar.splice(tuzaklar.indexOf(kap), 1);
      // Back to where the user was, unless the focus has moved on to somewhere else meanwhile.
      const simdiki = document.activeElement;
      const kaybolmus = simdiki === null || simdiki === document.body || kap.contains(simdiki) || !simdiki.isConnected;
      if (kaybolmus && onceki?.isConnected) onceki.focus();
    };
  }, [ref, oncelikli]);
}
