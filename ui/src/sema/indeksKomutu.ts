// CREATE INDEX from the index form.
import { nitelikliAd, tirnakliAd } from './adlandirma';
import { bos } from './eksik';

export type IndeksTuru = 'normal' | 'unique' | 'bitmap' | 'reverse';

export interface IndeksFormu {
  owner: string;
  tablo: string;
  ad: string;
  tablespace: string;
  tur: IndeksTuru;
  ifade: string;
  kolonlar: readonly string[];
  local: boolean;
  invisible: boolean;
  compress: boolean;
  online: boolean;
  parallel: boolean;
}

export const YENI_INDEKS: Omit<IndeksFormu, 'owner' | 'tablo' | 'ad'> = {
  tablespace: '',
  tur: 'normal',
  ifade: '',
  kolonlar: [],
  local: false,
  invisible: false,
  compress: false,
  online: true,
  parallel: false,
};

export function indeksKomutu(f: IndeksFormu): string {
  const tur = f.tur === 'unique' ? 'UNIQUE ' : f.tur === 'bitmap' ? 'BITMAP ' : '';
  // an expression stands for the whole column list
  const liste = bos(f.ifade) ? f.kolonlar.map(tirnakliAd).join(', ') : f.ifade.trim();
  const satirlar = [`CREATE ${tur}INDEX ${nitelikliAd(f.owner, f.ad)}`, `    ON ${nitelikliAd(f.owner, f.tablo)} (${liste})`];
  if (!bos(f.tablespace)) satirlar.push(`  TABLESPACE ${tirnakliAd(f.tablespace)}`);
  const secenekler: [boolean, string][] = [
    [f.tur === 'reverse', 'REVERSE'],
    [f.compress, 'COMPRESS'],
    [f.local, 'LOCAL'],
    [f.parallel, 'PARALLEL'],
    [f.online, 'ONLINE'],
    [f.invisible, 'INVISIBLE'],
  ];
  for (const [secili, metin] of secenekler) if (secili) satirlar.push(`  ${metin}`);
  return satirlar.join('\n');
}

/** Everything the statement needs is there (the connection and the acceptance are the frame's). */
export function indeksHazir(f: IndeksFormu): boolean {
  return !bos(f.ad) && !bos(f.tablo) && (f.kolonlar.length > 0 || !bos(f.ifade));
}
