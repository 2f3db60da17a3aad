// The table creation dialog: CREATE TABLE from a grid of columns, then the new table opens.
import { useState } from 'react';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { normalAd } from './adlandirma';
import { Alan, EksikSatiri, OwnerSecici, varsayilanCalistir, type DiyalogGirdisi } from './diyalogOrtak';
import { birimAlir, KOLON_TIPLERI, uzunlukAlir, type Birim } from './kolonKomutu';
import { SemaCercevesi } from './SemaCercevesi';
import { pkKolonlari, tabloEksigi, tabloKomutu, uzunlukMetniGirdisi, varsayilanPkAdi, YENI_KOLON, type TabloFormu, type TabloKolonu } from './tabloKomutu';

export interface TabloOlusturGirdisi extends DiyalogGirdisi {
  /** Opens the new table's description (owner, name). */
  tabloAc?(owner: string, ad: string): void;
}

export function TabloOlusturDiyalogu(g: TabloOlusturGirdisi) {
  const [ad, setAd] = useState('');
  const [tablespace, setTablespace] = useState('');
  const [pkAd, setPkAd] = useState('');
  const [kolonlar, setKolonlar] = useState<TabloKolonu[]>([{ ...YENI_KOLON }]);
  const f: TabloFormu = { owner: g.owner, ad, tablespace, pkAd, kolonlar };
  const { eksik, hazir } = tabloEksigi(f);
  const satirDegistir = (i: number, x: Partial<TabloKolonu>) => setKolonlar(kolonlar.map((k, n) => (n === i ? { ...k, ...x } : k)));
  return (
    <SemaCercevesi
      baslik={
        <>
          {cevir('yeniobje.baslik', objeTipiEtiketi('TABLE'))}
          <OwnerSecici owner={g.owner} ownerlar={g.ownerlar} degisti={g.ownerDegisti} />
        </>
      }
      hedef={`${g.owner}.${ad === '' ? '…' : ad}`}
      baglanti={g.baglanti}
      prodMu={g.prodMu}
      ifade={tabloKomutu(f)}
      hazir={hazir}
      calistir={g.calistir ?? varsayilanCalistir}
      tamam={(sonuc) => {
        g.tamam(sonuc);
        g.tabloAc?.(g.owner, ad);
      }}
      kapat={g.kapat}
      calistirEtiketi={cevir('tablo.olustur')}
      sinif="tablo-olustur-diyalogu"
    >
      <Alan etiket={cevir('tablo.ad')}>
        <input className="tablo-ad" value={ad} onChange={(e) => setAd(normalAd(e.currentTarget.value))} />
      </Alan>
      <Alan etiket={cevir('indeks.tablespace')}>
        <input className="tablo-tablespace" value={tablespace} placeholder={cevir('indeks.tablespace-ipucu')} onChange={(e) => setTablespace(normalAd(e.currentTarget.value))} />
      </Alan>
      <table className="tablo-izgara">
        <thead>
          <tr>
            <th>PK</th>
            <th>{cevir('desc.k-kolon')}</th>
            <th>{cevir('desc.k-tip')}</th>
            <th>{cevir('desc.k-uzunluk')}</th>
            <th>{cevir('tablo.k-birim')}</th>
            <th>NOT NULL</th>
            <th>{cevir('desc.k-varsayilan')}</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {kolonlar.map((k, i) => (
            <tr key={i} className="tablo-kolon-satiri">
              <td>
                <input type="checkbox" className="tablo-k-pk" checked={k.pk} onChange={(e) => satirDegistir(i, e.currentTarget.checked ? { pk: true, notNull: true } : { pk: false })} />
              </td>
              <td>
                <input className="tablo-k-ad" value={k.ad} onChange={(e) => satirDegistir(i, { ad: normalAd(e.currentTarget.value) })} />
              </td>
              <td>
                <select className="tablo-k-tip" value={k.tip} onChange={(e) => {
                  const tip = e.currentTarget.value;
                  satirDegistir(i, { tip, uzunluk: uzunlukAlir(tip) ? uzunlukMetniGirdisi(k.uzunluk, tip) : '' });
                }}>
                  {KOLON_TIPLERI.map((t) => (
                    <option key={t} value={t}>
                      {t}
                    </option>
                  ))}
                </select>
              </td>
              <td>
                {uzunlukAlir(k.tip) ? (
                  <input className="tablo-k-uzunluk" value={k.uzunluk} onChange={(e) => satirDegistir(i, { uzunluk: uzunlukMetniGirdisi(e.currentTarget.value, k.tip) })} />
                ) : (
                  <input className="tablo-k-uzunluk" value="—" disabled title={cevir('tablo.uzunluk-yok', k.tip)} readOnly />
                )}
              </td>
              <td>
                <select className="tablo-k-birim" value={k.birim} disabled={!birimAlir(k.tip)} onChange={(e) => satirDegistir(i, { birim: e.currentTarget.value as Birim })}>
                  <option value="CHAR">CHAR</option>
                  <option value="BYTE">BYTE</option>
                </select>
              </td>
              <td>
                <input type="checkbox" className="tablo-k-notnull" checked={k.notNull || k.pk} disabled={k.pk} onChange={(e) => satirDegistir(i, { notNull: e.currentTarget.checked })} />
              </td>
              <td>
                <input className="tablo-k-varsayilan" value={k.varsayilan} onChange={(e) => satirDegistir(i, { varsayilan: e.currentTarget.value })} />
              </td>
              <td>
                <button type="button" className="dugme kucuk tablo-kolon-cikar" title={cevir('tablo.kolon-cikar')} aria-label={cevir('tablo.kolon-cikar')}
                  disabled={kolonlar.length === 1} onClick={() => setKolonlar(kolonlar.filter((_, n) => n !== i))}>
                  ✕
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <button type="button" className="dugme tablo-kolon-ekle" onClick={() => setKolonlar([...kolonlar, { ...YENI_KOLON }])}>
        {cevir('kolon.ekle')}
      </button>
      {pkKolonlari(f).length > 0 ? (
        <Alan etiket={cevir('tablo.pk-ad')}>
          <input className="tablo-pk-ad" value={pkAd} placeholder={varsayilanPkAdi(ad)} onChange={(e) => setPkAd(normalAd(e.currentTarget.value))} />
        </Alan>
      ) : (
        <div className="sema-not">{cevir('tablo.pk-ipucu')}</div>
      )}
      <EksikSatiri eksik={eksik} />
    </SemaCercevesi>
  );
}
