import { useEffect, useState } from 'react';
import { useAyarlar } from '../ayarlar/useAyarlar';
import { sayiYaz } from '../dil/bicim';
import { cevir } from '../dil/cevir';
import { useDepo } from '../ortak/depo';
import { SURUM } from '../surum';
import { baglantiEtiketi, type BaglantiGorunumu, type SenkronSayaci } from './durumBilgisi';
import { durumNotuDeposu, imlecDeposu, izlemeDeposu, sonIslemDeposu } from './notlar';

const NOT_SURESI_MS = 4000;

export interface DurumCubuguOzellikleri extends BaglantiGorunumu {
  /** The environment tag of the shown connection ("prod", "test", "dev"). */
  tur?: string | null;
  kimlik?: { kul: string | null; db: string | null } | null;
  senkron?: SenkronSayaci | null;
}

const NOKTA_ETIKETI = { bagli: 'nokta.bagli', baglaniyor: 'nokta.baglaniyor', kapali: 'nokta.kapali' } as const;

export function DurumCubugu({ tur, kimlik, senkron, ...baglanti }: DurumCubuguOzellikleri) {
  const not = useDepo(durumNotuDeposu);
  const [notGorunur, notGorunurAyarla] = useState(false);
  const [satir, kolon] = useDepo(imlecDeposu);
  const izleme = useDepo(izlemeDeposu);
  const sonIslem = useDepo(sonIslemDeposu);
  const gelistirici = useAyarlar().gelistiriciModu;

  useEffect(() => {
    if (!not) return undefined;
    notGorunurAyarla(true);
    const zamanlayici = setTimeout(() => notGorunurAyarla(false), NOT_SURESI_MS);
    return () => clearTimeout(zamanlayici);
  }, [not]);

  const etiket = baglantiEtiketi(baglanti);
  const noktaEtiketi = cevir(NOKTA_ETIKETI[etiket.nokta]);
  const kimlikMetni = kimlik?.db ? (kimlik.kul ? `${kimlik.kul}@${kimlik.db}` : kimlik.db) : null;
  const kaydedenler = izleme.kaydedenler.join(', ');

  return (
    <footer className="durum-cubugu">
      <span className={`baglanti-noktasi nokta-${etiket.nokta}`} role="img" aria-label={noktaEtiketi} title={noktaEtiketi} />
      <span className={tur ? `durum-baglanti ortam-${tur}` : 'durum-baglanti'}>{etiket.metin}</span>
      {not && notGorunur && (
        <span className="durum-notu" title={not.metin}>
          {not.metin}
        </span>
      )}
      {kimlikMetni && <span className="durum-kimlik">{kimlikMetni}</span>}
      {senkron && <span className="durum-senkron">{cevir('durum.senkron', sayiYaz(senkron.alinan), sayiYaz(senkron.toplam))}</span>}
      {izleme.kaydedenler.length > 0 && (
        <span className="durum-kayit" data-testid="durum-kayit" title={cevir('durum.kayit-ipucu', kaydedenler)}>
          <span className="izleme-nokta acik" aria-hidden="true" />
          {cevir('durum.kayit', kaydedenler)}
          {izleme.backoff && <span className="rozet rozet-uyari">{cevir('izleme.backoff')}</span>}
        </span>
      )}
      <span className="durum-bosluk" />
      <span className="durum-imlec">{cevir('durum.satir-kolon', satir, kolon)}</span>
      {gelistirici && sonIslem !== null && (
        <>
          <span className="durum-ayrac">·</span>
          <span className="durum-son-islem">
            {cevir('durum.son-islem', sayiYaz(sonIslem, { minimumFractionDigits: 1, maximumFractionDigits: 1 }))}
          </span>
        </>
      )}
      <span className="durum-ayrac">·</span>
      <span className="durum-surum">v{SURUM}</span>
    </footer>
  );
}
