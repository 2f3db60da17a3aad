import { useEffect, useState } from 'react';
import { cevir } from '../dil/cevir';
import { useDepo } from '../ortak/depo';
import { bildirimDeposu, bildirimKapat, type Bildirim } from './bildirimler';
import { mesajAyrintisiGoster } from './mesajlar';

function BildirimKarti({ bildirim }: { bildirim: Bildirim }) {
  const [uzerinde, uzerindeAyarla] = useState(false);
  const { id, sureMs } = bildirim;

  // A new id (the same text came again) or leaving the card starts the full time afresh;
  // while the pointer is over the card it stays.
  useEffect(() => {
    if (uzerinde) return undefined;
    const zamanlayici = setTimeout(() => bildirimKapat(id), sureMs);
    return () => clearTimeout(zamanlayici);
  }, [id, sureMs, uzerinde]);

  const hata = bildirim.seviye === 'hata';
  const ayrinti = hata ? mesajAyrintisiGoster() : null;
  return (
    <div
      className={hata ? 'bildirim bildirim-hata' : 'bildirim'}
      role={hata ? 'alert' : 'status'}
      onMouseEnter={() => uzerindeAyarla(true)}
      onMouseLeave={() => uzerindeAyarla(false)}
    >
      <div className="bildirim-metin">
        {bildirim.metin}
        {bildirim.adet > 1 && <span className="bildirim-adet">{` ×${bildirim.adet}`}</span>}
      </div>
      <div className="bildirim-dugmeler">
        {bildirim.eylem && (
          <button
            type="button"
            className="dugme birincil kucuk"
            onClick={() => {
              bildirim.eylem?.yap();
              bildirimKapat(id);
            }}
          >
            {bildirim.eylem.etiket}
          </button>
        )}
        {ayrinti && (
          <button
            type="button"
            className="dugme kucuk"
            onClick={() => {
              ayrinti();
              bildirimKapat(id);
            }}
          >
            {cevir('bildirim.ayrinti')}
          </button>
        )}
        <button type="button" className="dugme kucuk" onClick={() => bildirimKapat(id)}>
          {cevir('ortak.kapat')}
        </button>
      </div>
    </div>
  );
}

export function BildirimKartlari() {
  const liste = useDepo(bildirimDeposu);
  return (
    <div className="bildirimler">
      {liste.map((b) => (
        // Keyed by text and level, not id: a repeat keeps its card in place with a new id.
        <BildirimKarti key={`${b.seviye}:${b.metin}`} bildirim={b} />
      ))}
    </div>
  );
}
