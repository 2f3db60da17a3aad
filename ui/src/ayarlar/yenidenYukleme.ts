// What survives the reload a language change needs, and the reload itself.
import { dilAyarla } from '../api/komut';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { etkinDil } from './etkinDil';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    /** Just before a reload: the views save what must survive it. */
    'tsvdl-yeniden-yukleme-oncesi': undefined;
  }
}

export const YENIDEN_YUKLEME_ANAHTARI = 'tsvdl-yeniden-yukleme';

function oku(): Record<string, unknown> {
  try {
    const metin = globalThis.sessionStorage?.getItem(YENIDEN_YUKLEME_ANAHTARI);
    const deger: unknown = metin ? JSON.parse(metin) : {};
    return typeof deger === 'object' && deger !== null && !Array.isArray(deger) ? (deger as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

function yaz(kayit: Record<string, unknown>): void {
  try {
    globalThis.sessionStorage?.setItem(YENIDEN_YUKLEME_ANAHTARI, JSON.stringify(kayit));
  } catch {
    // nothing survives then; the page still reloads
  }
}

export function yenidenYuklemeyeSakla(ad: string, deger: unknown): void {
  yaz({ ...oku(), [ad]: deger });
}

/** The value kept under `ad`, taken once: it is gone afterwards. */
export function yenidenYuklemedenAl(ad: string): unknown {
  const kayit = oku();
  if (!Object.hasOwn(kayit, ad)) return undefined;
  const deger = kayit[ad];
  delete kayit[ad];
  yaz(kayit);
  return deger;
}

/**
 * Tells the back end the (new) language, lets the views save what must survive, and reloads.
 * The back end's answer is awaited but its failure does not stop the reload.
 */
export async function dilDegistirVeYenidenYukle(yenidenYukle: () => void = () => location.reload()): Promise<void> {
  await dilAyarla(etkinDil()).catch(() => undefined);
  sayfaOlayiYay('tsvdl-yeniden-yukleme-oncesi', undefined);
  yenidenYukle();
}
