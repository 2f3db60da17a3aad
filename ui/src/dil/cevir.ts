// Looking texts up in the message table, in the UI language of the moment.
import { etkinDil } from '../ayarlar/etkinDil';
import { macMi, windowsMu } from '../cerceve/platform';
import { MESAJ_TABLOSU } from './tablo';

const TUS_SEMBOLU = /[⌃⌘⌥⇧]/;
// A run of modifier symbols and the key after it: a word of letters and digits, or one other
// character that ends nothing (not a blank, a middle dot, a comma, a semicolon or a bracket).
const TUS_KOMBOSU = /([⌃⌘⌥⇧]+)([\p{L}\p{N}]+|[^\s·,;)])?/gu;

function tusAdi(tus: string): string {
  if (tus === '−') return '-';
  if (tus === '↩' || tus === '↵') return 'Enter';
  return tus;
}

/**
 * Texts write key combinations with Apple's symbols; elsewhere they read as "Ctrl+Alt+Shift+K".
 * "⌥⌘F" (replace) is Ctrl+H outside Apple's platforms.
 */
export function tusMetniniYaz(metin: string, mac = macMi()): string {
  if (mac || !TUS_SEMBOLU.test(metin)) return metin;
  return metin.replaceAll('⌥⌘F', 'Ctrl+H').replace(TUS_KOMBOSU, (_hepsi, semboller: string, tus?: string) => {
    const parcalar: string[] = [];
    if (/[⌘⌃]/.test(semboller)) parcalar.push('Ctrl');
    if (semboller.includes('⌥')) parcalar.push('Alt');
    if (semboller.includes('⇧')) parcalar.push('Shift');
    if (tus !== undefined) parcalar.push(tusAdi(tus));
    return parcalar.join('+');
  });
}

function anahtarlikMetni(metin: string): string {
  if (macMi() || !metin.includes('Keychain')) return metin;
  if (windowsMu()) {
    return metin.replaceAll("Keychain'e", "Windows Kimlik Bilgisi Yöneticisi'ne").replaceAll('Keychain', 'Windows Credential Manager');
  }
  return metin.replaceAll("Keychain'e", 'sistem anahtarlığına').replaceAll('Keychain', 'the system keyring');
}

function yerTutuculariDoldur(metin: string, argumanlar: readonly unknown[]): string {
  return metin.replace(/\{(\d+)\}/g, (yer, sira: string) => {
    const deger = argumanlar[Number(sira)];
    return deger === null || deger === undefined ? yer : String(deger);
  });
}

/** True when the table has the key (its texts may still be empty). */
export function mesajVarMi(anahtar: string): boolean {
  return Object.hasOwn(MESAJ_TABLOSU, anahtar);
}

/**
 * The text of a count: the key's singular form (the key and "-1") when the count is one and the
 * table has that form, else the key itself; `sayi` fills "{0}", the other arguments what follows.
 */
export function sayiliCevir(anahtar: string, sayi: number, sayiMetni: string, ...argumanlar: unknown[]): string {
  const tekil = `${anahtar}-1`;
  return sayi === 1 && mesajVarMi(tekil) ? cevir(tekil, sayiMetni, ...argumanlar) : cevir(anahtar, sayiMetni, ...argumanlar);
}

/**
 * The text of a key in the UI language, with "{n}" filled from the arguments. A key the table
 * does not have comes back as itself, so a missing text shows instead of breaking a view.
 */
export function cevir(anahtar: string, ...argumanlar: unknown[]): string {
  if (!mesajVarMi(anahtar)) return anahtar;
  const [en, tr] = MESAJ_TABLOSU[anahtar];
  let metin = etkinDil() === 'tr' ? tr : en;
  metin = anahtarlikMetni(tusMetniniYaz(metin));
  return argumanlar.length > 0 ? yerTutuculariDoldur(metin, argumanlar) : metin;
}

function kacisli(metin: string): string {
  return metin.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/**
 * Recognises a text formatted from a key in either language and gives back the values that
 * filled its placeholders, in the order they stand in the text; null when it does not match.
 */
export function metindenArgumanlar(anahtar: string, metin: string): string[] | null {
  if (!mesajVarMi(anahtar)) return null;
  for (const kalip of MESAJ_TABLOSU[anahtar]) {
    const desen = kalip
      .split(/(\{\d+\})/)
      .map((parca) => (/^\{\d+\}$/.test(parca) ? '([\\s\\S]*?)' : kacisli(parca)))
      .join('');
    const eslesme = new RegExp(`^${desen}$`).exec(metin);
    if (eslesme) return eslesme.slice(1);
  }
  return null;
}

/** Keys whose English or Turkish text is empty or blank. */
export function dilDenetim(): string[] {
  return Object.entries(MESAJ_TABLOSU)
    .filter(([, [en, tr]]) => en.trim() === '' || tr.trim() === '')
    .map(([anahtar]) => anahtar);
}

/**
 * Names that come from data (report names and categories) are translated when the table knows
 * them; otherwise the name shows as it is.
 */
export function veriAdiCevir(alan: 'hazir' | 'kategori', ad: string): string {
  const anahtar = `${alan}.${ad}`;
  const metin = mesajVarMi(anahtar) ? cevir(anahtar) : '';
  return metin.trim() === '' ? ad : metin;
}

/**
 * An object type as the user reads it: translated only in Turkish, and followed by the type
 * itself in parentheses when the translation differs from it.
 */
export function objeTipiEtiketi(tip: string): string {
  if (etkinDil() !== 'tr') return tip;
  const anahtar = `obje-tip.${tip}`;
  const metin = mesajVarMi(anahtar) ? cevir(anahtar).trim() : '';
  return metin === '' || metin === tip ? tip : `${metin} (${tip})`;
}
