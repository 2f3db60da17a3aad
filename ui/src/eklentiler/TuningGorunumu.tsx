// The SQL tuning view of a running plug-in, in its DBA panel tab: a statement typed, given by
// SQL ID or picked from the shared pool goes to the plug-in as "analyze"; its steps, verdict and
// findings come back on the plug-in's channel, matched by request id. Before the first request
// that hands the plug-in a connection's password the user is asked.
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import {
  eklentiCagri, eklentiGeribildirimGonder, eklentiIzinKaydet, eklentiIzinOku, eklentiOlayDinle, HAVUZ_SAYFA_BOYUTU, sqlDetay, sqlHavuzdaAra,
} from '../api';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { dilYereli } from '../ayarlar/etkinDil';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import { sqlBicimlendir } from '../editor/bicimlendirici';
import { dilimHesapla, useOlculuSanalListe, useSanalListe } from '../baglanti/sanalListe';
import { PlanGorunumu } from '../plan/PlanGorunumu';
import {
  BOS_CALISMA, ETKI_ANAHTARI, ETKI_RENGI, etkiSeviyesi, gecmisEkle, gecmisOku, geribildirimAnahtari, gosterilenBulgular, kaydet, mmss,
  olaylariIsle, onizleme, oyGovdesi, yorumGovdesi, type Bulgu, type Calisma, type Etki, type GecmisGirdisi, type Oy,
} from './tuning';

export interface TuningGorunumuOzellikleri {
  eklentiId: string;
  eklentiAd: string;
  baglanti: string | null;
  formAlanlari: string[];
  onMesaj: (metin: string, hata?: boolean) => void;
}

type Mod = 'sql' | 'sqlid' | 'havuz';
type Sekme = 'ozet' | 'oneriler' | 'plan' | 'profil' | 'detaylar' | 'gecmis';
const SEKMELER: Sekme[] = ['ozet', 'oneriler', 'plan', 'profil', 'detaylar', 'gecmis'];
type Satir = Record<string, unknown> | unknown[];

const OLAY_GECIKMESI_MS = 100;
const HAVUZ_SUTUNLARI = ['sql_id', 'parsing_schema_name', 'executions', 'last_active_time', 'sql_text'];
const DETAY_SUTUNLARI = ['sql_id', 'plan_hash_value', 'parsing_schema_name', 'last_active_time', 'executions', 'buffer_gets', 'disk_reads', 'elapsed_ms', 'sql_fulltext'];

/** A column of a row, given as an object (any case of the name) or as an array in query order. */
function alan(r: Satir | null, ad: string, sutunlar: string[]): unknown {
  if (!r) return undefined;
  if (Array.isArray(r)) return r[sutunlar.indexOf(ad)];
  return r[ad.toUpperCase()] ?? r[ad];
}
const metinAl = (v: unknown) => (v === null || v === undefined || v === '' ? '—' : String(v));
const sayiAl = (v: unknown) => (v === null || v === undefined || v === '' || !Number.isFinite(Number(v)) ? '—' : sayiYaz(Number(v)));
const acilisModu = (alanlar: string[]): Mod => (alanlar.includes('sql') ? 'sql' : 'sqlid');
const yerelDepo = (): Storage | null => {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
};

interface Izin {
  sysdba: boolean;
  kullanici: string;
  devam: () => void;
}

export function TuningGorunumu(p: TuningGorunumuOzellikleri) {
  const [mod, modAyarla] = useState<Mod>(acilisModu(p.formAlanlari));
  const [sql, sqlAyarla] = useState('');
  const [sqlId, sqlIdAyarla] = useState('');
  const [sekme, sekmeAyarla] = useState<Sekme>('ozet');
  const [c, cAyarla] = useState<Calisma>(BOS_CALISMA);
  const [detay, detayAyarla] = useState<Satir | null>(null);
  const [detayYukleniyor, detayYukleniyorAyarla] = useState(false);
  const [detayHata, detayHataAyarla] = useState<string | null>(null);
  const [arama, aramaAyarla] = useState('');
  const [havuz, havuzAyarla] = useState<Satir[]>([]);
  const [havuzYukleniyor, havuzYukleniyorAyarla] = useState(false);
  const [havuzTamam, havuzTamamAyarla] = useState(false);
  const [havuzArandi, havuzArandiAyarla] = useState(false);
  const [oy, oyAyarla] = useState<Oy | null>(null);
  const [yorum, yorumAyarla] = useState('');
  const [yorumBitti, yorumBittiAyarla] = useState(false);
  const [gecmis, gecmisAyarla] = useState<GecmisGirdisi[]>([]);
  const [gonderildi, gonderildiAyarla] = useState(false);
  const [izin, izinAyarla] = useState<Izin | null>(null);

  // what event and answer handlers read when they run
  const guncel = useRef({ c, baglanti: p.baglanti, sql, sqlId, mod, detay, eklentiId: p.eklentiId });
  guncel.current = { c, baglanti: p.baglanti, sql, sqlId, mod, detay, eklentiId: p.eklentiId };
  const kusak = useRef(0);
  const mesaj = useRef(p.onMesaj);
  mesaj.current = p.onMesaj;

  // a change of plug-in or connection starts over
  useEffect(() => {
    kusak.current++;
    cAyarla(BOS_CALISMA);
    oyAyarla(null);
    yorumAyarla('');
    yorumBittiAyarla(false);
    detayAyarla(null);
    detayHataAyarla(null);
    detayYukleniyorAyarla(false);
    aramaAyarla('');
    havuzAyarla([]);
    havuzTamamAyarla(false);
    havuzArandiAyarla(false);
    havuzYukleniyorAyarla(false);
    gonderildiAyarla(false);
    izinAyarla(null);
    sekmeAyarla('ozet');
    modAyarla(acilisModu(p.formAlanlari));
    const depo = yerelDepo();
    gecmisAyarla(depo && p.baglanti ? gecmisOku(depo, p.eklentiId, p.baglanti) : []);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [p.eklentiId, p.baglanti]);

  // Events are collected and applied once per frame: a burst of a thousand steps is one update
  // of the view, not a thousand. A hidden window draws no frames, so a timer applies them too.
  useEffect(() => {
    let kuyruk: unknown[] = [];
    let kare: number | null = null;
    let zamanlayici: ReturnType<typeof setTimeout> | null = null;
    const uygula = () => {
      if (kare !== null) cancelAnimationFrame(kare);
      if (zamanlayici !== null) clearTimeout(zamanlayici);
      kare = null;
      zamanlayici = null;
      const olaylar = kuyruk;
      kuyruk = [];
      const g = guncel.current;
      const onceki = g.c;
      const { durum, sonuclar } = olaylariIsle(onceki, olaylar);
      if (durum === onceki) return;
      g.c = durum;
      cAyarla(durum);
      if (durum.bitti && !onceki.bitti) mesaj.current(cevir('eklentiler.surec-bitti'), true);
      if (sonuclar.length === 0 || !g.baglanti) return;
      const depo = yerelDepo();
      const tam = alan(g.detay, 'sql_fulltext', DETAY_SUTUNLARI);
      const baglanti = g.baglanti;
      for (const sonuc of sonuclar) {
        const girdi: GecmisGirdisi = {
          ts: new Date().toISOString(),
          sqlId: g.mod === 'sqlid' && g.sqlId.trim() ? g.sqlId.trim() : null,
          sqlOnizleme: onizleme(g.sql.trim() ? g.sql : typeof tam === 'string' ? tam : ''),
          karar: sonuc.karar,
          bulguSayisi: sonuc.bulgular.length,
        };
        if (depo) gecmisAyarla(gecmisEkle(depo, g.eklentiId, baglanti, girdi));
        else gecmisAyarla((l) => [girdi, ...l].slice(0, 20));
      }
    };
    const abonelik = eklentiOlayDinle(p.eklentiId, (yuk) => {
      kuyruk.push(yuk);
      if (kare === null) kare = requestAnimationFrame(uygula);
      if (zamanlayici === null) zamanlayici = setTimeout(uygula, OLAY_GECIKMESI_MS);
    });
    return () => {
      abonelik();
      if (kare !== null) cancelAnimationFrame(kare);
      if (zamanlayici !== null) clearTimeout(zamanlayici);
      kuyruk = [];
    };
  }, [p.eklentiId]);

  if (!p.baglanti) return <p className="eklenti-uyari tuning-baglanti-yok">{cevir('eklentiler.baglanti-gerekli')}</p>;
  const baglanti = p.baglanti;

  const detayGetir = (id: string) => {
    const k = kusak.current;
    detayYukleniyorAyarla(true);
    detayHataAyarla(null);
    sqlDetay(baglanti, id).then(
      (r) => {
        if (k !== kusak.current) return;
        detayYukleniyorAyarla(false);
        detayAyarla(r);
        if (!r) detayHataAyarla(cevir('eklentiler.detay-bulunamadi'));
      },
      (e: unknown) => {
        if (k !== kusak.current) return;
        detayYukleniyorAyarla(false);
        detayHataAyarla(hataMetni(e));
      },
    );
  };

  const havuzAra = (ekle: boolean) => {
    const k = kusak.current;
    const offset = ekle ? havuz.length : 0;
    havuzYukleniyorAyarla(true);
    sqlHavuzdaAra(baglanti, arama, offset).then(
      (r) => {
        if (k !== kusak.current) return;
        const satirlar = (Array.isArray(r) ? r : []) as Satir[];
        havuzYukleniyorAyarla(false);
        havuzArandiAyarla(true);
        havuzAyarla((l) => (ekle ? [...l, ...satirlar] : satirlar));
        havuzTamamAyarla(satirlar.length < HAVUZ_SAYFA_BOYUTU);
      },
      (e: unknown) => {
        if (k !== kusak.current) return;
        havuzYukleniyorAyarla(false);
        havuzArandiAyarla(true);
        if (!ekle) havuzAyarla([]);
        p.onMesaj(hataMetni(e), true);
      },
    );
  };

  const havuzSec = (r: Satir) => {
    if (p.formAlanlari.includes('sqlid')) {
      const id = String(alan(r, 'sql_id', HAVUZ_SUTUNLARI) ?? '');
      modAyarla('sqlid');
      sqlIdAyarla(id);
      if (id) detayGetir(id);
    } else {
      modAyarla('sql');
      sqlAyarla(String(alan(r, 'sql_text', HAVUZ_SUTUNLARI) ?? ''));
    }
  };

  const gonder = (metod: 'analyze' | 'pool_scan') => {
    const k = kusak.current;
    const params: Record<string, unknown> = { baglanti };
    if (metod === 'analyze') {
      if (mod === 'sqlid') {
        params.sqlid = sqlId.trim();
        detayGetir(sqlId.trim());
      } else {
        params.sql = sql;
      }
    }
    const baslangic: Calisma = { ...BOS_CALISMA, calisiyor: true };
    guncel.current.c = baslangic;
    cAyarla(baslangic);
    oyAyarla(null);
    yorumAyarla('');
    yorumBittiAyarla(false);
    gonderildiAyarla(true);
    sekmeAyarla('ozet');
    eklentiCagri(p.eklentiId, metod, params).then(
      (id) => {
        if (k !== kusak.current) return;
        const d = { ...guncel.current.c, istekId: id };
        guncel.current.c = d;
        cAyarla(d);
      },
      (e: unknown) => {
        if (k !== kusak.current) return;
        cAyarla((d) => ({ ...d, calisiyor: false }));
        p.onMesaj(hataMetni(e), true);
      },
    );
  };

  // The consent comes first where this plug-in may not use the connection yet.
  const izinleGonder = (metod: 'analyze' | 'pool_scan') => {
    eklentiIzinOku(p.eklentiId, baglanti).then(
      (r) => {
        if (r.izinli) gonder(metod);
        else izinAyarla({ sysdba: r.sysdba, kullanici: r.kullanici, devam: () => gonder(metod) });
      },
      (e: unknown) => p.onMesaj(hataMetni(e), true),
    );
  };

  const izinVer = () => {
    const i = izin;
    izinAyarla(null);
    if (!i) return;
    eklentiIzinKaydet(p.eklentiId, baglanti).then(
      () => i.devam(),
      (e: unknown) => p.onMesaj(hataMetni(e), true),
    );
  };
  const izinReddet = () => {
    izinAyarla(null);
    p.onMesaj(cevir('eklentiler.izin-reddedildi', p.eklentiAd, baglanti));
  };

  const oyVer = (yon: Oy) => {
    const id = c.istekId;
    if (id === null) return;
    const zaman = new Date().toISOString();
    const depo = yerelDepo();
    if (depo) kaydet(depo, geribildirimAnahtari(p.eklentiId, id), { yon, zaman, karar: c.karar });
    oyAyarla(yon);
    eklentiGeribildirimGonder(p.eklentiId, oyGovdesi(p.eklentiId, id, yon, c.karar, zaman)).then(
      () => p.onMesaj(cevir('eklentiler.geribildirim-gonderildi')),
      () => p.onMesaj(cevir('eklentiler.geribildirim-kaydedildi')),
    );
  };
  const yorumGonder = () => {
    const id = c.istekId;
    if (id === null || !oy) return;
    const zaman = new Date().toISOString();
    const depo = yerelDepo();
    if (depo) kaydet(depo, `${geribildirimAnahtari(p.eklentiId, id)}::yorum`, { yorum, zaman });
    yorumBittiAyarla(true);
    eklentiGeribildirimGonder(p.eklentiId, yorumGovdesi(p.eklentiId, id, oy, c.karar, yorum, zaman)).then(
      () => p.onMesaj(cevir('eklentiler.geribildirim-yorum-gonderildi')),
      () => p.onMesaj(cevir('eklentiler.geribildirim-kaydedildi')),
    );
  };

  const temizle = () => {
    sqlAyarla('');
    sqlIdAyarla('');
    detayAyarla(null);
    detayHataAyarla(null);
    cAyarla((d) => ({ ...d, karar: null, bulgular: [], adimlar: [], hata: null }));
  };

  const tamMetin = alan(detay, 'sql_fulltext', DETAY_SUTUNLARI);
  const planSql = sql.trim() ? sql : typeof tamMetin === 'string' ? tamMetin : '';
  const bulgular = useMemo(() => gosterilenBulgular(c.karar, c.bulgular), [c.karar, c.bulgular]);
  const analizKapali = c.calisiyor || (mod === 'sqlid' ? sqlId.trim() === '' : sql.trim() === '');

  return (
    <div className="tuning" data-mod={mod}>
      <div className="tuning-modlar" role="group">
        {p.formAlanlari.includes('sql') && <ModDugmesi mod="sql" secili={mod} sec={modAyarla} />}
        {p.formAlanlari.includes('sqlid') && <ModDugmesi mod="sqlid" secili={mod} sec={modAyarla} />}
        <ModDugmesi mod="havuz" secili={mod} sec={modAyarla} />
      </div>
      <div className="tuning-giris">
        <div className="tuning-giris-alan">
          {mod === 'sql' && (
            <label>
              {cevir('eklentiler.sql-etiket')}
              <textarea data-alan="tuning-sql" rows={6} value={sql} onChange={(e) => sqlAyarla(e.target.value)} spellCheck={false} />
            </label>
          )}
          {mod === 'sqlid' && (
            <div className="tuning-sqlid">
              <label>
                {cevir('eklentiler.sqlid-etiket')}
                <input data-alan="tuning-sqlid" value={sqlId} onChange={(e) => sqlIdAyarla(e.target.value)} spellCheck={false} />
              </label>
              <button type="button" data-eylem="tuning-detay-getir" disabled={sqlId.trim() === '' || detayYukleniyor} onClick={() => detayGetir(sqlId.trim())}>
                {cevir(detayYukleniyor ? 'eklentiler.detay-yukleniyor' : 'eklentiler.detay-getir')}
              </button>
              {detayHata && <p className="tuning-hata" data-alan="tuning-detay-hata">{detayHata}</p>}
              {typeof tamMetin === 'string' && <pre className="tuning-tam-metin">{tamMetin}</pre>}
            </div>
          )}
          {mod === 'havuz' && (
            <HavuzAramasi
              arama={arama}
              aramaAyarla={aramaAyarla}
              ara={havuzAra}
              satirlar={havuz}
              yukleniyor={havuzYukleniyor}
              tamam={havuzTamam}
              arandi={havuzArandi}
              sec={havuzSec}
            />
          )}
        </div>
        <SqlDetayPaneli detay={detay} />
      </div>
      <div className="tuning-arac-cubugu" role="toolbar">
        <button type="button" data-eylem="tuning-bicimle" disabled={mod !== 'sql' || sql.trim() === ''} onClick={() => sqlAyarla(sqlBicimlendir(sql))}>
          {cevir('eklentiler.bicimlendir')}
        </button>
        <button type="button" data-eylem="tuning-plan" disabled={planSql.trim() === ''} onClick={() => sekmeAyarla('plan')}>
          {cevir('eklentiler.plan-goster')}
        </button>
        <button type="button" data-eylem="tuning-temizle" onClick={temizle}>
          {cevir('ortak.temizle')}
        </button>
        <span className="esnek" />
        {c.calisiyor && <CalismaSuresi key={c.istekId ?? 'bekliyor'} />}
        <button type="button" data-eylem="tuning-analiz" disabled={analizKapali} onClick={() => izinleGonder('analyze')}>
          {cevir('eklentiler.analiz-et')}
        </button>
        <button type="button" data-eylem="tuning-havuz-tara" disabled={c.calisiyor} onClick={() => izinleGonder('pool_scan')}>
          {cevir('eklentiler.havuz-tara')}
        </button>
      </div>
      {c.adimlar.length > 0 && <AdimListesi adimlar={c.adimlar} />}
      {c.hata !== null && (
        <p className="tuning-hata" role="alert" data-alan="tuning-hata">
          {cevir('eklentiler.hata-baslik')}: {c.hata}
        </p>
      )}
      {c.bitti && (
        <p className="tuning-hata" data-alan="tuning-surec-bitti">
          {cevir('eklentiler.surec-bitti')}
        </p>
      )}
      <div className="tuning-sekmeler" role="tablist">
        {SEKMELER.map((s) => (
          <button key={s} type="button" role="tab" data-tuning-sekme={s} aria-selected={s === sekme} className={s === sekme ? 'secili' : ''} onClick={() => sekmeAyarla(s)}>
            {cevir(`eklentiler.sekme-${s}`)}
            {s === 'oneriler' && bulgular.length > 0 && <span className="rozet" data-alan="tuning-oneri-sayisi">{bulgular.length}</span>}
          </button>
        ))}
      </div>
      <div className="tuning-sekme-icerik" role="tabpanel">
        {sekme === 'ozet' && (
          <OzetSekmesi
            c={c}
            bulgular={bulgular}
            gonderildi={gonderildi}
            oy={oy}
            oyVer={oyVer}
            yorum={yorum}
            yorumAyarla={yorumAyarla}
            yorumBitti={yorumBitti}
            yorumGonder={yorumGonder}
            yorumAtla={() => yorumBittiAyarla(true)}
          />
        )}
        {sekme === 'oneriler' && <OnerilerSekmesi bulgular={bulgular} />}
        {sekme === 'plan' && <PlanGorunumu sql={planSql} baglanti={baglanti} mesaj={(m) => p.onMesaj(m)} />}
        {sekme === 'profil' && (
          <div className="tuning-profil">
            <p className="soluk">{cevir('eklentiler.profil-kaynak-not')}</p>
            {bulgular[0]?.eylem ? <Eylem metin={bulgular[0].eylem} /> : <p>{cevir('eklentiler.profil-yok')}</p>}
          </div>
        )}
        {sekme === 'detaylar' && (
          <div>
            <b>{cevir('eklentiler.detay-ham-baslik')}</b>
            <pre data-alan="tuning-ham">{JSON.stringify({ karar: c.karar, kural_bulgulari: c.bulgular }, null, 2)}</pre>
          </div>
        )}
        {sekme === 'gecmis' && <GecmisSekmesi gecmis={gecmis} />}
      </div>
      {izin && (
        <Diyalog
          baslik={cevir('eklentiler.izin-baslik')}
          kapat={izinReddet}
          sinif="tuning-izin"
          altlik={
            <>
              <button type="button" data-eylem="tuning-izin-reddet" onClick={izinReddet}>
                {cevir('eklentiler.izin-reddet')}
              </button>
              <button type="button" data-eylem="tuning-izin-ver" className={izin.sysdba ? 'tehlike' : ''} onClick={izinVer}>
                {cevir('eklentiler.izin-ver')}
              </button>
            </>
          }
        >
          <p data-alan="tuning-izin-metni">{cevir('eklentiler.izin-metni', p.eklentiAd, baglanti, izin.kullanici)}</p>
          {izin.sysdba && (
            <p className="tehlike-metni" data-alan="tuning-izin-sysdba">
              {cevir('eklentiler.izin-sysdba', baglanti)}
            </p>
          )}
        </Diyalog>
      )}
    </div>
  );
}

/** The time of the run so far, ticking on its own so the rest of the view is not drawn again. */
function CalismaSuresi() {
  const [gecen, gecenAyarla] = useState(0);
  useEffect(() => {
    const bas = Date.now();
    const t = setInterval(() => gecenAyarla((Date.now() - bas) / 1000), 250);
    return () => clearInterval(t);
  }, []);
  return (
    <span className="tuning-calisiyor" data-alan="tuning-calisiyor">
      {cevir('eklentiler.calisiyor-etiket')} · {mmss(gecen)}
    </span>
  );
}

// Both long lists are drawn only where they can be seen, in boxes of their own: a plug-in may
// send a thousand steps or five hundred findings, and every element drawn costs layout.
const ADIM_YUKSEKLIGI = 20;
/** Rows the steps box shows before it scrolls (its height, as the style sheet's maximum says). */
const ADIM_KUTUSU_SATIR = 12;
const KART_YUKSEKLIGI = 90;

/**
 * The steps, following the newest while the box is scrolled to its end. Rows are of one height
 * and the box's height follows from their count, so the slice in view is known without reading
 * the page's layout: a burst of steps is drawn once, as it will be seen, and the box is scrolled
 * to its end after the frame's own layout (the resize observer's turn) instead of laying the
 * page out once more for it.
 */
const AdimListesi = memo(function AdimListesi({ adimlar }: { adimlar: string[] }) {
  const kap = useRef<HTMLDivElement>(null);
  const liste = useRef<HTMLOListElement>(null);
  const adet = adimlar.length;
  const kutu = Math.min(adet, ADIM_KUTUSU_SATIR) * ADIM_YUKSEKLIGI;
  const son = Math.max(0, adet * ADIM_YUKSEKLIGI - kutu);
  // null while following the newest; else where the user scrolled to
  const [kaydirma, kaydirmaAyarla] = useState<number | null>(null);
  const hedef = useRef(son);
  hedef.current = kaydirma === null ? son : -1;
  // the offset this list scrolled itself to: its scroll event, which may come after the list has
  // grown again, is not the user leaving the end
  const yazilan = useRef(-1);
  const dilim = dilimHesapla(adet, ADIM_YUKSEKLIGI, kaydirma ?? son, kutu);
  /** Scrolls the box to the newest step while following; needs the list laid out. */
  const izle = useCallback(() => {
    const el = kap.current;
    if (!el || hedef.current < 0 || el.scrollTop === hedef.current) return;
    el.scrollTop = hedef.current;
    yazilan.current = el.scrollTop;
  }, []);
  useLayoutEffect(() => {
    const ol = liste.current;
    if (!ol || typeof ResizeObserver === 'undefined') return undefined;
    // the list grows with every step: each growth is reported once the frame has laid it out
    const g = new ResizeObserver(izle);
    g.observe(ol);
    return () => g.disconnect();
  }, [izle]);
  // without an observer, at once
  useLayoutEffect(() => {
    if (typeof ResizeObserver === 'undefined') izle();
  }, [adet, izle]);
  return (
    <div className="tuning-adimlar">
      <b>{cevir('eklentiler.adimlar-baslik')}</b>
      <div
        ref={kap}
        className="tuning-adim-kutusu"
        style={{ height: kutu }}
        onScroll={(e) => {
          const el = e.currentTarget;
          if (el.scrollTop === yazilan.current) {
            yazilan.current = -1;
            return;
          }
          yazilan.current = -1;
          const sonda = el.scrollTop + el.clientHeight >= el.scrollHeight - ADIM_YUKSEKLIGI;
          kaydirmaAyarla(sonda ? null : el.scrollTop);
        }}
      >
        <ol ref={liste} data-alan="tuning-adimlar" data-adet={adet} start={dilim.bas + 1} style={{ paddingTop: dilim.ustBosluk, paddingBottom: dilim.altBosluk }}>
          {adimlar.slice(dilim.bas, dilim.son).map((a, i) => (
            <li key={dilim.bas + i}>{a}</li>
          ))}
        </ol>
      </div>
    </div>
  );
});

function ModDugmesi({ mod, secili, sec }: { mod: Mod; secili: Mod; sec: (m: Mod) => void }) {
  return (
    <button type="button" data-tuning-mod={mod} aria-pressed={mod === secili} className={mod === secili ? 'aktif-buton' : ''} onClick={() => sec(mod)}>
      {cevir(`eklentiler.mod-${mod}`)}
    </button>
  );
}

// The pool's page of 200 rows is drawn as the steps are: only the rows in view, in a box of its
// own whose height the view sets (the header and at most HAVUZ_KUTUSU_SATIR rows), so the slice
// is known from the first frame the rows are in.
const HAVUZ_SATIR_YUKSEKLIGI = 22;
const HAVUZ_BASLIK_YUKSEKLIGI = 24;
const HAVUZ_KUTUSU_SATIR = 14;
// Rows beyond each edge of the box: laying out a row of cells and a button is most of the frame
// that shows a page, and five rows still cover a wheel step scrolled before they are drawn.
const HAVUZ_PAYI = 5;

function HavuzAramasi(p: {
  arama: string;
  aramaAyarla: (s: string) => void;
  ara: (ekle: boolean) => void;
  satirlar: Satir[];
  yukleniyor: boolean;
  tamam: boolean;
  arandi: boolean;
  sec: (r: Satir) => void;
}) {
  const kapali = p.arama.trim() === '' || p.yukleniyor;
  const adet = p.satirlar.length;
  // the box stays mounted while there are no rows, so the list follows its size from the start
  const kap = useRef<HTMLDivElement>(null);
  // the rows show below the header, which stays at the top of the box
  const satirAlani = Math.min(adet, HAVUZ_KUTUSU_SATIR) * HAVUZ_SATIR_YUKSEKLIGI;
  const kutu = adet === 0 ? 0 : HAVUZ_BASLIK_YUKSEKLIGI + satirAlani;
  // A page that comes into the empty box is drawn first with only the rows it shows, and the
  // margin a frame later: the frame that shows the page lays out no row it hides.
  const bos = adet === 0;
  const [payli, payliAyarla] = useState(false);
  useEffect(() => {
    if (bos) {
      payliAyarla(false);
      return undefined;
    }
    const k = requestAnimationFrame(() => payliAyarla(true));
    return () => cancelAnimationFrame(k);
  }, [bos]);
  const { dilim, kaydirildi, goster } = useSanalListe(kap, adet, HAVUZ_SATIR_YUKSEKLIGI, payli ? HAVUZ_PAYI : 0, satirAlani);
  // a new search starts at the top of its page; Load more leaves the box where it is
  const yeniArama = () => {
    // (an empty box is 0 tall: the first row would not fit in it, and it has nowhere to go)
    if ((kap.current?.scrollTop ?? 0) > 0) goster(0);
    p.ara(false);
  };
  return (
    <div className="tuning-havuz">
      <label>
        {cevir('eklentiler.havuz-etiket')}
        <input
          data-alan="tuning-havuz-ara"
          value={p.arama}
          onChange={(e) => p.aramaAyarla(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !kapali) yeniArama();
          }}
        />
      </label>
      <button type="button" data-eylem="tuning-havuz-ara" disabled={kapali} onClick={yeniArama}>
        {cevir(p.yukleniyor ? 'eklentiler.havuz-araniyor' : 'eklentiler.havuz-ara-buton')}
      </button>
      {p.arandi && adet === 0 && !p.yukleniyor && <p className="soluk">{cevir('eklentiler.havuz-sonuc-yok')}</p>}
      <div ref={kap} className="tuning-havuz-kutusu" style={{ height: kutu }} onScroll={kaydirildi}>
        {adet > 0 && (
          <table className="tuning-havuz-tablo" aria-rowcount={adet + 1}>
            <thead>
              <tr aria-rowindex={1}>
                <th>SQL ID</th>
                <th>{cevir('ortak.owner')}</th>
                <th>{cevir('eklentiler.detay-calistirma')}</th>
                <th>SQL</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {dilim.ustBosluk > 0 && <tr className="tuning-havuz-bosluk" style={{ height: dilim.ustBosluk }} aria-hidden />}
              {/* keyed by place: a scroll keeps the rows that stay in view */}
              {p.satirlar.slice(dilim.bas, dilim.son).map((r, i) => (
                <HavuzSatiri key={dilim.bas + i} r={r} sira={dilim.bas + i} sec={p.sec} />
              ))}
              {dilim.altBosluk > 0 && <tr className="tuning-havuz-bosluk" style={{ height: dilim.altBosluk }} aria-hidden />}
            </tbody>
          </table>
        )}
      </div>
      {adet > 0 &&
        (p.tamam ? (
          <p className="soluk" data-alan="tuning-havuz-tamam">
            {cevir('eklentiler.havuz-tumu-yuklendi')} · {sayiYaz(adet)}
          </p>
        ) : (
          <button type="button" data-eylem="tuning-havuz-daha" disabled={p.yukleniyor} onClick={() => p.ara(true)}>
            {cevir('eklentiler.havuz-daha-fazla')}
          </button>
        ))}
    </div>
  );
}

const HavuzSatiri = memo(function HavuzSatiri({ r, sira, sec }: { r: Satir; sira: number; sec: (r: Satir) => void }) {
  return (
    <tr aria-rowindex={sira + 2} data-sql-id={String(alan(r, 'sql_id', HAVUZ_SUTUNLARI) ?? '')} onClick={() => sec(r)}>
      <td>{metinAl(alan(r, 'sql_id', HAVUZ_SUTUNLARI))}</td>
      <td>{metinAl(alan(r, 'parsing_schema_name', HAVUZ_SUTUNLARI))}</td>
      <td>{sayiAl(alan(r, 'executions', HAVUZ_SUTUNLARI))}</td>
      <td className="kesik">{metinAl(alan(r, 'sql_text', HAVUZ_SUTUNLARI))}</td>
      <td>
        <button
          type="button"
          data-eylem="tuning-havuz-sec"
          onClick={(e) => {
            e.stopPropagation();
            sec(r);
          }}
        >
          {cevir('eklentiler.havuz-sec')}
        </button>
      </td>
    </tr>
  );
});

function SqlDetayPaneli({ detay }: { detay: Satir | null }) {
  if (!detay) return <div className="tuning-detay soluk">{cevir('eklentiler.detay-yok')}</div>;
  const a = (ad: string) => alan(detay, ad, DETAY_SUTUNLARI);
  const sure = a('elapsed_ms');
  // [its name on the page, its label, its value]
  const satirlar: [string, string, string][] = [
    ['sql-id', 'eklentiler.detay-sql-id', metinAl(a('sql_id'))],
    ['plan-hash', 'eklentiler.detay-plan-hash', metinAl(a('plan_hash_value'))],
    ['schema', 'eklentiler.detay-schema', metinAl(a('parsing_schema_name'))],
    ['son-aktif', 'eklentiler.detay-son-aktif', metinAl(a('last_active_time'))],
    ['calistirma', 'eklentiler.detay-calistirma', sayiAl(a('executions'))],
    ['buffer-gets', 'eklentiler.detay-buffer-gets', sayiAl(a('buffer_gets'))],
    ['disk-reads', 'eklentiler.detay-disk-reads', sayiAl(a('disk_reads'))],
    ['sure', 'eklentiler.detay-sure', sayiAl(sure) === '—' ? '—' : `${sayiAl(sure)} ms`],
  ];
  return (
    <div className="tuning-detay" data-alan="tuning-detay">
      <b>{cevir('eklentiler.sql-detay-baslik')}</b>
      <dl>
        {satirlar.map(([ad, k, v]) => (
          <div key={ad}>
            <dt>{cevir(k)}</dt>
            <dd data-detay={ad}>{v}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}

function EtkiEtiketi({ etki }: { etki: Etki }) {
  return (
    <span className="tuning-etki" data-etki={etki} style={{ color: ETKI_RENGI[etki] }}>
      {cevir(ETKI_ANAHTARI[etki])}
    </span>
  );
}

function Eylem({ metin }: { metin: string }) {
  return (
    <div className="tuning-eylem">
      <pre>{metin}</pre>
      <button type="button" data-eylem="tuning-kopyala" onClick={() => void globalThis.navigator?.clipboard?.writeText(metin).catch(() => undefined)}>
        {cevir('ortak.kopyala')}
      </button>
    </div>
  );
}

function OzetSekmesi(p: {
  c: Calisma;
  bulgular: Bulgu[];
  gonderildi: boolean;
  oy: Oy | null;
  oyVer: (o: Oy) => void;
  yorum: string;
  yorumAyarla: (s: string) => void;
  yorumBitti: boolean;
  yorumGonder: () => void;
  yorumAtla: () => void;
}) {
  const k = p.c.karar;
  if (!k) {
    return (
      <div className="tuning-ozet">
        <p className="soluk">{cevir('eklentiler.ozet-bos')}</p>
        {p.gonderildi && !p.c.calisiyor && p.c.hata === null && <p data-alan="tuning-hukum-yok">{cevir('eklentiler.hukum-yok')}</p>}
      </div>
    );
  }
  const etki = etkiSeviyesi(k.guven);
  const kaynak = k.kaynak === 'kural' ? 'eklentiler.kaynak-kural' : k.kaynak === 'model' ? 'eklentiler.kaynak-model' : 'eklentiler.kaynak-yok-kisa';
  const sayilar: Record<Etki, number> = { yuksek: 0, orta: 0, dusuk: 0 };
  for (const b of p.bulgular) sayilar[etkiSeviyesi(b.kesinlik)]++;
  return (
    <div className="tuning-ozet">
      <div className="tuning-kartlar">
        <div className="tuning-kart" data-kart="etki">
          <span>{cevir('eklentiler.ozet-etki')}</span>
          <EtkiEtiketi etki={etki} />
        </div>
        <div className="tuning-kart" data-kart="bulgu">
          <span>{cevir('eklentiler.ozet-bulgu')}</span>
          <b>{sayiYaz(p.bulgular.length)}</b>
        </div>
        <div className="tuning-kart" data-kart="kaynak">
          <span>{cevir('eklentiler.hukum-kaynak')}</span>
          <b>{cevir(kaynak)}</b>
        </div>
      </div>
      <div className="tuning-hukum">
        <b>{cevir('eklentiler.hukum-baslik')}</b>
        <p data-alan="tuning-sayilar">
          {(['yuksek', 'orta', 'dusuk'] as Etki[]).map((e) => (
            <span key={e} style={{ color: ETKI_RENGI[e] }}>
              {cevir(ETKI_ANAHTARI[e])}: {sayiYaz(sayilar[e])}{' '}
            </span>
          ))}
        </p>
        {k.not && <p data-alan="tuning-not">{k.not}</p>}
        <div className="tuning-geribildirim">
          {!p.oy && (
            <>
              <span>{cevir('eklentiler.geribildirim-sor')}</span>
              <button type="button" data-eylem="tuning-oy-olumlu" aria-label="👍" onClick={() => p.oyVer('olumlu')}>
                👍
              </button>
              <button type="button" data-eylem="tuning-oy-olumsuz" aria-label="👎" onClick={() => p.oyVer('olumsuz')}>
                👎
              </button>
            </>
          )}
          {p.oy && !p.yorumBitti && (
            <div className="tuning-yorum">
              <label>
                {cevir('eklentiler.geribildirim-yorum-etiket')}
                <textarea data-alan="tuning-yorum" value={p.yorum} onChange={(e) => p.yorumAyarla(e.target.value)} rows={2} />
              </label>
              <button type="button" data-eylem="tuning-yorum-gonder" disabled={p.yorum.trim() === ''} onClick={p.yorumGonder}>
                {cevir('eklentiler.geribildirim-yorum-gonder')}
              </button>
              <button type="button" data-eylem="tuning-yorum-atla" onClick={p.yorumAtla}>
                {cevir('eklentiler.geribildirim-yorum-atla')}
              </button>
            </div>
          )}
          {p.oy && p.yorumBitti && <p data-alan="tuning-geribildirim-bitti">{cevir('eklentiler.geribildirim-kaydedildi')}</p>}
        </div>
      </div>
    </div>
  );
}

const OnerilerSekmesi = memo(function OnerilerSekmesi({ bulgular }: { bulgular: Bulgu[] }) {
  const kap = useRef<HTMLDivElement>(null);
  const anahtarlar = useMemo(() => bulgular.map((_, i) => String(i)), [bulgular]);
  const { dilim, kaydirildi, olc } = useOlculuSanalListe(kap, anahtarlar, KART_YUKSEKLIGI);
  if (bulgular.length === 0) return <p className="soluk">{cevir('eklentiler.oneri-yok')}</p>;
  return (
    <div ref={kap} className="tuning-oneriler" data-adet={bulgular.length} onScroll={kaydirildi}>
      <div style={{ paddingTop: dilim.ustBosluk, paddingBottom: dilim.altBosluk }}>
        {bulgular.slice(dilim.bas, dilim.son).map((b, i) => (
          <OneriKarti key={dilim.bas + i} b={b} olc={olc(String(dilim.bas + i))} />
        ))}
      </div>
    </div>
  );
});

const OneriKarti = memo(function OneriKarti({ b, olc }: { b: Bulgu; olc: (el: HTMLElement | null) => void }) {
  const etki = etkiSeviyesi(b.kesinlik);
  return (
    <div ref={olc} className="tuning-oneri" data-etki={etki} style={{ borderLeftColor: ETKI_RENGI[etki] }}>
      <div>
        <b>{b.aile ? b.aile.replace(/_/g, ' ') : cevir('eklentiler.hukum-baslik')}</b> <EtkiEtiketi etki={etki} />
        {' · '}
        {cevir('eklentiler.oneri-nerede')}: {b.nerede ?? ''}
      </div>
      <div>
        {cevir('eklentiler.oneri-neden')}: {b.neden ?? ''}
      </div>
      {b.eylem && <Eylem metin={b.eylem} />}
    </div>
  );
});

function GecmisSekmesi({ gecmis }: { gecmis: GecmisGirdisi[] }) {
  if (gecmis.length === 0) return <p className="soluk">{cevir('eklentiler.gecmis-bos')}</p>;
  return (
    <table className="tuning-gecmis" data-alan="tuning-gecmis">
      <thead>
        <tr>
          <th>{cevir('eklentiler.gecmis-zaman')}</th>
          <th>SQL ID</th>
          <th>SQL</th>
          <th>{cevir('eklentiler.ozet-etki')}</th>
          <th>{cevir('eklentiler.ozet-bulgu')}</th>
        </tr>
      </thead>
      <tbody>
        {gecmis.map((g, i) => {
          const etki = etkiSeviyesi(g.karar?.guven);
          const t = new Date(g.ts);
          return (
            <tr key={i}>
              <td>{Number.isNaN(t.getTime()) ? '—' : t.toLocaleString(dilYereli())}</td>
              <td>{g.sqlId ?? '—'}</td>
              <td className="kesik">{g.sqlOnizleme}</td>
              <td>
                <EtkiEtiketi etki={etki} />
              </td>
              <td>{sayiYaz(g.bulguSayisi ?? 0)}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
