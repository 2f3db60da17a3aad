// The estimate dialog: the table's size, the estimated duration, ONLINE and PARALLEL where they
// help, and the statement as it would run.
import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { Diyalog } from '../ortak/Diyalog';
import { sureMetni } from './etiket';
import { boyutMetni, kestir, VARSAYILAN_PARALEL } from './kestirim';
import type { KestirimBilgisi, KestirimSecimi } from './kestirimDenetimi';

export interface KestirimDiyaloguOzellikleri {
  bilgi: KestirimBilgisi;
  /** The background button is offered only where a job may start. */
  arkaPlanUygun: boolean;
  sec: (s: KestirimSecimi) => void;
}

export function KestirimDiyalogu({ bilgi, arkaPlanUygun, sec }: KestirimDiyaloguOzellikleri) {
  const [online, onlineAyarla] = useState(false);
  const [paralel, paralelAyarla] = useState(false);
  const k = kestir(bilgi.sql, bilgi.mb, { online, paralel: paralel ? VARSAYILAN_PARALEL : 1 });
  const vazgec = () => sec({ tur: 'vazgec' });
  return (
    <Diyalog
      baslik={cevir('kestirim.baslik')}
      kapat={vazgec}
      sinif="kestirim-diyalogu"
      altlik={
        <>
          <button type="button" className="dugme" data-eylem="kestirim-vazgec" onClick={vazgec}>
            {cevir('ortak.vazgec')}
          </button>
          {arkaPlanUygun && (
            <button type="button" className="dugme" data-eylem="kestirim-arka-plan" onClick={() => sec({ tur: 'arka-plan', sql: k.sqlOnerilen })}>
              {cevir('kestirim.arka-plan')}
            </button>
          )}
          <button type="button" className="dugme birincil" data-eylem="kestirim-calistir" onClick={() => sec({ tur: 'calistir', sql: k.sqlOnerilen })}>
            {cevir('kestirim.calistir')}
          </button>
        </>
      }
    >
      <p className="kestirim-ozet">
        <b>{bilgi.tablo}</b> · <span data-alan="boyut">{boyutMetni(bilgi.mb)}</span>
        {bilgi.satir > 0 && <> · {cevir('kestirim.satir', sayiYaz(bilgi.satir))}</>}
      </p>
      <p className="kestirim-tahmin" data-alan="tahmin">
        {cevir('kestirim.tahmin', sureMetni(k.tahminSn))}
      </p>
      {bilgi.kestirim.oneriler.includes('online') && (
        <label className="kestirim-secenek">
          <input type="checkbox" data-alan="online" checked={online} onChange={(e) => onlineAyarla(e.target.checked)} /> {cevir('kestirim.online')}
        </label>
      )}
      {bilgi.kestirim.oneriler.includes('paralel') && (
        <label className="kestirim-secenek">
          <input type="checkbox" data-alan="paralel" checked={paralel} onChange={(e) => paralelAyarla(e.target.checked)} />{' '}
          {cevir('kestirim.paralel', VARSAYILAN_PARALEL)}
        </label>
      )}
      <pre className="kestirim-sql" data-alan="sql">
        {k.sqlOnerilen}
      </pre>
      <p className="kestirim-not">{cevir('kestirim.not')}</p>
    </Diyalog>
  );
}
