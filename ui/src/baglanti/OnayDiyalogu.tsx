// Shows the question of onaySor: buttons in the order given, Cancel focused unless a button
// already carries that label.
import { useEffect, useRef } from 'react';
import { cevir } from '../dil/cevir';
import { useDepo } from '../ortak/depo';
import { Diyalog } from '../ortak/Diyalog';
import { onayDeposu } from './onay';

export function OnayDiyalogu() {
  const bekleyen = useDepo(onayDeposu);
  const vazgecRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (bekleyen) vazgecRef.current?.focus();
  }, [bekleyen]);
  if (!bekleyen) return null;
  const { soru, yanitla } = bekleyen;
  const vazgec = cevir('ortak.vazgec');
  const vazgecVar = soru.dugmeler.some((d) => d.etiket === vazgec);
  return (
    <Diyalog
      baslik={soru.baslik ?? cevir('islem.onay-baslik')}
      kapat={() => yanitla(null)}
      sinif="onay-diyalogu"
      rol="alertdialog"
      altlik={
        <>
          {soru.dugmeler.map((d, i) => (
            <button
              key={d.deger}
              type="button"
              data-deger={d.deger}
              data-testid={d.testId}
              ref={vazgecVar && d.etiket === vazgec && i >= 0 ? vazgecRef : undefined}
              className={d.tehlikeli ? 'dugme tehlikeli' : 'dugme birincil'}
              onClick={() => yanitla(d.deger)}
            >
              {d.etiket}
            </button>
          ))}
          {!vazgecVar && (
            <button type="button" className="dugme kucuk" ref={vazgecRef} data-deger="vazgec" onClick={() => yanitla(null)}>
              {vazgec}
            </button>
          )}
        </>
      }
    >
      <p className="onay-mesaji" style={{ whiteSpace: 'pre-line' }}>
        {soru.mesaj}
      </p>
    </Diyalog>
  );
}
