import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { Diyalog } from '../ortak/Diyalog';
import { SURUM } from '../surum';
import { ilerlemeSayaci, kurulumHataMetni, surumNotlari, type Guncelleme, type Guncelleyici } from './guncelleme';

export function GuncellemeDiyalogu({
  guncelleme,
  kur,
  kapat,
}: {
  guncelleme: Guncelleme;
  kur: Guncelleyici['kurVeYenidenBaslat'];
  kapat: () => void;
}) {
  const [yuzde, yuzdeAyarla] = useState<number | null>(null);
  const [hata, hataAyarla] = useState<string | null>(null);
  const kuruluyor = yuzde !== null;
  const notlar = surumNotlari(guncelleme.body);

  const baslat = () => {
    hataAyarla(null);
    const say = ilerlemeSayaci();
    yuzdeAyarla(0);
    // Where the updater restarts the program nothing comes back; where it only keeps the
    // verified package (and the back end says where), the dialog has nothing left to offer.
    kur(guncelleme, (olay) => yuzdeAyarla(say(olay))).then(kapat, (e: unknown) => {
      yuzdeAyarla(null);
      hataAyarla(kurulumHataMetni(e));
    });
  };

  return (
    <Diyalog
      baslik={cevir('guncelleme.baslik', guncelleme.version)}
      kapat={kapat}
      kilitli={kuruluyor}
      sinif="guncelleme-diyalogu"
      altlik={
        kuruluyor ? (
          <span className="guncelleme-ilerleme" role="status">
            {cevir('guncelleme.kuruluyor', yuzde)}
          </span>
        ) : (
          <>
            <button type="button" className="dugme" onClick={kapat}>
              {cevir('guncelleme.sonra')}
            </button>
            <button type="button" className="dugme birincil" onClick={baslat}>
              {cevir('guncelleme.indir-kur')}
            </button>
          </>
        )
      }
    >
      {notlar.length > 0 && (
        <div className="surum-notlari">
          {notlar.map((b, i) =>
            b.tur === 'liste' ? (
              <ul key={i}>
                {b.ogeler.map((o, j) => (
                  <li key={j}>{o}</li>
                ))}
              </ul>
            ) : (
              <p key={i}>{b.metin}</p>
            ),
          )}
        </div>
      )}
      {hata && (
        <p className="hata-satiri" role="alert">
          {hata}
        </p>
      )}
    </Diyalog>
  );
}

export function GuncelDiyalogu({ kapat }: { kapat: () => void }) {
  return (
    <Diyalog
      baslik={cevir('guncelleme.guncel-baslik')}
      kapat={kapat}
      altlik={
        <button type="button" className="dugme birincil" onClick={kapat} autoFocus>
          {cevir('guncelleme.tamam')}
        </button>
      }
    >
      <p>{cevir('guncelleme.guncel-metin', SURUM)}</p>
    </Diyalog>
  );
}
