// The settings of this window: one record, read from local storage at module load, replaced
// (never changed in place) on every change, saved whole and announced to the listeners.
import { SAYI_KURALLARI, sayiAyariMi, sayiDuzelt, sayiGecerliMi } from './sayilar';
import { ESKI_FONT_AILESI, VARSAYILAN, VARSAYILAN_FONT_AILESI, type ArayuzAyarlari } from './varsayilan';

export const AYAR_ANAHTARI = 'ayarlar';

type Dinleyici = (yeni: ArayuzAyarlari) => void;

const dinleyiciler = new Set<Dinleyici>();

function depo(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null; // storage switched off
  }
}

function duzNesneMi(deger: unknown): deger is Record<string, unknown> {
  return typeof deger === 'object' && deger !== null && !Array.isArray(deger);
}

function metinHaritasiMi(deger: unknown): deger is Record<string, string> {
  return duzNesneMi(deger) && Object.values(deger).every((v) => typeof v === 'string');
}

/**
 * Brings the members every later reader relies on into shape: numbers within their bounds and
 * the shortcut overrides as a map of texts. Other members are taken as they are.
 */
function gecerliKayit(kayit: Record<string, unknown>): ArayuzAyarlari {
  const sonuc: Record<string, unknown> = { ...kayit };
  for (const [ad, kural] of Object.entries(SAYI_KURALLARI)) {
    const varsayilan = VARSAYILAN[ad as keyof ArayuzAyarlari] as number;
    sonuc[ad] = sayiDuzelt(kural, sonuc[ad], varsayilan);
  }
  if (!metinHaritasiMi(sonuc.kisayolOzel)) sonuc.kisayolOzel = VARSAYILAN.kisayolOzel;
  return sonuc as unknown as ArayuzAyarlari;
}

function depodanOku(): ArayuzAyarlari {
  try {
    const metin = depo()?.getItem(AYAR_ANAHTARI) ?? '{}';
    const okunan: unknown = JSON.parse(metin);
    if (!duzNesneMi(okunan)) return { ...VARSAYILAN };
    if (okunan.editorFontAilesi === ESKI_FONT_AILESI) okunan.editorFontAilesi = VARSAYILAN_FONT_AILESI;
    return gecerliKayit({ ...VARSAYILAN, ...okunan });
  } catch {
    return { ...VARSAYILAN };
  }
}

let guncel: ArayuzAyarlari = depodanOku();

function depoyaYaz(): void {
  try {
    depo()?.setItem(AYAR_ANAHTARI, JSON.stringify(guncel));
  } catch {
    // storage full or switched off: the record still holds in memory
  }
}

function bildir(): void {
  for (const dinleyici of [...dinleyiciler]) dinleyici(guncel);
}

function ozellikAyarla(ad: string, deger: string | null): void {
  const kok = globalThis.document?.documentElement;
  if (!kok) return;
  if (deger === null) kok.removeAttribute(ad);
  else kok.setAttribute(ad, deger);
}

/** Keeps the root attributes that the stylesheet reads in step with the record. */
export function uygula(): void {
  ozellikAyarla('data-vurgu', guncel.vurguRengi === 'amber' ? null : String(guncel.vurguRengi));
  ozellikAyarla('data-koyu-stil', guncel.koyuStil === 'tessaravondel' ? null : String(guncel.koyuStil));
}

export function ayarlar(): ArayuzAyarlari {
  return guncel;
}

function degistir(yeni: ArayuzAyarlari): void {
  guncel = yeni;
  depoyaYaz();
  uygula();
  bildir();
}

/** Lays the given members over the current record; saves, applies and announces it. */
export function ayarlariGuncelle(kismi: Partial<ArayuzAyarlari>): void {
  degistir(gecerliKayit({ ...guncel, ...kismi }));
}

/** Back to the defaults, except the language. */
export function ayarlariSifirla(): void {
  degistir({ ...VARSAYILAN, dil: guncel.dil });
}

/** Reads the record again (another window changed it). */
export function ayarlariDepodanYukle(): void {
  guncel = depodanOku();
  uygula();
  bildir();
}

/**
 * Takes the record another window has just saved, as that window sent it. Each window's page
 * sees local storage through its own copy, which the browser brings up to date on its own time:
 * read at once on the other window's word, it can still hold the record before the change.
 */
export function ayarlariBaskaPenceredenAl(kayit: unknown): void {
  // A sender that gave no record only wrote local storage: read that.
  if (!duzNesneMi(kayit)) return ayarlariDepodanYukle();
  guncel = gecerliKayit({ ...VARSAYILAN, ...kayit });
  uygula();
  bildir();
}

/** Calls `dinleyici` with every new record; returns the function that removes it. */
export function ayarDinle(dinleyici: Dinleyici): () => void {
  const kayit: Dinleyici = (a) => dinleyici(a);
  dinleyiciler.add(kayit);
  return () => {
    dinleyiciler.delete(kayit);
  };
}

function jsonTuru(deger: unknown): string {
  if (deger === null) return 'null';
  if (Array.isArray(deger)) return 'array';
  return typeof deger;
}

/**
 * The members of an imported value that may be taken over, or null when the value is refused:
 * not an object, a known member of another type than its default, a number the setting cannot
 * hold, or shortcut overrides that are not all texts. Unknown members are dropped.
 */
export function ayarlariDogrula(deger: unknown): Partial<ArayuzAyarlari> | null {
  if (!duzNesneMi(deger)) return null;
  const sonuc: Record<string, unknown> = {};
  for (const [ad, v] of Object.entries(deger)) {
    if (!Object.hasOwn(VARSAYILAN, ad)) continue;
    if (ad === 'kisayolOzel') {
      if (!metinHaritasiMi(v)) return null;
    } else if (jsonTuru(v) !== jsonTuru(VARSAYILAN[ad as keyof ArayuzAyarlari])) {
      return null;
    } else if (sayiAyariMi(ad) && !sayiGecerliMi(SAYI_KURALLARI[ad], v)) {
      return null;
    }
    sonuc[ad] = v;
  }
  return sonuc as Partial<ArayuzAyarlari>;
}

uygula();
