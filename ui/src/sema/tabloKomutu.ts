// CREATE TABLE from the column grid of the table creation dialog.
import { nitelikliAd, tirnakliAd, varsayilanAd } from './adlandirma';
import { bos, eksik, type Eksik } from './eksik';
import { birimAlir, tipMetni, uzunlukAlir, uzunlukSiniri, uzunlukZorunlu, type Birim } from './kolonKomutu';

export interface TabloKolonu {
  ad: string;
  tip: string;
  /** Digits and commas: the length or precision, then the scale. */
  uzunluk: string;
  birim: Birim;
  notNull: boolean;
  varsayilan: string;
  pk: boolean;
}

export const YENI_KOLON: TabloKolonu = { ad: '', tip: 'VARCHAR2', uzunluk: '', birim: 'CHAR', notNull: false, varsayilan: '', pk: false };

export interface TabloFormu {
  owner: string;
  ad: string;
  tablespace: string;
  pkAd: string;
  kolonlar: readonly TabloKolonu[];
}

/** What the length field keeps as the user types: digits and commas, the first part capped. */
export function uzunlukMetniGirdisi(metin: string, tip: string): string {
  const temiz = metin.replace(/[^\d,]/g, '');
  const virgul = temiz.indexOf(',');
  const ilk = virgul < 0 ? temiz : temiz.slice(0, virgul);
  const sinirli = ilk !== '' && Number(ilk) > uzunlukSiniri(tip) ? String(uzunlukSiniri(tip)) : ilk;
  return virgul < 0 ? sinirli : sinirli + temiz.slice(virgul);
}

function kolonTipi(k: TabloKolonu): string {
  const virgul = k.uzunluk.indexOf(',');
  const uzunluk = (virgul < 0 ? k.uzunluk : k.uzunluk.slice(0, virgul)).replace(/\D/g, '');
  const olcek = k.tip === 'NUMBER' && virgul >= 0 ? k.uzunluk.slice(virgul + 1).replace(/\D/g, '') : '';
  return tipMetni(k.tip, uzunlukAlir(k.tip) ? uzunluk : '', olcek, birimAlir(k.tip) ? k.birim : 'CHAR');
}

const adli = (f: TabloFormu) => f.kolonlar.filter((k) => !bos(k.ad));

/** The primary key's columns: named rows with PK ticked, in grid order. */
export const pkKolonlari = (f: TabloFormu): TabloKolonu[] => adli(f).filter((k) => k.pk);

/** The key name proposed while none is typed. */
export const varsayilanPkAdi = (tablo: string): string => (bos(tablo) ? '' : varsayilanAd(tablo, 'primary', []));

export function tabloKomutu(f: TabloFormu): string {
  const satirlar = adli(f).map((k) =>
    [tirnakliAd(k.ad), kolonTipi(k), bos(k.varsayilan) ? null : `DEFAULT ${k.varsayilan.trim()}`, k.notNull || k.pk ? 'NOT NULL' : null]
      .filter((x) => x !== null)
      .join(' '),
  );
  const pk = pkKolonlari(f);
  if (pk.length > 0) {
    const ad = bos(f.pkAd) ? varsayilanPkAdi(f.ad) : f.pkAd;
    satirlar.push(`CONSTRAINT ${tirnakliAd(ad)} PRIMARY KEY (${pk.map((k) => tirnakliAd(k.ad)).join(', ')})`);
  }
  let komut = `CREATE TABLE ${nitelikliAd(f.owner, f.ad)} (\n${satirlar.map((s) => `    ${s}`).join(',\n')})`;
  if (!bos(f.tablespace)) komut += `\n  TABLESPACE ${tirnakliAd(f.tablespace)}`;
  return komut;
}

export function tabloEksigi(f: TabloFormu): { eksik: Eksik | null; hazir: boolean } {
  if (bos(f.ad)) return { eksik: null, hazir: false };
  const adlilar = adli(f);
  if (adlilar.length === 0) return { eksik: eksik('tablo.kolon-yok'), hazir: false };
  const uzunluksuz = adlilar.find((k) => uzunlukZorunlu(k.tip) && k.uzunluk.split(',')[0].replace(/\D/g, '') === '');
  if (uzunluksuz) return { eksik: eksik('tablo.uzunluk-zorunlu', uzunluksuz.ad, uzunluksuz.tip), hazir: false };
  return { eksik: null, hazir: true };
}
