// Handing one statement of the worksheet to a background job. What may not go (several
// statements, none, a statement a run would confirm) is refused with a message; a job is never
// confirmed by anyone, so nothing that needs a confirmation may become one.
import { cevir } from '../dil/cevir';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** A box of the left panel is asked to open (its id). */
    'tsvdl-solpanel-kutu-ac': string;
    /** A job was started: the long-operations box polls at once. */
    'tsvdl-uzun-is-basladi': number;
  }
}

export const ISLER_KUTUSU = 'isler';

export interface DevirOrtami {
  baslat(baglanti: string, sql: string): Promise<number>;
  mesaj(metin: string, seviye: 'bilgi' | 'uyari' | 'hata'): void;
  hataMetni(e: unknown): string;
}

export type DevirSonucu = 'basladi' | 'tek' | 'yok' | 'tehlikeli' | 'prod' | 'hata';

/** Starts a job with the statement; on success the long-operations box opens. */
export async function isBaslat(o: DevirOrtami, baglanti: string, sql: string): Promise<boolean> {
  try {
    const id = await o.baslat(baglanti, sql);
    sayfaOlayiYay('tsvdl-solpanel-kutu-ac', ISLER_KUTUSU);
    sayfaOlayiYay('tsvdl-uzun-is-basladi', id);
    o.mesaj(cevir('kestirim.arka-plana-alindi'), 'bilgi');
    return true;
  } catch (e) {
    o.mesaj(o.hataMetni(e), 'hata');
    return false;
  }
}

/** Why a statement may not become a job: null when it may. */
export function devirEngeli(
  ifadeler: readonly string[],
  uretim: boolean,
  onayIster: (sql: string, uretim: boolean) => boolean,
): Exclude<DevirSonucu, 'basladi' | 'hata'> | null {
  if (uretim) return 'prod';
  if (ifadeler.length > 1) return 'tek';
  if (ifadeler.length === 0) return 'yok';
  if (onayIster(ifadeler[0], uretim)) return 'tehlikeli';
  return null;
}

const ENGEL_ANAHTARI = { prod: 'ws.arka-plan-prod', tek: 'ws.arka-plan-tek', yok: 'ws.statement-yok', tehlikeli: 'ws.arka-plan-tehlikeli' } as const;

/** The hand-over: refuses with its message, or starts the job. */
export async function arkaPlanaDevret(
  o: DevirOrtami,
  baglanti: string,
  ifadeler: readonly string[],
  uretim: boolean,
  onayIster: (sql: string, uretim: boolean) => boolean,
): Promise<DevirSonucu> {
  const engel = devirEngeli(ifadeler, uretim, onayIster);
  if (engel) {
    o.mesaj(cevir(ENGEL_ANAHTARI[engel]), 'uyari');
    return engel;
  }
  return (await isBaslat(o, baglanti, ifadeler[0])) ? 'basladi' : 'hata';
}
