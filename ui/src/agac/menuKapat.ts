// A context menu closes on Escape and on a press anywhere outside it.
import { useEffect } from 'react';
import { useEscKapat } from '../ortak/escYigini';

export function useMenuKapat(acik: boolean, menuSinifi: string, kapat: () => void): void {
  useEscKapat(acik, kapat);
  useEffect(() => {
    if (!acik) return undefined;
    const dinle = (e: MouseEvent) => {
      if (!(e.target instanceof Element) || !e.target.closest(`.${menuSinifi}`)) kapat();
    };
    document.addEventListener('mousedown', dinle);
    return () => document.removeEventListener('mousedown', dinle);
  }, [acik, menuSinifi, kapat]);
}
