// The DBA panel's Profiler tab: a PL/SQL block run under the hierarchical profiler, and the
// tree of the subprograms that ran with their calls, own times and subtree times.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { profilKos, profilYetenek, type ProfilYetenek } from '../api/komutlar';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hataAcikla, hataMetni } from '../hata/hataMetni';
import { agacKur, enPahali, payYazisi, satirCevir, zamanYazisi, type ProfilDugumu, type ProfilSatiri } from './profiler';

export function ProfilerSekmesi({ baglanti }: { baglanti: string | null }) {
  const [blok, blokAyarla] = useState('');
  const [mesgul, mesgulAyarla] = useState(false);
  const [hata, hataAyarla] = useState<string | null>(null);
  const [satirlar, satirlarAyarla] = useState<ProfilSatiri[]>([]);
  const [sureMs, sureAyarla] = useState(0);
  const [geriAlindi, geriAlindiAyarla] = useState(false);
  const [yetenek, yetenekAyarla] = useState<ProfilYetenek | null>(null);
  // a readiness belongs to the connection it was asked for
  const yetenekBaglantisi = useRef<string | null>(null);
  useEffect(() => {
    yetenekAyarla(null);
    yetenekBaglantisi.current = null;
  }, [baglanti]);

  const kullanilabilir = yetenek === null || yetenek.hprof;
  const eksik = yetenek && yetenek.eksikler.length > 0 ? yetenek.eksikler.join(', ') : 'DBMS_HPROF';
  const { liste, kokler } = useMemo(() => agacKur(satirlar), [satirlar]);
  const toplam = useMemo(() => kokler.reduce((t, k) => t + k.totalUs, 0), [kokler]);
  const sicak = useMemo(() => enPahali(satirlar), [satirlar]);
  const sicakSatir = sicak === null ? null : (satirlar.find((s) => s.id === sicak) ?? null);

  const kos = async () => {
    const b = baglanti;
    const metin = blok.trim();
    if (!b || !metin) return;
    mesgulAyarla(true);
    hataAyarla(null);
    try {
      let y = yetenekBaglantisi.current === b ? yetenek : null;
      if (!y) {
        const yanit = await profilYetenek(b);
        y = { hprof: yanit?.hprof === true, tablolar: yanit?.tablolar === true, eksikler: Array.isArray(yanit?.eksikler) ? yanit.eksikler.map(String) : [] };
        yetenekBaglantisi.current = b;
        yetenekAyarla(y);
      }
      if (!y.hprof) return;
      const r = await profilKos(b, metin);
      satirlarAyarla(Array.isArray(r.satirlar) ? r.satirlar.map(satirCevir) : []);
      sureAyarla(typeof r.sureMs === 'number' ? r.sureMs : 0);
      geriAlindiAyarla(r.geriAlindi !== false);
    } catch (e) {
      hataAyarla(hataMetni(e));
      satirlarAyarla([]);
    } finally {
      mesgulAyarla(false);
    }
  };

  const aciklama = hata ? hataAcikla(hata) : null;
  const yokMetni = cevir('profiler.yetenek-yok', eksik);
  return (
    <div className="dba-profiler">
      <p className="soluk kucuk">{cevir('profiler.aciklama')}</p>
      <textarea
        className="dba-profiler-blok"
        data-alan="profiler-blok"
        rows={3}
        spellCheck={false}
        placeholder={cevir('profiler.blok-ipucu')}
        value={blok}
        onChange={(e) => blokAyarla(e.target.value)}
      />
      <div className="dba-profiler-satir">
        <button
          type="button"
          className="dugme birincil"
          data-eylem="profiler-calistir"
          disabled={!kullanilabilir || mesgul || !baglanti}
          title={!kullanilabilir ? yokMetni : undefined}
          onClick={() => void kos()}
        >
          {cevir(mesgul ? 'profiler.kosuyor' : 'profiler.calistir')}
        </button>
        {!kullanilabilir && yetenek && <span className="soluk" data-alan="profiler-yetenek-yok">{yokMetni}</span>}
        {satirlar.length > 0 && geriAlindi && <span className="soluk" data-alan="profiler-geri-alindi">{cevir('profiler.geri-alindi')}</span>}
        {satirlar.length > 0 && sicakSatir && (
          <span data-alan="profiler-ozet">
            {cevir('profiler.ozet', sayiYaz(satirlar.length), zamanYazisi(toplam), sicakSatir.ad, payYazisi(sicakSatir.selfUs, toplam))}
            {sureMs > 0 && <span className="soluk"> · {sayiYaz(sureMs)} ms</span>}
          </span>
        )}
      </div>
      {aciklama && (
        <div className="dba-hata" role="alert" data-alan="profiler-hata">
          <b>{cevir('profiler.hata-baslik')}</b>
          {aciklama.aciklama && <div>{aciklama.aciklama}</div>}
          {aciklama.neYapmali && (
            <div>
              {cevir('hata.ne-baslik')}: {aciklama.neYapmali}
            </div>
          )}
          <div>{aciklama.ilkSatir}</div>
          {aciklama.teknik && (
            <details>
              <summary>{cevir('ws.hata-teknik')}</summary>
              <pre>{aciklama.teknik}</pre>
            </details>
          )}
        </div>
      )}
      {satirlar.length === 0 && !hata && <p className="soluk" data-alan="profiler-bos">{cevir('profiler.bos')}</p>}
      {satirlar.length > 0 && <AgacTablosu liste={liste} sicak={sicak} toplam={toplam} />}
    </div>
  );
}

/** A line's height (dba.css gives every line of the tree this height). */
const SATIR_YUKSEKLIGI = 22;
/** Lines built above and below those in view, and while the height is not known yet. */
const PAY = 10;
const ILK_GORUNEN = 40;

/**
 * The tree's lines, only those in view (and a margin) built: 500 rows placed under several
 * callers draw far more lines than a frame can build.
 */
function AgacTablosu({ liste, sicak, toplam }: { liste: ProfilDugumu[]; sicak: number | null; toplam: number }) {
  const kutu = useRef<HTMLDivElement>(null);
  const [ilk, ilkAyarla] = useState(0);
  const [gorunen, gorunenAyarla] = useState(ILK_GORUNEN);
  useLayoutEffect(() => {
    const el = kutu.current;
    if (!el) return;
    const olc = () => {
      if (el.clientHeight > 0) gorunenAyarla(Math.ceil(el.clientHeight / SATIR_YUKSEKLIGI) + 1);
    };
    olc();
    if (typeof ResizeObserver === 'undefined') return;
    const g = new ResizeObserver(olc);
    g.observe(el);
    return () => g.disconnect();
  }, []);
  const bas = Math.max(0, Math.min(ilk, liste.length) - PAY);
  const son = Math.min(liste.length, ilk + gorunen + PAY);
  return (
    <div ref={kutu} className="dba-profiler-kutu" onScroll={(e) => ilkAyarla(Math.floor(e.currentTarget.scrollTop / SATIR_YUKSEKLIGI))}>
      <table className="dba-tablo dba-profiler-tablo" data-satir-sayisi={liste.length}>
        <thead>
          <tr>
            <th>{cevir('profiler.sutun-ad')}</th>
            <th className="sayi">{cevir('profiler.sutun-cagri')}</th>
            <th className="sayi">{cevir('profiler.sutun-self')}</th>
            <th className="sayi">{cevir('profiler.sutun-total')}</th>
          </tr>
        </thead>
        <tbody>
          {bas > 0 && <tr className="dba-profiler-bosluk" style={{ height: bas * SATIR_YUKSEKLIGI }} />}
          {liste.slice(bas, son).map((d, i) => (
            <tr
              key={bas + i}
              className={d.id === sicak ? 'sicak' : undefined}
              data-id={d.id}
              title={`${d.sema ? `${d.sema}.` : ''}${d.ad}${d.tip ? ` · ${objeTipiEtiketi(d.tip)}` : ''}`}
            >
              <td style={{ paddingLeft: 6 + d.derinlik * 16 }}>{d.ad}</td>
              <td className="sayi">{sayiYaz(d.altCagri)}</td>
              <td className="sayi">
                {zamanYazisi(d.selfUs)}
                <span className="soluk kucuk"> {payYazisi(d.selfUs, toplam)}</span>
              </td>
              <td className="sayi">{zamanYazisi(d.totalUs)}</td>
            </tr>
          ))}
          {son < liste.length && <tr className="dba-profiler-bosluk" style={{ height: (liste.length - son) * SATIR_YUKSEKLIGI }} />}
        </tbody>
      </table>
    </div>
  );
}
