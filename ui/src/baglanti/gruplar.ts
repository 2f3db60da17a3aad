// Connection groups kept in local storage: their colours, the groups that ask before
// connecting, and the groups folded in the left panel. Every change is announced in the page so
// that every list repaints.
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    'tsvdl-grup-renk': undefined;
  }
}

export const GRUP_RENKLERI_ANAHTARI = 'grup-renkleri';
export const GRUP_ONAYI_ANAHTARI = 'grup-baglanma-onayi';
export const GRUP_KAPALI_ANAHTARI = 'baglanti-grup-kapali';

export const RENK_SAYISI = 6;

function jsonOku(anahtar: string): unknown {
  try {
    const metin = globalThis.localStorage?.getItem(anahtar);
    return metin ? JSON.parse(metin) : null;
  } catch {
    return null;
  }
}

function jsonYaz(anahtar: string, deger: unknown): void {
  try {
    globalThis.localStorage?.setItem(anahtar, JSON.stringify(deger));
  } catch {
    // storage full or refused: the change lasts for this page only
  }
  sayfaOlayiYay('tsvdl-grup-renk', undefined);
}

/** The colour a group gets when none was chosen: the same name always gives the same one. */
export function otomatikRenk(grup: string): number {
  let h = 0;
  for (const ch of grup) h = (Math.imul(h, 31) + (ch.codePointAt(0) ?? 0)) >>> 0;
  return (h % RENK_SAYISI) + 1;
}

function renkHaritasi(): Record<string, unknown> {
  const d = jsonOku(GRUP_RENKLERI_ANAHTARI);
  return typeof d === 'object' && d !== null && !Array.isArray(d) ? (d as Record<string, unknown>) : {};
}

function gecerliRenk(n: unknown): n is number {
  return typeof n === 'number' && Number.isInteger(n) && n >= 1 && n <= RENK_SAYISI;
}

/** The chosen colour of a group, or null when it is automatic. */
export function secilenRenk(grup: string): number | null {
  const n = Object.hasOwn(renkHaritasi(), grup) ? renkHaritasi()[grup] : null;
  return gecerliRenk(n) ? n : null;
}

export function grupRengi(grup: string): number {
  return secilenRenk(grup) ?? otomatikRenk(grup);
}

/** Sets a group's colour; null returns it to the automatic one. */
export function grupRengiAyarla(grup: string, renk: number | null): void {
  const harita = renkHaritasi();
  if (renk === null) delete harita[grup];
  else if (gecerliRenk(renk)) harita[grup] = renk;
  else return;
  jsonYaz(GRUP_RENKLERI_ANAHTARI, harita);
}

function metinKumesi(anahtar: string): string[] {
  const d = jsonOku(anahtar);
  return Array.isArray(d) ? d.filter((x): x is string => typeof x === 'string') : [];
}

function kumeyeYaz(anahtar: string, grup: string, icinde: boolean): void {
  const liste = metinKumesi(anahtar).filter((g) => g !== grup);
  if (icinde) liste.push(grup);
  jsonYaz(anahtar, liste);
}

export const onayIsteyenGruplar = () => metinKumesi(GRUP_ONAYI_ANAHTARI);
export const grupOnayIster = (grup: string | null | undefined) => !!grup && onayIsteyenGruplar().includes(grup);
export const grupOnayiAyarla = (grup: string, acik: boolean) => kumeyeYaz(GRUP_ONAYI_ANAHTARI, grup, acik);

export const kapaliGruplar = () => metinKumesi(GRUP_KAPALI_ANAHTARI);
export const grupKapaliAyarla = (grup: string, kapali: boolean) => kumeyeYaz(GRUP_KAPALI_ANAHTARI, grup, kapali);

/** A definition's group as lists show it: trimmed, and none when blank. */
export const grupAdi = (grup: string | null | undefined): string | null => {
  const g = (grup ?? '').trim();
  return g === '' ? null : g;
};
