// Numbers and durations written in the UI language.
import { cevir } from './cevir';
import { ayarlar } from '../ayarlar/depo';
import { dilYereli, etkinDil } from '../ayarlar/etkinDil';

// Formatters by locale and options: toLocaleString builds one for every call, which a view of
// hundreds of numbers (a plan of 500 lines) paid for at each draw.
const bicimciler = new Map<string, Intl.NumberFormat>();

function bicimci(secenekler?: Intl.NumberFormatOptions): Intl.NumberFormat {
  const yerel = dilYereli();
  const anahtar = secenekler ? `${yerel}\u0000${JSON.stringify(secenekler)}` : yerel;
  let b = bicimciler.get(anahtar);
  if (!b) {
    if (bicimciler.size >= 64) bicimciler.clear();
    b = new Intl.NumberFormat(yerel, secenekler);
    bicimciler.set(anahtar, b);
  }
  return b;
}

/** The number with the grouping and decimal mark of the UI locale. */
export function sayiYaz(sayi: number, secenekler?: Intl.NumberFormatOptions): string {
  return bicimci(secenekler).format(sayi);
}

const yuzdeSecenekleri = (basamak: number): Intl.NumberFormatOptions => ({
  style: 'percent', minimumFractionDigits: basamak, maximumFractionDigits: basamak,
});

/** A percentage given on 0–100, as the UI language writes it: "79%" in English, "%79" in Turkish. */
export function yuzdeYaz(yuzde: number, basamak = 0): string {
  return bicimci(yuzdeSecenekleri(basamak)).format(yuzde / 100);
}

/** The same percentage as its number and its sign, in the order the language writes them, for
 * a view that sets the sign apart (smaller beside a large figure). */
export function yuzdeParcalari(yuzde: number, basamak = 0): { metin: string; isaret: boolean }[] {
  const parcalar: { metin: string; isaret: boolean }[] = [];
  for (const p of bicimci(yuzdeSecenekleri(basamak)).formatToParts(yuzde / 100)) {
    const isaret = p.type === 'percentSign';
    const son = parcalar[parcalar.length - 1];
    // the space some locales put between the number and the sign goes with the sign
    if (son && !son.isaret && !isaret && p.type !== 'literal') son.metin += p.value;
    else if (p.type === 'literal' && son) son.metin += p.value;
    else parcalar.push({ metin: p.value, isaret });
  }
  return parcalar;
}

/** A number written with a point for its decimals (a fixed-decimal figure, a short "1.2K"),
 * with the decimal mark of the UI language instead. */
const ondalikIsaretleri = new Map<string, string>();
export function ondalikIsaretiyle(metin: string): string {
  const yerel = dilYereli();
  let isaret = ondalikIsaretleri.get(yerel);
  if (isaret === undefined) {
    isaret = bicimci({ minimumFractionDigits: 1 }).formatToParts(0.5).find((p) => p.type === 'decimal')?.value ?? '.';
    ondalikIsaretleri.set(yerel, isaret);
  }
  return isaret === '.' ? metin : metin.replace('.', isaret);
}

/**
 * A value given in per cent (79.5 for 79.5 %) with the sign where the UI language puts it:
 * "79.5%" in English, "%79,5" in Turkish.
 */
export function yuzdeYaz(yuzde: number): string {
  return sayiYaz(yuzde / 100, { style: 'percent', maximumFractionDigits: 3 });
}

/** A short duration: "45 s", "3 min 20 s", "2 h 5 min", "3 d 4 h". */
export function sureYaz(saniye: number): string {
  const sn = Math.max(0, Math.round(Number.isFinite(saniye) ? saniye : 0));
  const parca = (n: number, anahtar: string) => `${sayiYaz(n)} ${cevir(anahtar)}`;
  if (sn < 60) return parca(sn, 'ortak.sn');
  const dakika = Math.floor(sn / 60);
  if (dakika < 60) {
    const kalanSn = sn % 60;
    return kalanSn > 0 && dakika < 10 ? `${parca(dakika, 'ortak.dk')} ${parca(kalanSn, 'ortak.sn')}` : parca(dakika, 'ortak.dk');
  }
  const saat = Math.floor(sn / 3600);
  if (saat < 24) {
    const kalanDk = Math.floor((sn % 3600) / 60);
    return kalanDk > 0 ? `${parca(saat, 'ortak.sa')} ${parca(kalanDk, 'ortak.dk')}` : parca(saat, 'ortak.sa');
  }
  const gun = Math.floor(sn / 86400);
  const kalanSa = Math.floor((sn % 86400) / 3600);
  return kalanSa > 0 && gun < 10 ? `${parca(gun, 'ortak.gun-kisa')} ${parca(kalanSa, 'ortak.sa')}` : parca(gun, 'ortak.gun-kisa');
}

/** The CSV delimiter of the grid export: the chosen one, or by language when automatic. */
export function csvAyraci(): string {
  const secim = ayarlar().aktarAyrac;
  if (secim === 'tab') return '\t';
  if (secim === 'otomatik') return etkinDil() === 'tr' ? ';' : ',';
  return secim;
}
