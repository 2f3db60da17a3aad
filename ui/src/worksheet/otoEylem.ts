// The automatic action of a worksheet opened with one: where its cursor goes first.

/** How long a worksheet that has its action and a connection waits before acting. */
export const OTO_EYLEM_GECIKMESI_MS = 300;

/** The offset right after the text's leading "--" comment lines (0 when it starts otherwise). */
export function yorumlarSonrasi(metin: string): number {
  let i = 0;
  while (i < metin.length) {
    const son = metin.indexOf('\n', i);
    const satir = son < 0 ? metin.slice(i) : metin.slice(i, son);
    if (!satir.trimStart().startsWith('--')) break;
    if (son < 0) return metin.length;
    i = son + 1;
  }
  return i;
}
