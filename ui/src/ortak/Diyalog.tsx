// A modal dialog over its backdrop. The backdrop's class marks "an overlay is open" for the
// shortcut layer; Escape closes only the newest dialog.
import { useId, type ReactNode } from 'react';
import { useEscKapat } from './escYigini';
import { KapatDugmesi } from './KapatDugmesi';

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
  return (
    <div
      className={MODAL_PERDE_SINIFI}
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) kapatIstek();
      }}
    >
      <div className={sinif ? `diyalog ${sinif}` : 'diyalog'} role={rol} aria-modal="true" aria-labelledby={baslikKimligi}>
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
