// Pure word helpers of the editor component: what automatic upper-casing replaces after a typed
// character, and the names written before a word (its qualifier and its dotted prefix).

import { ANAHTAR_KELIMELER_KUCUK } from './plsqlDili';
import { imlectenOncekiKelime } from './sablonlar';

const AD_KARAKTERI = /^[A-Za-z0-9_$#]$/;

/**
 * The keyword to upper-case after the text `eklenen` was inserted at `sutun` (0-based) of the line
 * `satir`: the word ending exactly there, when the insertion is one character that is no name
 * character or starts with a line feed, and the word is a keyword with a lower-case letter in it.
 * Whether the word lies in a comment or a literal is for the caller to ask the tokenizer.
 */
export function buyukHarfAdayi(
  satir: string,
  sutun: number,
  eklenen: string,
): { bas: number; son: number; yeni: string } | undefined {
  const metin = eklenen.replace(/\r\n/g, '\n');
  const karakterler = [...metin];
  const tetikler = metin.startsWith('\n') || (karakterler.length === 1 && !AD_KARAKTERI.test(karakterler[0]));
  if (!tetikler) return undefined;
  const { kelime, bas } = imlectenOncekiKelime(satir, sutun);
  if (!/[a-z]/.test(kelime) || !ANAHTAR_KELIMELER_KUCUK.has(kelime.toLowerCase())) return undefined;
  return { bas, son: sutun, yeni: kelime.toUpperCase() };
}

/** The name directly before a "." directly before the word that starts at `bas` ('' when none). */
export function niteleyici(satir: string, bas: number): string {
  return /([A-Za-z0-9_$#]+)\.$/.exec(satir.slice(0, bas))?.[1] ?? '';
}

/**
 * The dotted prefix before the word that starts at `bas`: names (double-quoted ones too) joined by
 * points, ending in the "." before the word; '' when none.
 */
export function noktaliOnek(satir: string, bas: number): string {
  return /(?:(?:"[^"]+"|[A-Za-z0-9_$#]+)\.)+$/.exec(satir.slice(0, bas))?.[0] ?? '';
}
