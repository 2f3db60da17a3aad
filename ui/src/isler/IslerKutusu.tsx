// The long-operations box of the left panel: every background job with its state, duration, rows,
// error and warning, and what can be done with it. While the box is open it asks for the list at
// once and then every 1500 ms; a job just seen finished cannot be removed for a moment.
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { uzunIsDenetle, uzunIsIptal, uzunIsler, uzunIsSil } from '../api/komutlar';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { cevir } from '../dil/cevir';
import { mesajEkle } from '../durum/mesajlar';
import { hataAcikla, hataMetni } from '../hata/hataMetni';
import { etiketMetni, isEtiketi, sureMetni, type IsEtiketi } from './etiket';
import { IsKutusuDurumu, YOKLAMA_MS, type UzunIsKaydi } from './kutuDurumu';
import { IsSonucPenceresi } from './IsSonucPenceresi';
import './isler.css';

const DURUM_ANAHTARI: Record<string, string> = {
  kosuyor: 'solpanel.is-kosuyor',
  bitti: 'solpanel.is-bitti',
  hata: 'solpanel.is-hata',
  iptal: 'solpanel.is-iptal-edildi',
  kopuk: 'solpanel.is-kopuk',
};

function kayitlar(d: unknown): UzunIsKaydi[] | null {
  return Array.isArray(d) ? d.filter((k): k is UzunIsKaydi => typeof k === 'object' && k !== null && typeof k.id === 'number') : null;
}

/** The second line of a row: state, duration once it ended, rows of a non-DDL job. */
export function isAyrintisi(k: UzunIsKaydi, e: IsEtiketi): string {
  let s = cevir(DURUM_ANAHTARI[k.durum] ?? 'solpanel.is-bitti');
  if (k.durum !== 'kosuyor') s += ` · ${sureMetni(Math.round(k.sureMs / 1000))}`;
  if (k.satir !== null && !e.ddl) s += ` · ${cevir('solpanel.is-satir', k.satir)}`;
  return s;
}

/** A failed job's summary: the explanation and the first line, or the display text. */
export function hataOzeti(hata: string): string {
  const a = hataAcikla(hata);
  return a.aciklama ? `${a.aciklama} — ${a.ilkSatir}` : hataMetni(hata);
}

/** The box's header figures, or null for an empty list. */
export function kutuBasligi(liste: readonly UzunIsKaydi[]): string | null {
  if (liste.length === 0) return null;
  const kosan = liste.filter((k) => k.durum === 'kosuyor').length;
  return kosan > 0 ? cevir('solpanel.is-sayi-suren', liste.length, kosan) : cevir('solpanel.is-sayi', liste.length);
}

export interface IslerKutusuOzellikleri {
  simdi?: () => number;
}

export function IslerKutusu({ simdi = Date.now }: IslerKutusuOzellikleri) {
  const saat = useRef(simdi);
  saat.current = simdi;
  const durum = useMemo(() => new IsKutusuDurumu(() => saat.current()), []);
  const [, tazele] = useState(0);
  const [acikSonuc, acikSonucAyarla] = useState<UzunIsKaydi | null>(null);
  const canli = useRef(true);

  const yokla = useCallback(async () => {
    let cevap: UzunIsKaydi[] | null = null;
    try {
      cevap = kayitlar(await uzunIsler());
    } catch {
      cevap = null;
    }
    if (!canli.current) return;
    durum.yoklamaAl(cevap);
    yenilemeBasi.current = performance.now();
    tazele((n) => n + 1);
  }, [durum]);

  // How long a poll's answer takes to reach the screen (read by the benchmark of the box).
  const yenilemeBasi = useRef<number | null>(null);
  useLayoutEffect(() => {
    if (yenilemeBasi.current === null) return;
    performance.measure('isler-yenileme', { start: yenilemeBasi.current });
    yenilemeBasi.current = null;
  });

  useEffect(() => {
    canli.current = true;
    void yokla();
    const z = setInterval(() => void yokla(), YOKLAMA_MS);
    const birak = sayfaOlayiDinle('tsvdl-uzun-is-basladi', () => void yokla());
    // the protection ends between polls too: redraw when it may have
    const koruma = setInterval(() => tazele((n) => n + 1), 500);
    return () => {
      canli.current = false;
      clearInterval(z);
      clearInterval(koruma);
      birak();
    };
  }, [yokla]);

  const liste = durum.liste;
  const temizlenebilir = durum.temizlenebilir().length;
  const bitenVar = liste.some((k) => k.durum !== 'kosuyor');
  const temizle = () => {
    const idler = durum.bitenleriTemizle();
    tazele((n) => n + 1);
    void Promise.all(idler.map((id) => uzunIsSil(id).catch(() => undefined))).then(() => yokla());
  };

  return (
    <div className="sp-isler" data-adet={liste.length}>
      {kutuBasligi(liste) && <div className="is-baslik-sayi">{kutuBasligi(liste)}</div>}
      {liste.length === 0 && <div className="sp-bos">{cevir('solpanel.is-yok')}</div>}
      {liste.map((k) => (
        <IsSatiri key={k.id} k={k} korunuyor={durum.korunuyor(k.id)} sonucAc={acikSonucAyarla} yokla={yokla} />
      ))}
      {bitenVar && (
        <button
          type="button"
          className="dugme kucuk is-temizle"
          data-eylem="bitenleri-temizle"
          disabled={temizlenebilir === 0}
          title={cevir('solpanel.is-bitenleri-temizle-ipucu', temizlenebilir)}
          onClick={temizle}
        >
          {cevir('solpanel.is-bitenleri-temizle')}
        </button>
      )}
      {acikSonuc && <IsSonucPenceresi is={acikSonuc} kapat={() => acikSonucAyarla(null)} simdi={simdi} />}
    </div>
  );
}

interface IsSatiriOzellikleri {
  k: UzunIsKaydi;
  korunuyor: boolean;
  sonucAc: (k: UzunIsKaydi) => void;
  yokla: () => Promise<void>;
}

// A poll brings every job anew; a row whose job did not change is not drawn again.
const IsSatiri = memo(IsSatiriGovdesi, (a, b) => a.korunuyor === b.korunuyor && a.yokla === b.yokla && ayniIs(a.k, b.k));

function ayniIs(a: UzunIsKaydi, b: UzunIsKaydi): boolean {
  return (Object.keys(a) as (keyof UzunIsKaydi)[]).every((x) => a[x] === b[x]) && Object.keys(a).length === Object.keys(b).length;
}

function IsSatiriGovdesi({ k, korunuyor, sonucAc, yokla }: IsSatiriOzellikleri) {
  const e = isEtiketi(k.sql);
  const etiket = etiketMetni(e);
  const hataVar = k.durum === 'hata' && !!k.hata;
  const gosterilen = hataVar ? hataMetni(k.hata) : null;
  const hataBildir = () => {
    if (gosterilen) mesajEkle(cevir('solpanel.is-hata-mesaj', etiket, gosterilen), 'hata');
  };
  const tus = (ev: KeyboardEvent) => {
    if (ev.target !== ev.currentTarget) return;
    if (ev.key === 'Enter' || ev.key === ' ') {
      ev.preventDefault();
      hataBildir();
    }
  };
  const denetle = async () => {
    try {
      const cumle = await uzunIsDenetle(k.id);
      mesajEkle(cevir('solpanel.is-denetim-mesaj', etiket, String(cumle)), 'bilgi');
      await yokla();
    } catch (h) {
      mesajEkle(cevir('solpanel.is-denetim-mesaj', etiket, hataMetni(h)), 'hata');
    }
  };
  return (
    <div
      className={`is-satir is-${k.durum}`}
      data-is={k.id}
      data-durum={k.durum}
      title={gosterilen ?? k.sql}
      tabIndex={hataVar ? 0 : -1}
      onClick={hataVar ? hataBildir : undefined}
      onKeyDown={hataVar ? tus : undefined}
      onDoubleClick={k.sonucVar ? () => sonucAc(k) : undefined}
    >
      <div className="is-etiket">
        {e.islem && <span className="is-islem">{e.islem} </span>}
        <span className="is-ad">{e.ad}</span>
        {e.hedef && <span className="is-hedef"> · {e.hedef}</span>}
      </div>
      <div className="is-ayrinti">{isAyrintisi(k, e)}</div>
      {hataVar && <div className="is-hata-ozet">{hataOzeti(k.hata!)}</div>}
      {k.durum === 'kopuk' && <div className="is-not">{k.sunucu ?? cevir('solpanel.is-kopuk-not')}</div>}
      {k.uyari && (
        <div className="is-uyari" title={k.uyari}>
          ⚠ {k.uyari}
        </div>
      )}
      <div className="is-dugmeler" onClick={(ev) => ev.stopPropagation()} onDoubleClick={(ev) => ev.stopPropagation()}>
        {k.durum === 'kopuk' && (
          <button type="button" className="dugme kucuk" data-eylem="is-denetle" title={cevir('solpanel.is-denetle-ipucu')} onClick={() => void denetle()}>
            {cevir('solpanel.is-denetle')}
          </button>
        )}
        {k.sonucVar && (
          <button type="button" className="dugme kucuk" data-eylem="is-sonuc" title={cevir('solpanel.is-sonuc-ac-ipucu')} onClick={() => sonucAc(k)}>
            {cevir('solpanel.is-sonuc-ac')}
          </button>
        )}
        {k.durum === 'kosuyor' ? (
          <button type="button" className="dugme kucuk" data-eylem="is-iptal" title={cevir('solpanel.is-iptal')} aria-label={cevir('solpanel.is-iptal')} onClick={() => void uzunIsIptal(k.id).catch(() => undefined)}>
            ■
          </button>
        ) : (
          <button type="button" className="dugme kucuk" data-eylem="is-sil" disabled={korunuyor} title={cevir('solpanel.is-sil')} aria-label={cevir('solpanel.is-sil')} onClick={() => void uzunIsSil(k.id).catch(() => undefined)}>
            ✕
          </button>
        )}
      </div>
    </div>
  );
}
