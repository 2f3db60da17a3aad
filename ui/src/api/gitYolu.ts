// A tracked object's file in a git project, as the back end names it: owner/type/name.sql, each
// piece written so that it is a file name every system can check out. "%HH" stands for one byte
// of the piece's UTF-8 where the piece holds a control character (or U+2028, U+2029), a "/" or
// "\", a "%" that two hexadecimal digits follow, a "." or blank at its end, or where the piece is
// a name Windows keeps for a device (its first letter). Any other name is its own file name. The
// owner and the type are one piece each; a "/" in the object's name makes a further folder.

const AYGIT = /^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³])$/i;
const HEX = /^[0-9A-Fa-f]{2}$/;
const kodlayici = new TextEncoder();

const kontrolMu = (k: number) => k < 0x20 || (k >= 0x7f && k <= 0x9f) || k === 0x2028 || k === 0x2029;
const kodla = (karakter: string) =>
  [...kodlayici.encode(karakter)].map((b) => `%${b.toString(16).toUpperCase().padStart(2, '0')}`).join('');

/** A name as one file or folder name. */
export function dosyaAdiParcasi(ad: string): string {
  let son = ad.length;
  while (son > 0 && (ad[son - 1] === '.' || ad[son - 1] === ' ')) son--;
  const aygit = AYGIT.test(ad.split('.')[0].replace(/ +$/, ''));
  let c = '';
  for (let i = 0; i < ad.length; ) {
    const k = ad.codePointAt(i) ?? 0;
    const karakter = String.fromCodePoint(k);
    const yuzdeHex = karakter === '%' && HEX.test(ad.slice(i + 1, i + 3));
    const ayirici = karakter === '/' || karakter === '\\';
    c += kontrolMu(k) || ayirici || yuzdeHex || i >= son || (aygit && i === 0) ? kodla(karakter) : karakter;
    i += karakter.length;
  }
  return c;
}

const parcali = (ad: string) => ad.split('/').map(dosyaAdiParcasi).join('/');

/** The object's path in the repository, as status lists and HEAD hold it. */
export const objeDosyaYolu = (o: { owner: string; tip: string; ad: string }) =>
  `${dosyaAdiParcasi(o.owner)}/${dosyaAdiParcasi(o.tip)}/${parcali(o.ad)}.sql`;

/** A piece of such a path back as the name it stands for. */
export function dosyaAdiniCoz(parca: string): string {
  if (!parca.includes('%')) return parca;
  const baytlar: number[] = [];
  for (let i = 0; i < parca.length; ) {
    if (parca[i] === '%' && HEX.test(parca.slice(i + 1, i + 3))) {
      baytlar.push(parseInt(parca.slice(i + 1, i + 3), 16));
      i += 3;
    } else {
      const karakter = String.fromCodePoint(parca.codePointAt(i) ?? 0);
      baytlar.push(...kodlayici.encode(karakter));
      i += karakter.length;
    }
  }
  return new TextDecoder().decode(new Uint8Array(baytlar));
}
