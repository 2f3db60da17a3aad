// The frame every dialog that builds DDL shares: its form, a live read-only preview of the
// statement, the production acceptance, the error card, and while the statement runs the
// progress of the session's long operations. The frame owns running: a dialog hands it the
// call to make and hears back only on success.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { cevir } from '../dil/cevir';
import { HataKarti, hataMetni } from '../hata';
import { Diyalog } from '../ortak/Diyalog';
import { UzunIslemCubugu } from './UzunIslemCubugu';
import { useUzunIslemler } from './useUzunIslemler';
import { gercekSaat, komutKaynagi, type Saat, type UzunIslemKaynagi } from './uzunIslem';
import './SemaCercevesi.css';

export const KOPYALANDI_SURESI_MS = 1500;

/** The session the DDL of a connection runs in. */
export const ddlOturumu = (baglanti: string) => `${baglanti}::ddl`;

/** The target line: owner, a full stop and the table, "…" while no table is known. */
export function hedefMetni(owner: string, tablo: string | null | undefined): string {
  return `${owner}.${tablo ? tablo : '…'}`;
}

export interface SemaCercevesiOzellikleri {
  baslik: ReactNode;
  /** The target line under the title; none when the dialog has no target. */
  hedef?: string;
  baglanti: string | null;
  prodMu: boolean;
  /** The statement as it will be run. */
  ifade: string;
  /** What the preview shows, when it differs from the statement (a trailing "/", "…"). */
  onizleme?: string;
  /** The form's own verdict: everything the statement needs is there. */
  hazir: boolean;
  /** Runs the statement; its text goes to `tamam`, its rejection to the error card. */
  calistir: (baglanti: string, ifade: string) => Promise<string>;
  tamam: (sonuc: string) => void;
  kapat: () => void;
  calistirEtiketi?: string;
  tehlikeli?: boolean;
  /** Errors as plain text instead of the card. */
  duzHata?: boolean;
  sinif?: string;
  children?: ReactNode;
  saat?: Saat;
  kaynak?: UzunIslemKaynagi;
}

export function SemaCercevesi({
  baslik,
  hedef,
  baglanti,
  prodMu,
  ifade,
  onizleme,
  hazir,
  calistir,
  tamam,
  kapat,
  calistirEtiketi,
  tehlikeli = false,
  duzHata = false,
  sinif,
  children,
  saat = gercekSaat,
  kaynak = komutKaynagi,
}: SemaCercevesiOzellikleri) {
  const [kabul, setKabul] = useState(false);
  const [calisiyor, setCalisiyor] = useState(false);
  const [hata, setHata] = useState<string | null>(null);
  const [kopyalandi, setKopyalandi] = useState(false);
  const canli = useRef(true);
  const kopyaIptal = useRef<(() => void) | null>(null);
  useEffect(
    () => () => {
      canli.current = false;
      kopyaIptal.current?.();
    },
    [],
  );
  const islemler = useUzunIslemler(calisiyor, baglanti, baglanti ? ddlOturumu(baglanti) : null, saat, kaynak);

  const calistirilabilir = hazir && !calisiyor && baglanti !== null && (!prodMu || kabul);

  const kopyala = () => {
    void navigator.clipboard.writeText(onizleme ?? ifade).then(
      () => {
        if (!canli.current) return;
        setKopyalandi(true);
        kopyaIptal.current?.();
        kopyaIptal.current = saat.sonra(KOPYALANDI_SURESI_MS, () => {
          if (canli.current) setKopyalandi(false);
        });
      },
      () => undefined,
    );
  };

  const baslat = () => {
    if (!calistirilabilir || baglanti === null) return;
    setCalisiyor(true);
    setHata(null);
    calistir(baglanti, ifade).then(
      (sonuc) => {
        if (!canli.current) return;
        setCalisiyor(false);
        tamam(sonuc);
        kapat();
      },
      (e: unknown) => {
        if (!canli.current) return;
        setCalisiyor(false);
        setHata(hataMetni(e));
      },
    );
  };

  return (
    <Diyalog
      baslik={baslik}
      kapat={kapat}
      kilitli={calisiyor}
      sinif={sinif ? `sema-diyalogu ${sinif}` : 'sema-diyalogu'}
      altlik={
        <>
          <button type="button" className="dugme" onClick={kapat} disabled={calisiyor}>
            {cevir('ortak.vazgec')}
          </button>
          <button
            type="button"
            className={tehlikeli ? 'dugme tehlikeli sema-calistir' : 'dugme birincil sema-calistir'}
            disabled={!calistirilabilir}
            onClick={baslat}
          >
            {calisiyor ? cevir('sema.calisiyor') : (calistirEtiketi ?? cevir('sema.calistir'))}
          </button>
        </>
      }
    >
      {hedef !== undefined && <div className="sema-hedef">{hedef}</div>}
      {baglanti === null && (
        <div className="sema-baglanti-yok uyari" role="status">
          {cevir('sema.baglanti-yok')}
        </div>
      )}
      <fieldset className="sema-form" disabled={calisiyor}>
        {children}
      </fieldset>
      <div className="sema-onizleme">
        <div className="sema-onizleme-baslik">
          <span>{cevir('sema.onizleme')}</span>
          <button type="button" className="dugme kucuk sema-kopyala" onClick={kopyala}>
            {kopyalandi ? cevir('sema.kopyalandi') : cevir('ortak.kopyala')}
          </button>
        </div>
        <pre className="sema-ifade" aria-readonly="true">
          {onizleme ?? ifade}
        </pre>
      </div>
      {calisiyor && <UzunIslemCubugu satirlar={islemler} />}
      {prodMu && (
        <label className="sema-prod-kabul">
          <input type="checkbox" checked={kabul} disabled={calisiyor} onChange={(e) => setKabul(e.target.checked)} />
          {cevir('sema.prod-kabul')}
        </label>
      )}
      {hata !== null && (duzHata ? <div className="hata-satiri sema-hata" role="alert">{hata}</div> : <HataKarti metin={hata} />)}
    </Diyalog>
  );
}
