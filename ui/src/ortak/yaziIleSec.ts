// Type-ahead in lists: typing the first letters of an entry selects it.
const ARA_MS = 800;

export interface YaziIleSecDurumu {
  metin: string;
  zaman: number;
}

export const yaziIleSecBaslangic = (): YaziIleSecDurumu => ({ metin: '', zaman: -Infinity });

/**
 * The index of the entry to select after `karakter` was typed, or −1 (the selection stays).
 * Typing the same letter again steps through the entries that begin with it; typing quickly
 * builds a longer prefix. The state is updated in place.
 */
export function yaziIleSec(
  etiketler: readonly string[],
  mevcut: number,
  karakter: string,
  durum: YaziIleSecDurumu,
  simdi: number = Date.now(),
): number {
  const harf = karakter.toLocaleLowerCase('tr-TR');
  durum.metin = simdi - durum.zaman < ARA_MS && durum.metin !== harf ? durum.metin + harf : harf;
  durum.zaman = simdi;
  const n = etiketler.length;
  if (n === 0) return -1;
  const basliyor = (i: number) => etiketler[i].toLocaleLowerCase('tr-TR').startsWith(durum.metin);
  const gecerli = mevcut >= 0 && mevcut < n;
  const bas = durum.metin.length > 1 && gecerli && basliyor(mevcut) ? mevcut : (gecerli ? mevcut + 1 : 0) % n;
  for (let k = 0; k < n; k++) {
    const i = (bas + k) % n;
    if (basliyor(i)) return i;
  }
  return -1;
}
