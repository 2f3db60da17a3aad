// The call being typed, read backwards from the cursor: which name it calls, the argument text
// so far and the argument the cursor stands in; and the two texts built from a signature, its
// label with parameter ranges and the named-notation parameter list inserted as a snippet.
import type { Imza, Parametre } from './metinCozumleme';

const AD = '[A-Za-z0-9_$#]+';
const CAGRI_ADI = new RegExp(`(?:(${AD})\\s*\\.\\s*)?(${AD})\\s*$`);

export interface CagriBaglami {
  niteleyici: string | null;
  ad: string;
  /** The text between the call's "(" and the cursor. */
  argumanlar: string;
}

/** The open call around the end of `oncesi`, or undefined outside a call (or past a ";"). */
export function cagriBaglami(oncesi: string): CagriBaglami | undefined {
  const metin = oncesi.slice(-4000);
  let literal = false;
  let derinlik = 0;
  for (let i = metin.length - 1; i >= 0; i--) {
    const k = metin[i];
    if (k === "'") literal = !literal;
    if (literal) continue;
    if (k === ';') return undefined;
    if (k === ')') derinlik++;
    else if (k === '(') {
      if (derinlik > 0) {
        derinlik--;
        continue;
      }
      const m = CAGRI_ADI.exec(metin.slice(0, i));
      if (!m) return undefined;
      return { niteleyici: m[1] ?? null, ad: m[2], argumanlar: metin.slice(i + 1) };
    }
  }
  return undefined;
}

/** The argument index (commas at depth 0 outside literals) and a named argument being typed. */
export function argumanKonumu(argumanlar: string): { sira: number; ad: string | null } {
  let literal = false;
  let derinlik = 0;
  let sira = 0;
  let sonVirgul = -1;
  for (let i = 0; i < argumanlar.length; i++) {
    const k = argumanlar[i];
    if (k === "'") literal = !literal;
    if (literal) continue;
    if (k === '(') derinlik++;
    else if (k === ')') derinlik = Math.max(0, derinlik - 1);
    else if (k === ',' && derinlik === 0) {
      sira++;
      sonVirgul = i;
    }
  }
  const adli = new RegExp(`^\\s*(${AD})\\s*=>`).exec(argumanlar.slice(sonVirgul + 1));
  return { sira, ad: adli ? adli[1] : null };
}

/** The active signature and parameter for the argument the cursor stands in. */
export function etkinImza(imzalar: readonly Imza[], konum: { sira: number; ad: string | null }): { imza: number; parametre: number } {
  const adi = konum.ad?.toUpperCase();
  const adli = adi === undefined ? -1 : imzalar.findIndex((i) => i.parametreler.some((p) => p.ad.toUpperCase() === adi));
  const imza = adli >= 0 ? adli : Math.max(0, imzalar.findIndex((i) => i.parametreler.length > konum.sira));
  const secilen = imzalar[imza];
  const parametre = adli >= 0 && secilen ? secilen.parametreler.findIndex((p) => p.ad.toUpperCase() === adi) : konum.sira;
  return { imza, parametre };
}

/** "NAME(P1 IN NUMBER, P2 OUT VARCHAR2) RETURN DATE", with each parameter's range in it. */
export function imzaEtiketi(imza: Imza): { metin: string; araliklar: [number, number][] } {
  let metin = `${imza.ad}(`;
  const araliklar: [number, number][] = [];
  imza.parametreler.forEach((p, i) => {
    if (i > 0) metin += ', ';
    const parca = `${p.ad} ${p.mod} ${p.tip}`;
    araliklar.push([metin.length, metin.length + parca.length]);
    metin += parca;
  });
  metin += ')';
  if (imza.tur === 'FUNCTION') metin += ` RETURN ${imza.donusTipi ?? ''}`;
  return { metin, araliklar };
}

const snippetKacis = (s: string) => s.replace(/[\\$}]/g, '\\$&');

/** The line text before the cursor with everything but tabs turned into blanks. */
export function hizalama(satirOncesi: string): string {
  return satirOncesi.replace(/[^\t]/g, ' ');
}

/** One "NAME => $n" line per parameter, names padded to the longest; ")" when `kapat`. */
export function parametreSablonu(parametreler: readonly Parametre[], onek: string, kapat: boolean): string {
  const genislik = Math.max(...parametreler.map((p) => p.ad.length));
  const satirlar = parametreler.map((p, i) => `${snippetKacis(p.ad.padEnd(genislik))} => \${${i + 1}}`);
  return satirlar.join(`,\n${onek}`) + (kapat ? ')' : '');
}
