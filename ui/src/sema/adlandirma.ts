// How statements built in the UI write names and texts, and the names the dialogs propose for
// new indexes, triggers and constraints. Every dialog and the wizard go through these, so a name
// typed with a quote or a blank can never change what a statement does.

/** Longest identifier the generated names are kept within. */
export const AD_UZUNLUGU = 30;

/** A name as a quoted identifier: surrounding blanks dropped, inner double quotes doubled. */
export function tirnakliAd(ad: string): string {
  return `"${ad.trim().replaceAll('"', '""')}"`;
}

/** "OWNER"."NAME" */
export function nitelikliAd(owner: string, ad: string): string {
  return `${tirnakliAd(owner)}.${tirnakliAd(ad)}`;
}

/** A text as an SQL string literal, single quotes doubled. */
export function metinSabiti(metin: string): string {
  return `'${metin.replaceAll("'", "''")}'`;
}

/**
 * What a name field holds as the user types: upper case, every character outside A-Z, 0-9,
 * _, $ and # turned into _, at most 30 characters. The replacement walks code points, so a
 * character outside the basic plane becomes one _, not two.
 */
export function normalAd(metin: string): string {
  return metin.toUpperCase().replace(/[^A-Z0-9_$#]/gu, '_').slice(0, AD_UZUNLUGU);
}

/** Kinds of object a default name is proposed for, with the suffix each gets. */
export const AD_EKLERI = {
  indeks: '_IX',
  trigger: '_TRG',
  unique: '_UK',
  foreign: '_FK',
  check: '_CHK',
  primary: '_PK',
} as const;

export type AdTuru = keyof typeof AD_EKLERI;

/**
 * The first free name for a new object of a table: the table's normalised name without a
 * trailing _TAB, cut so that the suffix and the number always fit in 30 characters, numbered
 * from 1 to 99. A primary key first tries the unnumbered name. With all 99 taken the name ends
 * in 0 and may well be taken too: the user then has to type one.
 */
export function varsayilanAd(tablo: string, tur: AdTuru, kullanilan: Iterable<string>): string {
  const ek = AD_EKLERI[tur];
  const dolu = new Set([...kullanilan].map((a) => a.toUpperCase()));
  const kok = normalAd(tablo).replace(/_TAB$/, '');
  if (tur === 'primary') {
    const yalin = kok.slice(0, AD_UZUNLUGU - ek.length) + ek;
    if (!dolu.has(yalin)) return yalin;
  }
  for (let n = 1; n <= 99; n++) {
    const sayi = String(n);
    const aday = kok.slice(0, AD_UZUNLUGU - ek.length - sayi.length) + ek + sayi;
    if (!dolu.has(aday)) return aday;
  }
  return kok.slice(0, AD_UZUNLUGU - 1 - ek.length) + ek + '0';
}
