// One Escape stack for the whole page: every open dialog holds a token, and Escape closes only
// the dialog whose token is newest, whatever order the dialogs were opened and closed in.
import { useEffect, useLayoutEffect, useRef } from 'react';

const yigin: symbol[] = [];

/** Puts a dialog on the stack; returns what takes it off again. */
export function escKaydet(kapat: () => void): () => void {
  const belirtec = Symbol('esc');
  yigin.push(belirtec);
  const dinleyici = (e: KeyboardEvent) => {
    if (e.key !== 'Escape' || yigin[yigin.length - 1] !== belirtec) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    kapat();
  };
  window.addEventListener('keydown', dinleyici, true);
  return () => {
    window.removeEventListener('keydown', dinleyici, true);
    const yer = yigin.indexOf(belirtec);
    if (yer >= 0) yigin.splice(yer, 1);
  };
}

/** While `acik`, Escape runs the latest `kapat` given, if this dialog is the newest. */
export function useEscKapat(acik: boolean, kapat: () => void): void {
  const sonKapat = useRef(kapat);
  useLayoutEffect(() => {
    sonKapat.current = kapat;
  });
  useEffect(() => (acik ? escKaydet(() => sonKapat.current()) : undefined), [acik]);
}
