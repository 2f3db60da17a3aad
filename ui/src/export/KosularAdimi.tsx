// The Runs step: every run the output folder holds, with its state, size and errors; an
// unfinished run of this connection is resumed, any run's folder opened or deleted after a
// confirmation.
import { useState } from 'react';
import type { KosuKaydi } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { baytYaz, notMetni } from './kosu';

export type KosuKaydiDurumu = 'suruyor' | 'hatali' | 'bitti' | 'yarim';

/** The state of a history entry; `aktifDizin` is the folder of the run under way, if any. */
export function kosuKaydiDurumu(k: KosuKaydi, aktifDizin: string | null): KosuKaydiDurumu {
  if (aktifDizin !== null && aktifDizin === k.dizin) return 'suruyor';
  if (k.bitis) return k.hatali > 0 ? 'hatali' : 'bitti';
  return 'yarim';
}

const NOKTA: Record<KosuKaydiDurumu, string> = { suruyor: 'vurgu', hatali: 'kirmizi', bitti: 'yesil', yarim: 'vurgu' };

export interface KosularAdimiOzellikleri {
  /** The output folder, trimmed; empty when none is set. */
  dizin: string;
  kosular: KosuKaydi[] | null;
  baglanti: string;
  aktifDizin: string | null;
  /** A start is under way or a run is active: no resume then. */
  devamKapali: boolean;
  yenile: () => void;
  devamEt: (dizin: string) => void;
  klasorAc: (dizin: string) => void;
  sil: (dizin: string) => Promise<unknown>;
  silindi: (k: KosuKaydi) => void;
  mesaj: (metin: string) => void;
}

export function KosularAdimi({ dizin, kosular, baglanti, aktifDizin, devamKapali, yenile, devamEt, klasorAc, sil, silindi, mesaj }: KosularAdimiOzellikleri) {
  const [silinecek, silinecekAyarla] = useState<string | null>(null);
  const [acikHatalar, acikHatalarAyarla] = useState<string | null>(null);
  const liste = kosular ?? [];
  const sonSil = (k: KosuKaydi) =>
    sil(k.dizin).then(
      () => {
        silinecekAyarla(null);
        silindi(k);
        mesaj(cevir('exp.kosu-silindi', k.ad));
      },
      (e: unknown) => {
        const m = typeof e === 'string' ? e : e instanceof Error ? e.message : '';
        mesaj(m.trim() === 'kosu-suruyor' ? cevir('exp.kosu-suruyor') : hataMetni(e));
      },
    );
  return (
    <section data-testid="export-kosular">
      <div className="export-adim-ust">
        <div className="export-adim-basligi">
          <h2>{cevir('exp.kat.kosular')}</h2>
          <p>{cevir('exp.kat.kosular-aciklama')}</p>
        </div>
        <button type="button" className="dugme kucuk" data-testid="export-kosular-yenile" onClick={() => dizin && yenile()}>
          {cevir('exp.yenile')}
        </button>
      </div>
      {!dizin ? (
        <p data-testid="export-kosu-dizin-yok">{cevir('exp.kosu-dizin-yok')}</p>
      ) : (
        <div className="export-grup">
          <h3 className="mono">{dizin}</h3>
          <table className="export-tablo" data-testid="export-kosular-tablo">
            <thead>
              <tr>
                <th>{cevir('exp.kolon-durum')}</th>
                <th>{cevir('exp.kolon-kosu')}</th>
                <th>{cevir('exp.kolon-baslangic')}</th>
                <th>{cevir('exp.sayac-objeler')}</th>
                <th>{cevir('exp.kolon-boyut')}</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {liste.length === 0 && (
                <tr>
                  <td colSpan={6} data-testid="export-kosu-yok">
                    {cevir('exp.kosu-yok')}
                  </td>
                </tr>
              )}
              {liste.map((k) => {
                const d = kosuKaydiDurumu(k, aktifDizin);
                const soru = silinecek === k.dizin;
                // Only this connection's runs are offered: the back end refuses another's log.
                const devamEdilir = d === 'yarim' && k.baglanti === baglanti;
                return [
                  <tr key={k.dizin} data-testid={`export-kosu-${d}`} data-dizin={k.dizin}>
                    <td>
                      <span className={`export-nokta ${NOKTA[d]}`} /> {cevir(`exp.kosu-durum.${d}`)}
                    </td>
                    <td title={k.dizin}>
                      <span className="mono">{k.ad}</span>
                      <div className="export-ipucu">{k.baglanti}</div>
                    </td>
                    <td>{k.baslangic}</td>
                    <td>
                      {`${k.biten} / ${k.toplam}`}
                      {k.hatali > 0 && <div className="export-ipucu">{cevir('exp.sayac-hatali', k.hatali)}</div>}
                    </td>
                    <td>{baytYaz(k.boyutBayt)}</td>
                    <td className="export-kosu-eylemler">
                      {soru ? (
                        <>
                          <button type="button" className="dugme kucuk tehlikeli" data-testid="export-kosu-sil-evet" onClick={() => void sonSil(k)}>
                            {cevir('exp.kosu-sil-evet')}
                          </button>
                          <button type="button" className="dugme kucuk" data-testid="export-kosu-sil-vazgec" onClick={() => silinecekAyarla(null)}>
                            {cevir('ortak.vazgec')}
                          </button>
                        </>
                      ) : (
                        <>
                          {devamEdilir && k.ayarVar && (
                            <button type="button" className="dugme kucuk birincil" data-testid="export-kosu-devam" disabled={devamKapali} onClick={() => devamEt(k.dizin)}>
                              {cevir('exp.devam-et', Math.max(0, k.toplam - k.biten))}
                            </button>
                          )}
                          {devamEdilir && !k.ayarVar && (
                            <span data-testid="export-kosu-ayar-yok" title={cevir('exp.kosu-ayar-yok')}>
                              —
                            </span>
                          )}
                          <button type="button" className="dugme kucuk" data-testid="export-kosu-klasor" onClick={() => klasorAc(k.dizin)}>
                            {cevir('exp.klasoru-ac')}
                          </button>
                          {k.hatali > 0 && (
                            <button type="button" className="dugme kucuk" data-testid="export-kosu-hatalar" onClick={() => acikHatalarAyarla(acikHatalar === k.dizin ? null : k.dizin)}>
                              {cevir('exp.hatalari-goster', k.hatali)}
                            </button>
                          )}
                          {d !== 'suruyor' && (
                            <button type="button" className="dugme kucuk" data-testid="export-kosu-sil" onClick={() => silinecekAyarla(k.dizin)}>
                              {cevir('exp.kosu-sil')}
                            </button>
                          )}
                        </>
                      )}
                    </td>
                  </tr>,
                  soru && (
                    <tr key={`${k.dizin}#soru`} data-testid="export-kosu-sil-soru">
                      <td colSpan={6}>{cevir('exp.kosu-sil-soru', k.ad)}</td>
                    </tr>
                  ),
                  acikHatalar === k.dizin && !soru && (
                    <tr key={`${k.dizin}#hatalar`}>
                      <td colSpan={6}>
                        <div className="export-hata-listesi" data-testid="export-kosu-hata-listesi">
                          {k.hatalar.map((h, i) => (
                            <div key={i}>
                              <span className="mono">{h.is}</span> — {notMetni(h.hata)}
                            </div>
                          ))}
                        </div>
                      </td>
                    </tr>
                  ),
                ];
              })}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}
