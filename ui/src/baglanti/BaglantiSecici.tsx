// The top bar's connection selector: the open connections, then the saved ones (production ones
// marked); close the active one; manage connections.
import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { useEscKapat } from '../ortak/escYigini';
import { baglantiYoneticisi } from './anaDurum';
import { prodMu } from './tanim';
import { useBaglantiDurumu } from './useBaglantilar';

export function BaglantiSecici() {
  const d = useBaglantiDurumu();
  const [acik, acikAyarla] = useState(false);
  useEscKapat(acik, () => acikAyarla(false));
  const y = baglantiYoneticisi();
  const kayitli = d.tanimlar.filter((t) => !d.acik.includes(t.ad));
  const sec = (ad: string) => {
    acikAyarla(false);
    void y.baglan(ad);
  };
  const etiket = d.aktif ?? cevir('ustbar.baglanti-yok');
  return (
    <div className="baglanti-secici">
      <button type="button" className="bs-ac" data-eylem="baglanti-sec" aria-haspopup="listbox" aria-expanded={acik} onClick={() => acikAyarla(!acik)}>
        <span className={`durum-nokta ${d.aktif ? 'bagli' : 'kapali'}`} /> {etiket} ▾
      </button>
      {d.aktif && (
        <button type="button" className="ikon-dugme" data-eylem="baglanti-kapat" title={cevir('ustbar.baglanti-kapat')} aria-label={cevir('ustbar.baglanti-kapat')} onClick={() => void y.kes(d.aktif!)}>
          ×
        </button>
      )}
      {acik && (
        <div className="bs-liste" role="listbox" aria-label={cevir('ustbar.baglanti-sec')}>
          {d.acik.length > 0 && <div className="bs-baslik">{cevir('ustbar.acik-baglantilar')}</div>}
          {d.acik.map((ad) => (
            <button key={ad} type="button" role="option" aria-selected={ad === d.aktif} data-baglanti={ad} onClick={() => sec(ad)}>
              ● {ad}
            </button>
          ))}
          {kayitli.length > 0 && <div className="bs-baslik">{cevir('ustbar.kayitli-baglantilar')}</div>}
          {kayitli.map((t) => (
            <button key={t.ad} type="button" role="option" aria-selected={false} data-baglanti={t.ad} onClick={() => sec(t.ad)}>
              {t.ad}
              {prodMu(t) && <span className="ortam-rozeti ortam-prod">{cevir('ortam.prod')}</span>}
            </button>
          ))}
          <button
            type="button" className="dugme kucuk"
            data-eylem="baglantilari-yonet"
            onClick={() => {
              acikAyarla(false);
              y.yonet(d.aktif);
            }}
          >
            {cevir('ustbar.baglantilari-yonet')}
          </button>
        </div>
      )}
    </div>
  );
}
