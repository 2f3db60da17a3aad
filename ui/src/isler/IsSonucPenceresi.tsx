// The rows a query job kept, in the result grid. The backdrop ignores clicks for a moment after
// opening, so that the double click that opened the window does not close it again.
import { useEffect, useRef, useState } from 'react';
import { uzunIsSonuc } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { SonucIzgarasi } from '../grid';
import { hataMetni } from '../hata/hataMetni';
import { useEscKapat } from '../ortak/escYigini';
import { KapatDugmesi } from '../ortak/KapatDugmesi';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import type { UzunIsKaydi } from './kutuDurumu';

export const PERDE_BEKLEMESI_MS = 400;

type IsSonucu = { kolonlar?: string[]; tipler?: string[]; satirlar?: Record<string, unknown>[]; bitti?: boolean };
type Durum = { tur: 'bekliyor' } | { tur: 'hata'; metin: string } | { tur: 'yok' } | { tur: 'var'; sonuc: IsSonucu };

/** The table a plain query reads, as the export's file name. */
export function sorguTablosu(sql: string): string | null {
  return /^\s*select\b[\s\S]*?\bfrom\s+("[^"]+"|[A-Za-z_][\w$#]*(?:\s*\.\s*(?:"[^"]+"|[A-Za-z_][\w$#]*))?)/i.exec(sql)?.[1]?.replace(/\s+/g, '') ?? null;
}

export function IsSonucPenceresi({ is, kapat, simdi = Date.now }: { is: UzunIsKaydi; kapat: () => void; simdi?: () => number }) {
  const [durum, durumAyarla] = useState<Durum>({ tur: 'bekliyor' });
  const acilis = useRef(simdi());
  useEscKapat(true, kapat);
  useEffect(() => {
    let canli = true;
    uzunIsSonuc(is.id).then(
      (s) => canli && durumAyarla(s === null || s === undefined ? { tur: 'yok' } : { tur: 'var', sonuc: s }),
      (h) => canli && durumAyarla({ tur: 'hata', metin: hataMetni(h) }),
    );
    return () => {
      canli = false;
    };
  }, [is.id]);
  const kisa = is.sql.replace(/\s+/g, ' ').trim().slice(0, 120);
  const satirSayisi = durum.tur === 'var' ? (durum.sonuc.satirlar?.length ?? 0) : 0;
  return (
    <div
      className={MODAL_PERDE_SINIFI}
      onMouseDown={(e) => {
        if (e.target === e.currentTarget && simdi() - acilis.current > PERDE_BEKLEMESI_MS) kapat();
      }}
    >
      <div className="diyalog is-sonuc-penceresi" role="dialog" aria-modal="true" aria-label={cevir('is.sonuc-baslik', `#${is.id}`)}>
        <header className="diyalog-baslik">
          <h2>{cevir('is.sonuc-baslik', `#${is.id}`)}</h2>
          <KapatDugmesi kapat={kapat} />
        </header>
        <div className="is-sonuc-ozet" title={is.sql}>
          {durum.tur === 'var' && `${cevir(durum.sonuc.bitti ? 'is.sonuc-ozet' : 'is.sonuc-ozet-tavan', satirSayisi)} · `}
          {kisa}
        </div>
        <div className="is-sonuc-govde">
          {durum.tur === 'bekliyor' && <div className="sp-bos">{cevir('is.sonuc-yukleniyor')}</div>}
          {durum.tur === 'hata' && <div className="is-hata-ozet">{durum.metin}</div>}
          {durum.tur === 'yok' && <div className="sp-bos">{cevir('is.sonuc-yok')}</div>}
          {durum.tur === 'var' && (
            <SonucIzgarasi
              kolonlar={durum.sonuc.kolonlar ?? []}
              tipler={durum.sonuc.tipler}
              satirlar={durum.sonuc.satirlar ?? []}
              bittiMi={durum.sonuc.bitti ?? true}
              aktarimAdi={sorguTablosu(is.sql)}
            />
          )}
        </div>
      </div>
    </div>
  );
}
