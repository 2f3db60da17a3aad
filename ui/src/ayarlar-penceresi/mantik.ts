// The settings window's decisions, apart from its controls.
import { DEBUG_ADIM_EYLEMLERI, SABIT_KOMBOLAR, type KisayolEylemi, type KisayolHaritasi } from '../ayarlar/kisayollar';
import { VARSAYILAN, type ArayuzAyarlari, type AyarAdi } from '../ayarlar/varsayilan';
import type { AyDurumu } from '../api/pencereArasi';
import { cevir } from '../dil/cevir';

export interface SayiAlaniKurali {
  min: number;
  max: number;
  tamsayi: boolean;
  /** What an empty or unreadable entry stores. */
  yedek: number;
}

export interface SayiGirdisi {
  deger: number;
  /** Why the stored value differs from what was typed: out of range (or unreadable), or not whole. */
  uyari: 'aralik' | 'tamsayi' | null;
}

/** Reads a typed number: a comma counts as the decimal point; the result is brought within bounds. */
export function sayiGirdisiniCoz(taslak: string, k: SayiAlaniKurali): SayiGirdisi {
  const metin = taslak.trim().replace(',', '.');
  const okunan = metin === '' ? NaN : Number(metin);
  if (!Number.isFinite(okunan)) return { deger: k.yedek, uyari: 'aralik' };
  if (okunan < k.min || okunan > k.max) {
    const sinirli = Math.min(k.max, Math.max(k.min, okunan));
    return { deger: k.tamsayi ? Math.round(sinirli) : sinirli, uyari: 'aralik' };
  }
  if (k.tamsayi && !Number.isInteger(okunan)) return { deger: Math.round(okunan), uyari: 'tamsayi' };
  return { deger: okunan, uyari: null };
}

/** An arrow step: stored at once, within bounds. */
export function sayiAdimla(deger: number, adim: number, k: SayiAlaniKurali): number {
  const yeni = deger + adim;
  return Math.min(k.max, Math.max(k.min, k.tamsayi ? Math.round(yeni) : yeni));
}

/** True when a member differs from its default (objects compared as JSON; the language never counts). */
export function degismisMi(kayit: ArayuzAyarlari, uye: AyarAdi): boolean {
  if (uye === 'dil') return false;
  const a = kayit[uye];
  const b = VARSAYILAN[uye];
  return typeof a === 'object' || typeof b === 'object' ? JSON.stringify(a) !== JSON.stringify(b) : a !== b;
}

export type AtamaSonucu = { tur: 'tamam' } | { tur: 'sabit' } | { tur: 'cakisma'; eylem: KisayolEylemi };

/**
 * Whether `kombo` may be given to `eylem`: never a fixed combination, and never one another
 * action of the same kind already has (step actions live only while debugging, so they may
 * share keys with the others but not among themselves).
 */
export function kisayolAtamasiDenetle(eylem: KisayolEylemi, kombo: string, harita: KisayolHaritasi): AtamaSonucu {
  if (SABIT_KOMBOLAR.includes(kombo)) return { tur: 'sabit' };
  const adimMi = (e: KisayolEylemi) => DEBUG_ADIM_EYLEMLERI.includes(e);
  for (const [diger, k] of Object.entries(harita) as [KisayolEylemi, string][]) {
    if (diger !== eylem && k === kombo && adimMi(diger) === adimMi(eylem)) return { tur: 'cakisma', eylem: diger };
  }
  return { tur: 'tamam' };
}

/** The lines of the language-change confirmation; empty when nothing would be lost. */
export function dilOnayMaddeleri(islemliOturum: number, durum: AyDurumu): string[] {
  const maddeler: string[] = [];
  if (islemliOturum > 0) maddeler.push(cevir('ayar.dil-onay-islem', islemliOturum));
  if (durum.kosan > 0) maddeler.push(cevir('ayar.dil-onay-kosan', durum.kosan));
  if (durum.debugVar) maddeler.push(cevir('ayar.dil-onay-debug'));
  return maddeler;
}

/** The zoom choices: the fixed ones and the current value, without duplicates, ascending. */
export function zoomSecenekleri(simdiki: number): number[] {
  return [...new Set([80, 90, 100, 110, 125, 150, 175, 200, simdiki])].sort((a, b) => a - b);
}

/** Lower-cased search text of a row: label, hint, extra words and member name. */
export function aramaMetni(parcalar: readonly (string | undefined)[], yerel: string): string {
  return parcalar
    .filter((p): p is string => !!p)
    .join(' ')
    .toLocaleLowerCase(yerel);
}

/** The parts of a text around the first match of the search, for highlighting. */
export function vurgula(metin: string, arama: string, yerel: string): [string, string, string] | null {
  const aranan = arama.trim().toLocaleLowerCase(yerel);
  if (aranan === '') return null;
  const yer = metin.toLocaleLowerCase(yerel).indexOf(aranan);
  if (yer < 0) return null;
  return [metin.slice(0, yer), metin.slice(yer, yer + aranan.length), metin.slice(yer + aranan.length)];
}
