// The update check: asking the updater, reading release notes, counting download progress.
// The updater's functions are passed in, so that this logic does not depend on how the desktop
// layer reaches the updater.
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';

export interface Guncelleme {
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
}

export type KurulumOlayi = { tur: 'basla'; toplam: number } | { tur: 'ilerleme'; parca: number } | { tur: 'bitti' };

export interface Guncelleyici {
  kontrolEt(): Promise<Guncelleme | null>;
  kurVeYenidenBaslat(g: Guncelleme, ilerleme: (o: KurulumOlayi) => void): Promise<void>;
}

// The updater reports a package or key it cannot verify in English; the user is told in the UI
// language, with the updater's reason kept for a report.
const IMZA_HATASI = /\b(signature|signed)\b|\bupdate public key\b/i;

/** The text of a failed download and install. */
export function kurulumHataMetni(hata: unknown): string {
  const metin = hataMetni(hata);
  return IMZA_HATASI.test(metin) ? cevir('guncelleme.imza-hatasi', metin) : metin;
}

export type NotBlogu = { tur: 'paragraf'; metin: string } | { tur: 'liste'; ogeler: string[] };

const LISTE_OGESI = /^[-*•]\s+/;

/** Release notes as paragraphs and lists: lines starting "-", "*" or "•" are list items. */
export function surumNotlari(govde: string | null | undefined): NotBlogu[] {
  const bloklar: NotBlogu[] = [];
  for (const ham of (govde ?? '').split(/\r?\n/)) {
    const satir = ham.trim();
    if (satir === '') continue;
    if (LISTE_OGESI.test(satir)) {
      const oge = satir.replace(LISTE_OGESI, '');
      const son = bloklar.at(-1);
      if (son?.tur === 'liste') son.ogeler.push(oge);
      else bloklar.push({ tur: 'liste', ogeler: [oge] });
    } else {
      bloklar.push({ tur: 'paragraf', metin: satir });
    }
  }
  return bloklar;
}

/**
 * Counts download progress into a percentage: 0 while the size is unknown, never above 99
 * before the updater says it finished, then 100.
 */
export function ilerlemeSayaci(): (olay: KurulumOlayi) => number {
  let toplam = 0;
  let alinan = 0;
  return (olay) => {
    if (olay.tur === 'bitti') return 100;
    if (olay.tur === 'basla') {
      toplam = olay.toplam > 0 ? olay.toplam : 0;
      alinan = 0;
    } else {
      alinan += olay.parca;
    }
    return toplam > 0 ? Math.min(99, Math.round((alinan / toplam) * 100)) : 0;
  };
}

export interface DenetimSonucu {
  /** An update was found: offer it. */
  guncellemeVar(g: Guncelleme): void;
  /** Asked by the user and nothing new: say so. */
  guncel(): void;
  /** Asked by the user and the check failed. */
  hata(metin: string): void;
}

/**
 * Runs one check. The automatic check at start speaks only when it finds an update; the one
 * the user asks for also tells "up to date" and failures.
 */
export async function guncellemeDenetle(kontrolEt: Guncelleyici['kontrolEt'], elle: boolean, sonuc: DenetimSonucu): Promise<void> {
  let g: Guncelleme | null;
  try {
    g = await kontrolEt();
  } catch (hata) {
    if (elle) sonuc.hata(hataMetni(hata));
    return;
  }
  if (g) sonuc.guncellemeVar(g);
  else if (elle) sonuc.guncel();
}
