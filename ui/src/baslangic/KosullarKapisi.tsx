// The main view stays behind the terms of use until the current version has been accepted.
import { useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { olcumKaydet } from '../api/komutlar';
import { useOlay } from '../api/useOlay';
import { ac } from '../cerceve/acici';
import { cikis } from '../cerceve/surec';
import { cevir } from '../dil/cevir';
import { useOdakTuzagi } from '../ortak/odak';
import { kabulEdildiMi, kabulEt, kosullar } from './kosullar';
import { KOSULLAR_ADRESI } from './kosullarMetni';

export function KosullarKapisi({ children }: { children: ReactNode }) {
  const belge = kosullar();
  const [kabul, kabulAyarla] = useState(() => kabulEdildiMi(belge.surum));
  const [onay, onayAyarla] = useState(false);

  // The desktop's end request (SIGTERM, logging out) reaches the main view, which is not there
  // yet: answered here the way "Decline and quit" is.
  useOlay<null>('cikis-istegi', () => void cikis(0).catch(() => undefined), !kabul);

  if (kabul) return <>{children}</>;
  return <KosullarDiyalogu belge={belge} onay={onay} onayAyarla={onayAyarla} kabulEdildi={() => kabulAyarla(true)} />;
}

function KosullarDiyalogu({
  belge,
  onay,
  onayAyarla,
  kabulEdildi,
}: {
  belge: ReturnType<typeof kosullar>;
  onay: boolean;
  onayAyarla: (onay: boolean) => void;
  kabulEdildi: () => void;
}) {
  const kutu = useRef<HTMLDivElement>(null);
  useOdakTuzagi(kutu);

  const baglantiyaTiklandi = (e: MouseEvent<HTMLDivElement>) => {
    const bag = e.target instanceof Element ? e.target.closest('a[href]') : null;
    if (!(bag instanceof HTMLAnchorElement)) return;
    e.preventDefault();
    ac(bag.href).catch(() => undefined);
  };

  const kabulEtVeGec = () => {
    const zaman = kabulEt(belge.surum);
    olcumKaydet('kosullar_kabul', 0, `${belge.surum} | ${zaman}`).catch(() => undefined);
    kabulEdildi();
  };

  return (
    <div className="kosullar-perde">
      <div ref={kutu} className="kosullar-diyalogu" role="dialog" aria-modal="true" aria-labelledby="kosullar-baslik">
        <h1 id="kosullar-baslik">{cevir('kosullar.baslik')}</h1>
        <p className="soluk">{cevir('kosullar.aciklama')}</p>
        <div
          className="kosullar-metni"
          tabIndex={0}
          onClick={baglantiyaTiklandi}
          // The terms are a constant of this program, not outside input.
          dangerouslySetInnerHTML={{ __html: belge.html }}
        />
        <label className="kosullar-onay">
          <input type="checkbox" checked={onay} onChange={(e) => onayAyarla(e.target.checked)} />
          {cevir('kosullar.onay')}
        </label>
        <footer className="kosullar-altlik">
          <button type="button" className="dugme" onClick={() => ac(KOSULLAR_ADRESI).catch(() => undefined)}>
            {cevir('kosullar.web')}
          </button>
          <span className="esnek" />
          <button type="button" className="dugme" onClick={() => void cikis(0).catch(() => undefined)}>
            {cevir('kosullar.reddet')}
          </button>
          <button type="button" className="dugme birincil" disabled={!onay} onClick={kabulEtVeGec}>
            {cevir('kosullar.kabul')}
          </button>
        </footer>
      </div>
    </div>
  );
}
