// The advisor's result over the worksheet: its findings with their kinds, benefits and
// statements (to copy or open in a new worksheet), the kept task and the raw report.
import './tuning.css';
import type { TuningSonucu } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { Diyalog } from '../ortak/Diyalog';
import { bulguTuru, girdiler, kazancYazisi, sureYazisi } from './mantik';

export interface TuningPaneliOzellikleri {
  calisiyor: boolean;
  sonuc: TuningSonucu | null;
  raporAcik: boolean;
  raporDegistir: () => void;
  kapat: () => void;
  /** Opens a statement in a new worksheet; without it the panel offers none. */
  sqlAc?: (sql: string, baslik: string) => void;
}

export function TuningPaneli({ calisiyor, sonuc, raporAcik, raporDegistir, kapat, sqlAc }: TuningPaneliOzellikleri) {
  const liste = sonuc ? girdiler(sonuc) : [];
  return (
    <Diyalog
      baslik={cevir('tuning.baslik')}
      kapat={kapat}
      sinif="tuning-paneli"
      altlik={
        <button type="button" className="dugme" data-eylem="tuning-kapat" onClick={kapat}>
          {cevir('ortak.kapat')}
        </button>
      }
    >
      {calisiyor && !sonuc && <p className="soluk" data-alan="tuning-kosuyor">{cevir('tuning.kosuyor')}</p>}
      {sonuc && (
        <>
          <p className="soluk kucuk" data-alan="tuning-sure">{cevir('tuning.sure', sureYazisi(sonuc.sureMs))}</p>
          {liste.map((g, i) => {
            const tur = bulguTuru(g.baslik);
            return (
              <section key={i} className="tuning-bulgu" data-tur={tur ?? ''}>
                {g.kazanc !== null && Number.isFinite(g.kazanc) && <span className="tuning-rozet">{kazancYazisi(g.kazanc)}</span>}
                {tur ? (
                  <p>
                    <b>{cevir(tur)}</b>{' '}
                    <span className="soluk kucuk">
                      {cevir('tuning.oracle-aciklama')}: {g.mesaj}
                    </span>
                  </p>
                ) : (
                  <p>
                    {g.mesaj}
                    {g.baslik && <span className="soluk kucuk"> {g.baslik}</span>}
                  </p>
                )}
                {g.ifadeler.map((ifade, k) => (
                  <div key={k} className="tuning-ifade">
                    <pre>{ifade}</pre>
                    <div className="tuning-ifade-dugmeleri">
                      <button
                        type="button"
                        className="dugme kucuk"
                        data-eylem="tuning-kopyala"
                        onClick={() => void navigator.clipboard.writeText(ifade).catch(() => undefined)}
                      >
                        {cevir('tuning.kopyala')}
                      </button>
                      {sqlAc && (
                        <button
                          type="button"
                          className="dugme kucuk"
                          data-eylem="tuning-worksheete"
                          onClick={() => {
                            sqlAc(ifade, cevir('tuning.oneri-baslik'));
                            kapat();
                          }}
                        >
                          {cevir('tuning.worksheete')}
                        </button>
                      )}
                    </div>
                  </div>
                ))}
              </section>
            );
          })}
          {liste.length === 0 && <p className="soluk" data-alan="tuning-bulgu-yok">{cevir('tuning.bulgu-yok')}</p>}
          {sonuc.korunanGorev && (
            <p className="soluk kucuk" data-alan="tuning-korunan">
              {cevir('tuning.gorev-korundu', sonuc.korunanGorev)}
            </p>
          )}
          <button type="button" className="dugme kucuk" data-eylem="tuning-rapor" aria-expanded={raporAcik} onClick={raporDegistir}>
            {cevir(raporAcik ? 'tuning.rapor-kapat' : 'tuning.rapor-ac')}
          </button>
          {raporAcik && <pre className="tuning-rapor">{sonuc.rapor}</pre>}
        </>
      )}
    </Diyalog>
  );
}
