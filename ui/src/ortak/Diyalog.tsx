// A modal dialog over its backdrop. The backdrop's class marks "an overlay is open" for the
// shortcut layer; Escape closes only the newest dialog. The dialog holds the keyboard while open.
import { useId, useRef, type ReactNode } from 'react';
import { useEscKapat } from './escYigini';
import { KapatDugmesi } from './KapatDugmesi';
import { useOdakTuzagi } from './odak';

export const MODAL_PERDE_SINIFI = 'modal-perde';

export interface DiyalogOzellikleri {
  baslik: ReactNode;
  kapat: () => void;
  /** While set, nothing closes the dialog (its close button is disabled). */
  kilitli?: boolean;
  sinif?: string;
  children: ReactNode;
  altlik?: ReactNode;
  rol?: 'dialog' | 'alertdialog';
}

export function Diyalog({ baslik, kapat, kilitli = false, sinif, children, altlik, rol = 'dialog' }: DiyalogOzellikleri) {
  const baslikKimligi = useId();
  const kapatIstek = () => {
    if (!kilitli) kapat();
  };
  useEscKapat(true, kapatIstek);
  const kutu = useRef<HTMLDivElement>(null);
  // Its own content first: the close button of the title bar is the last thing to land on.
  useOdakTuzagi(kutu, '.diyalog-icerik, .diyalog-altlik');
  return (
    <div
      className={MODAL_PERDE_SINIFI}
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) kapatIstek();
      }}
    >
      <div ref={kutu} className={sinif ? `diyalog ${sinif}` : 'diyalog'} role={rol} aria-modal="true" aria-labelledby={baslikKimligi}>
        <header className="diyalog-baslik">
          <h2 id={baslikKimligi}>{baslik}</h2>
          <KapatDugmesi kapat={kapatIstek} devreDisi={kilitli} />
        </header>
        <div className="diyalog-icerik">{children}</div>
        {altlik && <footer className="diyalog-altlik">{altlik}</footer>}
      </div>
    </div>
  );
}
