// What the table object dialogs share: their common inputs, the owner selector of the tree,
// labelled fields, and loading a table's columns and the names in use through its description.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { ddlCalistir, describeGetir, type TabloTanimi } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata';
import type { Eksik } from './eksik';
import './diyaloglar.css';

export interface DiyalogGirdisi {
  baglanti: string | null;
  owner: string;
  prodMu: boolean;
  kapat(): void;
  /** The command's result text, after a successful run. */
  tamam(sonuc: string): void;
  /** The owners to choose from (from the tree); with `ownerDegisti` an owner selector shows. */
  ownerlar?: readonly string[];
  ownerDegisti?(owner: string): void;
  /** Runs the statement and refreshes the catalogue; the real channel unless a test gives one. */
  calistir?(baglanti: string, sql: string): Promise<string>;
  /** Reads a table's description; `describe_getir` unless a test gives one. */
  tabloGetir?(baglanti: string, owner: string, tablo: string): Promise<TabloTanimi>;
}

export const varsayilanCalistir = ddlCalistir;
export const varsayilanTabloGetir = describeGetir;

export function OwnerSecici({ owner, ownerlar, degisti }: { owner: string; ownerlar?: readonly string[]; degisti?(o: string): void }) {
  if (!ownerlar || !degisti) return null;
  // the current owner is offered even when the list does not have it
  const liste = ownerlar.includes(owner) ? ownerlar : [owner, ...ownerlar];
  return (
    <label className="sema-owner">
      {cevir('ortak.owner')}
      <select value={owner} onChange={(e) => degisti(e.currentTarget.value)}>
        {liste.map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
      </select>
    </label>
  );
}

export function Alan({ etiket, children, sinif }: { etiket: string; children: ReactNode; sinif?: string }) {
  return (
    <label className={sinif ? `sema-alan ${sinif}` : 'sema-alan'}>
      <span>{etiket}</span>
      {children}
    </label>
  );
}

export function EksikSatiri({ eksik }: { eksik: Eksik | null }) {
  if (!eksik) return null;
  return (
    <div className="sema-eksik" role="status">
      {cevir(eksik.anahtar, ...eksik.argumanlar)}
    </div>
  );
}

export type AdListesi = 'indeksler' | 'triggerlar' | 'kisitlar';
const AD_KOLONU: Record<AdListesi, string> = { indeksler: 'INDEX_NAME', triggerlar: 'TRIGGER_NAME', kisitlar: 'CONSTRAINT_NAME' };

export interface YuklenenTablo {
  tablo: string;
  kolonlar: string[];
  kullanilan: string[];
}

/** The columns and the names in use of one description. */
export function tanimdanTablo(tablo: string, t: TabloTanimi, liste: AdListesi): YuklenenTablo {
  const ad = (s: Record<string, unknown>, k: string) => (typeof s[k] === 'string' ? (s[k] as string) : '');
  return {
    tablo,
    kolonlar: t.kolonlar.map((s) => ad(s, 'COLUMN_NAME')).filter((x) => x !== ''),
    kullanilan: (t[liste] as Record<string, unknown>[]).map((s) => ad(s, AD_KOLONU[liste])).filter((x) => x !== ''),
  };
}

/**
 * The table a dialog works on: the one its caller knew, or one loaded on demand. A reply that
 * arrives after the dialog closed or after a newer load is dropped.
 */
export function useTabloYukleme(g: DiyalogGirdisi, liste: AdListesi, baslangic: YuklenenTablo | null) {
  const [tablo, setTablo] = useState<YuklenenTablo | null>(baslangic);
  const [yukleniyor, setYukleniyor] = useState(false);
  const [hata, setHata] = useState<string | null>(null);
  const sira = useRef(0);
  useEffect(
    () => () => {
      sira.current++;
    },
    [],
  );
  const getir = g.tabloGetir ?? varsayilanTabloGetir;
  const yukle = useCallback(
    (owner: string, ad: string) => {
      if (g.baglanti === null || ad.trim() === '') return;
      const no = ++sira.current;
      setYukleniyor(true);
      setHata(null);
      getir(g.baglanti, owner, ad).then(
        (t) => {
          if (no !== sira.current) return;
          setYukleniyor(false);
          setTablo(tanimdanTablo(ad, t, liste));
        },
        (e: unknown) => {
          if (no !== sira.current) return;
          setYukleniyor(false);
          setTablo(null);
          setHata(hataMetni(e));
        },
      );
    },
    [g.baglanti, getir, liste],
  );
  return { tablo, yukleniyor, hata, yukle };
}

export function YuklemeHatasi({ hata }: { hata: string | null }) {
  return hata ? (
    <div className="hata-satiri sema-yukleme-hatasi" role="alert">
      {hata}
    </div>
  ) : null;
}

export interface TabloAlaniOzellikleri {
  /** The field's class, for the dialog's own styling and tests. */
  sinif: string;
  ipucu: string;
  deger: string;
  /** The text typed, to be normalised by the dialog. */
  degisti(metin: string): void;
  /** Loads the named table's columns (the button, or Enter in the field). */
  yukle(): void;
  bagli: boolean;
}

/** The table field of a dialog opened without a table, with the button that loads its columns. */
export function TabloAlani({ sinif, ipucu, deger, degisti, yukle, bagli }: TabloAlaniOzellikleri) {
  return (
    <div className="sema-satir">
      <Alan etiket={cevir('indeks.tablo')}>
        <input
          className={sinif}
          value={deger}
          placeholder={ipucu}
          onChange={(e) => degisti(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              yukle();
            }
          }}
        />
      </Alan>
      <button type="button" className="dugme indeks-kolonlari-getir" disabled={!bagli || deger === ''} onClick={yukle}>
        {cevir('indeks.kolonlari-getir')}
      </button>
    </div>
  );
}
