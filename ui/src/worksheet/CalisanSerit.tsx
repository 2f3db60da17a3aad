// The strip under a running statement: its long operations, what it waits for and who holds it
// up, with a button that stops the holder's session. It grows with its content while the
// statement runs and never shrinks back, so the results below do not jump.
import { useLayoutEffect, useRef, useState } from 'react';
import { dbaKill, type SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { Ikon } from '../ortak/Ikon';
import { mesajEkle } from '../durum/mesajlar';
import { useUzunIslemler } from '../sema/useUzunIslemler';
import { UzunIslemCubugu } from '../sema/UzunIslemCubugu';
import { useBekleme } from '../dba/beklemeIzle';
import { KillDiyalogu } from '../dba/diyaloglar';
import { bostaSure, hucre } from '../dba/mantik';
import '../dba/dba.css';

export function CalisanSerit({ kosuyor, baglanti, no, prod }: { kosuyor: boolean; baglanti: string | null; no: number; prod: boolean }) {
  const oturum = baglanti ? `${baglanti}::ws${no}` : null;
  const longops = useUzunIslemler(kosuyor, baglanti, oturum);
  const bekleme = useBekleme(kosuyor, baglanti, oturum);
  const [kill, killAyarla] = useState<SozlukSatiri | null>(null);
  const ref = useRef<HTMLDivElement>(null);
  const [enYuksek, enYuksekAyarla] = useState(0);
  useLayoutEffect(() => {
    if (!kosuyor) {
      enYuksekAyarla(0);
      return undefined;
    }
    const el = ref.current;
    if (!el || typeof ResizeObserver !== 'function') return undefined;
    const olc = () => enYuksekAyarla((h) => Math.max(h, el.scrollHeight));
    olc();
    const g = new ResizeObserver(olc);
    g.observe(el);
    return () => g.disconnect();
  }, [kosuyor]);
  if (!kosuyor) return null;
  const tutan = bekleme?.bekliyor ? bekleme.tutanlar?.[0] : undefined;
  const bosta = tutan ? Number(hucre(tutan, 'B_IDLE')) : NaN;
  const modul = tutan ? hucre(tutan, 'B_MODULE') || hucre(tutan, 'B_PROGRAM') : '';
  return (
    <div ref={ref} className="ws-calisan-serit" style={{ minHeight: enYuksek }}>
      <UzunIslemCubugu satirlar={longops} />
      {bekleme && !bekleme.bekliyor && <div className="soluk kucuk" data-alan="bekleme-bitti">{cevir('bekleme.bitti')}</div>}
      {bekleme?.bekliyor && (
        <div className="ws-bekleme" data-alan="bekleme">
          <Ikon ad="kilit" boyut={14} />
          <span>{bekleme.olay}</span>
          {bekleme.obje && <span>{bekleme.obje}</span>}
          <span className="soluk kucuk">{cevir('bekleme.suredir', bekleme.saniye ?? 0)}</span>
          {tutan && (
            <>
              <span className="soluk kucuk" data-alan="bekleme-tutan">
                {cevir('bekleme.tutan', `${hucre(tutan, 'B_SID') || '?'},${hucre(tutan, 'B_SERIAL') || '?'}`, hucre(tutan, 'B_USER'))}
                {` · ${modul}`}
                {bosta > 60 && ` · ${cevir('bekleme.bosta', bostaSure(bosta))}`}
              </span>
              <button
                type="button"
                className="dugme kucuk tehlike"
                data-eylem="bekleme-dusur"
                onClick={() =>
                  killAyarla({
                    SID: hucre(tutan, 'B_SID'), SERIAL_NO: hucre(tutan, 'B_SERIAL'), USERNAME: hucre(tutan, 'B_USER'),
                    MACHINE: hucre(tutan, 'B_MACHINE'), PROGRAM: hucre(tutan, 'B_PROGRAM'), EVENT: hucre(tutan, 'B_STATUS'),
                  })
                }
              >
                {cevir('bekleme.dusur')}
              </button>
            </>
          )}
        </div>
      )}
      {kill && baglanti && (
        <KillDiyalogu
          satir={kill}
          prod={prod}
          kapat={() => killAyarla(null)}
          onayla={(hemen) => {
            killAyarla(null);
            dbaKill(baglanti, Number(hucre(kill, 'SID')), Number(hucre(kill, 'SERIAL_NO')), hemen).then(
              (m) => mesajEkle(m, 'bilgi'),
              (e: unknown) => mesajEkle(cevir('dba.kill-hatasi', hataMetni(e)), 'hata'),
            );
          }}
        />
      )}
    </div>
  );
}
