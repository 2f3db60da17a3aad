// The editor's go-to-line box moved the cursor: the window hears of it, with the editor's root,
// the line it went to and the one it left.
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';

export const SATIRA_ATLAMA_OLAYI = 'tsvdl-satira-atlandi';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    'tsvdl-satira-atlandi': { dugum: Element; satir: number; onceki: number | null };
  }
}

/** What a cursor move made by a jump (the go-to-line box) carries as its source. */
export const ATLAMA_KAYNAGI = 'code.jump';

export function satiraAtlandi(dugum: Element, satir: number, onceki: number | null): void {
  sayfaOlayiYay(SATIRA_ATLAMA_OLAYI, { dugum, satir, onceki });
}
