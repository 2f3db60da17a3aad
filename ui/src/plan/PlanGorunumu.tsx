// The plan of one statement: the estimate (plan_al), the actual plan of its newest cursor
// (gercek_plan), and where the worksheet is known, the runtime text of DBMS_XPLAN
// (ws_calisma_plani). Only the newest request may change what is shown.
import { memo, useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { gercekPlan, planAl, wsCalismaPlani } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hataMetni } from '../hata';
import { maliyetCubugu, riskBul, sayiOf, uyumsuzMu, type PlanSatiri } from './risk';
import './plan.css';

export interface PlanGorunumuOzellikleri {
  sql: string;
  baglanti: string | null;
  /** A one-line message in the host. */
  mesaj: (metin: string) => void;
  /** The worksheet's number; without it there is no runtime plan. */
  wsNo?: number;
}

interface Durum {
  satirlar: PlanSatiri[] | null;
  gercek: boolean;
  hata: string | null;
  yukleniyor: boolean;
  calisma: string | null;
}

const BASLANGIC: Durum = { satirlar: null, gercek: false, hata: null, yukleniyor: false, calisma: null };

export function PlanGorunumu({ sql, baglanti, mesaj, wsNo }: PlanGorunumuOzellikleri) {
  const [d, setD] = useState<Durum>(BASLANGIC);
  const sayac = useRef(0);
  const mesajRef = useRef(mesaj);
  mesajRef.current = mesaj;

  const getir = useCallback(
    async (gercek: boolean) => {
      if (!baglanti) {
        setD((x) => ({ ...x, hata: cevir('plan.baglanti') }));
        return;
      }
      const no = ++sayac.current;
      setD((x) => ({ ...x, yukleniyor: true, hata: null, calisma: null }));
      try {
        const cevap = gercek ? await gercekPlan(baglanti, sql) : await planAl(baglanti, sql);
        if (no !== sayac.current) return;
        const satirlar = Array.isArray(cevap) ? (cevap as PlanSatiri[]) : [];
        setD((x) => ({ ...x, satirlar, gercek, yukleniyor: false }));
        if (gercek && satirlar.length === 0) mesajRef.current(cevir('plan.gercek-yok'));
      } catch (e) {
        if (no !== sayac.current) return;
        setD((x) => ({ ...x, satirlar: null, hata: hataMetni(e), yukleniyor: false }));
      }
    },
    [baglanti, sql],
  );

  const calismaGetir = useCallback(async () => {
    if (!baglanti || wsNo === undefined) return;
    const no = ++sayac.current;
    setD((x) => ({ ...x, yukleniyor: true, hata: null }));
    try {
      const metin = await wsCalismaPlani(baglanti, wsNo, sql);
      if (no !== sayac.current) return;
      setD((x) => ({ ...x, calisma: typeof metin === 'string' ? metin : '', gercek: false, yukleniyor: false }));
    } catch (e) {
      if (no !== sayac.current) return;
      setD((x) => ({ ...x, hata: hataMetni(e), yukleniyor: false }));
    }
  }, [baglanti, wsNo, sql]);

  useEffect(() => {
    void getir(false);
  }, [getir]);

  const satirlar = d.satirlar ?? [];
  const toplam = sayiOf(satirlar[0]?.COST);
  const gercekVar = satirlar.some((s) => s.GERCEK_SATIR !== undefined && s.GERCEK_SATIR !== null);
  const enBuyuk = satirlar.reduce((m, s) => Math.max(m, sayiOf(s.COST)), 0);
  return (
    <div className="plan-gorunumu" data-testid="plan-gorunumu">
      <div className="plan-cubuk">
        <button type="button" className={!d.gercek ? 'plan-dugme etkin' : 'plan-dugme'} aria-pressed={!d.gercek} onClick={() => void getir(false)}>
          {cevir('plan.tahmini')}
        </button>
        <button type="button" className={d.gercek ? 'plan-dugme etkin' : 'plan-dugme'} aria-pressed={d.gercek} onClick={() => void getir(true)}>
          {cevir('plan.gercek')}
        </button>
        {wsNo !== undefined && (
          <button type="button" className={d.calisma !== null ? 'plan-dugme etkin' : 'plan-dugme'} aria-pressed={d.calisma !== null} onClick={() => void calismaGetir()}>
            {cevir('plan.calisma')}
          </button>
        )}
        {toplam > 0 && d.calisma === null && <span className="plan-toplam">{cevir('plan.maliyet-toplam', sayiYaz(toplam))}</span>}
        {d.yukleniyor && <span className="plan-aliniyor">{cevir('plan.aliniyor')}</span>}
      </div>
      {d.hata !== null && <div className="plan-hata" role="alert">{d.hata}</div>}
      {d.calisma !== null ? (
        <pre className="plan-calisma">{d.calisma}</pre>
      ) : (
        <PlanListesi satirlar={satirlar} gercek={d.gercek} gercekVar={gercekVar} enBuyuk={enBuyuk} bos={d.satirlar !== null && satirlar.length === 0 && d.hata === null} />
      )}
    </div>
  );
}

/** A plan line's height (plan.css gives every line this height). */
export const PLAN_SATIR_YUKSEKLIGI = 20;
/** Lines built above and below those in view. */
const PAY = 10;
/** Lines built while the list's height is not known yet (no layout has run). */
const ILK_GORUNEN = 40;

/**
 * The lines, only those in view (and a margin) built: a plan of 500 lines built whole took far
 * longer than a frame to render and lay out, for lines mostly out of sight.
 */
function PlanListesi({ satirlar, gercek, gercekVar, enBuyuk, bos }: { satirlar: PlanSatiri[]; gercek: boolean; gercekVar: boolean; enBuyuk: number; bos: boolean }) {
  const kutu = useRef<HTMLDivElement>(null);
  const [ilk, setIlk] = useState(0);
  const [gorunen, setGorunen] = useState(ILK_GORUNEN);
  useLayoutEffect(() => {
    const el = kutu.current;
    if (!el) return;
    const olc = () => {
      if (el.clientHeight > 0) setGorunen(Math.ceil(el.clientHeight / PLAN_SATIR_YUKSEKLIGI) + 1);
    };
    olc();
    if (typeof ResizeObserver === 'undefined') return;
    const g = new ResizeObserver(olc);
    g.observe(el);
    return () => g.disconnect();
  }, []);
  const bas = Math.max(0, ilk - PAY);
  const son = Math.min(satirlar.length, ilk + gorunen + PAY);
  return (
    <div ref={kutu} className="plan-liste" onScroll={(e) => setIlk(Math.floor(e.currentTarget.scrollTop / PLAN_SATIR_YUKSEKLIGI))}>
      {gercek && satirlar.length > 0 && !gercekVar && (
        <div className="plan-ipucu">
          {cevir('plan.hint-once')}
          <code>/*+ gather_plan_statistics */</code>
          {cevir('plan.hint-sonra')}
        </div>
      )}
      <div className="plan-satir plan-baslik" role="row">
        <span className="plan-op">{cevir('plan.operasyon')}</span>
        <span className="plan-nesne">{cevir('plan.nesne')}</span>
        <span className="plan-sayi">{cevir(gercek && gercekVar ? 'plan.tahmin-gercek' : 'plan.satir')}</span>
        <span className="plan-maliyet">{cevir('plan.maliyet')}</span>
      </div>
      <div className="plan-govde" style={{ height: satirlar.length * PLAN_SATIR_YUKSEKLIGI }} data-satir-sayisi={satirlar.length}>
        {satirlar.slice(bas, son).map((s, i) => (
          <PlanAdimi key={bas + i} s={s} enBuyuk={enBuyuk} ust={(bas + i) * PLAN_SATIR_YUKSEKLIGI} />
        ))}
      </div>
      {bos && <div className="plan-bos">{cevir('plan.bos')}</div>}
    </div>
  );
}

const PlanAdimi = memo(function PlanAdimi({ s, enBuyuk, ust }: { s: PlanSatiri; enBuyuk: number; ust: number }) {
  const derinlik = sayiOf(s.DEPTH);
  const risk = riskBul(s);
  const secenek = typeof s.OPTIONS === 'string' ? s.OPTIONS : '';
  const tahmin = sayiOf(s.CARDINALITY);
  const gercekVar = s.GERCEK_SATIR !== undefined && s.GERCEK_SATIR !== null;
  const gercek = sayiOf(s.GERCEK_SATIR);
  const ms = sayiOf(s.GERCEK_MS);
  const maliyet = sayiOf(s.COST);
  const cubuk = maliyetCubugu(maliyet, enBuyuk);
  return (
    <div className={risk ? 'plan-satir riskli' : 'plan-satir'} role="row" data-plan-id={String(s.ID ?? '')} style={{ top: ust }}>
      <span className="plan-op" style={{ paddingLeft: derinlik * 14 + 8 }}>
        {derinlik > 0 && <span className="plan-dal">└ </span>}
        {String(s.OPERATION ?? '').trim()}
        {secenek !== '' && <span className="plan-secenek"> {secenek}</span>}
        {risk && (
          <span className="plan-rozet" title={cevir(risk.ipucu)}>
            {risk.rozet}
          </span>
        )}
      </span>
      <span className="plan-nesne">{typeof s.OBJECT_NAME === 'string' ? s.OBJECT_NAME : ''}</span>
      <span className="plan-sayi">
        {tahmin === 0 ? '-' : sayiYaz(tahmin)}
        {gercekVar && (
          <>
            {' / '}
            <b className={uyumsuzMu(tahmin, gercek) ? 'plan-gercek uyumsuz' : 'plan-gercek'}>{sayiYaz(gercek)}</b>
          </>
        )}
        {ms !== 0 && <span className="plan-ms"> · {ms} ms</span>}
      </span>
      <span className="plan-maliyet">
        {maliyet === 0 ? (
          '-'
        ) : (
          <>
            <span className={cubuk.uyari ? 'plan-bar uyari' : 'plan-bar'} style={{ width: `${cubuk.yuzde}%` }} data-yuzde={cubuk.yuzde} />
            <span className="plan-maliyet-sayi">{sayiYaz(maliyet)}</span>
          </>
        )}
      </span>
    </div>
  );
});
