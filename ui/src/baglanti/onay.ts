// The one confirmation dialog of the window: a question is a title, a message and buttons; the
// answer is the chosen button's value, or null for cancel (Escape, the close mark, a click beside
// the dialog).
import { depoOlustur } from '../ortak/depo';

export interface OnayDugmesi<T extends string = string> {
  deger: T;
  etiket: string;
  tehlikeli?: boolean;
  testId?: string;
}

export interface OnaySorusu<T extends string = string> {
  baslik?: string;
  mesaj: string;
  dugmeler: OnayDugmesi<T>[];
}

interface Bekleyen {
  soru: OnaySorusu;
  yanitla: (deger: string | null) => void;
}

export const onayDeposu = depoOlustur<Bekleyen | null>(null);

/** Asks; a question asked while another is open cancels the older one. */
export function onaySor<T extends string>(soru: OnaySorusu<T>): Promise<T | null> {
  onayDeposu.al()?.yanitla(null);
  return new Promise((coz) => {
    const bekleyen: Bekleyen = {
      soru,
      yanitla: (deger) => {
        if (onayDeposu.al() === bekleyen) onayDeposu.ayarla(null);
        coz(deger as T | null);
      },
    };
    onayDeposu.ayarla(bekleyen);
  });
}
