// Asks before a run sends statements that may destroy data, objects or privileges, or, on a
// production connection, change data or replace code. Cancel holds the focus: Enter on a dialog
// that just popped up must never run a DROP.
import { useEffect, useRef, useState } from 'react';
import { komut } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { Diyalog } from '../ortak/Diyalog';
import type { OnayOgesi } from './siniflandirma';
import './TehlikeOnayi.css';

export interface TehlikeOnayiOzellikleri {
  ogeler: readonly OnayOgesi[];
  /** Statements in the whole run. */
  ifadeSayisi: number;
  uretim: boolean;
  baglanti: string;
  /** true: confirmed, false: cancelled. */
  sonuc: (onaylandi: boolean) => void;
}

/** The optimizer's row estimate of a statement: CARDINALITY of the first plan row, "?" when unknown. */
export async function satirTahmini(baglanti: string, sql: string): Promise<string> {
  try {
    const satirlar = await komut<'plan_al', unknown>('plan_al', { baglanti, sql });
    const ilk: unknown = Array.isArray(satirlar) ? satirlar[0] : undefined;
    const deger = typeof ilk === 'object' && ilk !== null ? (ilk as Record<string, unknown>).CARDINALITY : undefined;
    return deger === undefined || deger === null || deger === '' ? '?' : String(deger);
  } catch {
    return '?';
  }
}

const tahminIster = (o: OnayOgesi) => o.sinif === 'dml' || o.sinif === 'dml-wheresiz';

export function TehlikeOnayi({ ogeler, ifadeSayisi, uretim, baglanti, sonuc }: TehlikeOnayiOzellikleri) {
  const yikici = ogeler.some((o) => o.kip === 'yikici');
  const kabulGerekir = yikici && uretim;
  const [kabul, setKabul] = useState(false);
  const [tahminler, setTahminler] = useState<Record<number, string>>({});
  const vazgecRef = useRef<HTMLButtonElement>(null);
  const bitti = useRef(false);

  useEffect(() => {
    vazgecRef.current?.focus();
  }, []);

  useEffect(() => {
    if (!uretim) return;
    let gecerli = true;
    for (const o of ogeler.filter(tahminIster)) {
      void satirTahmini(baglanti, o.sql).then((t) => {
        if (gecerli) setTahminler((eski) => ({ ...eski, [o.sira]: t }));
      });
    }
    return () => {
      gecerli = false;
    };
  }, [ogeler, uretim, baglanti]);

  const yanitla = (onay: boolean) => {
    if (bitti.current) return;
    bitti.current = true;
    sonuc(onay);
  };

  return (
    <Diyalog
      baslik={cevir(yikici ? 'ws.tehlikeli-baslik' : 'ws.prod-dml-baslik')}
      kapat={() => yanitla(false)}
      sinif="tehlike-onayi"
      rol="alertdialog"
      altlik={
        <>
          <button type="button" ref={vazgecRef} className="dugme kucuk" data-eylem="vazgec" onClick={() => yanitla(false)}>
            {cevir('ortak.vazgec')}
          </button>
          <button
            type="button"
            className={yikici ? 'dugme tehlikeli' : 'dugme birincil'}
            data-eylem="calistir"
            disabled={kabulGerekir && !kabul}
            onClick={() => yanitla(true)}
          >
            {cevir('sema.calistir')}
          </button>
        </>
      }
    >
      {ifadeSayisi > 1 && <p className="tehlike-ozet">{cevir('ws.tehlikeli-script-ozet', ifadeSayisi, ogeler.length)}</p>}
      <ul className="tehlike-ogeleri">
        {ogeler.map((o) => (
          <li key={o.sira} className={`tehlike-ogesi kip-${o.kip}`} data-sira={o.sira}>
            <div className="tehlike-basligi">
              {cevir('ws.tehlikeli-sira', o.sira)}
              {' · '}
              {cevir(`ws.tehlike-${o.sinif}`)}
              {tahminler[o.sira] !== undefined && (
                <span className="tehlike-tahmin">
                  {' · '}
                  {cevir('ws.tehlikeli-tahmin', tahminler[o.sira])}
                </span>
              )}
            </div>
            <pre className="tehlike-sql">{`${o.sql};`}</pre>
          </li>
        ))}
      </ul>
      {yikici && <p className="tehlike-uyari">{cevir('ws.tehlikeli-uyari')}</p>}
      {kabulGerekir && (
        <label className="tehlike-kabul">
          <input type="checkbox" checked={kabul} onChange={(e) => setKabul(e.target.checked)} />
          {cevir('sema.prod-kabul')}
        </label>
      )}
    </Diyalog>
  );
}
