// The top bar's "+ ▾" button and its menu: a new worksheet, then the kinds of object. The kinds
// wait for an active connection; the menu closes on Escape, on a click outside it and on a choice.
import { useEffect, useRef, useState } from 'react';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { useEscKapat } from '../ortak/escYigini';
import { usePencereIcinde } from '../ortak/pencereIcinde';
import { YENI_OBJE_TURLERI, type YeniObjeTuru } from './yeniObje';
import './yeniObje.css';

export interface YeniObjeMenusuGirdisi {
  bagli: boolean;
  worksheet(): void;
  sec(tur: YeniObjeTuru): void;
}

export function YeniObjeMenusu({ bagli, worksheet, sec }: YeniObjeMenusuGirdisi) {
  const [acik, setAcik] = useState(false);
  const kok = useRef<HTMLDivElement>(null);
  const liste = useRef<HTMLDivElement>(null);
  usePencereIcinde(liste);
  const kapat = () => setAcik(false);
  useEscKapat(acik, kapat);
  useEffect(() => {
    if (!acik) return undefined;
    const disari = (e: MouseEvent) => {
      if (kok.current && !kok.current.contains(e.target as Node)) setAcik(false);
    };
    document.addEventListener('mousedown', disari, true);
    return () => document.removeEventListener('mousedown', disari, true);
  }, [acik]);
  const ipucu = cevir('ustbar.yeni-obje-ipucu');
  const secildi = (f: () => void) => () => {
    setAcik(false);
    f();
  };
  return (
    <div className="yeniobje-menusu" ref={kok}>
      <button type="button" className="dugme" data-eylem="yeni-obje" title={ipucu} aria-label={ipucu} aria-expanded={acik} onClick={() => setAcik((a) => !a)}>
        + ▾
      </button>
      {acik && (
        <div ref={liste} className="baglam-menusu yeniobje-menu-liste" role="menu">
          <button type="button" role="menuitem" data-eylem="yeni-worksheet" onClick={secildi(worksheet)}>
            {cevir('yeniobje.tur-worksheet')}
          </button>
          <hr />
          {YENI_OBJE_TURLERI.map(({ tur, tip }) => (
            <button key={tur} type="button" role="menuitem" data-eylem={`yeni-${tur}`} disabled={!bagli} onClick={secildi(() => sec(tur))}>
              {objeTipiEtiketi(tip)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
