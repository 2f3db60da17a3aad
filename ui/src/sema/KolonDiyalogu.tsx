// The column dialog: add a column to a table, or modify one (its name fixed).
import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { normalAd } from './adlandirma';
import { Alan, EksikSatiri, varsayilanCalistir, type DiyalogGirdisi } from './diyalogOrtak';
import {
  birimAlir, KOLON_TIPLERI, kolonEksigi, kolonKomutu, olcekAlir, olcekGirdisi, uzunlukAlir, uzunlukGirdisi, type Birim, type KolonFormu,
} from './kolonKomutu';
import { SemaCercevesi, hedefMetni } from './SemaCercevesi';

export interface DegisenKolon {
  ad: string;
  tip: string;
  uzunluk?: string;
  olcek?: string;
  birim?: Birim;
  varsayilan?: string;
  notNull?: boolean;
}

export interface KolonDiyaloguGirdisi extends DiyalogGirdisi {
  tablo: string;
  /** The column to modify; without it a column is added. */
  kolon?: DegisenKolon;
}

export function KolonDiyalogu(g: KolonDiyaloguGirdisi) {
  const k = g.kolon;
  const degistir = k !== undefined;
  const [f, setF] = useState<KolonFormu>({
    owner: g.owner, tablo: g.tablo, ad: k?.ad ?? '', tip: k?.tip ?? 'VARCHAR2', uzunluk: k?.uzunluk ?? '', olcek: k?.olcek ?? '',
    birim: k?.birim ?? 'CHAR', varsayilan: k?.varsayilan ?? '', notNull: k?.notNull ?? false, nullYaz: false, degistir,
  });
  // a type the list does not have (the column's own) is offered first
  const tipler = KOLON_TIPLERI.includes(f.tip as (typeof KOLON_TIPLERI)[number]) ? [...KOLON_TIPLERI] : [f.tip, ...KOLON_TIPLERI];
  const { eksik, hazir } = kolonEksigi(f);
  return (
    <SemaCercevesi
      baslik={degistir ? cevir('kolon.baslik-degistir', k.ad) : cevir('kolon.baslik-ekle')}
      hedef={hedefMetni(g.owner, g.tablo)}
      baglanti={g.baglanti}
      prodMu={g.prodMu}
      ifade={kolonKomutu(f)}
      hazir={hazir}
      calistir={g.calistir ?? varsayilanCalistir}
      tamam={g.tamam}
      kapat={g.kapat}
      calistirEtiketi={cevir(degistir ? 'kolon.degistir' : 'kolon.olustur')}
      sinif="kolon-diyalogu"
    >
      <Alan etiket={cevir('kolon.ad')}>
        <input className="kolon-ad" value={f.ad} readOnly={degistir} onChange={(e) => setF({ ...f, ad: normalAd(e.currentTarget.value) })} />
      </Alan>
      <Alan etiket={cevir('kolon.tip')}>
        <select
          className="kolon-tip"
          value={f.tip}
          onChange={(e) => {
            const tip = e.currentTarget.value;
            setF({ ...f, tip, uzunluk: uzunlukAlir(tip) ? uzunlukGirdisi(f.uzunluk, tip) : '', olcek: olcekAlir(tip) ? f.olcek : '' });
          }}
        >
          {tipler.map((t) => (
            <option key={t} value={t}>
              {t}
            </option>
          ))}
        </select>
      </Alan>
      <Alan etiket={cevir('kolon.uzunluk')}>
        <input className="kolon-uzunluk" value={f.uzunluk} disabled={!uzunlukAlir(f.tip)} onChange={(e) => setF({ ...f, uzunluk: uzunlukGirdisi(e.currentTarget.value, f.tip) })} />
      </Alan>
      <Alan etiket={cevir('kolon.olcek')}>
        <input className="kolon-olcek" value={f.olcek} disabled={!olcekAlir(f.tip)} onChange={(e) => setF({ ...f, olcek: olcekGirdisi(e.currentTarget.value, f.olcek) })} />
      </Alan>
      <Alan etiket={cevir('kolon.semantik')}>
        <select className="kolon-birim" value={f.birim} disabled={!birimAlir(f.tip)} onChange={(e) => setF({ ...f, birim: e.currentTarget.value as Birim })}>
          <option value="CHAR">CHAR</option>
          <option value="BYTE">BYTE</option>
        </select>
      </Alan>
      {birimAlir(f.tip) && <div className="sema-not">{cevir('kolon.semantik-notu')}</div>}
      <Alan etiket={cevir('kolon.varsayilan')}>
        <input className="kolon-varsayilan" value={f.varsayilan} placeholder={cevir('kolon.varsayilan-ipucu')} onChange={(e) => setF({ ...f, varsayilan: e.currentTarget.value })} />
      </Alan>
      {degistir && (
        <label className="sema-kutu">
          <input type="checkbox" className="kolon-null-yaz" checked={f.nullYaz} onChange={(e) => setF({ ...f, nullYaz: e.currentTarget.checked })} />
          {cevir('kolon.null-yaz')}
        </label>
      )}
      <label className="sema-kutu">
        <input type="checkbox" className="kolon-notnull" checked={f.notNull} disabled={degistir && !f.nullYaz} onChange={(e) => setF({ ...f, notNull: e.currentTarget.checked })} />
        NOT NULL
      </label>
      <div className="sema-not">{cevir(degistir ? 'kolon.null-notu' : 'kolon.notnull-uyari')}</div>
      <EksikSatiri eksik={eksik} />
    </SemaCercevesi>
  );
}
