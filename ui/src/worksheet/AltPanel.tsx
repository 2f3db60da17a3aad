// The main window's bottom panel: Output (DBMS_OUTPUT and PROMPT lines, with their timestamps
// and gaps) and Messages (with the unread count and the errors-only filter).
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { dosyaKaydet } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { mesajAyrintisiniAyarla, mesajDeposu, mesajEkle, type Mesaj } from '../durum/mesajlar';
import { hataMetni } from '../hata/hataMetni';
import { Ayirici } from '../ortak/Ayirici';
import { BOYUTLAR, useKayitliBoyut } from '../ortak/boyut';
import { useDepo } from '../ortak/depo';
import { HataBildirDugmesi } from '../ortak/HataBildirDugmesi';
import { DegiskenlerPaneli, useDebug, YiginPaneli } from '../debug';
import { ciktiCozumle, ciktiDeposu, ciktiTemizle, sureYaz, YAVAS_FARK_MS } from './cikti';

export const ALT_PANEL_ICERIK_ANAHTARI = 'altpanel-icerik';
const HATA_YUKSEKLIGI = 140;
const ALTTA_PX = 24;

type Sekme = 'cikti' | 'mesajlar' | 'degiskenler' | 'yigin';

/** Messages counted as unread: not plain information, newer than the last one seen. */
export function okunmamisSayisi(mesajlar: readonly Mesaj[], sonGorulen: number): number {
  return mesajlar.filter((m) => m.seviye !== 'bilgi' && m.id > sonGorulen).length;
}

function icerikOku(): boolean {
  return globalThis.localStorage?.getItem(ALT_PANEL_ICERIK_ANAHTARI) !== '0';
}

export interface AltPanelOzellikleri {
  gorunur: boolean;
  goster: () => void;
  /**
   * In a detached worksheet window: its own height ("wsp-alt"), the content open while the panel
   * is, and an error only listed (the main window's panel opens and grows for one).
   */
  ayrik?: boolean;
}

export function AltPanel({ gorunur, goster, ayrik = false }: AltPanelOzellikleri) {
  const mesajlar = useDepo(mesajDeposu);
  const satirlar = useDepo(ciktiDeposu);
  const [icerik, icerikAyarlaHam] = useState(() => ayrik || icerikOku());
  const [sekme, sekmeAyarla] = useState<Sekme>('mesajlar');
  const [yukseklik, yukseklikAyarla] = useKayitliBoyut(ayrik ? 'wsp-alt' : 'altpanel', ayrik ? BOYUTLAR['wsp-alt'] : BOYUTLAR.altpanel);
  const [sonGorulen, sonGorulenAyarla] = useState(0);
  const [yalnizHata, yalnizHataAyarla] = useState(false);
  const [yalnizDamgali, yalnizDamgaliAyarla] = useState(false);
  const listeRef = useRef<HTMLDivElement>(null);
  const alttaRef = useRef(true);
  // While the main window's debug run lasts, its variables and call stack have tabs here; the
  // run's start brings its variables forward, its end goes back to the output.
  const debug = useDebug();
  const debugVar = !ayrik && debug.kosu !== null;
  const oncekiDebug = useRef(debugVar);

  const icerikAyarla = (acik: boolean) => {
    icerikAyarlaHam(acik);
    if (!ayrik) globalThis.localStorage?.setItem(ALT_PANEL_ICERIK_ANAHTARI, acik ? '1' : '0');
  };
  const sekmeAc = (s: Sekme) => {
    sekmeAyarla(s);
    icerikAyarla(true);
  };

  // An error opens the panel's content and makes room for it.
  const sonHataId = useRef(0);
  useEffect(() => {
    if (ayrik) return;
    const son = [...mesajlar].reverse().find((m) => m.seviye === 'hata');
    if (!son || son.id === sonHataId.current) return;
    sonHataId.current = son.id;
    icerikAyarla(true);
    if (yukseklik < HATA_YUKSEKLIGI) yukseklikAyarla(HATA_YUKSEKLIGI);
  }, [mesajlar, yukseklik, yukseklikAyarla, ayrik]);

  useEffect(() => {
    mesajAyrintisiniAyarla(() => {
      goster();
      sekmeAc('mesajlar');
    });
    return () => mesajAyrintisiniAyarla(null);
  });

  useEffect(() => {
    if (debugVar === oncekiDebug.current) return;
    oncekiDebug.current = debugVar;
    if (debugVar) sekmeAc('degiskenler');
    else sekmeAyarla((s) => (s === 'degiskenler' || s === 'yigin' ? 'cikti' : s));
  });

  const enYeni = mesajlar.at(-1)?.id ?? 0;
  useEffect(() => {
    if (gorunur && icerik && sekme === 'mesajlar') sonGorulenAyarla(enYeni);
  }, [gorunur, icerik, sekme, enYeni]);

  useLayoutEffect(() => {
    const l = listeRef.current;
    if (l && alttaRef.current) l.scrollTop = l.scrollHeight;
  }, [mesajlar, satirlar, sekme]);

  const cozum = useMemo(() => ciktiCozumle(satirlar), [satirlar]);
  if (!gorunur) return null;

  const okunmamis = okunmamisSayisi(mesajlar, sonGorulen);
  const gosterilenMesajlar = yalnizHata ? mesajlar.filter((m) => m.seviye !== 'bilgi') : mesajlar;
  const ozet = [
    cevir('alt.cikti-ozet', sayiYaz(satirlar.length), sayiYaz(cozum.damgali)),
    cozum.toplam !== null ? cevir('alt.cikti-toplam', sureYaz(cozum.toplam)) : null,
    cozum.enUzun !== null ? cevir('alt.cikti-en-uzun', sureYaz(cozum.enUzun)) : null,
  ]
    .filter(Boolean)
    .join(' · ');

  return (
    <section className="alt-panel">
      {icerik && <Ayirici yon="yatay" ters boyut={yukseklik} ayarla={yukseklikAyarla} etiket={cevir('alt.mesajlar')} />}
      <div className="alt-sekmeler" role="tablist">
        <button
          type="button"
          role="tab"
          data-sekme="cikti"
          aria-selected={icerik && sekme === 'cikti'}
          aria-label={cevir('alt.sekme-sayili', cevir('alt.cikti'), satirlar.length)}
          onClick={() => sekmeAc('cikti')}
        >
          {cevir('alt.cikti')}
          {satirlar.length > 0 && <span className="alt-sayac">{satirlar.length}</span>}
        </button>
        <button
          type="button"
          role="tab"
          data-sekme="mesajlar"
          aria-selected={icerik && sekme === 'mesajlar'}
          aria-label={cevir('alt.sekme-okunmamis', cevir('alt.mesajlar'), okunmamis)}
          onClick={() => sekmeAc('mesajlar')}
        >
          {cevir('alt.mesajlar')}
          {okunmamis > 0 && <span className="alt-sayac okunmamis">{okunmamis}</span>}
        </button>
        {debugVar &&
          (['degiskenler', 'yigin'] as const).map((s) => (
            <button key={s} type="button" role="tab" data-sekme={s} aria-selected={icerik && sekme === s} aria-label={cevir(`alt.${s}`)} onClick={() => sekmeAc(s)}>
              {cevir(`alt.${s}`)}
            </button>
          ))}
        <span className="esnek" />
        {icerik && (
          <button type="button" className="ikon-dugme" data-eylem="alt-kapat" aria-label={cevir('alt.kapat')} title={cevir('alt.kapat')} onClick={() => icerikAyarla(false)}>
            ×
          </button>
        )}
      </div>
      {icerik && (
        <div
          className="alt-icerik"
          style={{ height: yukseklik }}
          ref={listeRef}
          onScroll={(e) => {
            const k = e.currentTarget;
            alttaRef.current = k.scrollHeight - k.scrollTop - k.clientHeight <= ALTTA_PX;
          }}
        >
          {sekme === 'degiskenler' && debugVar ? (
            <DegiskenlerPaneli />
          ) : sekme === 'yigin' && debugVar ? (
            <YiginPaneli />
          ) : sekme === 'mesajlar' || sekme === 'degiskenler' || sekme === 'yigin' ? (
            <>
              <label className="alt-suzgec">
                <input type="checkbox" data-suzgec="yalniz-hata" checked={yalnizHata} onChange={(e) => yalnizHataAyarla(e.target.checked)} />
                {cevir('alt.mesaj-yalniz-hata')}
              </label>
              {mesajlar.length === 0 ? (
                <div className="alt-bos">{cevir('alt.mesaj-bos')}</div>
              ) : gosterilenMesajlar.length === 0 ? (
                <div className="alt-bos">{cevir('alt.mesaj-hata-yok')}</div>
              ) : (
                <ul className="alt-mesajlar">
                  {gosterilenMesajlar.map((m) => (
                    <li key={m.id} className={`alt-mesaj ${m.seviye}`} data-seviye={m.seviye}>
                      <span className="alt-zaman">{new Date(m.zaman).toLocaleTimeString()}</span>
                      <span className="alt-metin">{m.metin}</span>
                      {m.adet > 1 && (
                        <span className="alt-adet" title={cevir('alt.mesaj-adet', m.adet)}>
                          ×{m.adet}
                        </span>
                      )}
                      {m.seviye === 'hata' && <HataBildirDugmesi baglam={m.metin} />}
                    </li>
                  ))}
                </ul>
              )}
            </>
          ) : satirlar.length === 0 ? (
            <div className="alt-bos">{cevir(debugVar ? 'alt.cikti-debug' : 'alt.cikti-bos')}</div>
          ) : (
            <>
              <div className="alt-cikti-arac">
                <span className="alt-cikti-ozet">{ozet}</span>
                {(cozum.damgali > 0 || yalnizDamgali) && (
                  <label className="alt-suzgec">
                    <input type="checkbox" data-suzgec="yalniz-damgali" checked={yalnizDamgali} onChange={(e) => yalnizDamgaliAyarla(e.target.checked)} />
                    {cevir('alt.cikti-yalniz-damgali')}
                  </label>
                )}
                <button
                  type="button"
                  className="dugme kucuk"
                  data-eylem="cikti-kopyala"
                  onClick={() =>
                    void navigator.clipboard.writeText(satirlar.join('\n')).then(
                      () => mesajEkle(cevir('alt.cikti-kopyalandi'), 'durum'),
                      (e: unknown) => mesajEkle(hataMetni(e), 'hata'),
                    )
                  }
                >
                  {cevir('alt.cikti-kopyala')}
                </button>
                <button
                  type="button"
                  className="dugme kucuk"
                  data-eylem="cikti-kaydet"
                  onClick={() => void dosyaKaydet(satirlar.join('\n'), null, 'dbms_output.txt').catch((e: unknown) => mesajEkle(hataMetni(e), 'hata'))}
                >
                  {cevir('alt.cikti-kaydet')}
                </button>
                <button
                  type="button"
                  className="dugme kucuk"
                  data-eylem="cikti-temizle"
                  onClick={() => {
                    ciktiTemizle();
                    yalnizDamgaliAyarla(false);
                  }}
                >
                  {cevir('alt.cikti-temizle')}
                </button>
              </div>
              <ol className="alt-cikti">
                {satirlar.map((s, i) =>
                  yalnizDamgali && !cozum.damgaliMi[i] ? null : (
                    <li key={i} className={i === cozum.enUzunSatir ? 'en-uzun' : undefined}>
                      <span className="alt-metin">{s}</span>
                      {cozum.farklar[i] !== null && (
                        <span className={`alt-fark${(cozum.farklar[i] ?? 0) >= YAVAS_FARK_MS ? ' yavas' : ''}`} title={cevir('alt.cikti-fark-ipucu')}>
                          +{sureYaz(cozum.farklar[i] ?? 0)}
                        </span>
                      )}
                    </li>
                  ),
                )}
              </ol>
            </>
          )}
        </div>
      )}
    </section>
  );
}
