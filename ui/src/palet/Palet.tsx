// The quick-open palette: one input line over the active connection's catalogue. Every keystroke
// searches at once; a reply is shown only while it belongs to the latest text, so a slow answer
// to an older keystroke never overwrites a newer one.
import { useCallback, useEffect, useRef, useState } from 'react';
import { kaynakAra, kaynakAraDb, paletAra, type KaynakEslesmesi, type PaletSonucu } from '../api/komutlar';
import { tipIkonu } from '../agac/agacMantigi';
import { cevir } from '../dil/cevir';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { useEscKapat } from '../ortak/escYigini';
import { Ikon } from '../ortak/Ikon';
import './palet.css';
import {
  aramaHataMesaji,
  DB_ARAMA_EN_AZ,
  dbHataMesaji,
  hataYazisi,
  ilkKelime,
  istegiCoz,
  karakterSayisi,
  yeniDbSatirlari,
} from './paletMantigi';

export interface PaletKomutlari {
  paletAra: typeof paletAra;
  kaynakAra: typeof kaynakAra;
  kaynakAraDb: typeof kaynakAraDb;
}

const GERCEK_KOMUTLAR: PaletKomutlari = { paletAra, kaynakAra, kaynakAraDb };

export interface PaletOzellikleri {
  /** The main window's active connection, or null. */
  baglanti: string | null;
  bagliMi: boolean;
  onKapat(): void;
  onObjeSec(secim: { owner: string; tip: string; ad: string }): void;
  /** A source match chosen, with the hit itself (the main window finds the object's type from it). */
  onKaynakSec(secim: { owner: string; ad: string; aranan: string }, isabet: KaynakEslesmesi): void;
  onOlcum(etiket: string, ms: number, detay: string): void;
  komutlar?: PaletKomutlari;
}

interface Gorunum {
  metin: string;
  objeler: PaletSonucu[];
  kaynaklar: KaynakEslesmesi[];
  dbAriyor: boolean;
  hata: string | null;
  dbHata: string | null;
  secili: number;
  /** The text whose reply the rows are. */
  gosterilen: string | null;
}

const BOS: Gorunum = { metin: '', objeler: [], kaynaklar: [], dbAriyor: false, hata: null, dbHata: null, secili: 0, gosterilen: null };

export function Palet({ baglanti, bagliMi, onKapat, onObjeSec, onKaynakSec, onOlcum, komutlar = GERCEK_KOMUTLAR }: PaletOzellikleri) {
  const [g, gAyarla] = useState<Gorunum>(BOS);
  const sayac = useRef(0);
  const girdi = useRef<HTMLInputElement>(null);
  const liste = useRef<HTMLUListElement>(null);
  // Replies use what the palette was opened with at the time of their keystroke.
  const baglam = useRef({ baglanti, bagliMi, onOlcum, komutlar });
  baglam.current = { baglanti, bagliMi, onOlcum, komutlar };
  useEscKapat(true, onKapat);

  const ara = useCallback((metin: string) => {
    const no = ++sayac.current;
    const bas = performance.now();
    const { baglanti: ad, bagliMi: bagli, onOlcum: olcum, komutlar: k } = baglam.current;
    const guncel = () => no === sayac.current;
    const gecen = () => performance.now() - bas;
    const basarisiz = (e: unknown) => {
      if (!guncel()) return;
      const yazi = hataYazisi(e);
      gAyarla((o) => ({ ...o, objeler: [], kaynaklar: [], dbAriyor: false, dbHata: null, hata: aramaHataMesaji(yazi, bagli) }));
      olcum('palet_ara_hata', gecen(), yazi.slice(0, 120));
    };
    const istek = istegiCoz(metin);
    if (istek.mod === 'kaynak') {
      const aranan = istek.aranan;
      k.kaynakAra(ad, aranan).then((satirlar) => {
        if (!guncel()) return;
        // An older keystroke's database search no longer counts, whether or not this one starts its own.
        gAyarla((o) => ({ ...o, kaynaklar: satirlar, objeler: [], dbAriyor: false, dbHata: null, hata: null, secili: 0, gosterilen: metin }));
        olcum('kaynak_ara', gecen(), `aranan=${aranan} sonuc=${satirlar.length}`);
        if (karakterSayisi(aranan) < DB_ARAMA_EN_AZ || ad === null || !bagli) return;
        gAyarla((o) => ({ ...o, dbAriyor: true }));
        k.kaynakAraDb(ad, aranan)
          .then(
            (db) => {
              if (!guncel()) return;
              const yeni = yeniDbSatirlari(satirlar, db);
              if (yeni.length > 0) gAyarla((o) => ({ ...o, kaynaklar: [...satirlar, ...yeni] }));
            },
            (e: unknown) => {
              if (guncel()) gAyarla((o) => ({ ...o, dbHata: dbHataMesaji(e) }));
            },
          )
          .finally(() => {
            if (guncel()) gAyarla((o) => ({ ...o, dbAriyor: false }));
          });
      }, basarisiz);
      return;
    }
    k.paletAra(ad, istek.aranan, istek.tip).then((satirlar) => {
      if (!guncel()) return;
      gAyarla((o) => ({ ...o, objeler: satirlar, kaynaklar: [], dbAriyor: false, dbHata: null, hata: null, secili: 0, gosterilen: metin }));
      const kirpik = istek.aranan.trim();
      if (kirpik !== '') olcum('palet_ara', gecen(), `aranan=${kirpik} sonuc=${satirlar.length}`);
    }, basarisiz);
  }, []);

  // The empty text is searched on opening, which builds the connection's copy in the back end
  // before the user types.
  useEffect(() => {
    ara('');
    girdi.current?.focus();
  }, [ara]);

  const kaynakModu = istegiCoz(g.metin).mod === 'kaynak';
  const satirSayisi = kaynakModu ? g.kaynaklar.length : g.objeler.length;

  useEffect(() => {
    const el = liste.current?.children[g.secili] as HTMLElement | undefined;
    el?.scrollIntoView?.({ block: 'nearest' });
  }, [g.secili, g.objeler, g.kaynaklar]);

  const ac = (i: number) => {
    if (kaynakModu) {
      const s = g.kaynaklar[i];
      if (!s) return;
      const istek = istegiCoz(g.metin);
      onKaynakSec({ owner: s.owner, ad: s.ad, aranan: ilkKelime(istek.aranan) }, s);
    } else {
      const s = g.objeler[i];
      if (!s) return;
      onObjeSec({ owner: s.owner, tip: s.tip, ad: s.ad });
    }
    onKapat();
  };

  const tus = (e: React.KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'ArrowDown') {
      e.preventDefault();
      gAyarla((o) => ({ ...o, secili: Math.min(o.secili + 1, Math.max(satirSayisi - 1, 0)) }));
    } else if (e.key === 'ArrowUp') {
      e.preventDefault();
      gAyarla((o) => ({ ...o, secili: Math.max(o.secili - 1, 0) }));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      if (satirSayisi > 0) ac(g.secili);
    }
  };

  const dolu = g.metin.trim() !== '';
  const bosGoster = dolu && g.hata === null && satirSayisi === 0 && !(kaynakModu && (g.dbAriyor || g.dbHata !== null));
  return (
    <div
      className={`${MODAL_PERDE_SINIFI} palet-perde`}
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onKapat();
      }}
    >
      <div className="palet" role="dialog" aria-modal="true" aria-label={cevir('palet.mod-obje')}>
        <input
          ref={girdi}
          className="palet-girdi"
          value={g.metin}
          placeholder={cevir('palet.giris')}
          spellCheck={false}
          onChange={(e) => {
            const metin = e.target.value;
            gAyarla((o) => ({ ...o, metin }));
            ara(metin);
          }}
          onKeyDown={tus}
        />
        {dolu && (
          <div className="palet-baslik" data-metin={g.gosterilen ?? undefined}>
            {cevir(kaynakModu ? 'palet.mod-kaynak' : 'palet.mod-obje')} · {cevir('palet.sonuc-sayisi', satirSayisi)}
            {/* what opens here opens on this connection, whoever owns it: a breakpoint set in it belongs to this connection */}
            {baglanti !== null && (
              <span className="palet-baglanti" data-baglanti={baglanti}>
                {' · '}
                {cevir('palet.acilacagi-baglanti', baglanti)}
              </span>
            )}
          </div>
        )}
        <ul ref={liste} className="palet-liste" role="listbox">
          {kaynakModu
            ? g.kaynaklar.map((s, i) => (
                <li
                  key={`${s.id}:${s.owner}.${s.ad}`}
                  data-owner={s.owner}
                  data-yer={s.id < 0 ? 'db' : 'yerel'}
                  role="option"
                  aria-selected={i === g.secili}
                  className={i === g.secili ? 'palet-satir secili' : 'palet-satir'}
                  onMouseMove={() => i !== g.secili && gAyarla((o) => ({ ...o, secili: i }))}
                  onClick={() => ac(i)}
                >
                  <Ikon ad="paket" boyut={14} />
                  <span className="palet-ad">{s.ad}</span>
                  <span className="palet-parca">{s.parca}</span>
                </li>
              ))
            : g.objeler.map((s, i) => (
                <li
                  key={s.id}
                  data-tip={s.tip}
                  data-owner={s.owner}
                  role="option"
                  aria-selected={i === g.secili}
                  className={i === g.secili ? 'palet-satir secili' : 'palet-satir'}
                  onMouseMove={() => i !== g.secili && gAyarla((o) => ({ ...o, secili: i }))}
                  onClick={() => ac(i)}
                >
                  <Ikon ad={tipIkonu(s.tip)} boyut={14} />
                  <span className={s.durum === 'INVALID' ? 'palet-ad gecersiz' : 'palet-ad'} title={s.durum === 'INVALID' ? cevir('palet.gecersiz') : undefined}>
                    {s.ad}
                  </span>
                  {/* a package's specification and body share their name: the type tells them apart */}
                  <span className="palet-tip">{s.tip}</span>
                  <span className="palet-owner">{s.owner}</span>
                </li>
              ))}
        </ul>
        {kaynakModu && g.dbAriyor && <div className="palet-not palet-db-ariyor">{cevir('palet.db-ariyor')}</div>}
        {kaynakModu && g.dbHata !== null && <div className="palet-not palet-db-hata">{g.dbHata}</div>}
        {g.hata !== null && <div className="palet-not palet-hata">{g.hata}</div>}
        {bosGoster && <div className="palet-not palet-bos">{cevir('palet.bos')}</div>}
        <footer className="palet-rehber">{cevir('palet.rehber')}</footer>
      </div>
    </div>
  );
}
