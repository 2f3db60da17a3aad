// The call-stack browser of a failed statement: the ORA-06512 frames beside the source of the
// selected one, read from the catalogue, scrolled to the frame's line and marked with the error.
import { useCallback, useEffect, useRef, useState, type ComponentType } from 'react';
import { kaynakGetir, tanimBul } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import type { KodEditoruOzellikleri } from '../editor/KodEditoru';
import { hataMetni } from '../hata/hataMetni';
import type { CagriCercevesi } from './kosuMantigi';

export interface CerceveKaynagi {
  owner: string;
  tip: string;
  ad: string;
  icerik: string;
}

/**
 * The source of a frame: among the objects of that name, the frame owner's (any case) or all
 * when none is; a body first, because the line numbers of a package frame are the body's.
 */
export async function cerceveKaynagi(baglanti: string | null, c: CagriCercevesi): Promise<CerceveKaynagi> {
  const adaylar = await tanimBul(baglanti, c.ad);
  const sahibin = adaylar.filter((a) => a.owner.toUpperCase() === c.owner.toUpperCase());
  const havuz = sahibin.length > 0 ? sahibin : adaylar;
  const aday = havuz.find((a) => a.tip === 'PACKAGE BODY' || a.tip === 'TYPE BODY') ?? havuz[0];
  if (!aday) throw new Error(cevir('mesaj.tanim-yok', `${c.owner}.${c.ad}`));
  const k = await kaynakGetir(baglanti, aday.owner, aday.tip, aday.ad);
  return { owner: aday.owner, tip: aday.tip, ad: aday.ad, icerik: k?.icerik ?? '' };
}

type Yukleme = { durum: 'yukleniyor' } | { durum: 'hata'; metin: string } | { durum: 'tamam'; kaynak: CerceveKaynagi };

export interface CagriYiginiOzellikleri {
  baglanti: string | null;
  cerceveler: readonly CagriCercevesi[];
  baslangic: number;
  /** The error's first line, shown as the mark on the frame's line. */
  hataSatiri: string;
  Editor: ComponentType<KodEditoruOzellikleri>;
  tema: 'acik' | 'koyu';
  geri(): void;
  /** Opens the frame's object in a source tab; without it the browser offers no such action. */
  sekmedeAc?: (owner: string, tip: string, ad: string, satir: number) => void;
}

export function CagriYiginiGezgini({ baglanti, cerceveler, baslangic, hataSatiri, Editor, tema, geri, sekmedeAc }: CagriYiginiOzellikleri) {
  const [secili, setSecili] = useState(Math.min(Math.max(0, baslangic), cerceveler.length - 1));
  const [yuklemeler, setYuklemeler] = useState<ReadonlyMap<number, Yukleme>>(new Map());
  const yuklemeRef = useRef(yuklemeler);
  yuklemeRef.current = yuklemeler;
  const kok = useRef<HTMLDivElement>(null);

  const yukle = useCallback(
    (i: number) => {
      const simdiki = yuklemeRef.current.get(i);
      // A loaded or loading source stays; a failed one is fetched again when selected again.
      if (simdiki && simdiki.durum !== 'hata') return;
      const ayarla = (y: Yukleme) => setYuklemeler((eski) => new Map(eski).set(i, y));
      ayarla({ durum: 'yukleniyor' });
      cerceveKaynagi(baglanti, cerceveler[i]).then(
        (kaynak) => ayarla({ durum: 'tamam', kaynak }),
        (e: unknown) => ayarla({ durum: 'hata', metin: e instanceof Error ? e.message : hataMetni(e) }),
      );
    },
    [baglanti, cerceveler],
  );

  useEffect(() => yukle(secili), [secili, yukle]);
  useEffect(() => kok.current?.focus(), []);

  const sec = (i: number) => setSecili(Math.min(Math.max(0, i), cerceveler.length - 1));
  const c = cerceveler[secili];
  const y = yuklemeler.get(secili);
  const ac = (i: number) => {
    const k = yuklemeler.get(i);
    if (sekmedeAc && k?.durum === 'tamam') sekmedeAc(k.kaynak.owner, k.kaynak.tip, k.kaynak.ad, cerceveler[i].satir);
  };

  return (
    <div
      ref={kok}
      className="ws-yigin-gezgini"
      tabIndex={-1}
      onKeyDown={(e) => {
        if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
          e.preventDefault();
          sec(secili + (e.key === 'ArrowDown' ? 1 : -1));
        } else if (e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          geri();
        }
      }}
    >
      <div className="ws-yigin-liste" role="listbox">
        <div className="ws-yigin-arac">
          <button type="button" className="dugme kucuk" data-eylem="yigin-geri" title="Esc" onClick={geri}>
            {cevir('yigin.geri')}
          </button>
          {sekmedeAc && (
            <button type="button" className="dugme kucuk" data-eylem="yigin-sekmede-ac" disabled={y?.durum !== 'tamam'} onClick={() => ac(secili)}>
              {cevir('yigin.sekmede-ac')}
            </button>
          )}
        </div>
        {cerceveler.map((f, i) => (
          <div
            key={i}
            role="option"
            aria-selected={i === secili}
            className={`ws-yigin-cerceve${i === secili ? ' secili' : ''}`}
            data-sira={i + 1}
            onClick={() => sec(i)}
            onDoubleClick={() => ac(i)}
          >
            <span className="ws-yigin-no">{i + 1}</span> {f.owner}.{f.ad} <span className="ws-yigin-satir">{cevir('yigin.satir', f.satir)}</span>
          </div>
        ))}
      </div>
      <div className="ws-yigin-kaynak">
        {(!y || y.durum === 'yukleniyor') && <div className="ws-bilgi">{cevir('yigin.yukleniyor')}</div>}
        {y?.durum === 'hata' && (
          <div className="ws-bilgi uyari" role="alert">
            {y.metin}
          </div>
        )}
        {y?.durum === 'tamam' && (
          <>
            <div className="ws-yigin-baslik">
              {y.kaynak.tip} {y.kaynak.owner}.{y.kaynak.ad} · {cevir('yigin.satir', c.satir)}
            </div>
            <div className="ws-yigin-editor">
              <Editor
                key={secili}
                icerik={y.kaynak.icerik}
                tema={tema}
                saltOkunur
                ilkSatir={c.satir}
                hataSatiri={c.satir}
                isaretler={[{ satir: c.satir, kolon: 1, mesaj: hataSatiri }]}
              />
            </div>
          </>
        )}
      </div>
    </div>
  );
}
