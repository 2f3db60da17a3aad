// The sequence dialog: CREATE SEQUENCE, or ALTER SEQUENCE of one read from the dictionary.
import { useEffect, useState } from 'react';
import { sequenceGetir } from '../api/komutlar';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { hataMetni } from '../hata';
import { normalAd } from './adlandirma';
import { Alan, OwnerSecici, varsayilanCalistir, YuklemeHatasi, type DiyalogGirdisi } from './diyalogOrtak';
import { SemaCercevesi } from './SemaCercevesi';
import { satirdanForm, sayiGirdisi, sequenceKomutu, YENI_SEQUENCE, type SequenceFormu } from './sequenceKomutu';

export interface SequenceDiyaloguGirdisi extends DiyalogGirdisi {
  /** The sequence to change; without it one is created. */
  ad?: string;
  /** Opens a source (owner, type, name): the new sequence's after a create. */
  kaynakAc?(owner: string, tip: string, ad: string): void;
  sequenceOku?(baglanti: string, owner: string, ad: string): Promise<Record<string, unknown> | null>;
}

type SayiAlani = 'baslangic' | 'artis' | 'cache' | 'min' | 'max';

export function SequenceDiyalogu(g: SequenceDiyaloguGirdisi) {
  const degistir = g.ad !== undefined;
  const [f, setF] = useState<SequenceFormu>({ ...YENI_SEQUENCE, owner: g.owner, ad: g.ad ?? '' });
  const [okunuyor, setOkunuyor] = useState(degistir && g.baglanti !== null);
  const [sonDeger, setSonDeger] = useState<string | null>(null);
  const [hata, setHata] = useState<string | null>(null);

  useEffect(() => {
    if (!degistir || g.baglanti === null || g.ad === undefined) return;
    let canli = true;
    (g.sequenceOku ?? sequenceGetir)(g.baglanti, g.owner, g.ad).then(
      (satir) => {
        if (!canli) return;
        setOkunuyor(false);
        if (!satir) return;
        setF((x) => satirdanForm(satir, x));
        const son = satir.LAST_NUMBER;
        setSonDeger(son === null || son === undefined ? '' : String(son));
      },
      (e: unknown) => {
        if (!canli) return;
        setOkunuyor(false);
        setHata(hataMetni(e));
      },
    );
    return () => {
      canli = false;
    };
  }, []);

  const sayiAlani = (alan: SayiAlani, etiket: string, ipucu?: string, devreDisi = false) => (
    <Alan etiket={cevir(etiket)}>
      <input
        className={`sequence-${alan}`}
        value={f[alan]}
        placeholder={ipucu ? cevir(ipucu) : undefined}
        disabled={devreDisi}
        inputMode="numeric"
        onChange={(e) => setF({ ...f, [alan]: sayiGirdisi(e.currentTarget.value, f[alan]) })}
      />
    </Alan>
  );
  const hedef = `${g.owner}${okunuyor ? ` · ${cevir('sequence.yukleniyor')}` : sonDeger !== null ? ` · ${cevir('sequence.son-deger', sonDeger)}` : ''}`;
  return (
    <SemaCercevesi
      baslik={
        degistir ? (
          cevir('sequence.baslik-degistir', g.ad)
        ) : (
          <>
            {cevir('yeniobje.baslik', objeTipiEtiketi('SEQUENCE'))}
            <OwnerSecici owner={g.owner} ownerlar={g.ownerlar} degisti={g.ownerDegisti} />
          </>
        )
      }
      hedef={hedef}
      baglanti={g.baglanti}
      prodMu={g.prodMu}
      ifade={sequenceKomutu({ ...f, owner: g.owner }, degistir)}
      hazir={f.ad.trim() !== '' && !okunuyor}
      calistir={g.calistir ?? varsayilanCalistir}
      tamam={(sonuc) => {
        g.tamam(sonuc);
        if (!degistir) g.kaynakAc?.(g.owner, 'SEQUENCE', f.ad);
      }}
      kapat={g.kapat}
      calistirEtiketi={cevir(degistir ? 'sequence.degistir' : 'sequence.olustur')}
      sinif="sequence-diyalogu"
    >
      <YuklemeHatasi hata={hata} />
      <Alan etiket={cevir('sequence.ad')}>
        <input className="sequence-ad" value={f.ad} readOnly={degistir} onChange={(e) => setF({ ...f, ad: normalAd(e.currentTarget.value) })} />
      </Alan>
      {sayiAlani('baslangic', 'sequence.baslangic', undefined, degistir && !f.yenidenBaslat)}
      {sayiAlani('artis', 'sequence.artis')}
      {sayiAlani('cache', 'sequence.cache', 'sequence.cache-ipucu')}
      {sayiAlani('min', 'sequence.min', 'sequence.min-ipucu')}
      {sayiAlani('max', 'sequence.max', 'sequence.max-ipucu')}
      <div className="sema-kutular">
        <label>
          <input type="checkbox" className="sequence-cycle" checked={f.cycle} onChange={(e) => setF({ ...f, cycle: e.currentTarget.checked })} />
          CYCLE
        </label>
        <label>
          <input type="checkbox" className="sequence-order" checked={f.order} onChange={(e) => setF({ ...f, order: e.currentTarget.checked })} />
          ORDER
        </label>
        {degistir && (
          <label>
            <input type="checkbox" className="sequence-yeniden" checked={f.yenidenBaslat} onChange={(e) => setF({ ...f, yenidenBaslat: e.currentTarget.checked })} />
            {cevir('sequence.yeniden-baslat')}
          </label>
        )}
      </div>
      {degistir && f.yenidenBaslat && <div className="sema-not">{cevir('sequence.yeniden-baslat-notu')}</div>}
    </SemaCercevesi>
  );
}
