// The query history of one connection: what ran, newest first, searchable; a double click hands
// a statement back to the worksheet, which appends it to its text.
import { useEffect, useRef, useState } from 'react';
import { komut } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { Diyalog } from '../ortak/Diyalog';
import './GecmisPenceresi.css';

/** One history row as the back end lists it. */
export interface GecmisKaydi {
  id: number;
  sql_metin: string;
  sure_ms: number;
  zaman: string;
  durum: 'basarili' | 'hata' | 'iptal' | string;
  hata: string | null;
}

export interface GecmisPenceresiOzellikleri {
  baglanti: string;
  /** The statement the user picked; the window closes right after. */
  sec: (sql: string) => void;
  kapat: () => void;
}

/** Quiet time after the last keystroke before the history is asked again. */
export const ARAMA_BEKLEMESI_MS = 150;

const OZET_BOYU = 120;

export function gecmisOzeti(sql: string): string {
  return sql.replace(/\s+/g, ' ').trim().slice(0, OZET_BOYU);
}

/** The second line of a row: state badge aside, when it ran, how long, and why it failed. */
export function gecmisAyrintisi(k: GecmisKaydi): string {
  let s = k.zaman;
  if (k.durum === 'basarili') s += ` · ${Math.round(k.sure_ms)} ms`;
  if (k.hata) s += ` · ${k.hata}`;
  return s;
}

export function gecmisIpucu(k: GecmisKaydi): string {
  return k.hata ? `${k.hata}\n\n${cevir('ws.gecmis-cift-tik')}` : cevir('ws.gecmis-cift-tik');
}

function kayitlar(deger: unknown): GecmisKaydi[] {
  return Array.isArray(deger) ? deger.filter((k): k is GecmisKaydi => typeof k === 'object' && k !== null && typeof k.sql_metin === 'string') : [];
}

export interface Ekleme {
  metin: string;
  /** The appended statement, to be selected; the cursor goes to `secimSon`. */
  secimBas: number;
  secimSon: number;
}

/**
 * A picked statement appended to the editor's text: the text without its trailing blanks, a ";"
 * unless it already ends with one, a blank line, then the statement, all in the text's own line
 * breaks. An empty text receives the statement alone.
 */
export function gecmistenEkle(metin: string, secilen: string): Ekleme {
  const govde = metin.replace(/\s+$/, '');
  const satirSonu = metin.includes('\r\n') ? '\r\n' : '\n';
  const eklenen = secilen.replace(/\r\n|\r|\n/g, satirSonu);
  if (govde === '') return { metin: eklenen, secimBas: 0, secimSon: eklenen.length };
  const onek = `${govde}${govde.endsWith(';') ? '' : ';'}${satirSonu}${satirSonu}`;
  return { metin: onek + eklenen, secimBas: onek.length, secimSon: onek.length + eklenen.length };
}

export function GecmisPenceresi({ baglanti, sec, kapat }: GecmisPenceresiOzellikleri) {
  const [aranan, setAranan] = useState('');
  const [liste, setListe] = useState<GecmisKaydi[] | null>(null);
  const istekNo = useRef(0);
  const aramaRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    aramaRef.current?.focus();
  }, []);

  useEffect(() => {
    const no = ++istekNo.current;
    const zamanlayici = setTimeout(() => {
      komut<'gecmis_listesi', unknown>('gecmis_listesi', { baglanti, aranan: aranan === '' ? null : aranan }).then(
        (cevap) => {
          if (no === istekNo.current) setListe(kayitlar(cevap));
        },
        () => {
          if (no === istekNo.current) setListe([]);
        },
      );
    }, ARAMA_BEKLEMESI_MS);
    return () => clearTimeout(zamanlayici);
  }, [baglanti, aranan]);

  const temizle = () => {
    // An answer still on its way must not bring the rows back.
    istekNo.current++;
    void komut<'gecmis_temizle', null>('gecmis_temizle', { baglanti })
      .catch(() => undefined)
      .then(() => setListe([]));
  };

  const al = (k: GecmisKaydi) => {
    sec(k.sql_metin);
    kapat();
  };

  return (
    <Diyalog baslik={cevir('ws.gecmis-baslik', baglanti)} kapat={kapat} sinif="gecmis-penceresi">
      <div className="gecmis-arac">
        <input
          ref={aramaRef}
          type="search"
          className="gecmis-ara"
          spellCheck={false}
          placeholder={cevir('ws.gecmis-ara')}
          value={aranan}
          onChange={(e) => setAranan(e.target.value)}
        />
        <button type="button" className="dugme kucuk" data-eylem="temizle" onClick={temizle}>
          {cevir('ortak.temizle')}
        </button>
      </div>
      {liste !== null && liste.length === 0 ? (
        <p className="gecmis-bos">{cevir('ws.gecmis-bos')}</p>
      ) : (
        <ul className="gecmis-listesi" role="listbox">
          {(liste ?? []).map((k) => (
            <li
              key={k.id}
              className="gecmis-satiri"
              role="option"
              aria-selected={false}
              tabIndex={0}
              title={gecmisIpucu(k)}
              data-id={k.id}
              onDoubleClick={() => al(k)}
              onKeyDown={(e) => {
                if (e.key === 'Enter') {
                  e.preventDefault();
                  al(k);
                }
              }}
            >
              <div className="gecmis-sql">{gecmisOzeti(k.sql_metin)}</div>
              <div className="gecmis-ayrinti">
                {k.durum === 'hata' && <span className="gecmis-rozet hata">{cevir('ws.gecmis-hata')}</span>}
                {k.durum === 'iptal' && <span className="gecmis-rozet iptal">{cevir('ws.gecmis-iptal')}</span>}
                {gecmisAyrintisi(k)}
              </div>
            </li>
          ))}
        </ul>
      )}
    </Diyalog>
  );
}
